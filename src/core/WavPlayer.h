#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korvane {

// What actually makes a sound: plays one wave file to its end (synchronously) and throws when it
// cannot. The default output is silent, for machines and tests without audio; the start-up
// installs the audio device's output (MultimediaSoundOutput in the platform layer).
class ISoundOutput {
public:
    virtual ~ISoundOutput() = default;
    virtual void PlayToEnd(const std::string& path) = 0;
};

// One name of "sounds/sounds.ini" and its file, relative to the folder "sounds".
struct TWavDescription {
    std::string Name;
    std::string FileName;
};

// The sound service: looks names up in ProgramHome() + "sounds/sounds.ini" (section "sounds",
// name=file, names compared exactly) and plays each request in a short background thread of its
// own. The threads take turns, so sounds never overlap or cut each other off; the order in which
// waiting requests get their turn is not fixed. Every failure is silent. Requests come from the
// main thread; the table is read once, at construction.
class TWavPlayer {
public:
    TWavPlayer();
    ~TWavPlayer(); // waits for the requests still queued
    TWavPlayer(const TWavPlayer&) = delete;
    TWavPlayer& operator=(const TWavPlayer&) = delete;

    // Asynchronous: the file listed for the name, else the "unknownsound" entry, else nothing.
    void PlaySound(const std::string& name);
    // Asynchronous: a file by its full path, or relative to the folder "sounds".
    void PlayFile(const std::string& fullPath);
    void PlaySoundFile(const std::string& file);
    // Synchronous forms the threads use; every error is swallowed.
    void PlayFromSoundsFolder(const std::string& file);
    void PlayPath(const std::string& fullPath);

    // The file PlaySound would play for the name; empty when none.
    std::string FileFor(const std::string& name) const;
    const std::vector<TWavDescription>& Table() const { return table_; }
    // Re-reads "sounds.ini" (tests; the program reads it once).
    void LoadTable();
    // Null restores the silent output.
    void SetOutput(std::shared_ptr<ISoundOutput> output);
    // Blocks until every queued request has played (tests, shut-down).
    void WaitIdle();

private:
    void Start(const std::string& file, bool fullPath);
    std::shared_ptr<ISoundOutput> Output() const;

    std::vector<TWavDescription> table_;
    std::mutex turn_; // held by the one request that plays
    mutable std::mutex stateLock_;
    std::condition_variable idle_;
    int running_ = 0;
    std::shared_ptr<ISoundOutput> output_;
};

// The program's "sounds" folder, with its trailing "/".
std::string SoundsFolder();

// The one sound service of the process, made on first use.
TWavPlayer& WavPlayer();

// Start-up: sounds go to the machine's audio output, looked for (and the sound module loaded)
// when the first sound plays; without one they stay silent.
void BindSoundsToAudioDevice();

} // namespace korvane
