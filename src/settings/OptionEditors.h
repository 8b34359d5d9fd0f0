#pragma once
#include <string>

namespace korvane {

class TChartsPropertyHolder;
class TTreeBrowserObject;

// A grid window's defaults: the scratch frame's class with its row colours and columns.
struct TGridDefaults {
    std::string FrameClass;  // "TOpenPositionsFrame", …
    std::string RowTypeList; // "OpenPositionTypeList", …
    std::string Columns;     // "open positions", …
};

// The editors and navigator operations of later subsystems that the options-tree handlers
// open. Every Show answers the dialog's modal result (1 for OK). Main thread only.
class IOptionEditors {
public:
    virtual ~IOptionEditors() = default;
    // Answers 0 when the object is no server descriptor.
    virtual int ShowServerEditor(TTreeBrowserObject* server) = 0;
    virtual void SaveServerList() = 0;
    // "TGRcandle", "TPointFigure" or "TRenko", in defaults mode.
    virtual int ShowChartTypeDefaults(const std::string& chartClass) = 0;
    // The dealing-rates table with the "DealingRatesTypeList" row colours, mode 0, page 0.
    virtual int ShowDealingRatesTable() = 0;
    // Scratch frame with its defaults loaded, table properties in mode 1 on page 2.
    virtual int ShowGridDefaults(const TGridDefaults& grid) = 0;
    // Chart properties in mode 1 on page 2 over the holder, no chart.
    virtual int ShowChartDefaults(TChartsPropertyHolder& holder) = 0;
    virtual int ShowPageSetup() = 0;
    virtual int ShowCrosshair() = 0;
    // The navigator's indicator menu at a screen point, when the object is an indicator instance.
    virtual void ShowIndicatorMenu(TTreeBrowserObject* selected, int x, int y) = 0;
    virtual void RebuildNavigator() = 0;
    virtual void RefreshAll() = 0;
};

} // namespace korvane
