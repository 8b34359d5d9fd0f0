#pragma once
#include <QCursor>

namespace korvane {

// Chart cursor numbers of the panes.
namespace chartcursor {
constexpr int Default = 0;
constexpr int HorFib = 101, HorLine = 102, VertLine = 103, VertFib = 104, AngledFib = 105;
constexpr int Rotate = 106, Target = 107, CopyPrices = 108, HandMove = 109, Zoom = 110;
constexpr int Cross = 111, TrendLine = 112, Pitchfork = 113;
constexpr int Hand = -21, NoDrop = -13, SizeNS = -7, SizeWE = -9;
} // namespace chartcursor

// The cursor of a chart cursor number (0 and unknown numbers: the arrow). The chart cursors
// 101-113 are drawn once, on first use. Main thread.
QCursor ChartCursor(int id);

} // namespace korvane
