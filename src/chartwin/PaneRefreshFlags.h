#pragma once
#include <cstdint>

namespace korvane {

// What a pane rebuilds on a refresh: the window's update bits narrowed to one byte.
namespace paneflag {
constexpr uint8_t PriceAlerts = 0x01;
constexpr uint8_t Layout = 0x02;
constexpr uint8_t Data = 0x04;
constexpr uint8_t IndicatorOrders = 0x08;
constexpr uint8_t FibonacciAlerts = 0x10;
constexpr uint8_t DrawingToolAlerts = 0x20;
} // namespace paneflag

// A plain refresh: everything but the two drawing-tool alert passes.
constexpr uint8_t DefaultPaneRefreshFlags =
    paneflag::PriceAlerts | paneflag::Layout | paneflag::Data | paneflag::IndicatorOrders;

// The pane flags named by a window's update bits (chartflag::*); bits the window handles
// itself (loading states, trading-system panes) name none.
uint8_t PaneRefreshFlags(uint64_t windowFlags);

} // namespace korvane
