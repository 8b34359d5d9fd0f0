#pragma once
// A sound output for tests that records the sounds played, by file name without extension.
#include "core/WavPlayer.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvane::test {

// Records the sounds played, and whether two ever played at once.
struct SoundLog : ISoundOutput {
    std::mutex lock;
    std::vector<std::string> played;
    int playing = 0;
    bool overlapped = false;
    int delayMs = 0;
    void PlayToEnd(const std::string& path) override {
        {
            std::lock_guard g(lock);
            overlapped = overlapped || playing > 0;
            ++playing;
        }
        if (delayMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        std::lock_guard g(lock);
        --playing;
        played.push_back(std::filesystem::path(path).stem().string());
    }
    // Sorted: waiting sounds take their turns in no fixed order.
    std::vector<std::string> Played() {
        WavPlayer().WaitIdle();
        std::lock_guard g(lock);
        std::vector<std::string> out = played;
        std::sort(out.begin(), out.end());
        return out;
    }
};

} // namespace korvane::test
