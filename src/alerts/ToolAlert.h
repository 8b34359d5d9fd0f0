#pragma once
#include "market/QuoteSide.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

struct TToolAlert;

// A drawing tool's alert as the tool-alert lists keep it: the tool's settings (id, chart,
// side, mode, watched prices and their enabled flags) with what the lists add: the instrument's
// digits and name, the last rate checked and which prices fired at the latest check. A plain
// value, main thread.
struct TListedToolAlert {
    std::string Id;
    int32_t InstrumentId = 0;
    int32_t Interval = 0;
    TQuoteSide Side = TQuoteSide::Ask;
    int32_t Digits = 0; // 0 until the instrument is known
    std::string InstrumentName;
    double LastRate = 0; // the tick at the previous check; 0: none
    // Flags as bytes: the check on every tick reads them without bit arithmetic.
    std::vector<uint8_t> Enabled;
    std::vector<double> Prices;
    std::vector<uint8_t> Fired;
    uint8_t Mode = 0; // 0 none, 1 breakout within the bar, 2 breakout on close
    std::string SoundFileName;

    // The tool's settings: id, chart, side, mode, prices and enabled flags; digits and name
    // when the instrument is known. The fired flags follow the count; the last rate stays.
    void AssignTool(const TToolAlert& tool);
    void SetInstrument(int32_t instrumentId);
    int Count() const { return int(Prices.size()); }

    // One check on a tick. Mode 1 compares the last rate with the tick, mode 2 (only when a bar
    // has just closed) the previous close with the current close; a watched price fires when it
    // is enabled, lies between the two and differs from the first. Other modes, and a mode 1
    // without a last rate or with an unchanged one, keep the fired flags. The tick becomes the
    // last rate. True when some price fired.
    bool Check(bool barClosed, double tick, double close, double previousClose);
    // The fired prices with the instrument's digits, joined by ", "; empty when none fired.
    std::string FiredPrices() const;
};

// A horizontal Fibonacci tool's level alert (16 levels).
struct TFibAlert : TListedToolAlert {
    static constexpr const char* FiringText = "Alert fired for fibonacci on price(s): ";
};

// Any other tool's alert.
struct TDrawToolAlert : TListedToolAlert {
    static constexpr const char* FiringText = "Alert fired for DrawTool on price(s): ";
};

} // namespace korvane
