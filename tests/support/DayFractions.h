#pragma once

namespace korvane::test {

// Date-times count days: a minute and an hour as parts of one.
inline constexpr double Minute = 1.0 / 1440;
inline constexpr double Hour = 1.0 / 24;

} // namespace korvane::test
