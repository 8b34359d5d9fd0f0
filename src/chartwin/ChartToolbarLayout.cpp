// Which items the chart toolbar shows and in which order: one layout for every chart, kept by
// the toolbar layout manager with the desktop, and edited with its customisation dialog.
#include "chartwin/ChartBody.h"
#include "chartwin/ChartWindow.h"
#include "shell/CustomizeToolbarForm.h"
#include "shell/ToolbarLayoutApply.h"

#include <QToolBar>

namespace korvane {

namespace {

const std::vector<std::string> PresetItems = {
    "instrument_TBItem", "interval_TBSubmenuItem", "BidAsk_TBSubmenuItem", "chartType_TBSubmenuItem", "-",
    "AutoSCroll_TTBItemEh", "AutoZoomV_TTBItemEh", "-", "tools_TBSubmenuItem", "Inspect_TTBItemEh", "-",
    "ZoomOut_TTBItemEh", "ZoomIn_TTBItemEh", "-", "accounts_TBSubmenuItem"};

const std::vector<std::string> DefaultItems = {
    "instrument_TBItem", "interval_TBSubmenuItem", "BidAsk_TBSubmenuItem", "chartType_TBSubmenuItem", "-",
    "AutoSCroll_TTBItemEh", "AutoZoomV_TTBItemEh", "ShowGridTBItem", "ShowCrossHairTBItem", "HSwnd_TTBItemEh",
    "-", "tools_TBSubmenuItem", "Inspect_TTBItemEh", "clone_TTBItemEh", "-", "Zoom_TTBItemEh",
    "ZoomOut_TTBItemEh", "ZoomIn_TTBItemEh", "VzoomIn_TTBItemEh", "VzoomOut_TTBItemEh", "UndoZoom_TTBItemEh",
    "-", "DefaultVertScale_TTBItemEh", "DefaultHorScale_TTBItemEh", "DefaultScales_TTBItemEh", "-",
    "accounts_TBSubmenuItem", "MCRates_TBSubmenuItem"};

} // namespace

const std::vector<std::string>& ChartToolbarPresetItems() {
    return PresetItems;
}

const std::vector<std::string>& ChartToolbarDefaultItems() {
    return DefaultItems;
}

void TGrFrameSet::ApplyChartToolbarLayout() {
    // Without the manager (no terminal around the chart) the toolbar keeps its designed order.
    if (toolbar_ && FindToolbarLayoutManager())
        SetUpToolbarLayout(*toolbar_, PresetItems, DefaultItems);
}

void TGrFrameSet::CustomizeToolbar() {
    if (!toolbar_ || !FindToolbarLayoutManager())
        return;
    ApplyChartToolbarLayout(); // a chart made before the manager registers its layout now
    ShowToolbarCustomize(*toolbar_);
    // Every chart shows the one layout.
    ForEachChartBody([](TGrFrameSet& body) { body.ApplyChartToolbarLayout(); });
}

} // namespace korvane
