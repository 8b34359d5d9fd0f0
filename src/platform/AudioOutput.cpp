#include "platform/AudioOutput.h"

#include <QCoreApplication>
#include <QLibrary>

#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace korvane {

namespace {

// The sound module, loaded once on first use from beside the executable or from the build tree.
struct TAudioModule {
    int (*HasOutput)() = nullptr;
    int (*Play)(const char* path, char* error, size_t size) = nullptr;
};

const TAudioModule& AudioModule() {
    static TAudioModule module;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        for (const QString& path : {QCoreApplication::applicationDirPath() + "/korvane_audio.so",
                                    QStringLiteral(KORVANE_AUDIO_MODULE)}) {
            QLibrary library(path);
            if (!library.load())
                continue;
            module.HasOutput = reinterpret_cast<int (*)()>(library.resolve("KorvaneAudioHasOutput"));
            module.Play =
                reinterpret_cast<int (*)(const char*, char*, size_t)>(library.resolve("KorvaneAudioPlay"));
            if (module.HasOutput && module.Play)
                return; // stays loaded: QLibrary unloads only when asked to
            module = TAudioModule();
        }
    });
    return module;
}

} // namespace

void LowerCurrentThreadPriority() {
    // On Linux a thread id names one thread for setpriority.
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    const int now = getpriority(PRIO_PROCESS, tid);
    (void)setpriority(PRIO_PROCESS, tid, now + 5);
}

bool HasAudioOutput() {
    if (!QCoreApplication::instance())
        return false;
    const TAudioModule& module = AudioModule();
    return module.HasOutput && module.HasOutput() != 0;
}

bool LooksLikeWaveFile(const std::string& path) {
    constexpr size_t HeaderSize = 44; // RIFF header, format chunk and data chunk header of PCM
    std::ifstream in(path, std::ios::binary);
    char head[HeaderSize];
    if (!in.read(head, sizeof head))
        return false;
    return std::string_view(head, 4) == "RIFF" && std::string_view(head + 8, 4) == "WAVE";
}

void PlayWaveFileToEnd(const std::string& path) {
    if (!LooksLikeWaveFile(path))
        throw std::runtime_error("not a wave file: " + path);
    if (!HasAudioOutput())
        throw std::runtime_error("no audio output");
    char error[256] = {};
    if (AudioModule().Play(path.c_str(), error, sizeof error) != 0)
        throw std::runtime_error("cannot play " + path + ": " + error);
}

} // namespace korvane
