// The chart window's keys, the window manager's option and refresh broadcasts, the maximise
// toggle, the grid tabs and the closing question.
#include "chartwin/ChartBody.h"
#include "chartwin/ChartGridTabs.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartTradingSystems.h"
#include "chartwin/ChartWindow.h"
#include "core/DetailedLog.h"
#include "core/Seam.h"
#include "core/ui/QuestionDialogs.h"
#include "platform/TextCase.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

namespace korvane {

// Only numeric-pad plus or minus count. Alt is checked first and always picks the price axis. The
// time axis needs Ctrl, or else no Shift, no Ctrl and no mouse button held. For example, keypad
// minus with Shift alone answers None, so the key falls through to the base window, while Shift
// with Alt still zooms the prices out.
TChartKeyZoom ChartKeyZoom(int key, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    const bool plus = key == Qt::Key_Plus;
    if (!(modifiers & Qt::KeypadModifier) || (!plus && key != Qt::Key_Minus))
        return TChartKeyZoom::None;
    if (modifiers & Qt::AltModifier)
        return plus ? TChartKeyZoom::InPrice : TChartKeyZoom::OutPrice;
    const bool nothingHeld =
        !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) && buttons == Qt::NoButton;
    if ((modifiers & Qt::ControlModifier) || nothingHeld)
        return plus ? TChartKeyZoom::InTime : TChartKeyZoom::OutTime;
    return TChartKeyZoom::None;
}

// The form's actions run the body's commands of the same names.
void TGraphBase_Window::BindActions() {
    // Each named action the form has runs its command on the body when it is triggered. A name the
    // form lacks is skipped, and a trigger while body_ is null does nothing.
    const auto bind = [this](const char* name, std::function<void(TGrFrameSet&)> command) {
        if (QAction* action = Action(name))
            connect(action, &QAction::triggered, this, [this, command] {
                if (body_)
                    command(*body_);
            });
    };
    bind("Zoom_Plus_X_Action", [](TGrFrameSet& body) { body.ZoomInTime(); });
    bind("Zoom_Minus_X_Action", [](TGrFrameSet& body) { body.ZoomOutTime(); });
    bind("Zoom_Plus_Y_Action", [](TGrFrameSet& body) { body.ZoomInPrice(); });
    bind("Zoom_Minus_Y_Action", [](TGrFrameSet& body) { body.ZoomOutPrice(); });
    bind("Fit_To_X_Action", [](TGrFrameSet& body) { body.FitTimeAxis(); });
    // A desktop being read sets the price scale itself.
    bind("Fit_To_Y_Action", [this](TGrFrameSet& body) {
        if (TGrFrame* price = body.GetPricePane(); price && !loading_)
            price->ToggleAutoSize();
    });
    bind("Grid_Action", [this](TGrFrameSet&) { RunChartCommand(TChartToolbarCommand::Grid); });
    bind("AutoHScrollAction", [this](TGrFrameSet&) { RunChartCommand(TChartToolbarCommand::AutoScroll); });
    bind("Arrow_Action", [this](TGrFrameSet&) { StartMouseTool("Selection"); });
    bind("LineDraw_Action", [this](TGrFrameSet&) { StartMouseTool("Trandline"); });
    // The chart-type numbers each action hands to SetGraphType. 6, 8 and 9 are the special types
    // that rebuild the window; the others change it in place.
    const std::pair<const char*, int> types[] = {
        {"CandleView_Action", 0},     {"BarView_Action", 1},    {"BarWOView_Action", 2},
        {"CloseConnected_Action", 3}, {"Dealership_Action", 4}, {"PointFigureAction", 6},
        {"HeikinAshiAction", 7},      {"RenkoAction", 8},       {"KagiAction", 9}};
    for (const auto& [name, type] : types)
        bind(name, [this, type = type](TGrFrameSet&) { SetGraphType(type); });
    // The pane moves act on the active pane, the price pane when none is; the price pane stays.
    const auto target = [](TGrFrameSet& body) {
        return body.ActivePane() ? body.ActivePane() : body.GetPricePane();
    };
    bind("UpFrame_Action", [target](TGrFrameSet& body) {
        // The panes are arranged again only when the move answers zero or more; a negative answer
        // leaves the layout as it was.
        if (body.MovePaneUp(target(body)) >= 0)
            body.ArrangePanes();
    });
    bind("DownFrame_Action", [target](TGrFrameSet& body) {
        if (body.MovePaneDown(target(body)) >= 0)
            body.ArrangePanes();
    });
    bind("DelFrame_Action", [target](TGrFrameSet& body) {
        // The price pane is never removed, whether it is the active pane or only the fallback
        // target.
        if (TGrFrame* pane = target(body); pane && !IsPriceKind(pane->Kind()))
            body.RemovePane(pane);
    });
}

void TGraphBase_Window::keyPressEvent(QKeyEvent* event) {
    // Delete always goes to the base window. Any other key goes to the grid tab when a tab is
    // shown, or to the chart's key zoom otherwise. A key neither takes also reaches the base
    // window.
    if (event->key() != Qt::Key_Delete) {
        if (IsAddonTabActive()) {
            if (gridTabs_->HandleZoomKey(*event)) {
                event->accept();
                return;
            }
        } else if (const TChartKeyZoom zoom =
                       ChartKeyZoom(event->key(), event->modifiers(), QApplication::mouseButtons());
                   zoom != TChartKeyZoom::None && body_) {
            // Indexed by the TChartKeyZoom value, with None at 0, so this table must keep the
            // enum's order. Triggering the action runs the zoom that BindActions bound to it.
            const char* actions[] = {nullptr, "Zoom_Plus_X_Action", "Zoom_Minus_X_Action",
                                     "Zoom_Plus_Y_Action", "Zoom_Minus_Y_Action"};
            Action(actions[static_cast<int>(zoom)])->trigger();
            event->accept();
            return;
        }
    }
    TBase_Window::keyPressEvent(event);
}

// For "TGrFrameSet", a nonzero setAsDefault makes the body follow the defaults from then on. Only
// a body that follows them takes the program options and ruler sizes, but every body refreshes and
// rescales. The grid tabs get every class name and pick their own.
void TGraphBase_Window::ApplyOptions(int setAsDefault, const std::string& className) {
    try {
        if (SameText(className, "TGrFrameSet") && body_) {
            if (setAsDefault)
                body_->DefaultSettings = true;
            if (body_->DefaultSettings) {
                body_->ApplyProgramOptions();
                body_->ApplyRulerSizes();
            }
            body_->RefreshDefault();
            body_->Scale11Trigger();
        }
        if (gridTabs_)
            gridTabs_->ApplyOptions(setAsDefault != 0, className);
    } catch (const std::exception& e) {
        // The chart keeps the settings it had.
        LogFailure("Chart window: applying the options of " + className, e);
    }
}

void TGraphBase_Window::RefreshWindow() {
    if (body_)
        body_->DrawCrossHairs();
}

void TGraphBase_Window::ToggleMaximized() {
    if (maximized_) {
        // The bounds remembered when maximising come back, so toggling twice returns the window to
        // where it was.
        RestoreRememberedBounds();
        maximized_ = false;
        return;
    }
    maximized_ = true;
    RememberBounds();
    // The window takes the screen's available height and the width right of the work area's left
    // edge. For example, an area 1920 wide with WorkAreaLeft 250 gives bounds from x 250, 1670
    // wide.
    const QRect area = screen() ? screen()->availableGeometry() : geometry();
    const int left = WindowManager().WorkAreaLeft();
    SetBounds({left, area.top(), area.width() - left, area.height()});
}

void TGraphBase_Window::AddAddonFrame(const std::string& name) {
    gridTabs_->Add(name);
}

void TGraphBase_Window::RemoveAddonFrame(const std::string& name) {
    gridTabs_->Remove(name);
}

void TGraphBase_Window::ShowDefaultAddonFrames() {
    gridTabs_->ShowDefaults();
}

void TGraphBase_Window::SelectAddonFrames() {
    gridTabs_->Select();
}

bool TGraphBase_Window::IsAddonTabActive() const {
    return gridTabs_ && gridTabs_->AddonTabActive(); // none while the window goes
}

TGraphBase_Window::TAutoTradingSystems TGraphBase_Window::ListAutoTradingSystems() const {
    TAutoTradingSystems listed;
    const IChartTradingSystems* systems = Seam<IChartTradingSystems>();
    if (!systems)
        return listed;
    // The caption is cut just after its first "BID", then after the first "ASK" in what is left.
    // "EUR/USD BID H1" becomes "EUR/USD BID". Every listed system gets this same chart name.
    std::string chart = WindowCaption();
    for (const char* side : {"BID", "ASK"})
        if (const size_t at = chart.find(side); at != std::string::npos)
            chart.resize(at + 3);
    listed.Names = systems->RunningTradingSystems(*this);
    listed.ChartNames.assign(listed.Names.size(), chart);
    return listed;
}

// The text uses \r\n breaks for the question dialog. With one running system its name sits in the
// sentence; with several, each is listed on its own line.
std::string TGraphBase_Window::CloseQuestion() const {
    const TAutoTradingSystems systems = ListAutoTradingSystems();
    if (systems.Names.empty())
        return "Are you sure you want to close this chart?";
    const std::string& chart = systems.ChartNames.front();
    if (systems.Names.size() == 1)
        return "\r\nWarning! \"" + chart + "\" chart contains trading system \"" + systems.Names.front() +
               "\" running in Auto-Trade Mode.\r\n\r\nClosing this chart window will stop and delete the "
               "running trading system.\r\n\r\nClose this chart anyway?\r\n";
    std::string text =
        "\r\nWarning! \"" + chart + "\" chart contains trading systems running in Auto-Trade Mode:\r\n\r\n";
    for (const std::string& name : systems.Names)
        text += "\"" + name + "\"\r\n";
    return text + "\r\nClosing this chart window will stop and delete the running trading systems.\r\n\r\n"
                  "Close this chart anyway?\r\n";
}

// Button 0 is "Close"; any other answer keeps the window open. There is no question while every
// window closes or while a rebuild closes the old chart itself.
bool TGraphBase_Window::CanCloseWindow() {
    if (!WindowManager().ClosingAll() && !ChartWindowRebuilding &&
        TQyeryWindow::Execute("Close Confirmation", CloseQuestion(), this, 0, {"Close", "Cancel"}) != 0)
        return false;
    // Once closing is settled, asked or not, the price pane's trading systems are detached, so a
    // chart that goes never leaves them running.
    if (TGrFrame* price = body_ ? body_->GetPricePane() : nullptr)
        price->TradingSystems().DetachAll();
    return true;
}

} // namespace korvane
