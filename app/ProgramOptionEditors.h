#pragma once
#include "settings/OptionEditors.h"

namespace korvane {

// The editors the options tree's handlers open, from the subsystems above the settings: the
// server editor of the login form, the quotes spreadsheet's table properties and the grid kinds'
// defaults, the navigator's rebuild and the windows' refresh; and the chart, chart-type and
// crosshair and page setup dialogs of the chart and tool dialogs.
// Owned by the composition step; main thread.
class TProgramOptionEditors final : public IOptionEditors {
public:
    int ShowServerEditor(TTreeBrowserObject* server) override;
    // Writes the whole server list to "Servers.ini" (one atomic store).
    void SaveServerList() override;
    // The candle, point-and-figure or Renko dialog over the program options; 0 for another class.
    int ShowChartTypeDefaults(const std::string& chartClass) override;
    // The spreadsheet window's own frame (its "DealingRatesTypeList" colours) in frame mode.
    int ShowDealingRatesTable() override;
    // A scratch frame of the grid kind: its defaults, its row colours and its columns; OK makes
    // them the defaults of that kind (the dialog hands them to the open windows). 0 for a kind
    // that has no frame.
    int ShowGridDefaults(const TGridDefaults& grid) override;
    // "Chart properties" on its "Labels" page over the holder; OK makes it the program's settings.
    int ShowChartDefaults(TChartsPropertyHolder& holder) override;
    // "Page setup" over the program options; 0 before they exist.
    int ShowPageSetup() override;
    int ShowCrosshair() override;
    // No options-tree node holds an indicator instance.
    void ShowIndicatorMenu(TTreeBrowserObject*, int, int) override {}
    void RebuildNavigator() override;
    void RefreshAll() override;
};

} // namespace korvane
