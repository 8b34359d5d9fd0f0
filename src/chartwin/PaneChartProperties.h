#pragma once
#include "chart/ChartObject.h"
#include "settings/ChartsPropertyHolder.h"

namespace korvane {

// A pane's reading of the chart drawing settings by index: its window's own settings while
// the pane belongs to a chart body, the program-wide tables otherwise. While the pane prints,
// colours follow the program-wide print options (white backgrounds, black and white). The same
// object is the drawing property provider the pane hands to the chart objects it paints. An
// index outside a table reads black, 0 or the default font. Main thread.
class TPaneChartProperties : public IDrawingPropertyProvider {
public:
    // The chart body's holder, or null for a pane without a body. Not owned.
    void SetHolder(TChartsPropertyHolder* holder) { holder_ = holder; }
    TChartsPropertyHolder* Holder() const { return holder_; }
    void SetPrinting(bool printing) { printing_ = printing; }
    bool Printing() const { return printing_; }

    TColor GetChartColor(int index) const;
    int32_t GetChartInt(int index) const;
    // Changes the window's value; nothing without a body.
    void SetChartInt(int index, int32_t value);
    const TFontDesc& GetChartFont(int index) const;

    // IDrawingPropertyProvider
    // 1 while printing in black and white (the program-wide print option).
    int PrintMode() const override;
    TColor ColorSetting(int index) const override { return GetChartColor(index); }
    int32_t IntSetting(int index) const override { return GetChartInt(index); }

private:
    TChartsPropertyHolder* holder_ = nullptr;
    bool printing_ = false;
};

// The colour a chart setting prints in under the program-wide print options: backgrounds white
// with "whiteBackGround", every colour black or white (backgrounds) with "BlackOrWhitePrint".
TColor PrintedChartColor(int index, TColor color);

} // namespace korvane
