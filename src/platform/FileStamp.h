#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace korvane {

// Identity of a file's current contents (inode, size, modification time), so a reader can
// tell that another writer replaced the file. Pure, any thread.
struct FileStamp {
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    int64_t mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;

    static FileStamp Of(const std::string& path);
};

// Writes the whole file under a temporary name and renames it over the old one, creating the
// folder when missing; false when any step fails (the old file is then untouched).
bool WriteFileAtomic(const std::string& path, std::string_view data);

// Reads a whole file; false when it cannot be opened.
bool ReadWholeFile(const std::string& path, std::string& data);

} // namespace korvane
