#pragma once
#include <string>
#include <vector>

namespace korvane {

// Path and file-mask helpers. Paths use "/" between parts. Pure functions unless said
// otherwise, any thread.

// True for a path that starts at the root ("/…").
bool IsAbsolutePath(const std::string& path);

// The parts between separators, one leading separator skipped; empty parts stay.
std::vector<std::string> SplitPath(const std::string& path);

// The path without one trailing "/".
std::string ExcludeTrailingSlash(const std::string& path);

// One folder up, in relative terms where needed: "" and "." give "..", ".." gives "../..",
// "a/.." gives "a/../..", "a/b" gives "a", "a" gives "..", "/a" gives "/".
std::string ParentPath(const std::string& path);

// The relative path walked from the base ("." skipped, ".." up one folder); the relative path
// itself when the base is empty or it is absolute; the base when it is empty.
std::string CombinePath(const std::string& base, const std::string& relative);

// Case-insensitive match of name[i..] against mask[j..] (indices count characters): "?"
// matches zero or one character, "*" zero or more, but a used-up name never matches a mask
// that is not used up ("abc*" does not match "abc").
bool WildcardMatch(const std::string& name, const std::string& mask, size_t i = 0, size_t j = 0);

// "*" matches every name; otherwise WildcardMatch.
bool MatchFileMask(const std::string& name, const std::string& mask);

// Attribute bits of ListFiles, as the original platform numbered them.
enum FileAttr : int {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faVolumeID = 0x08,
    faDirectory = 0x10,
    faArchive = 0x20, // every plain file has it here
    faAnyFile = 0x3F,
};

// Appends to the list CombinePath(folder part of pathMask, entry name) for every entry of the
// folder CombinePath(base, folder part of pathMask) whose name matches the file part of the
// mask (a mask without "*" or "?" is taken as a folder whose entries all match) and whose
// attributes share a bit with the attribute set; "." and ".." are skipped. Reads the disk.
void ListFiles(const std::string& base, const std::string& pathMask, int attributes,
               std::vector<std::string>& list);

// An outside name (login, server name, definition id, archive member) made safe as one path
// component: "%", "/", "\", wildcards, control characters and a name made only of dots are
// written as %HH, so different names stay different and none leaves its folder. An empty
// name gives "%00".
std::string SafePathComponent(const std::string& name);

// Moves a file or folder to the desktop's trash without asking; false when it could not.
bool DeleteToRecycleBin(const std::string& path);

} // namespace korvane
