#pragma once
#include "platform/FileStamp.h"

#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

// A write to an INI file that could not be stored.
class EIniFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An INI file with the original platform's semantics: section and key names compare
// case-insensitively and are trimmed, the first matching section and key win, a value in
// matching quotes is read without them, lines starting with ";" or "#" are comments. Every
// write goes to the file at once (temporary file renamed over the old one) and keeps every
// other line, comment and blank as it was; a TIniBatch gathers many writes into one such
// store. Reads see changes other writers made to the file. CR, LF and CR LF all end a line;
// writes keep the file's first line end. Thread-safe; UTF-8 text.
class TIniFile {
public:
    // OwnerOnly stores the file readable by its owner alone (it holds secrets).
    explicit TIniFile(std::string fileName, TFileAccess access = TFileAccess::Shared);

    const std::string& FileName() const { return fileName_; }

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // Decimal, or hexadecimal written "0x1F" or "$1F"; the default when not a 32-bit number.
    int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def) const;
    // ReadInteger(section, key, def ? 1 : 0) != 0.
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;

    // EIniFileException when the file cannot be written. Line breaks in the texts become blanks
    // so that a value can never add lines of its own (and a name read back finds its line).
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int32_t value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

    // Key names of the section in file order (repeats left out); section names likewise.
    std::vector<std::string> ReadSection(const std::string& section) const;
    std::vector<std::string> ReadSections() const;
    // (key, value) pairs of the section in file order (repeated keys left out).
    std::vector<std::pair<std::string, std::string>> ReadSectionValues(const std::string& section) const;
    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;

    // Removes every section of that name with its lines; EIniFileException when not stored.
    void EraseSection(const std::string& section);
    // Removes the first matching key line of the section.
    void DeleteKey(const std::string& section, const std::string& key);

    struct Line {
        enum Kind { Other, Section, Key } kind = Other;
        std::string raw;
        std::string name;  // section or key name, trimmed
        std::string value; // key value, trimmed, quotes removed
    };

private:
    friend class TIniBatch;
    void RefreshLocked() const;
    void ReloadForWriteLocked();
    void SaveLocked();
    // Index of the first section header of that name, or -1.
    int FindSectionLocked(const std::string& section) const;
    // Index of the first key line of the section, or -1.
    int FindKeyLocked(int sectionLine, const std::string& key) const;
    int SectionEndLocked(int sectionLine) const;

    std::string fileName_;
    TFileAccess access_;
    mutable std::mutex mutex_;
    mutable std::vector<Line> lines_;
    mutable FileStamp stamp_;
    mutable bool loaded_ = false;
    mutable std::string newline_ = "\n";
    mutable bool bom_ = false;
    int batchDepth_ = 0; // open TIniBatch scopes: writes wait in memory
    bool batchDirty_ = false;
    bool batchBroken_ = false; // a joined batch ended without Commit
};

// Gathers the writes made through one TIniFile until Commit, which stores the whole file once
// (temporary file renamed over the old one), so a crash leaves either the old file or the new
// one. Reads through the file see the gathered writes. A batch that ends without Commit drops
// them (the next read takes the file as stored). Used by one thread at a time; a batch opened
// inside another joins it, and only the outer one stores: all or nothing.
class TIniBatch {
public:
    explicit TIniBatch(TIniFile& ini);
    ~TIniBatch();
    TIniBatch(const TIniBatch&) = delete;
    TIniBatch& operator=(const TIniBatch&) = delete;

    // EIniFileException when the file cannot be written or a joined batch ended without Commit
    // (the gathered writes are then dropped).
    void Commit();

private:
    TIniFile& ini_;
    bool open_ = true;
};

} // namespace korvane
