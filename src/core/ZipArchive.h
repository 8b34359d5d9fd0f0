#pragma once
#include <functional>
#include <string>
#include <vector>

struct zip;

namespace korvane {

// A source of ZIP members (desktop and definition imports read through it).
class IZipMemberReader {
public:
    virtual ~IZipMemberReader() = default;
    // The member's bytes; false when it cannot be read.
    virtual bool ExtractMember(const std::string& member, std::string& data) = 0;
};

// Reads the members of a ZIP archive held in a file or in memory, optionally under a password
// (the ZIP format's traditional encryption or AES; members without encryption read as well).
// Owned by one thread at a time. Here and below, std::runtime_error when libzip cannot be loaded.
class TZipArchiveReader : public IZipMemberReader {
public:
    TZipArchiveReader() = default;
    ~TZipArchiveReader() override;
    TZipArchiveReader(const TZipArchiveReader&) = delete;
    TZipArchiveReader& operator=(const TZipArchiveReader&) = delete;

    // False when the file is missing or no ZIP archive.
    bool Open(const std::string& path, const std::string& password = {});
    // The archive keeps its own copy of the bytes. False when they are no ZIP archive.
    bool OpenMemory(const std::string& bytes, const std::string& password = {});
    std::vector<std::string> MemberNames() const;
    // False for a missing member, a wrong password, a damaged member (its checksum is checked)
    // or one larger than 64 MiB.
    bool ExtractMember(const std::string& member, std::string& data) override;

private:
    void Close();
    void SetPassword(const std::string& password);

    zip* archive_ = nullptr;
    std::string bytes_; // what an archive opened from memory reads
};

// Writes a ZIP file at path holding one deflated member, encrypted with the ZIP format's
// traditional password encryption when a password is given. The file is replaced whole (written
// beside it and renamed); false when it could not be written.
bool WriteSingleMemberZip(const std::string& path, const std::string& member, const std::string& data,
                          const std::string& password);

// One file of an archive being written: the member name it is stored under and the file's path.
struct TZipFileEntry {
    std::string Member;
    std::string Path;
};

// Writes the files, in order, into a new ZIP archive `zipFile` (replacing one of that name;
// written beside it and renamed), deflated at `level` (0: the library's default). `progress`
// hears the share of the files written so far (0 to 1, by file count) while the archive is
// written; `cancelled` is asked now and then and true stops the work. Throws std::runtime_error
// on failure or cancel, leaving no archive. Any thread.
void ZipFiles(const std::string& zipFile, const std::vector<TZipFileEntry>& files, int level,
              const std::function<void(double done)>& progress, const std::function<bool()>& cancelled);

// Writes every file below `root` into a new ZIP archive `zipFile` (replacing one of that name),
// with paths relative to `root`, at the best deflate level. Left out: the folders directly
// below `root` named in `excludedFolders`, and symbolic links (never followed). `progress`
// hears whole percentages while the archive is written; `cancelled` is asked now and then and
// true stops the work. Throws std::runtime_error on failure or cancel, leaving no archive.
// Any thread.
void ZipFolder(const std::string& root, const std::string& zipFile,
               const std::vector<std::string>& excludedFolders,
               const std::function<void(int percent)>& progress, const std::function<bool()>& cancelled);

} // namespace korvane
