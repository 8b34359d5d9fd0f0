#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace korvane {

// The allocator's figures shown by the heap window, one a row, from the C library's mallinfo2.
// Any thread.
struct THeapFigure {
    const char* Name;
    uint64_t Value;
};
std::array<THeapFigure, 10> HeapFigures();

} // namespace korvane
