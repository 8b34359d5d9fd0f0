#include "platform/TickCount.h"

#include <atomic>
#include <chrono>

namespace korvane {

namespace {
std::atomic<uint32_t> g_bias{0};
}

uint32_t GetTickCount() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    return static_cast<uint32_t>(static_cast<uint64_t>(ms)) + g_bias.load(std::memory_order_relaxed);
}

void SetTickCountBiasForTests(uint32_t bias) { g_bias.store(bias, std::memory_order_relaxed); }

} // namespace korvane
