#include "market/LowestInstrumentId.h"

#include <limits>

namespace korvane {

namespace {
int32_t Lowest = std::numeric_limits<int32_t>::max();
}

int32_t LowestInstrumentId() {
    return Lowest;
}

void SetLowestInstrumentId(int32_t id) {
    Lowest = id;
}

} // namespace korvane
