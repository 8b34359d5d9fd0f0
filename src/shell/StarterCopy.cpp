#include "shell/StarterCopy.h"

#include "core/DetailedLog.h"
#include "platform/TextCase.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace korvane {

namespace {

constexpr const char* StarterName = "zozuviruri";
constexpr const char* ProgramName = "korvane";

} // namespace

void ApplyStarterCopyRule(const std::string& programFile) {
    const fs::path program(programFile);
    const fs::path folder = program.parent_path();
    try {
        if (SameText(program.filename().string(), StarterName)) {
            // Copied beside the target and renamed over it: a running "korvane" keeps its file.
            const fs::path target = folder / ProgramName;
            const fs::path temp = folder / (std::string(ProgramName) + ".new");
            fs::copy_file(program, temp, fs::copy_options::overwrite_existing);
            fs::rename(temp, target);
            return;
        }
        for (const auto& entry : fs::directory_iterator(folder))
            if (SameText(entry.path().filename().string(), StarterName) && entry.is_regular_file())
                fs::remove(entry.path());
    } catch (const std::exception& e) {
        LogFailure("the starter copy of " + programFile, e);
    }
}

} // namespace korvane
