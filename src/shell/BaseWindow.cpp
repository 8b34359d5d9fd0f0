/*
 * Base for the window manager's tool windows. It creates named actions, keeps outer bounds in the
 * registry and in desktop XML, and registers with WindowManager() when a desktop placement is
 * shown. A newly shown window is cascaded in the work area beside the navigator. During a move
 * with Alt held, the window snaps to edges. A size or move that starts with Ctrl held ends 400 ms
 * after its last step, and then the neighbouring windows are resized. Shared state is the global
 * navigator pointer and the window manager.
 */
#include "shell/BaseWindow.h"

#include "core/DetailedLog.h"
#include "core/XMLUtils.h"
#include "core/ui/DialogFont.h"
#include "core/ui/WindowFrame.h"
#include "platform/Registry.h"
#include "shell/KOApplication.h"
#include "shell/ResizeSplash.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>

namespace korvane {

namespace {

// Set through SetNavigatorWidget. While it is null, no work area is cut beside it and maximizing
// keeps Qt's own behaviour.
QWidget* navigatorWidget = nullptr;

struct TActionDef {
    const char* name;
    const char* caption; // the name when empty
};

// An empty caption makes the name the action's text. Action() looks these names up, and
// SetWindowCaption and keyPressEvent use the result unchecked, so those names must stay in this
// table.
constexpr TActionDef ActionDefs[] = {
    {"Quit_Action", "Quit"},
    {"About_Action", "About"},
    {"UpFrame_Action", ""},
    {"DownFrame_Action", ""},
    {"DelFrame_Action", ""},
    {"CreateNewFrame_Action", ""},
    {"Arrow_Action", ""},
    {"LineDraw_Action", ""},
    {"Fit_To_Y_Action", ""},
    {"Fit_To_X_Action", ""},
    {"Grid_Action", ""},
    {"Zoom_Plus_X_Action", ""},
    {"Zoom_Minus_X_Action", ""},
    {"Zoom_Plus_Y_Action", ""},
    {"Zoom_Minus_Y_Action", ""},
    {"CandleView_Action", ""},
    {"BarView_Action", ""},
    {"BarWOView_Action", ""},
    {"DelElementAction", ""},
    {"AutoHScrollAction", ""},
    {"CloseConnected_Action", "Action"},
    {"Dealership_Action", ""},
    {"EnvironmentOptions_Action", "Environment Options..."},
    {"ActivateWindow_Action", ""},
    {"PointFigureAction", ""},
    {"HeikinAshiAction", ""},
    {"RenkoAction", ""},
    {"KagiAction", ""},
};

TWinRect ToRect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}
QRect ToQRect(const TWinRect& r) {
    return {r.Left, r.Top, r.Width, r.Height};
}

// Reads the keyboard's state at the moment of the call, not the state saved in an event.
bool KeyHeld(Qt::KeyboardModifier modifier) {
    return QGuiApplication::queryKeyboardModifiers().testFlag(modifier);
}

} // namespace

void SetNavigatorWidget(QWidget* navigator) {
    navigatorWidget = navigator;
}
QWidget* NavigatorWidget() {
    return navigatorWidget;
}

TBase_Window::TBase_Window(std::string className, QWidget* parent)
    : QMainWindow(parent), className_(std::move(className)) {
    setObjectName(QString::fromStdString(className_));
    setWindowFlag(Qt::Tool, true);
    CreateActions();
    // Each move or resize step restarts the timer, so EndSizeMove runs 400 ms after the last step,
    // with Shift read at that moment.
    sizeMoveEnd_.setSingleShot(true);
    sizeMoveEnd_.setInterval(400);
    connect(&sizeMoveEnd_, &QTimer::timeout, this, [this] { EndSizeMove(KeyHeld(Qt::ShiftModifier)); });
    // FormCreate
    placedFromDesktop_ = false;
    restoredFromDesktop_ = false;
    // Lets FormShow give the layout its one-time nudge.
    firstShowPending_ = true;
}

TBase_Window::~TBase_Window() {
    TWindowManager& manager = WindowManager();
    manager.RemoveSingleInstance(this);
    // A window activated without being listed (shown before it registered) is forgotten too.
    if (manager.IsRegistered(this) || manager.IsHidden(this) || manager.ActiveWindow() == this)
        manager.UnregisterWindow(this, true);
}

void TBase_Window::CreateActions() {
    for (const TActionDef& def : ActionDefs) {
        // The name doubles as the object name used for lookup.
        auto* action = new QAction(QString::fromUtf8(*def.caption ? def.caption : def.name), this);
        action->setObjectName(QString::fromUtf8(def.name));
        actions_.push_back(action);
    }
    connect(Action("Quit_Action"), &QAction::triggered, this, [this] {
        close();
        ExitEventLoop(); // the other windows stay open for the desktop saved at exit
    });
    // Clears only the minimized flag, keeping the other state bits, and shows the window if it is
    // hidden.
    connect(Action("ActivateWindow_Action"), &QAction::triggered, this, [this] {
        WindowManager().ActivateManagedWindow(this);
        if (isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
        if (!isVisible())
            ShowAndBringToFront();
        activateWindow();
    });
}

QAction* TBase_Window::Action(const std::string& name) const {
    for (QAction* a : actions_)
        if (a->objectName().toStdString() == name)
            return a;
    return nullptr;
}

void TBase_Window::Localize() {
    ApplyDialogFont(this);
}

void TBase_Window::SetWindowCaption(const std::string& text) {
    QAction* action = Action("ActivateWindow_Action");
    // Comparing with the action's text makes a repeated caption a no-op, including the callback.
    // Before the first caption, that text is the name "ActivateWindow_Action".
    if (action->text().toStdString() == text)
        return;
    caption_ = text;
    action->setText(QString::fromStdString(text));
    setWindowTitle(QString::fromStdString(text));
    if (captionChanged_)
        captionChanged_(this);
}

std::string TBase_Window::BoundsRegistryKey() const {
    return std::string("\\") + KorvaneRegistryRoot + "\\WindowsSettings\\" + className_;
}

void TBase_Window::LoadBoundsFromRegistry(TRegistry& registry) {
    if (!registry.OpenKeyReadOnly(BoundsRegistryKey()))
        return;
    // Starts from the current bounds, so a missing value keeps its current one. On a registry
    // exception, nothing is applied and the failure is logged. The key is closed either way.
    try {
        TWinRect r = Bounds();
        if (registry.ValueExists("Width"))
            r.Width = registry.ReadInteger("Width");
        if (registry.ValueExists("Height"))
            r.Height = registry.ReadInteger("Height");
        if (registry.ValueExists("Top"))
            r.Top = registry.ReadInteger("Top");
        if (registry.ValueExists("Left"))
            r.Left = registry.ReadInteger("Left");
        SetBounds(r);
    } catch (const ERegistryException& e) {
        LogFailure("Load bounds of " + className_, e);
    }
    registry.CloseKey();
}

void TBase_Window::SaveBoundsToRegistry(TRegistry& registry) {
    if (!registry.OpenKey(BoundsRegistryKey(), true))
        return;
    const TWinRect b = Bounds();
    registry.WriteInteger("Width", b.Width);
    registry.WriteInteger("Height", b.Height);
    registry.WriteInteger("Top", b.Top);
    registry.WriteInteger("Left", b.Left);
    registry.CloseKey();
}

// Outer bounds, frame included: what desktops, the registry and the arranger hold.
TWinRect TBase_Window::Bounds() const {
    return ToRect(FrameBounds(*this));
}
void TBase_Window::SetBounds(const TWinRect& bounds) {
    PlaceFrame(*this, ToQRect(bounds));
}

TWindowShowState TBase_Window::ShowState() const {
    if (isMinimized())
        return TWindowShowState::Minimized;
    if (isMaximized())
        return TWindowShowState::Maximized;
    return TWindowShowState::Normal;
}

// The code maps Normal to showCmd 1, Minimized to 2 and Maximized to 3.
TWindowPlacementRec TBase_Window::CurrentPlacement() const {
    TWindowPlacementRec p;
    switch (ShowState()) {
    case TWindowShowState::Normal:
        p.showCmd = 1;
        break;
    case TWindowShowState::Minimized:
        p.showCmd = 2;
        break;
    case TWindowShowState::Maximized:
        p.showCmd = 3;
        break;
    }
    // When not in normal state, the normal geometry is widened by the frame margins so it holds
    // outer bounds like Bounds().
    const QRect normal = ShowState() == TWindowShowState::Normal
                             ? ToQRect(Bounds())
                             : OuterOf(normalGeometry(), FrameMarginsOf(*this));
    p.rcNormalPositionLeft = normal.x();
    p.rcNormalPositionTop = normal.y();
    p.rcNormalPositionRight = normal.x() + normal.width();
    p.rcNormalPositionBottom = normal.y() + normal.height();
    return p;
}

// The extensions are written in the same order LoadPlacementFromXML reads them.
pugi::xml_node TBase_Window::SavePlacementToXML(pugi::xml_node parent) {
    pugi::xml_node node = AppendWindowNode(parent, {caption_, className_, Bounds(), ShowState()});
    if (auto* ext = GetPlacementExtension1())
        ext->SaveToNode(node);
    if (auto* ext = GetPlacementExtension2())
        ext->SaveToNode(node);
    WritePlacementTail(node, CurrentPlacement(), WindowManager().IsRegistered(this));
    return node;
}

void TBase_Window::LoadPlacementFromXML(const pugi::xml_node& node) {
    placedFromDesktop_ = true;
    SetWindowCaption(node.attribute("WindowCaption").value());
    if (auto* ext = GetPlacementExtension1())
        ext->LoadFromNode(node);
    if (auto* ext = GetPlacementExtension2())
        ext->LoadFromNode(node);
    QScreen* s = screen();
    const int workTop = s ? s->availableGeometry().top() : 0;
    const TNodePlacement placement = ReadNodePlacement(node, WindowManager().WorkAreaLeft(), workTop);
    ApplyPlacement(placement);
    // Queued so that showing and registering happen after the current event has been handled, once
    // placement is done.
    QMetaObject::invokeMethod(
        this, [this] { DeferredShow(); }, Qt::QueuedConnection);
}

void TBase_Window::ApplyPlacement(const TNodePlacement& placement) {
    const TWindowPlacementRec& p = placement.Placement;
    // With RestoreNormalRect false, the rectangle comes from the placement's edges. For example,
    // left 10 and right 610 give a width of 600.
    const TWinRect normal = placement.RestoreNormalRect
                                ? placement.NormalRect
                                : TWinRect{p.rcNormalPositionLeft, p.rcNormalPositionTop,
                                           p.rcNormalPositionRight - p.rcNormalPositionLeft,
                                           p.rcNormalPositionBottom - p.rcNormalPositionTop};
    // The state is cleared first so that the normal bounds go to an unmaximized window.
    setWindowState(Qt::WindowNoState);
    SetBounds(normal);
    // A hidden placement gets no show state; DeferredShow then hides the window and unregisters
    // it.
    if (placement.Hidden) {
        visibleOnDeferredShow_ = false;
        return;
    }
    if (p.showCmd == 2)
        setWindowState(Qt::WindowMinimized);
    else if (p.showCmd == 3 && !MaximizeIntoWorkArea()) {
        if (QScreen* s = screen())
            setGeometry(s->geometry());
        setWindowState(Qt::WindowMaximized);
    }
    if (p.showCmd == 0)
        visibleOnDeferredShow_ = false;
}

void TBase_Window::DeferredShow() {
    const bool visible = visibleOnDeferredShow_;
    // Each load sets the flag for one deferred show only.
    visibleOnDeferredShow_ = true;
    setVisible(visible);
    if (!visible) {
        WindowManager().UnregisterWindow(this, false);
    } else {
        WindowManager().RegisterWindow(this);
        FormShow();
    }
}

void TBase_Window::ShowAndBringToFront() {
    show();
    raise();
}

bool TBase_Window::MaximizeIntoWorkArea() {
    QWidget* navigator = NavigatorWidget();
    QScreen* s = screen();
    // Only when the navigator is on the same screen; otherwise the caller falls back to Qt's
    // maximizing.
    if (!navigator || !s || navigator->screen() != s)
        return false;
    SetBounds(WorkAreaBesideNavigator());
    return true;
}

TWinRect TBase_Window::WorkAreaBesideNavigator() const {
    QScreen* s = screen();
    if (!s)
        return Bounds();
    const TWinRect area = ToRect(s->availableGeometry());
    QWidget* navigator = NavigatorWidget();
    if (!navigator || navigator->screen() != s)
        return area;
    const int left = WindowManager().WorkAreaLeft();
    // Only a manager left edge strictly inside the available area cuts it, through
    // WorkAreaRightOf. Any other value leaves the whole area.
    return left > area.Left && left < area.Right() ? WorkAreaRightOf(area, left) : area;
}

void TBase_Window::setVisible(bool visible) {
    // Only the window manager's windows: the work area beside the navigator and the cascade
    // over the open windows are its layout, and a window shown outside it keeps the bounds it has.
    if (visible && !isVisible() && !testAttribute(Qt::WA_Moved) && !isMinimized() && !isMaximized() &&
        WindowManager().IsRegistered(this))
        PlaceNewWindow();
    QMainWindow::setVisible(visible);
}

void TBase_Window::PlaceNewWindow() {
    // A window never explicitly resized passes 0 for width and height, leaving its size to
    // NewWindowBounds.
    const bool sized = testAttribute(Qt::WA_Resized);
    // One title bar further for each window already open, as a cascade steps.
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const TWindowManager& manager = WindowManager();
    // The window is already registered here, so it is not counted among the others.
    const int others = manager.WindowCount() - 1;
    const TWinRect own = Bounds();
    SetBounds(NewWindowBounds(WorkAreaBesideNavigator(), sized ? own.Width : 0, sized ? own.Height : 0,
                              others, step));
}

void TBase_Window::CenterOnMonitor() {
    if (QScreen* s = screen())
        SetBounds(CenteredIn(ToRect(s->availableGeometry()), Bounds().Width, Bounds().Height));
}

void TBase_Window::RememberBounds() {
    remembered_ = Bounds();
    rememberedState_ = windowState();
    rememberedValid_ = true;
}

void TBase_Window::RestoreRememberedBounds() {
    if (!rememberedValid_)
        return;
    SetBounds(remembered_);
    setWindowState(rememberedState_);
}

void TBase_Window::FormShow() {
    // Both tolerances are reset on every show.
    adjacencyTolerance_ = AdjacencyTolerance;
    alignmentTolerance_ = 20;
    if (firstShowPending_ && !isMinimized()) {
        firstShowPending_ = false;
        resize(width() - 1, height()); // forces the layout once
        resize(width() + 1, height());
    }
}

void TBase_Window::FormActivate() {
    TWindowManager& manager = WindowManager();
    manager.ActivateManagedWindow(this);
    // Activation before the first show, in normal state only, runs the one-time layout nudge.
    if (firstShowPending_ && windowState() == Qt::WindowNoState)
        FormShow();
    if (!manager.SuppressNotifications())
        manager.MoveToEnd(this);
}

void TBase_Window::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    FormShow();
}

void TBase_Window::closeEvent(QCloseEvent* event) {
    // CanCloseWindow can veto. The window is unregistered only when the close goes ahead.
    if (!CanCloseWindow()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    WindowManager().UnregisterWindow(this, false);
}

void TBase_Window::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    // Maximizing is re-fitted into the work area beside the navigator where possible.
    if (event->type() == QEvent::WindowStateChange && isMaximized() && isVisible())
        MaximizeIntoWorkArea();
}

void TBase_Window::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        // Delete always goes to DelElementAction and never reaches QMainWindow.
        Action("DelElementAction")->trigger();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TBase_Window::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // snapping_ stops the move() below from re-entering the snap and the size-move step.
    if (!snapping_ && isVisible() && KeyHeld(Qt::AltModifier)) {
        const TWinRect own = Bounds();
        int x = own.Left, y = own.Top;
        QScreen* s = screen();
        const TWinRect work = s ? ToRect(s->availableGeometry()) : TWinRect{};
        SnapToEdges(x, y, own.Width, own.Height, WindowManager().OtherBounds(WindowManager().ActiveWindow()),
                    work);
        if (x != own.Left || y != own.Top) {
            snapping_ = true;
            move(x, y);
            snapping_ = false;
        }
    }
    SizeMoveStep();
}

void TBase_Window::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    SizeMoveStep();
}

void TBase_Window::SizeMoveStep() {
    if (!isVisible() || snapping_)
        return;
    // Ctrl must be held at some step to begin; the bounds at that step become old_.
    if (!sizeMoving_ && KeyHeld(Qt::ControlModifier))
        BeginSizeMove();
    if (sizeMoving_)
        sizeMoveEnd_.start();
}

void TBase_Window::BeginSizeMove() {
    old_ = Bounds();
    sizeMoving_ = true;
}

void TBase_Window::EndSizeMove(bool shiftHeld) {
    if (!sizeMoving_)
        return;
    sizeMoving_ = false;
    TWindowManager& manager = WindowManager();
    std::vector<IManagedWindow*> others;
    std::vector<TWinRect> bounds;
    // Gathers every other managed window's bounds. ResizeNeighbours edits these copies, and only
    // changed ones are set back.
    for (int i = 0; i < manager.WindowCount(); ++i)
        if (IManagedWindow* w = manager.GetWindow(i); w != this) {
            others.push_back(w);
            bounds.push_back(w->Bounds());
        }
    QScreen* s = screen();
    // With no screen, a screen height of 0 is passed.
    ResizeNeighbours(old_, Bounds(), bounds, s ? s->geometry().height() : 0, shiftHeld);
    for (size_t i = 0; i < others.size(); ++i)
        if (!(bounds[i] == others[i]->Bounds()))
            others[i]->SetBounds(bounds[i]);
    // The alignment tolerance left after the operation depends on whether Shift was held when it
    // ended.
    alignmentTolerance_ = AlignmentTolerance(shiftHeld);
    old_ = {};
    HideResizeSplash();
}

} // namespace korvane
