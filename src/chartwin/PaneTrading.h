#pragma once
#include "market/QuoteSide.h"

#include <cstdint>
#include <optional>
#include <string>

namespace korvane {

class TGrFrame;
class TInstrumentModel;

// The live sell (bid) and buy (ask) rates a price pane trades at.
struct TPaneRates {
    double Sell = 0, Buy = 0;
};

// Trading from one pane: the instrument of its chart window, its live rates, market orders at
// them through the new-position dialog and entry orders through the order request dialog. Made
// on demand by the pane's menus and its rate box; it holds nothing of its own. Main thread only.
class TPaneTrading {
public:
    explicit TPaneTrading(TGrFrame& pane) : pane_(pane) {}

    // The chart window's instrument; -1 and none outside a chart window.
    int32_t InstrumentId() const;
    const TInstrumentModel* Instrument() const;
    // Its digits; 5 without an instrument.
    int Digits() const;
    // None on other panes than price panes, without a chart window or while the instrument has
    // no dealing rate.
    std::optional<TPaneRates> LiveRates() const;

    // Market orders at the live rates; nothing without rates.
    void SellAtMarket();
    void BuyAtMarket();
    // A market order at that rate (the rate box's shown one); nothing outside a chart window.
    void MarketOrder(bool sell, double rate);
    // The order request dialog for an entry order at that rate: the ask side buys, the bid side
    // sells.
    void EntryOrderAt(TQuoteSide side, double rate);
    // The same dialog at the default rate of a stop ("S") or limit ("L") entry order.
    void DefaultEntryOrder(TQuoteSide side, const std::string& kind);

private:
    TGrFrame& pane_;
};

} // namespace korvane
