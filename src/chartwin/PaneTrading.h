#pragma once
#include <optional>

namespace korvane {

class TGrFrame;

// Trading from a price pane: its live rates and market orders at them through the new-position
// dialog. Used by the pane's menus and its rate box. Main thread only.

// The live sell (bid) and buy (ask) rates a price pane trades at; none on other panes, without
// a chart window or while the instrument has no dealing rate.
struct TPaneRates {
    double Sell = 0, Buy = 0;
};
std::optional<TPaneRates> PaneLiveRates(const TGrFrame& pane);

// Market orders at the pane's live rates; nothing without rates.
void SellMarketOrder(TGrFrame& pane);
void BuyMarketOrder(TGrFrame& pane);
// A market order at that rate (the rate box's shown one); nothing outside a chart window.
void PaneMarketOrder(TGrFrame& pane, bool sell, double rate);

} // namespace korvane
