#pragma once
#include <cstdint>

namespace korvane {

// The lowest instrument id of the snapshot's pairs: the per-instrument holder grids of the
// candle storage and the high/low container cover the ids from it to it + 24. The snapshot
// receiver resets it to the largest integer before the dealing rates lower it. Main thread.
int32_t LowestInstrumentId();
void SetLowestInstrumentId(int32_t id);

} // namespace korvane
