#include "shell/FolderZip.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace korvane {

namespace {

struct ZipCallbacks {
    const std::function<void(int)>* Progress;
    const std::function<bool()>* Cancelled;
    int LastPercent = -1;
};

void OnProgress(zip_t*, double done, void* user) {
    auto* self = static_cast<ZipCallbacks*>(user);
    const int percent = std::clamp(int(done * 100.0), 0, 100);
    if (percent != self->LastPercent && *self->Progress) {
        self->LastPercent = percent;
        (*self->Progress)(percent);
    }
}

int OnCancel(zip_t*, void* user) {
    auto* self = static_cast<ZipCallbacks*>(user);
    return *self->Cancelled && (*self->Cancelled)() ? 1 : 0;
}

[[noreturn]] void Fail(zip_t* archive, const std::string& zipFile, const std::string& what) {
    const std::string reason = what + ": " + zip_strerror(archive);
    zip_discard(archive);
    std::error_code ec;
    fs::remove(zipFile, ec);
    throw std::runtime_error(reason);
}

} // namespace

void ZipFolder(const std::string& root, const std::string& zipFile, const std::vector<std::string>& excludedFolders,
               const std::function<void(int percent)>& progress, const std::function<bool()>& cancelled) {
    int error = 0;
    zip_t* archive = zip_open(zipFile.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        const std::string reason = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        throw std::runtime_error("Cannot create " + zipFile + ": " + reason);
    }
    ZipCallbacks callbacks{&progress, &cancelled};
    zip_register_progress_callback_with_state(archive, 0.01, OnProgress, nullptr, &callbacks);
    zip_register_cancel_callback_with_state(archive, OnCancel, nullptr, &callbacks);

    const fs::path base(root);
    std::error_code ec;
    fs::recursive_directory_iterator it(base, fs::directory_options::none, ec), end;
    if (ec)
        Fail(archive, zipFile, "Cannot read " + root);
    for (; it != end; it.increment(ec)) {
        if (ec)
            Fail(archive, zipFile, "Cannot read " + root);
        if (cancelled && cancelled())
            Fail(archive, zipFile, "Cancelled");
        const fs::path relative = it->path().lexically_relative(base);
        if (it.depth() == 0 && it->is_directory(ec) && !it->is_symlink(ec) &&
            std::find(excludedFolders.begin(), excludedFolders.end(), relative.string()) != excludedFolders.end()) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_symlink(ec) || !it->is_regular_file(ec))
            continue;
        zip_source_t* source = zip_source_file(archive, it->path().c_str(), 0, -1);
        if (!source)
            Fail(archive, zipFile, "Cannot read " + it->path().string());
        const zip_int64_t index = zip_file_add(archive, relative.generic_string().c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            Fail(archive, zipFile, "Cannot add " + relative.string());
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
    }
    if (zip_close(archive) != 0)
        Fail(archive, zipFile, "Cannot write " + zipFile);
    fs::permissions(zipFile, fs::perms::owner_read | fs::perms::owner_write, ec);
}

} // namespace korvane
