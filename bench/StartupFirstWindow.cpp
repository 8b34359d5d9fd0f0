// Cold start of the terminal to the first paint of its first window (the logo), against a bare Qt
// window, as whole processes. Each repetition starts the bare window, the bare window with one
// line of text and the terminal in turn, and reports their times, the terminal's ratio to each and
// the shared objects mapped at that paint; the medians of 5 repetitions count. Runs on the display
// it finds, else on Qt's offscreen platform; the page cache stays warm.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int ProbeFd = 3;
constexpr int PaintDeadlineMs = 30000;

struct TFirstPaint {
    double Ms = 0;
    int Libraries = 0;
};

// A fresh program folder for the runs, seeded by the warm-up start and removed at exit.
struct TRunHome {
    std::string Path;
    TRunHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvane-startup-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        Path = pattern + "/";
    }
    ~TRunHome() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
};

const std::string& Home() {
    static const TRunHome home;
    return home.Path;
}

std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.starts_with("KORVANE_FIRST_PAINT_FD=") || entry.starts_with("KORVANE_HOME="))
            continue;
        env.push_back(entry);
    }
    env.push_back("KORVANE_FIRST_PAINT_FD=" + std::to_string(ProbeFd));
    env.push_back("KORVANE_HOME=" + Home());
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        env.push_back("QT_QPA_PLATFORM=offscreen");
    return env;
}

// Starts the program and waits for its probe's line; the process ends itself after writing it.
TFirstPaint TimeToFirstPaint(const char* program, const char* argument = nullptr) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    std::vector<std::string> env = ChildEnvironment();
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string name = program;
    std::string extra = argument ? argument : "";
    char* argv[] = {name.data(), argument ? extra.data() : nullptr, nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], ProbeFd);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        throw std::runtime_error(std::string("cannot start ") + program + ": " + std::strerror(spawned));
    }

    std::string line;
    bool complete = false;
    pollfd readable{pipeFds[0], POLLIN, 0};
    while (!complete && poll(&readable, 1, PaintDeadlineMs) > 0) {
        char buffer[64];
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        line.append(buffer, static_cast<size_t>(got));
        complete = line.find('\n') != std::string::npos;
    }
    const auto end = std::chrono::steady_clock::now();
    close(pipeFds[0]);
    if (!complete)
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!complete || !line.starts_with("painted "))
        throw std::runtime_error(std::string(program) + " showed no window");

    TFirstPaint result;
    result.Ms = std::chrono::duration<double, std::milli>(end - start).count();
    result.Libraries = std::atoi(line.c_str() + 8);
    return result;
}

void BM_StartToFirstWindow(benchmark::State& state) {
    try {
        static const bool warmed = [] {
            TimeToFirstPaint(KORVANE_PROGRAM); // seeds the program folder
            TimeToFirstPaint(BARE_WINDOW_PROGRAM);
            TimeToFirstPaint(BARE_WINDOW_PROGRAM, "--text");
            return true;
        }();
        (void)warmed;
        for (auto _ : state) {
            const TFirstPaint bare = TimeToFirstPaint(BARE_WINDOW_PROGRAM);
            const TFirstPaint text = TimeToFirstPaint(BARE_WINDOW_PROGRAM, "--text");
            const TFirstPaint terminal = TimeToFirstPaint(KORVANE_PROGRAM);
            state.SetIterationTime(terminal.Ms / 1000.0);
            state.counters["bare_ms"] = bare.Ms;
            state.counters["text_ms"] = text.Ms;
            state.counters["terminal_ms"] = terminal.Ms;
            state.counters["ratio"] = terminal.Ms / bare.Ms;
            state.counters["ratio_text"] = terminal.Ms / text.Ms;
            state.counters["bare_libs"] = bare.Libraries;
            state.counters["terminal_libs"] = terminal.Libraries;
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_StartToFirstWindow)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
