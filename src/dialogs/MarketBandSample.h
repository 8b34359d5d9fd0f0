#pragma once
#include "settings/ColorConstants.h"

#include <QImage>

namespace korvane {

// What the market band sample shows, as the chart properties dialog holds it: colours are
// model colours, clarity and shadow are percentages.
struct TMarketBandLook {
    TColor Background = clWhite;
    TColor Market = clWhite;
    TColor Grid = clBlack;
    bool GridVisible = true;
    int GridStyle = 0;
    TColor Band = clWhite;
    int Clarity = 100;
    int Shadow = 100;
};

constexpr int MarketBandSampleWidth = 320;
constexpr int MarketBandSampleHeight = 100;

// The sample chart without band and shadow: backgrounds, grid, candles, three price lines and
// a price scale with labels.
QImage DrawMarketBandSample(const TMarketBandLook& look);
// The sample with the market band blended over rows 45..59 and the shaded label "Aa Bb Cc".
QImage MarketBandPreview(const TMarketBandLook& look);

} // namespace korvane
