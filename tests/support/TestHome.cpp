#include "support/TestHome.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace korvane::test {

std::string MakeTempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "korvane-test-XXXXXX").string();
    if (!mkdtemp(templ.data()))
        throw std::runtime_error("mkdtemp failed");
    return templ + "/";
}

std::string UseFreshHome() {
    if (const char* keep = std::getenv("KORVANE_KEEP_HOME"); keep && *keep)
        return std::getenv("KORVANE_HOME") ? std::string(std::getenv("KORVANE_HOME")) + "/" : "";
    std::string home = MakeTempDir();
    setenv("KORVANE_HOME", home.c_str(), 1);
    return home;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace korvane::test
