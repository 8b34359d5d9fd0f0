#include "shell/WindowArrangeCommands.h"

#include "core/Dictionarys.h"
#include "core/GlobalVar.h"
#include "core/ui/WindowFrame.h"
#include "shell/AutoTradingConfirmation.h"
#include "shell/NavigatorIni.h"
#include "shell/NavigatorWindow.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QShortcut>

#include <filesystem>

namespace korvane {

namespace {

// Restores the cursor however the load ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TWindowArrangeCommands::TWindowArrangeCommands(TLeftToolWindow& navigator)
    : QObject(&navigator), navigator_(navigator) {
    auto connectItems = [this](std::initializer_list<const char*> names, auto handler) {
        for (const char* name : names)
            if (QAction* action = navigator_.ActionByName(name))
                connect(action, &QAction::triggered, this, handler);
    };
    auto tile = [this](TArrangeLayout layout) {
        return
            [this, layout] { Arrange(layout, ArrangeKeyState(QGuiApplication::queryKeyboardModifiers())); };
    };
    connectItems({"autoArrangeTBItem", "AutoArrangeIMActionTBItem"}, tile(TArrangeLayout::Columns));
    connectItems({"AutoVArrangeTBItem", "AutoVArrange_TBItem"}, tile(TArrangeLayout::Rows));
    connectItems({"MosaicTBItem", "MosaicAutoArrangeIMActionTBItem"}, tile(TArrangeLayout::Cascade));
    connectItems({"ArangebyDefaultTBItem", "ArrangeByDefaultTBItem"},
                 [this] { RestoreDefaultArrangement(); });
    connectItems({"JustChartTBItem"}, [this] { JustChart(); });
    auto* grid = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F), &navigator_);
    grid->setObjectName("SmartWindowArrangementFIX");
    grid->setContext(Qt::ApplicationShortcut);
    connect(grid, &QShortcut::activated, this,
            [this] { Arrange(TArrangeLayout::Grid, TMonitorMode::OwnMonitor); });
}

TMonitorMode TWindowArrangeCommands::ArrangeKeyState(Qt::KeyboardModifiers modifiers) {
    if (modifiers.testFlag(Qt::ShiftModifier))
        return TMonitorMode::Spread;
    if (modifiers.testFlag(Qt::ControlModifier))
        return TMonitorMode::NavigatorMonitor;
    return TMonitorMode::OwnMonitor;
}

void TWindowArrangeCommands::Arrange(TArrangeLayout layout, TMonitorMode mode) {
    // A navigator that stays (automatic hiding off) takes the work area's height first.
    QAction* autoHide = navigator_.ActionByName("Action_AutoHide");
    if (autoHide && !autoHide->isChecked())
        navigator_.FitToWorkArea();
    WindowManager().Arrange(layout, mode);
}

bool TWindowArrangeCommands::LoadArrangement(const std::string& fileName) {
    const std::string path = ProgramFolder() + LanguageDataDir() + fileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    const TLeftToolWindow::SavedBounds& saved = navigator_.Saved();
    const QRect keep = saved.Width == 0 && saved.Height == 0 && saved.Left == 0 && saved.Top == 0
                           ? FrameBounds(navigator_)
                           : saved.Rect();
    WaitCursor wait;
    TWindowManager& manager = WindowManager();
    manager.CloseAll();
    manager.LoadDesktop(path);
    navigator_.DesktopLoaded();
    if (!navigator_.Collapsed()) {
        // The arrangement was laid out beside its own navigator; a wider one keeps its width and
        // the windows make room for it.
        const QRect laidOut = FrameBounds(navigator_);
        const int layoutEdge = laidOut.x() + laidOut.width();
        PlaceFrame(navigator_, keep);
        if (keep.left() + keep.width() > layoutEdge)
            manager.MakeRoomRightOf(layoutEdge, keep.left() + keep.width());
    }
    return true;
}

void TWindowArrangeCommands::RestoreDefaultArrangement() {
    if (ConfirmWithAutoTrading("Arrange By Default Confirmation", "Arrange anyway?", true, "Arrange",
                               &navigator_))
        LoadArrangement(NavigatorIni().DefaultForArrange);
}

void TWindowArrangeCommands::JustChart() {
    LoadArrangement(NavigatorIni().DefaultForJustChart);
}

} // namespace korvane
