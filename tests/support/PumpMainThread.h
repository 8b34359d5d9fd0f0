#pragma once
#include "core/MainThread.h"

#include <chrono>
#include <functional>
#include <thread>

namespace korvane::test {

// Drains the main-thread queue (where worker threads hand their work over) until `done` or a
// few seconds have passed; answers whether `done` came.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        DrainMainThreadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    DrainMainThreadQueue();
    return true;
}

} // namespace korvane::test
