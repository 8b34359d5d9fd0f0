/*
 * Maps a window's 64-bit update bits onto a pane's one-byte refresh flags through a fixed rule
 * table. Each pane flag is set when any of its window bits is present.
 */
#include "chartwin/PaneRefreshFlags.h"

#include "core/ChartUpdateFlags.h"

namespace korvane {

uint8_t PaneRefreshFlags(uint64_t windowFlags)
{
    struct Rule {
        uint64_t windowBits;
        uint8_t paneFlag;
    };
    static constexpr Rule rules[] = {
        {chartflag::IndicatorOrders, paneflag::IndicatorOrders},
        {chartflag::PriceAlerts, paneflag::PriceAlerts},
        {chartflag::FibonacciAlerts, paneflag::FibonacciAlerts},
        {chartflag::DrawingToolAlerts, paneflag::DrawingToolAlerts},
        {chartflag::Relayout | chartflag::Relayout2, paneflag::Layout},
        {chartflag::NewRates | chartflag::IndicatorData | chartflag::RecomputeModels, paneflag::Data},
    };
    uint8_t pane = 0;
    // Example: a window mask holding Relayout2 and NewRates matches the Layout and Data rules,
    // giving 0x02 | 0x04 = 0x06. Bits named by no rule are dropped.
    for (const Rule& rule : rules)
        if (windowFlags & rule.windowBits)
            pane |= rule.paneFlag;
    return pane;
}

} // namespace korvane
