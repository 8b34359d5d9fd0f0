#pragma once
#include "shell/DesktopManager.h"

#include <string>
#include <vector>

struct zip;

namespace korvane {

// Reads the members of a ZIP file on disk. Owned by one thread at a time.
class TZipArchiveReader : public IZipMemberReader {
public:
    TZipArchiveReader() = default;
    ~TZipArchiveReader() override;
    TZipArchiveReader(const TZipArchiveReader&) = delete;
    TZipArchiveReader& operator=(const TZipArchiveReader&) = delete;

    // False when the file is missing or no ZIP archive.
    bool Open(const std::string& path);
    std::vector<std::string> MemberNames() const;
    bool ExtractMember(const std::string& member, std::string& data) override;

private:
    zip* archive_ = nullptr;
};

} // namespace korvane
