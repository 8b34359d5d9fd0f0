/*
 * Maps mallinfo2 counters onto the heap window's fixed rows, deriving space, allocated, free and
 * overhead from them.
 */
#include "services/HeapState.h"

#include <malloc.h>

namespace korvane {

std::array<THeapFigure, 10> HeapFigures() {
    const struct mallinfo2 m = mallinfo2();
    // Mapped blocks count both as space and as allocated.
    const uint64_t space = m.arena + m.hblkhd;  // main arena and mapped blocks
    const uint64_t allocated = m.uordblks + m.hblkhd;
    const uint64_t free = m.fordblks;
    // Overhead is clamped to 0 when allocated plus free reaches the space, which keeps the
    // unsigned subtraction from wrapping.
    return {{{"TotalAddrSpace", space},
             {"TotalUncommitted", 0}, // the allocator commits what it maps
             {"TotalCommitted", space},
             {"TotalAllocated", allocated},
             {"TotalFree", free},
             {"FreeSmall", m.fsmblks},
             {"FreeBig", free - m.fsmblks},
             {"Unused", m.keepcost},
             {"Overhead", space > allocated + free ? space - allocated - free : 0},
             {"HeapErrorCode", 0}}};
}

} // namespace korvane
