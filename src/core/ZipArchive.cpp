#include "core/ZipArchive.h"

#include "core/ZipApi.h"
#include "platform/FileStamp.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace korvane {

namespace {

// Members larger than this are neither desktops nor definitions; refusing them keeps a crafted
// archive from filling memory.
constexpr zip_uint64_t MaxMemberSize = 64u << 20;

struct ZipCallbacks {
    const std::function<void(double)>* Progress;
    const std::function<bool()>* Cancelled;
};

void OnZipProgress(zip_t*, double done, void* user) {
    auto* self = static_cast<ZipCallbacks*>(user);
    if (*self->Progress)
        (*self->Progress)(done);
}

int OnZipCancel(zip_t*, void* user) {
    auto* self = static_cast<ZipCallbacks*>(user);
    return *self->Cancelled && (*self->Cancelled)() ? 1 : 0;
}

[[noreturn]] void FailZip(zip_t* archive, const std::string& zipFile, const std::string& what) {
    const std::string reason = what + ": " + Zip().zip_strerror(archive);
    Zip().zip_discard(archive);
    std::error_code ec;
    fs::remove(zipFile, ec);
    throw std::runtime_error(reason);
}

} // namespace

TZipArchiveReader::~TZipArchiveReader() {
    Close();
}

void TZipArchiveReader::Close() {
    if (archive_)
        Zip().zip_discard(archive_);
    archive_ = nullptr;
    bytes_.clear();
}

void TZipArchiveReader::SetPassword(const std::string& password) {
    if (archive_ && !password.empty())
        Zip().zip_set_default_password(archive_, password.c_str());
}

bool TZipArchiveReader::Open(const std::string& path, const std::string& password) {
    Close();
    int error = 0;
    archive_ = Zip().zip_open(path.c_str(), ZIP_RDONLY, &error);
    SetPassword(password);
    return archive_ != nullptr;
}

bool TZipArchiveReader::OpenMemory(const std::string& bytes, const std::string& password) {
    Close();
    if (bytes.empty()) // libzip would take it as a new, empty archive
        return false;
    bytes_ = bytes;
    zip_error_t error;
    Zip().zip_error_init(&error);
    zip_source_t* source = Zip().zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &error);
    if (source)
        archive_ = Zip().zip_open_from_source(source, ZIP_RDONLY, &error);
    if (source && !archive_)
        Zip().zip_source_free(source);
    Zip().zip_error_fini(&error);
    if (!archive_) {
        bytes_.clear();
        return false;
    }
    SetPassword(password);
    return true;
}

std::vector<std::string> TZipArchiveReader::MemberNames() const {
    std::vector<std::string> names;
    if (!archive_)
        return names;
    const zip_int64_t count = Zip().zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = Zip().zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0))
            names.emplace_back(name);
    return names;
}

bool TZipArchiveReader::ExtractMember(const std::string& member, std::string& data) {
    data.clear();
    zip_stat_t stat;
    if (!archive_ || Zip().zip_stat(archive_, member.c_str(), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE) || stat.size > MaxMemberSize)
        return false;
    // libzip leaks the layers it built when it refuses a method only while opening the member.
    if ((stat.valid & ZIP_STAT_COMP_METHOD) && !Zip().zip_compression_method_supported(stat.comp_method, 0))
        return false;
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE &&
        !Zip().zip_encryption_method_supported(stat.encryption_method, 0))
        return false;
    zip_file_t* file = Zip().zip_fopen(archive_, member.c_str(), 0);
    if (!file)
        return false;
    data.resize(stat.size);
    const zip_int64_t read = Zip().zip_fread(file, data.data(), stat.size);
    // A wrong password can pass the one-byte check of the traditional encryption: then the
    // checksum fails here, or the data is short.
    const bool complete = read >= 0 && static_cast<zip_uint64_t>(read) == stat.size;
    char extra = 0;
    const bool atEnd = complete && Zip().zip_fread(file, &extra, 1) == 0;
    Zip().zip_fclose(file);
    if (!atEnd) {
        data.clear();
        return false;
    }
    return true;
}

bool WriteSingleMemberZip(const std::string& path, const std::string& member, const std::string& data,
                          const std::string& password) {
    int error = 0;
    zip_t* archive = Zip().zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    zip_source_t* source = Zip().zip_source_buffer(archive, data.data(), data.size(), 0);
    const zip_int64_t index =
        source ? Zip().zip_file_add(archive, member.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        if (source)
            Zip().zip_source_free(source);
        Zip().zip_discard(archive);
        return false;
    }
    if (!password.empty() && Zip().zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index),
                                                           ZIP_EM_TRAD_PKWARE, password.c_str()) != 0) {
        Zip().zip_discard(archive);
        return false;
    }
    // libzip writes a temporary file beside the target and renames it over the old one.
    if (Zip().zip_close(archive) != 0) {
        Zip().zip_discard(archive);
        return false;
    }
    return true;
}

void ZipFiles(const std::string& zipFile, const std::vector<TZipFileEntry>& files, int level,
              const std::function<void(double done)>& progress, const std::function<bool()>& cancelled) {
    if (files.empty()) {
        // libzip writes nothing for an archive without members; an empty archive is its end record.
        const std::string endRecord("PK\x05\x06" + std::string(18, '\0'));
        if (!WriteFileAtomic(zipFile, endRecord, TFileAccess::OwnerOnly))
            throw std::runtime_error("Cannot write " + zipFile);
        return;
    }
    int error = 0;
    zip_t* archive = Zip().zip_open(zipFile.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_error_t ze;
        Zip().zip_error_init_with_code(&ze, error);
        const std::string reason = Zip().zip_error_strerror(&ze);
        Zip().zip_error_fini(&ze);
        throw std::runtime_error("Cannot create " + zipFile + ": " + reason);
    }
    ZipCallbacks callbacks{&progress, &cancelled};
    Zip().zip_register_progress_callback_with_state(archive, 0.001, OnZipProgress, nullptr, &callbacks);
    Zip().zip_register_cancel_callback_with_state(archive, OnZipCancel, nullptr, &callbacks);
    for (const TZipFileEntry& file : files) {
        if (cancelled && cancelled())
            FailZip(archive, zipFile, "Cancelled");
        zip_source_t* source = Zip().zip_source_file(archive, file.Path.c_str(), 0, -1);
        if (!source)
            FailZip(archive, zipFile, "Cannot read " + file.Path);
        const zip_int64_t index = Zip().zip_file_add(archive, file.Member.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            Zip().zip_source_free(source);
            FailZip(archive, zipFile, "Cannot add " + file.Member);
        }
        if (level > 0)
            Zip().zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(level));
    }
    if (Zip().zip_close(archive) != 0)
        FailZip(archive, zipFile, "Cannot write " + zipFile);
    std::error_code ec;
    fs::permissions(zipFile, fs::perms::owner_read | fs::perms::owner_write, ec);
}

void ZipFolder(const std::string& root, const std::string& zipFile,
               const std::vector<std::string>& excludedFolders,
               const std::function<void(int percent)>& progress, const std::function<bool()>& cancelled) {
    std::vector<TZipFileEntry> files;
    const fs::path base(root);
    std::error_code ec;
    fs::recursive_directory_iterator it(base, fs::directory_options::none, ec), end;
    if (ec)
        throw std::runtime_error("Cannot read " + root);
    for (; it != end; it.increment(ec)) {
        if (ec)
            throw std::runtime_error("Cannot read " + root);
        if (cancelled && cancelled())
            throw std::runtime_error("Cancelled");
        const fs::path relative = it->path().lexically_relative(base);
        if (it.depth() == 0 && it->is_directory(ec) && !it->is_symlink(ec) &&
            std::find(excludedFolders.begin(), excludedFolders.end(), relative.string()) !=
                excludedFolders.end()) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_symlink(ec) || !it->is_regular_file(ec))
            continue;
        files.push_back({relative.generic_string(), it->path().string()});
    }
    int lastPercent = -1;
    ZipFiles(
        zipFile, files, 9,
        [&](double done) {
            const int percent = std::clamp(int(done * 100.0), 0, 100);
            if (percent != lastPercent && progress) {
                lastPercent = percent;
                progress(percent);
            }
        },
        cancelled);
}

} // namespace korvane
