#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace korvane {

// The one-bit values kept in an update-flag mailbox (see KOInternalMessageHolder.h).
// Entry 0 of ChartUpdateFlags is 0, entry n is 1 << (n - 1).
constexpr std::array<uint64_t, 23> ChartUpdateFlags = [] {
    std::array<uint64_t, 23> t{};
    for (size_t n = 1; n < t.size(); ++n)
        t[n] = uint64_t{1} << (n - 1);
    return t;
}();

namespace chartflag {
constexpr uint64_t NewRates = 0x1;
constexpr uint64_t Unused2 = 0x2; // no producer
constexpr uint64_t Relayout = 0x4;
constexpr uint64_t Relayout2 = 0x8;
constexpr uint64_t IndicatorData = 0x10;
constexpr uint64_t PriceAlerts = 0x20;
constexpr uint64_t RecomputeModels = 0x40;
constexpr uint64_t IndicatorOrders = 0x80;
constexpr uint64_t ArrangeSystemPanes = 0x100;
constexpr uint64_t FibonacciAlerts = 0x200;
constexpr uint64_t SyncSystemPanes = 0x400;
constexpr uint64_t SystemTradingState = 0x800;
constexpr uint64_t HistoryFileNotFound = 0x1000;
constexpr uint64_t HistoryFileReadError = 0x2000;
constexpr uint64_t WaitingForUpdate = 0x4000;
constexpr uint64_t Loading = 0x8000;
constexpr uint64_t Processing = 0x10000;
constexpr uint64_t DataReady = 0x20000;
constexpr uint64_t ErrorLoadingData = 0x40000;
constexpr uint64_t ErrorProcessingData = 0x80000;
constexpr uint64_t ChartingUnavailable = 0x100000;
constexpr uint64_t DrawingToolAlerts = 0x200000;
} // namespace chartflag

// Posted when everything a chart shows may have changed; the loading-state bits and the
// trading-system pane bits are deliberately left out.
constexpr uint64_t AllChartUpdateFlags =
    chartflag::NewRates | chartflag::Unused2 | chartflag::Relayout | chartflag::Relayout2 |
    chartflag::IndicatorData | chartflag::PriceAlerts | chartflag::RecomputeModels |
    chartflag::IndicatorOrders | chartflag::FibonacciAlerts | chartflag::DrawingToolAlerts;
static_assert(AllChartUpdateFlags == 0x2002FF);

} // namespace korvane
