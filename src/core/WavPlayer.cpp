#include "core/WavPlayer.h"

#include "core/DetailedLog.h"
#include "platform/AudioOutput.h"
#include "platform/IniFile.h"
#include "platform/ProgramHome.h"

#include <filesystem>
#include <stdexcept>
#include <thread>

namespace korvane {

namespace {

class TSilentSoundOutput : public ISoundOutput {
public:
    void PlayToEnd(const std::string&) override {}
};

// Asks for the device at the first sound: a machine without one plays nothing, silently.
class TAudioSoundOutput : public ISoundOutput {
public:
    void PlayToEnd(const std::string& path) override {
        if (HasAudioOutput())
            PlayWaveFileToEnd(path);
    }
};

} // namespace

std::string SoundsFolder() {
    return ProgramHome() + "sounds/";
}

TWavPlayer::TWavPlayer() : output_(std::make_shared<TSilentSoundOutput>()) {
    LoadTable();
}

TWavPlayer::~TWavPlayer() {
    WaitIdle();
}

void TWavPlayer::LoadTable() {
    table_.clear();
    const std::string file = SoundsFolder() + "sounds.ini";
    if (!std::filesystem::exists(file))
        return;
    try {
        TIniFile ini(file);
        for (const auto& [name, value] : ini.ReadSectionValues("sounds"))
            if (!value.empty())
                table_.push_back({name, value});
    } catch (const std::exception& e) {
        // What was read so far stays; a broken table only means fewer sounds.
        LogFailure("TWavPlayer.LoadTable", e);
    }
}

std::string TWavPlayer::FileFor(const std::string& name) const {
    const TWavDescription* unknown = nullptr;
    for (const TWavDescription& entry : table_) {
        if (entry.Name == name)
            return entry.FileName;
        if (!unknown && entry.Name == "unknownsound")
            unknown = &entry;
    }
    return unknown ? unknown->FileName : std::string();
}

void TWavPlayer::PlaySound(const std::string& name) {
    const std::string file = FileFor(name);
    if (!file.empty())
        PlaySoundFile(file);
}

void TWavPlayer::PlayFile(const std::string& fullPath) {
    Start(fullPath, true);
}

void TWavPlayer::PlaySoundFile(const std::string& file) {
    Start(file, false);
}

void TWavPlayer::PlayFromSoundsFolder(const std::string& file) {
    PlayPath(SoundsFolder() + file);
}

void TWavPlayer::PlayPath(const std::string& fullPath) {
    try {
        if (!std::filesystem::exists(fullPath))
            return;
        Output()->PlayToEnd(fullPath);
    } catch (const std::exception& e) {
        // A sound that cannot be played is skipped; the turn passes on.
        WriteLog("Sound " + fullPath + " not played: " + e.what(), LogName::ClientInternalError,
                 LogLevel::Debug, Now());
    }
}

std::shared_ptr<ISoundOutput> TWavPlayer::Output() const {
    std::lock_guard g(stateLock_);
    return output_;
}

void TWavPlayer::SetOutput(std::shared_ptr<ISoundOutput> output) {
    std::lock_guard g(stateLock_);
    output_ = output ? std::move(output) : std::make_shared<TSilentSoundOutput>();
}

void TWavPlayer::Start(const std::string& file, bool fullPath) {
    {
        std::lock_guard g(stateLock_);
        ++running_;
    }
    try {
        std::thread([this, file, fullPath] {
            LowerCurrentThreadPriority();
            {
                std::lock_guard turn(turn_);
                if (fullPath)
                    PlayPath(file);
                else
                    PlayFromSoundsFolder(file);
            }
            std::lock_guard g(stateLock_);
            if (--running_ == 0)
                idle_.notify_all();
        }).detach();
    } catch (const std::system_error& e) {
        LogFailure("TWavPlayer.Start", e);
        std::lock_guard g(stateLock_);
        if (--running_ == 0)
            idle_.notify_all();
    }
}

void TWavPlayer::WaitIdle() {
    std::unique_lock g(stateLock_);
    idle_.wait(g, [this] { return running_ == 0; });
}

TWavPlayer& WavPlayer() {
    static TWavPlayer player;
    return player;
}

void BindSoundsToAudioDevice() {
    WavPlayer().SetOutput(std::make_shared<TAudioSoundOutput>());
}

} // namespace korvane
