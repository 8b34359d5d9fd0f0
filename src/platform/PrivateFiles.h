#pragma once
#include <cstdio>
#include <string>

namespace korvane {

// Files and folders readable by their owner only, for what holds secrets or a user's trading
// data (the registry store, the server list, the per-user folders, logs). Any thread.

// Creates the folder and every missing parent as 0700 and makes the folder itself 0700;
// false when it does not exist afterwards.
bool CreatePrivateFolder(const std::string& folder);

// Opens the file for appending (and reading), creating it as 0600; null when it cannot be opened.
std::FILE* OpenPrivateForAppend(const std::string& path);

// True when the file opened by OpenPrivateForAppend does not end with a line feed: the last
// append was cut off (a kill) and the next line would run on from its fragment.
bool EndsInsideALine(std::FILE* file);

// Takes every access of group and others away from the file or folder and, for a folder, from
// everything below it (symbolic links are not followed). Missing paths are skipped.
void TightenToOwner(const std::string& path);

// The lock file that guards changes to a shared file: path + ".lock".
std::string LockFileFor(const std::string& path);

// Removes the lock file when no running process holds it any more; true when none is left.
bool RemoveStaleLockFile(const std::string& lockFile);

} // namespace korvane
