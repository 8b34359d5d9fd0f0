#include "core/Color.h"

#include <mutex>

namespace korvane {

namespace {

std::mutex g_resolverLock;
std::function<uint32_t(int)> g_resolver;

// Classic desktop defaults of the system colour indexes 0..30, as 0x00BBGGRR.
constexpr uint32_t DefaultSystemColors[] = {
    0xC8D0D4, 0x984E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
    0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0xFF9933, 0xC8D0D4,
};

} // namespace

uint32_t ColorToRGB(int32_t color) {
    if (color >= 0)
        return static_cast<uint32_t>(color) & 0xFFFFFF;
    const int index = static_cast<int>(static_cast<uint32_t>(color) & 0xFF);
    {
        std::lock_guard lock(g_resolverLock);
        if (g_resolver)
            return g_resolver(index) & 0xFFFFFF;
    }
    return index < 31 ? DefaultSystemColors[index] : 0;
}

void SetSystemColorResolver(std::function<uint32_t(int index)> resolver) {
    std::lock_guard lock(g_resolverLock);
    g_resolver = std::move(resolver);
}

int32_t ContrastTextColor(int32_t color) {
    const uint32_t rgb = ColorToRGB(color);
    const int sum = static_cast<int>((rgb & 0xFF) + ((rgb >> 8) & 0xFF) + ((rgb >> 16) & 0xFF));
    return sum / 3 >= 128 ? 0x000000 : 0xFFFFFF;
}

} // namespace korvane
