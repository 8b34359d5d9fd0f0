#include "core/DetailedLog.h"

#include "core/Dictionary.h"
#include "platform/PrivateFiles.h"
#include "platform/ProgramHome.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace korvane {

namespace {

constexpr std::chrono::milliseconds DefaultPeriod{10'000};

// One queued line, or what makes it as it is written.
struct TLogMsgModel {
    std::string logName;
    std::string line;
    std::function<void(std::string&)> make; // appends to line
};

// These two are kept even while detailed logging is off, so server and internal failures
// are never silently lost.
bool AlwaysWritten(const std::string& logName) {
    return logName == LogName::ServerError || logName == LogName::InternalError;
}

std::atomic<LogLevel> configuredLevel{LogLevel::All};
std::atomic<bool> detailedLogging{false};
std::atomic<bool> dailyLogFiles{true};

struct LevelNames {
    std::mutex lock;
    std::array<std::string, 8> names{"OFF", "FATAL", "ERROR", "WARN", "INFO", "DEBUG", "ALL", ""};
};

LevelNames& TheLevelNames() {
    static LevelNames names;
    return names;
}

// The queue and the low-priority writer thread.
class TLoggerThread {
public:
    TLoggerThread() {
        // Touch the program folder first so it outlives this object at exit.
        ProgramHome();
    }
    ~TLoggerThread() { Stop(); }

    void Queue(TLogMsgModel msg) {
        {
            std::lock_guard g(queueLock_);
            queue_.push_back(std::move(msg));
        }
        EnsureRunning();
    }

    void Flush() {
        std::lock_guard flushGuard(flushLock_);
        std::vector<TLogMsgModel> lines;
        {
            std::lock_guard g(queueLock_);
            lines.swap(queue_);
        }
        const bool on = detailedLogging.load();
        for (auto& msg : lines) {
            if (!on && !AlwaysWritten(msg.logName))
                continue;
            if (msg.make) {
                try {
                    msg.make(msg.line);
                } catch (const std::exception&) {
                    continue; // the line is dropped: the log cannot report its own failure
                }
            }
            WriteLine(msg.logName, msg.line);
        }
    }

    void Stop() {
        std::thread t;
        {
            std::lock_guard g(threadLock_);
            if (!thread_.joinable())
                return;
            stop_ = true;
            t = std::move(thread_);
        }
        wake_.notify_all();
        if (t.get_id() != std::this_thread::get_id())
            t.join();
        else
            t.detach();
    }

    void SetClock(std::function<TDateTime()> clock) {
        std::lock_guard g(flushLock_);
        clock_ = std::move(clock);
    }

    void SetPeriod(std::chrono::milliseconds period) {
        {
            std::lock_guard g(threadLock_);
            period_ = period;
        }
        wake_.notify_all();
    }

private:
    void EnsureRunning() {
        std::lock_guard g(threadLock_);
        if (thread_.joinable())
            return;
        stop_ = false;
        thread_ = std::thread([this] { Run(); });
    }

    void Run() {
        // One step below normal: logging never competes with the windows.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 1);
        std::unique_lock g(threadLock_);
        while (!stop_) {
            const auto until = std::chrono::steady_clock::now() + period_;
            if (wake_.wait_until(g, until, [this] { return stop_; }))
                break;
            g.unlock();
            try {
                Flush();
            } catch (const std::exception&) {
                // One failed cycle must not end the logger, which cannot report it.
            }
            g.lock();
        }
    }

    // Appends one line with CR LF; every failure loses only this line.
    void WriteLine(const std::string& logName, const std::string& line) {
        try {
            const std::string folder = DetailedLogFolder();
            CreatePrivateFolder(folder);
            std::string suffix = ".log";
            if (dailyLogFiles.load())
                suffix = "." + FormatDateTime("yyyymmdd", clock_ ? clock_() : Now()) + ".log";
            std::FILE* f = OpenPrivateForAppend(folder + logName + suffix);
            if (!f)
                return;
            std::fwrite(line.data(), 1, line.size(), f);
            std::fwrite("\r\n", 1, 2, f);
            std::fclose(f);
        } catch (const std::exception&) {
            // The line is dropped: the log cannot report its own failure.
        }
    }

    std::mutex queueLock_;
    std::vector<TLogMsgModel> queue_;
    std::mutex flushLock_; // one flush at a time keeps the files in queue order
    std::function<TDateTime()> clock_;
    std::mutex threadLock_;
    std::condition_variable wake_;
    std::thread thread_;
    bool stop_ = false;
    std::chrono::milliseconds period_ = DefaultPeriod;
};

TLoggerThread& Logger() {
    static TLoggerThread logger;
    return logger;
}

} // namespace

void WriteLog(const std::string& text, const std::string& logName, LogLevel level, TDateTime time) {
    try {
        LogLevelMessage(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz ", time) + text, logName, level);
    } catch (const std::exception&) {
        // Logging never fails its caller, and the log cannot report its own failure.
    }
}

void LogFailure(const std::string& operation, const std::exception& error) {
    try {
        WriteLog("Error in " + operation + ": " + error.what(), LogName::ClientInternalError, LogLevel::Error,
                 Now());
    } catch (const std::exception&) {
        // Out of memory for the line: nothing more can be said.
    }
}

namespace {

bool Logged(const std::string& logName, LogLevel level) {
    const LogLevel configured = configuredLevel.load();
    if (configured == LogLevel::Off)
        return false;
    if (!detailedLogging.load() && !AlwaysWritten(logName))
        return false;
    return level <= configured || level == LogLevel::Always;
}

} // namespace

void LogLevelMessage(const std::string& text, const std::string& logName, LogLevel level) {
    if (Logged(logName, level))
        QueueLogLine(logName, "[" + LogLevelName(level) + "] " + text);
}

void WriteLogLater(std::function<void(std::string& line)> appendText, const std::string& logName,
                   LogLevel level, TDateTime time) {
    try {
        if (!Logged(logName, level))
            return;
        Logger().Queue({logName,
                        "[" + LogLevelName(level) + "] " + FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz ", time),
                        std::move(appendText)});
    } catch (const std::exception&) {
        // Logging never fails its caller, and the log cannot report its own failure.
    }
}

void QueueLogLine(const std::string& logName, const std::string& line) {
    try {
        Logger().Queue({logName, line, {}});
    } catch (const std::exception&) {
        // The line is dropped: the log cannot report its own failure.
    }
}

LogLevel ConfiguredLogLevel() {
    return configuredLevel.load();
}
void SetConfiguredLogLevel(LogLevel level) {
    configuredLevel.store(level);
}
bool DetailedLogging() {
    return detailedLogging.load();
}
void SetDetailedLogging(bool on) {
    detailedLogging.store(on);
}
bool DailyLogFiles() {
    return dailyLogFiles.load();
}
void SetDailyLogFiles(bool on) {
    dailyLogFiles.store(on);
}

std::string DetailedLogFolder() {
    return ProgramHome() + "DetailedLogs/";
}

std::string LogLevelName(LogLevel level) {
    if (level > LogLevel::Always)
        return {};
    auto& table = TheLevelNames();
    std::lock_guard g(table.lock);
    return table.names[static_cast<size_t>(level)];
}

void LoadLogLevelNames() {
    static const char* const Terms[7][2] = {{"LogLevelOFF", "OFF"},     {"LogLevelFATAL", "FATAL"},
                                            {"LogLevelERROR", "ERROR"}, {"LogLevelWARN", "WARN"},
                                            {"LogLevelINFO", "INFO"},   {"LogLevelDEBUG", "DEBUG"},
                                            {"LogLevelALL", "ALL"}};
    std::array<std::string, 7> names;
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = Dictionary().GetText(Terms[i][0], Terms[i][1]);
    auto& table = TheLevelNames();
    std::lock_guard g(table.lock);
    std::copy(names.begin(), names.end(), table.names.begin());
}

void FlushDetailedLog() {
    Logger().Flush();
}
void StopDetailedLogger() {
    Logger().Stop();
}
void SetLogWriteClock(std::function<TDateTime()> clock) {
    Logger().SetClock(std::move(clock));
}
void SetLoggerPeriod(std::chrono::milliseconds period) {
    Logger().SetPeriod(period);
}

} // namespace korvane
