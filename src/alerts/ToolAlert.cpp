/*
 * Keeps a drawing tool's alert in list form and checks it against rates. AssignTool copies the
 * tool's settings and sizes the per-price vectors, SetInstrument fills digits and name from the
 * instrument container, Check marks which enabled prices a rate move crossed, and FiredPrices
 * formats the marked prices for the firing text.
 */
#include "alerts/ToolAlert.h"

#include "chart/DrawToolAlerts.h"
#include "core/FloatText.h"
#include "market/InstrumentContainer.h"

#include <algorithm>

namespace korvane {

void TListedToolAlert::AssignTool(const TToolAlert& tool) {
    Id = tool.Id;
    SetInstrument(tool.InstrumentId);
    Interval = tool.Interval;
    if (tool.Side) // a tool without a known side keeps the one listed
        Side = *tool.Side;
    Mode = tool.Mode;
    // A negative count becomes 0. Prices and flags the tool does not supply stay 0: a count of 3
    // with two prices leaves the third price 0 and disabled.
    const size_t count = size_t(std::max(tool.Count, 0));
    Prices.assign(count, 0.0);
    Enabled.assign(count, 0);
    // Resized, not reassigned, so fired flags of indices that remain are kept.
    Fired.resize(count, 0);
    for (size_t i = 0; i < count && i < tool.Prices.size() && i < tool.Enabled.size(); ++i) {
        Prices[i] = tool.Prices[i];
        Enabled[i] = tool.Enabled[i];
    }
}

void TListedToolAlert::SetInstrument(int32_t instrumentId) {
    InstrumentId = instrumentId;
    // An unknown instrument leaves the digits and the name as they were.
    if (const TInstrumentModel* instrument = InstrumentContainer().FindById(instrumentId)) {
        Digits = instrument->Digits();
        InstrumentName = instrument->Name();
    }
}

bool TListedToolAlert::Check(bool barClosed, double tick, double close, double previousClose) {
    double from = 0, to = 0;
    bool crossing = false;
    if (Mode == 1 && LastRate != 0 && LastRate != tick) {
        from = LastRate;
        to = tick;
        crossing = true;
    } else if (Mode == 2 && barClosed) {
        from = previousClose;
        to = close;
        crossing = true;
    }
    // Updated even when no crossing is checked, so a mode 2 alert also tracks ticks.
    LastRate = tick;
    if (!crossing)
        return false;
    const double low = std::min(from, to), high = std::max(from, to);
    bool any = false;
    const size_t count = Prices.size();
    if (Fired.size() != count || Enabled.size() != count) {
        Fired.resize(count, 0);
        Enabled.resize(count, 0);
    }
    for (size_t i = 0; i < count; ++i) {
        const double price = Prices[i];
        // A move from 1.1000 to 1.1050 fires 1.1050 but not 1.1000, which equals the start; a move
        // back down fires 1.1000.
        const bool fired = Enabled[i] && low <= price && price <= high && price != from;
        // Each index is rewritten, so a price fired at the previous crossing is cleared at this
        // one.
        Fired[i] = fired;
        any = any || fired;
    }
    return any;
}

std::string TListedToolAlert::FiredPrices() const {
    std::string list;
    for (size_t i = 0; i < Prices.size() && i < Fired.size(); ++i) {
        if (!Fired[i])
            continue;
        list += (list.empty() ? "" : ", ") + FixedPointText(Prices[i], std::min(Digits, 15));
    }
    return list;
}

} // namespace korvane
