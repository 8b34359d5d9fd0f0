#include "shell/BrandFileUpdate.h"

#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "core/MainThread.h"
#include "core/NumberText.h"
#include "server/HttpClient.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace korvane {

namespace {

constexpr int TimeoutSeconds = 30;
// A splash picture or an icon; anything larger is no brand file.
constexpr size_t MaxFileBytes = 16u * 1024u * 1024u;

struct TUpdaters {
    std::mutex Lock;
    std::vector<std::thread> Threads;
    ~TUpdaters() { Join(); }
    void Join() {
        std::vector<std::thread> running;
        {
            std::lock_guard lock(Lock);
            running.swap(Threads);
        }
        for (auto& thread : running)
            thread.join();
    }
};

TUpdaters& Updaters() {
    static TUpdaters updaters;
    return updaters;
}

int64_t LocalSize(const std::string& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec ? 0 : int64_t(size);
}

// Leaves the file alone when it already has the server's size; throws on any failure.
void UpdateFile(const std::string& localFile, const std::string& url, const BrandFileCheck& check) {
    THttpClient client;
    client.SetTimeout(TimeoutSeconds);
    client.SetMaxTransferredData(MaxFileBytes);
    int64_t remoteSize = -1;
    client.OnHeader = [&](const std::string& name, const std::string& value) {
        if (name == "Content-Length" && !TryParseInt(value, remoteSize))
            remoteSize = -1;
    };
    client.Head(url);
    client.OnHeader = nullptr;
    if (remoteSize == LocalSize(localFile))
        return;
    const std::string temp = localFile + ".download";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("Cannot create " + temp);
    client.OnBody = [&out](const char* data, size_t size) {
        return bool(out.write(data, std::streamsize(size)));
    };
    try {
        client.Get(url);
        out.close();
        if (!out)
            throw std::runtime_error("Cannot write " + temp);
        if (!check || !check(temp))
            throw std::runtime_error(url + " is no usable picture");
        fs::rename(temp, localFile);
    } catch (...) {
        std::error_code ec;
        fs::remove(temp, ec);
        throw;
    }
}

} // namespace

void StartFileUpdate(const std::string& localFile, const std::string& url, std::string* brandValue,
                     BrandFileCheck check) {
    std::lock_guard lock(Updaters().Lock);
    Updaters().Threads.emplace_back([localFile, url, brandValue, check = std::move(check)] {
        try {
            UpdateFile(localFile, url, check);
            // One writer of the brand globals and "Settings.ini" at a time: the main thread.
            PostToMainThread([url, brandValue] {
                *brandValue = url;
                WriteBrandSettings();
            });
        } catch (const std::exception& e) {
            LogFailure("the brand file download of " + url, e);
        }
    });
}

void WaitForFileUpdates() {
    Updaters().Join();
}

} // namespace korvane
