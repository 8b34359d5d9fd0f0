#pragma once

namespace korvane {

class TGrFrameSet;

// Pages of the chart properties dialog that chart windows open directly.
namespace chartpropertiespage {
constexpr int Drawing = 2;
constexpr int LastPrice = 3;
constexpr int HighLowLines = 6;
constexpr int CurrencyBoard = 7;
} // namespace chartpropertiespage

// The chart properties dialog for one chart body, opened on a page (the chart and tool dialogs
// implement it). It edits the body's own chart settings; true when closed with OK. Main thread.
class IChartPropertiesDialog {
public:
    virtual ~IChartPropertiesDialog() = default;
    virtual bool ShowChartParams(TGrFrameSet& body, int page) = 0;
};

// Set by the composition step (not owned; null unsets). While none is set, the items that open
// the dialog are disabled.
void SetChartPropertiesDialog(IChartPropertiesDialog* dialog);
IChartPropertiesDialog* ChartPropertiesDialog();

} // namespace korvane
