#pragma once

namespace korvane {

class TGrFrameSet;

// Pages of the chart properties dialog that chart windows open directly.
namespace chartpropertiespage {
constexpr int Drawing = 2;
constexpr int LastPrice = 3;
constexpr int TimeRule = 4;
constexpr int HighLowLines = 6;
constexpr int CurrencyBoard = 7;
} // namespace chartpropertiespage

// The chart properties dialog for one chart body, opened on a page (the chart and tool dialogs
// implement it, and the composition step binds it, read through Seam<IChartPropertiesDialog>()).
// It edits the body's own chart settings; true when closed with OK. Unbound, the items that open
// the dialog are disabled. Main thread.
class IChartPropertiesDialog {
public:
    virtual ~IChartPropertiesDialog() = default;
    virtual bool ShowChartParams(TGrFrameSet& body, int page) = 0;
};

} // namespace korvane
