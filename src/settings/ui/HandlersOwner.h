#pragma once
// The operations behind the options tree's groups: each opens its editor (through the editors
// of later subsystems) and, on OK, tells the windows what changed. One global instance lives
// for the process. Main thread only.
#include "settings/HandlersProvider.h"

#include <functional>
#include <string>

namespace korvane {

class IOptionEditors;
class IOptionsWindows;
class TProgramOptions;
class TstringDef;
class TtreePrList;

// The composition step creates it with the window manager as `windows` and gives it the editors of
// the subsystems above; without editors the handlers that need one open nothing. The drawing
// tools' defaults dialogs are reached through Seam<IToolDefaultsDialogs>.
class ThandlersOwner : public ThandlersProvider {
public:
    ThandlersOwner(IOptionEditors* editors, IOptionsWindows* windows);

    void SetEditors(IOptionEditors* editors) { editors_ = editors; }
    void SetWindows(IOptionsWindows* windows) { windows_ = windows; }
    // The two dialogs of the settings themselves (over the global options); tests replace them.
    std::function<int()> GeneralOptionsDialog;
    std::function<int(TstringDef&, TtreePrList*)> TextOptionDialog;

    void EditServer(TTreeBrowserObject* selected) override;
    void DoNothing(TTreeBrowserObject*) override {}
    void EditTextOption(TTreeBrowserObject* selected) override;
    void IntegerOptionClicked(TTreeBrowserObject*) override {}
    void FrameSetEvent(TTreeBrowserObject*) override {}
    void EmptyHandler(TTreeBrowserObject*) override {}
    void IndicatorMouseDown(TTreeBrowserObject* selected, int button, int x, int y) override;
    void RebuildNavigator(TTreeBrowserObject* selected) override;
    void EditCandleDefaults(TTreeBrowserObject* selected) override;
    void EditPointFigureDefaults(TTreeBrowserObject* selected) override;
    void EditRenkoDefaults(TTreeBrowserObject* selected) override;
    void EditTrendLineDefaults(TTreeBrowserObject* selected) override;
    void EditHorLineDefaults(TTreeBrowserObject* selected) override;
    void EditVerLineDefaults(TTreeBrowserObject* selected) override;
    void EditGannLineDefaults(TTreeBrowserObject* selected) override;
    void EditGannFanDefaults(TTreeBrowserObject* selected) override;
    void EditGannGridDefaults(TTreeBrowserObject* selected) override;
    void EditVerFibonacciDefaults(TTreeBrowserObject* selected) override;
    void EditHorFibonacciDefaults(TTreeBrowserObject* selected) override;
    void EditAngledFibonacciDefaults(TTreeBrowserObject* selected) override;
    void EditFibonacciArcDefaults(TTreeBrowserObject* selected) override;
    void EditFibonacciFanDefaults(TTreeBrowserObject* selected) override;
    void EditPitchforkDefaults(TTreeBrowserObject* selected) override;
    void EditRegressionLineDefaults(TTreeBrowserObject* selected) override;
    void EditStdDevChannelDefaults(TTreeBrowserObject* selected) override;
    void EditStdErrChannelDefaults(TTreeBrowserObject* selected) override;
    void EditRaffChannelDefaults(TTreeBrowserObject* selected) override;
    void EditEquidistantChannelDefaults(TTreeBrowserObject* selected) override;
    void EditPositionLineDefaults(TTreeBrowserObject* selected) override;
    void EditSummaryPositionDefaults(TTreeBrowserObject* selected) override;
    void EditPAMPositionDefaults(TTreeBrowserObject* selected) override;
    void EditAlertLineDefaults(TTreeBrowserObject* selected) override;
    void EditOrderLineDefaults(TTreeBrowserObject* selected) override;
    void EditIndicatorOrderDefaults(TTreeBrowserObject* selected) override;
    void EditDealingRatesTable(TTreeBrowserObject* selected) override;
    void EditGridWindowDefaults(TTreeBrowserObject* selected) override;
    void EditChartDefaults(TTreeBrowserObject* selected) override;
    void EditPageSetup(TTreeBrowserObject* selected) override;
    // Option nodes stand for no indicator definition, so this does nothing for them.
    void EditIndicatorLineDefaults(TTreeBrowserObject*) override {}
    void EditSymbolDefaults(TTreeBrowserObject* selected) override;
    void EditCommentDefaults(TTreeBrowserObject* selected) override;
    void EditGeneralOptions(TTreeBrowserObject* selected) override;
    void EditCrosshairOptions(TTreeBrowserObject* selected) override;

private:
    void ChartTypeDefaults(const char* chartClass);
    void ToolDefaults(const char* dialog, const char* className, const char* detail = "");
    void ApplyToWindows(int kind, const std::string& className);
    void NotifyDefaultsChanged(const std::string& className);

    IOptionEditors* editors_;
    IOptionsWindows* windows_;
};

} // namespace korvane
