#pragma once
#include <cstdint>

namespace korvane {

// Milliseconds since an arbitrary start, as a 32-bit counter that wraps after ~49.7 days.
// Callers take differences as unsigned 32-bit values so the wrap does no harm.
uint32_t GetTickCount();

// Tests shift the counter to exercise the wrap; 0 in production.
void SetTickCountBiasForTests(uint32_t bias);

} // namespace korvane
