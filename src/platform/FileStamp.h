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

// Who may read a file the program writes: whoever the folder and the old file let in, or the
// owner alone (files that hold secrets or a user's trading data).
enum class TFileAccess { Shared, OwnerOnly };

// Whether a save waits until its data is on the disk: a cache whose reader checks what it reads
// can do without (its save then costs no disk flush).
enum class TFileSync { ToDisk, None };

// Writes the whole file under a temporary name beside it ("name.saving-XXXXXX", locked while it
// is written) and renames it over the old one, creating the folder when missing; false when any
// step fails (the old file is then untouched). Shared keeps the old file's permissions; OwnerOnly
// makes the file 0600.
bool WriteFileAtomic(const std::string& path, std::string_view data,
                     TFileAccess access = TFileAccess::Shared, TFileSync sync = TFileSync::ToDisk);

// Removes the temporary files of saves that a crash cut off in the folder (and its sub-folders
// when asked); a save still being written is left alone. Returns how many were removed.
int RemoveUnfinishedSaves(const std::string& folder, bool subFolders);

// Renames a file that could not be read to path + ".unreadable" (or ".unreadable1", ... when
// older ones are there), so a fresh file saved in its place loses nothing. Returns the new name,
// empty when the file could not be renamed (error says why).
std::string MoveFileAside(const std::string& path, std::string& error);

// Reads a whole file; false when it cannot be opened.
bool ReadWholeFile(const std::string& path, std::string& data);

} // namespace korvane
