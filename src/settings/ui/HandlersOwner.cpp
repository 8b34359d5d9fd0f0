/*
 * Implements the options tree's handlers by opening an editor and, only when it returns mrOk,
 * telling the windows what changed. Editors come from the IOptionEditors pointer, from
 * Seam<IToolDefaultsDialogs>, or from the two replaceable std::function dialogs set in the
 * constructor. Changes go out through the IOptionsWindows pointer, either as ApplyOptionsToWindows
 * with a kind and class name or as NotifyDefaultsChanged with a class name. Either pointer may be
 * null or be swapped later through its setter, and each handler checks it at call time, doing
 * nothing when it is missing. The drawing tools share ToolDefaults, which differs per tool only in
 * dialog name, class name and detail string.
 */
#include "settings/ui/HandlersOwner.h"

#include "core/Seam.h"
#include "core/ui/LayoutDialog.h"
#include "platform/TextCase.h"
#include "settings/ChartsPropertyHolder.h"
#include "settings/OptionEditors.h"
#include "settings/OptionsWindows.h"
#include "settings/ProgramOptions.h"
#include "settings/ToolDefaultsDialogs.h"
#include "settings/TreePrList.h"
#include "settings/ui/CommonParams.h"
#include "settings/ui/StringEditor.h"

#include <Qt>

namespace korvane {

namespace {

// The property of an option node, when the clicked object is one.
Tprop* OptionProperty(TTreeBrowserObject* selected) {
    // Gives null both for a null selection and for an object that is not a TtreePrList, so callers
    // need only one check.
    auto* node = dynamic_cast<TtreePrList*>(selected);
    return node ? node->Property() : nullptr;
}

// Matched against the clicked option's Tag with SameText. The first matching entry is passed whole
// to ShowGridDefaults, and its FrameClass is the class name sent to the windows.
const TGridDefaults GridWindows[] = {
    {"TAccountInformationFrame", "AccountTypeList", "accounts"},
    {"TOpenPositionsFrame", "OpenPositionTypeList", "open positions"},
    {"TClosedPositionsFrame", "ClosedPositionTypeList", "closed positions"},
    {"TOrderListFrame", "OrderCondTypeList", "orders"},
    {"TSummaryOpenPositionFrame", "SummaryByOpenTypeList", "summary by accounts"},
    {"TDealingRatesLongFrame", "CurrencyRefRateTypeList", "long dealing rates"},
};

} // namespace

// The default general dialog looks up the global options on each call, not at construction. With
// no global options it returns mrCancel, so EditGeneralOptions applies nothing. The default text
// dialog forwards to ShowStringEditor.
ThandlersOwner::ThandlersOwner(IOptionEditors* editors, IOptionsWindows* windows)
    : GeneralOptionsDialog([] {
          TProgramOptions* options = ProgramOptions();
          return options ? ShowCommonParams(*options) : int(mrCancel);
      }),
      TextOptionDialog([](TstringDef& prop, TtreePrList* root) { return ShowStringEditor(prop, root); }),
      editors_(editors), windows_(windows) {}

// Callers use kind 0 with an empty class name after the general and crosshair options, and kind 1
// with a class name after grid and chart defaults.
void ThandlersOwner::ApplyToWindows(int kind, const std::string& className) {
    if (windows_)
        windows_->ApplyOptionsToWindows(kind, className);
}

// The server list is saved only after OK.
void ThandlersOwner::EditServer(TTreeBrowserObject* selected) {
    if (editors_ && selected && editors_->ShowServerEditor(selected) == mrOk)
        editors_->SaveServerList();
}

// Only leaf nodes open the editor; a node with children is skipped.
void ThandlersOwner::EditTextOption(TTreeBrowserObject* selected) {
    auto* node = dynamic_cast<TtreePrList*>(selected);
    if (!node || !node->Children().empty())
        return;
    // The root passed is the global option tree, or null when there are no global options.
    // StringEditor writes the registry only when the root is that global tree.
    auto* text = dynamic_cast<TstringDef*>(node->Property());
    TProgramOptions* options = ProgramOptions();
    if (text && TextOptionDialog)
        TextOptionDialog(*text, options ? &options->OptionTree() : nullptr);
}

// Only the right button opens the menu, at the coordinates as given.
void ThandlersOwner::IndicatorMouseDown(TTreeBrowserObject* selected, int button, int x, int y) {
    if (editors_ && selected && button == Qt::RightButton)
        editors_->ShowIndicatorMenu(selected, x, y);
}

void ThandlersOwner::RebuildNavigator(TTreeBrowserObject*) {
    if (editors_)
        editors_->RebuildNavigator();
}

void ThandlersOwner::ChartTypeDefaults(const char* chartClass) {
    if (editors_ && editors_->ShowChartTypeDefaults(chartClass) == mrOk)
        NotifyDefaultsChanged(chartClass);
}

// Builds the request from the three strings; detail defaults to an empty string. On OK the tool's
// class name is the one reported as changed.
void ThandlersOwner::ToolDefaults(const char* dialog, const char* className, const char* detail) {
    IToolDefaultsDialogs* dialogs = Seam<IToolDefaultsDialogs>();
    if (dialogs && dialogs->ShowToolDefaults({dialog, className, detail}) == mrOk)
        NotifyDefaultsChanged(className);
}

// The second argument is always empty from here.
void ThandlersOwner::NotifyDefaultsChanged(const std::string& className) {
    if (windows_)
        windows_->NotifyDefaultsChanged(className, "");
}

void ThandlersOwner::EditCandleDefaults(TTreeBrowserObject*) {
    ChartTypeDefaults("TGRcandle");
}
void ThandlersOwner::EditPointFigureDefaults(TTreeBrowserObject*) {
    ChartTypeDefaults("TPointFigure");
}
void ThandlersOwner::EditRenkoDefaults(TTreeBrowserObject*) {
    ChartTypeDefaults("TRenko");
}
void ThandlersOwner::EditTrendLineDefaults(TTreeBrowserObject*) {
    ToolDefaults("ShowTrendLineParams", "TPolyLine");
}
void ThandlersOwner::EditHorLineDefaults(TTreeBrowserObject*) {
    // The horizontal and vertical lines share one dialog and one class and differ only in the
    // detail string.
    ToolDefaults("ShowHorLineParams", "TOrtLine", "horizontal");
}
void ThandlersOwner::EditVerLineDefaults(TTreeBrowserObject*) {
    ToolDefaults("ShowVerLineParams", "TOrtLine", "vertical");
}
void ThandlersOwner::EditGannLineDefaults(TTreeBrowserObject*) {
    ToolDefaults("ShowGannLineParams", "TGannLine");
}
void ThandlersOwner::EditGannFanDefaults(TTreeBrowserObject*) {
    ToolDefaults("ShowGannFanParams", "TGannFan");
}
// The Gann grid reuses the Gann fan's dialog with its own class.
void ThandlersOwner::EditGannGridDefaults(TTreeBrowserObject*) {
    ToolDefaults("ShowGannFanParams", "TGannGrid");
}
void ThandlersOwner::EditVerFibonacciDefaults(TTreeBrowserObject*) {
    ToolDefaults("ShowFibonachiParams", "TVerticalFibonachi");
}
void ThandlersOwner::EditHorFibonacciDefaults(TTreeBrowserObject*) {
    // Of the Fibonacci tools, only this one passes a detail, "B".
    ToolDefaults("ShowFibonachiParams", "THorizontalFibonachi", "B");
}
void ThandlersOwner::EditAngledFibonacciDefaults(TTreeBrowserObject*) {
    ToolDefaults("ShowFibonachiParams", "TAngledFibonachi");
}
void ThandlersOwner::EditFibonacciArcDefaults(TTreeBrowserObject*) {
    ToolDefaults("ShowFibonacciArcParams", "TFibonacciArc");
}
void ThandlersOwner::EditFibonacciFanDefaults(TTreeBrowserObject*) {
    ToolDefaults("ShowFibonacciFanParams", "TFibFans");
}
void ThandlersOwner::EditPitchforkDefaults(TTreeBrowserObject*) {
    ToolDefaults("ShowAndrewsPitchForkParams", "TAndrewsPitchFork");
}
void ThandlersOwner::EditRegressionLineDefaults(TTreeBrowserObject*) {
    ToolDefaults("ShowRegrLineParams", "TRegrLine");
}
void ThandlersOwner::EditStdDevChannelDefaults(TTreeBrowserObject*) {
    ToolDefaults("ShowStdDevChannelsParams", "TStandardDeviationChannel");
}
void ThandlersOwner::EditStdErrChannelDefaults(TTreeBrowserObject*) {
    ToolDefaults("ShowStdErrChannelsParams", "TStandardErrorChannel");
}
void ThandlersOwner::EditRaffChannelDefaults(TTreeBrowserObject*) {
    ToolDefaults("ShowRaffRegrChannelsParams", "TRaffRegressionChannel");
}
void ThandlersOwner::EditEquidistantChannelDefaults(TTreeBrowserObject*) {
    ToolDefaults("ShowEqdChannelParams", "TEquidistantChannel");
}
void ThandlersOwner::EditPositionLineDefaults(TTreeBrowserObject*) {
    ToolDefaults("ShowOrdParams", "TPosition");
}
void ThandlersOwner::EditSummaryPositionDefaults(TTreeBrowserObject*) {
    ToolDefaults("ShowOrdParams", "TsummaryPosition");
}
void ThandlersOwner::EditPAMPositionDefaults(TTreeBrowserObject*) {
    ToolDefaults("ShowOrdParams", "TPAMPosition");
}
void ThandlersOwner::EditAlertLineDefaults(TTreeBrowserObject*) {
    ToolDefaults("ShowOrdParams", "TGrAlert");
}
// The detail is the clicked option's Tag. Without an option node, no dialog opens.
void ThandlersOwner::EditOrderLineDefaults(TTreeBrowserObject* selected) {
    if (Tprop* prop = OptionProperty(selected))
        ToolDefaults("ShowOrdParams", "Torder", prop->Tag.c_str());
}
void ThandlersOwner::EditIndicatorOrderDefaults(TTreeBrowserObject*) {
    ToolDefaults("ShowOrdParams", "TGrIndicatorOrder");
}
void ThandlersOwner::EditSymbolDefaults(TTreeBrowserObject*) {
    ToolDefaults("ShowSymbolParams", "TGrSymbol");
}
void ThandlersOwner::EditCommentDefaults(TTreeBrowserObject*) {
    ToolDefaults("ShowPlainTextEditor", "TplainText");
}

void ThandlersOwner::EditDealingRatesTable(TTreeBrowserObject*) {
    if (editors_)
        editors_->ShowDealingRatesTable();
}

void ThandlersOwner::EditGridWindowDefaults(TTreeBrowserObject* selected) {
    Tprop* prop = OptionProperty(selected);
    if (!prop || !editors_)
        return;
    for (const TGridDefaults& grid : GridWindows) {
        if (!SameText(prop->Tag, grid.FrameClass))
            continue;
        if (editors_->ShowGridDefaults(grid) == mrOk)
            ApplyToWindows(1, grid.FrameClass);
        // Returns after the first matching entry whether or not the dialog was confirmed. An
        // unmatched Tag opens nothing.
        return;
    }
}

void ThandlersOwner::EditChartDefaults(TTreeBrowserObject*) {
    if (!editors_)
        return;
    // The holder is filled from the global chart settings before the dialog edits it.
    TChartsPropertyHolder holder;
    holder.CaptureGlobals();
    if (editors_->ShowChartDefaults(holder) == mrOk)
        ApplyToWindows(1, "TGrFrameSet");
}

void ThandlersOwner::EditPageSetup(TTreeBrowserObject*) {
    if (editors_)
        editors_->ShowPageSetup();
}

void ThandlersOwner::EditGeneralOptions(TTreeBrowserObject*) {
    // The dialog can be emptied, for example by tests, and then nothing opens.
    if (GeneralOptionsDialog && GeneralOptionsDialog() == mrOk)
        ApplyToWindows(0, "");
}

void ThandlersOwner::EditCrosshairOptions(TTreeBrowserObject*) {
    if (!editors_ || editors_->ShowCrosshair() != mrOk)
        return;
    // Everything is refreshed before the windows get the general options.
    editors_->RefreshAll();
    ApplyToWindows(0, "");
}

} // namespace korvane
