#pragma once
// Shared set-up of the fuzz targets: a private program folder, silent message boxes, and
// a scratch file that loaders taking a path read the input from.
#include "core/MainThread.h"
#include "core/MessageBox.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace korvane::fuzz {

// Once per process: the fuzzing thread is the main thread, and KORVANE_HOME points at a new temporary folder before anything asks for it.
inline const std::string& Home() {
    static const std::string home = [] {
        char pattern[] = "/tmp/korvane-fuzz-XXXXXX";
        const char* dir = mkdtemp(pattern);
        std::string path = dir ? dir : "/tmp";
        setenv("KORVANE_HOME", path.c_str(), 1);
        MarkMainThread();
        SetMessageBoxHandler([](const std::string&, const std::string&, TMsgDlgType) {});
        return path + "/";
    }();
    return home;
}

// Writes the input to a file of that name in the program folder and returns its path.
inline std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = Home() + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    return path;
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace korvane::fuzz
