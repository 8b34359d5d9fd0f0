/*
 * Links the chart windows' indicators and trading systems to the navigator, the quick lists and
 * the pane menus. The constructor puts three commands under fixed names in the shared pane-menu
 * command map; the destructor erases the same names. The attach calls unwrap the chart window and
 * forward to the free attach functions. Trading systems attach only after SetTradingSystems has
 * supplied a set.
 */
#include "alerts/ui/ChartStudies.h"

#include "alerts/ui/IndicatorPasswdDialog.h"
#include "alerts/ui/IndicatorSelector.h"
#include "alerts/ui/QuickListForm.h"
#include "alerts/ui/StudiesWindow.h"
#include "alerts/ui/StudyAttach.h"
#include "alerts/ui/TradingSystemOffer.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneMenuItems.h"
#include "script/Signal.h"

namespace korvane {

namespace {

// Keys into `PaneMenuCommands`; the destructor erases the same names.
constexpr const char* AddIndicatorItem = "NewAddIndicator";
constexpr const char* StudiesItem = "Editstudies";
constexpr const char* AddTradingSystemItem = "AddTradingSystemsNew";

} // namespace

TChartStudies::TChartStudies() {
    // The selector runs in indicator mode (`true`). Only a result of 1 with a non-empty id
    // attaches anything; a pane without a body does nothing.
    PaneMenuCommands()[AddIndicatorItem] = [](TGrFrame& pane, double) {
        TGrFrameSet* body = pane.Body();
        std::string id;
        if (body && ShowIndicatorSelector(true, id) == 1 && !id.empty())
            korvane::AttachStudyToChart(body->OwnerWindow(), id);
    };
    PaneMenuCommands()[StudiesItem] = [](TGrFrame& pane, double) {
        if (TGrFrameSet* body = pane.Body())
            ShowStudiesList(*body);
    };
    // The lambda captures `this`, which is why the destructor must erase it. The owner window is
    // checked before the selector opens, so no selector appears for a pane that has no window.
    PaneMenuCommands()[AddTradingSystemItem] = [this](TGrFrame& pane, double) {
        TGrFrameSet* body = pane.Body();
        std::string id;
        if (body && body->OwnerWindow() && ShowIndicatorSelector(false, id) == 1 && !id.empty())
            AttachTradingSystem(*body, id);
    };
}

TChartStudies::~TChartStudies() {
    PaneMenuCommands().erase(AddIndicatorItem);
    PaneMenuCommands().erase(StudiesItem);
    PaneMenuCommands().erase(AddTradingSystemItem);
}

void TChartStudies::AttachStudyToChart(IManagedWindow& chart, TSignal& definition) {
    // A window that is not a TGraphBase_Window reaches the attach function as null.
    korvane::AttachStudyToChart(dynamic_cast<TGraphBase_Window*>(&chart), definition.ID);
}

void TChartStudies::AddTradingSystem(IManagedWindow& chart, TSignal& definition) {
    // Other kinds of window are ignored.
    if (auto* window = dynamic_cast<TGraphBase_Window*>(&chart))
        AttachTradingSystemToChart(*window, definition.ID);
}

bool TChartStudies::AttachTradingSystem(TGrFrameSet& body, const std::string& definitionId) {
    return body.OwnerWindow() && AttachTradingSystemToChart(*body.OwnerWindow(), definitionId);
}

bool TChartStudies::AttachTradingSystemToChart(TGraphBase_Window& window, const std::string& definitionId) {
    // Returns false without a set. Otherwise the settings come from the chart (instrument,
    // interval, side text), and success means the attach returned a non-empty result.
    return tradingSystems_ &&
           !korvane::AttachTradingSystem(
                *tradingSystems_, definitionId,
                {true, window.InstrumentId(), window.IntervalCode(), QuoteSideText(window.Side())}, &window)
                .empty();
}

void TChartStudies::ShowQuickList(int mode) {
    ShowIndicatorsQuickList(mode);
}

bool TChartStudies::AttachStudy(TGrFrameSet& body, const std::string& definitionId, TSignalHolder* parent) {
    return korvane::AttachStudyToChart(body.OwnerWindow(), definitionId, parent);
}

bool TChartStudies::AskEditPassword(const TSignal& definition) {
    // A definition without an edit password passes without asking.
    return !definition.HasEditPassword() || ShowIndicatorPasswordDialog(definition, 0);
}

} // namespace korvane
