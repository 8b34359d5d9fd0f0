/*
 * Gives read-only access to a ZIP archive on disk through libzip. Open takes the archive handle,
 * MemberNames lists its entries, and ExtractMember copies one entry whole into a string. The
 * handle is dropped when the archive is reopened or the reader is destroyed.
 */
#include "shell/ZipArchiveReader.h"

#include <zip.h>

namespace korvane {

namespace {

// Members larger than this are no desktops; refusing them keeps a crafted archive from
// filling memory.
constexpr zip_uint64_t MaxMemberSize = 64u << 20;

} // namespace

TZipArchiveReader::~TZipArchiveReader() {
    if (archive_)
        zip_discard(archive_);
}

bool TZipArchiveReader::Open(const std::string& path) {
    // A second Open drops the archive held before; when zip_open fails, archive_ is null and later
    // calls return empty or false.
    if (archive_)
        zip_discard(archive_);
    int error = 0;
    archive_ = zip_open(path.c_str(), ZIP_RDONLY, &error);
    return archive_ != nullptr;
}

std::vector<std::string> TZipArchiveReader::MemberNames() const {
    std::vector<std::string> names;
    if (!archive_)
        return names;
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0))
            names.emplace_back(name);
    return names;
}

bool TZipArchiveReader::ExtractMember(const std::string& member, std::string& data) {
    data.clear();
    zip_stat_t stat;
    // Fails, with data left empty, when the member is absent, its size is unknown or it is over 64
    // MiB.
    if (!archive_ || zip_stat(archive_, member.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        stat.size > MaxMemberSize)
        return false;
    zip_file_t* file = zip_fopen(archive_, member.c_str(), 0);
    if (!file)
        return false;
    data.resize(stat.size);
    const zip_int64_t read = zip_fread(file, data.data(), stat.size);
    zip_fclose(file);
    // A short or failed read clears data, so a caller never sees part of a member.
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
        data.clear();
        return false;
    }
    return true;
}

} // namespace korvane
