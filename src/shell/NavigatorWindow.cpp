/*
 * Builds and runs the navigator window: a tool window that stays on top, holding a menu bar,
 * toolbars made from the navigator toolbar definitions, a lamp toolbar, and a tab control with the
 * "Trading" and "Options" trees. The window switches between a collapsed state (a frameless column
 * of toolbars, with both trees deleted) and an expanded state (both trees created anew and built).
 * Listeners on the window manager keep the chart toolbars and the Window menu in step with the
 * active window and the window list. Placement and toolbar state are written to and read from XML:
 * loadedToolbars_ holds what a desktop loaded, and liveToolbars_ holds the state in use, which
 * takes the loaded flags once a desktop is applied. The first show finishes its setup in a queued
 * call.
 */
#include "shell/NavigatorWindow.h"
#include "shell/ChartActionState.h"
#include "shell/KOApplication.h"
#include "shell/NavigatorMenus.h"
#include "shell/NavigatorTree.h"

#include "core/Dictionary.h"
#include "core/Dictionarys.h"
#include "core/GlobalVar.h"
#include "core/MessageBox.h"
#include "core/XMLUtils.h"
#include "core/ui/BrowserTreeView.h"
#include "core/ui/DialogFont.h"
#include "core/ui/HandlerDetach.h"
#include "core/ui/ImageListContainer.h"
#include "core/ui/WindowFrame.h"
#include "market/CandleIntervals.h"
#include "server/ServerList.h"
#include "settings/ProgramOptions.h"
#include "shell/BaseWindow.h"
#include "shell/HelpViewer.h"
#include "shell/NavigatorAutoHide.h"
#include "shell/NavigatorChartCommands.h"
#include "shell/NavigatorToolbars.h"
#include "shell/ShellFlags.h"
#include "shell/ToolbarLayoutApply.h"
#include "shell/TrayMenu.h"
#include "shell/WindowArrangeCommands.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <cstring>
#include <utility>

namespace korvane {

namespace {

// Pictures of the window toolbar's items (the platform style's own).
QIcon WindowItemIcon(const QString& name) {
    // Only the seven listed item names have a style picture. Any other name gets a null icon, and
    // CreateToolbars then replaces that with a picture of initials.
    QStyle* style = QApplication::style();
    static const std::pair<const char*, QStyle::StandardPixmap> icons[] = {
        {"Action_AutoHideTBItem", QStyle::SP_TitleBarShadeButton},
        {"MinWindow_ActionTBItem", QStyle::SP_TitleBarMinButton},
        {"AutoArrangeIMActionTBItem", QStyle::SP_ToolBarHorizontalExtensionButton},
        {"AutoVArrange_TBItem", QStyle::SP_ToolBarVerticalExtensionButton},
        {"MosaicAutoArrangeIMActionTBItem", QStyle::SP_TitleBarNormalButton},
        {"ArrangeByDefaultTBItem", QStyle::SP_BrowserReload},
        {"CloseAllTBItem", QStyle::SP_TitleBarCloseButton}};
    for (const auto& [item, pixmap] : icons)
        if (name == item)
            return style->standardIcon(pixmap);
    return {};
}

// A picture for a button that has none of its own: the initials of its caption.
QIcon LetterIcon(const QString& caption) {
    // At most two initials, taken from the first two words split on spaces. For example, "Close
    // all windows" gives "CA". A caption with no words gives a blank transparent picture.
    QString letters;
    for (const QString& word : caption.split(' ', Qt::SkipEmptyParts))
        if (letters.size() < 2)
            letters += word[0].toUpper();
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    // Two letters need the smaller 8-pixel size to fit in the 16-pixel square; a single letter is
    // drawn at 11 pixels.
    font.setPixelSize(letters.size() > 1 ? 8 : 11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x30, 0x40, 0x60));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, letters);
    return QIcon(pixmap);
}

// Interval buttons take the shared interval pictures in this order.
// The pictures read T, 1, 3, 5, 10, 15, 30, 60, 2H, 4H, D, W, M: one per interval, shortest first.
int IntervalImage(const QString& name) {
    // The index returned here is looked up in "intervalsTBImageList"; a name not in the list gives
    // -1, meaning no interval picture.
    static const char* order[] = {"tickTBItem",       "M1_ActionTBItem", "M3_ActionTBItem", "M5_ActionTBItem",
                                  "M10ActionTBItem",  "M15ActionTBItem", "M30ActionTBItem", "M60ActionTBItem",
                                  "Hour2TBItem",      "Hour4TBItem",     "DayTBItem",       "WeekTBItem",
                                  "MonthActionTBItem"};
    // 13 is the number of names in the order table.
    for (int i = 0; i < 13; ++i)
        if (name == order[i])
            return i;
    return -1;
}

// A toolbar opened out past its chevron stays open until the mouse leaves it, covering the
// toolbars below: a chosen button closes it, as a menu closes on its choice.
void CollapseOnChoice(QToolBar& toolbar) {
    // The toolbar is the connection's context, so the handler is removed when the toolbar is
    // destroyed.
    QObject::connect(&toolbar, &QToolBar::actionTriggered, &toolbar, [&toolbar] {
        // The chevron is found by its object name. If there is no chevron, or it is not open, the
        // choice changes nothing.
        auto* chevron = toolbar.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        if (chevron && chevron->isChecked())
            chevron->click(); // the chevron toggles the opened-out state
    });
}

// This order matches the flags array in ShowChartToolbars (Drawing, Zoom, Interval, ChartType) and
// is indexed the same way there.
const char* const ChartToolbarNames[] = {"drawingTBToolbar", "chartTBToolbar", "IntervalToolbar",
                                         "ChartTypeToolbar"};

// A numeric term id wins, then a non-empty named term, and otherwise the untranslated default.
std::string ItemText(const TNavigatorToolbarItem& item) {
    if (item.TermId)
        return Dictionary().TextById(item.TermId, item.Default);
    if (*item.Term)
        return Dictionary().GetText(item.Term, item.Default);
    return item.Default;
}

// The column is as wide as its widest shown label, never cut short with an ellipsis: a narrow
// navigator scrolls its tree sideways instead.
void ShowLabelsWhole(QTreeView& tree) {
    // The section no longer stretches to the view, so its width follows its contents alone.
    tree.header()->setStretchLastSection(false);
    tree.header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

} // namespace

// switching_ stays set for the whole setup and is cleared only after both toolbar lists have
// captured their state.
TLeftToolWindow::TLeftToolWindow(Hooks hooks)
    : hooks_(std::move(hooks)), liveToolbars_(this), loadedToolbars_(this) {
    setObjectName("TLeftToolWindow");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    // Its buttons act on the active chart window: their hints show while that one is active.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    switching_ = true;
    CreateMenus();
    CreateToolbars();
    CreateLamps();
    new TWindowArrangeCommands(*this);
    new TNavigatorChartCommands(*this);

    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName("BrowserPageControl");
    setCentralWidget(pageControl_);

    TWindowManager& manager = WindowManager();
    // The manager outlives the navigator: a window that changes later (a chart's caption after
    // the navigator went at shut-down) must not reach it.
    const QPointer<TLeftToolWindow> self(this);
    // Both listeners hold a QPointer, so a call that comes after this window is destroyed does
    // nothing.
    manager.AddActiveWindowListener([self](TWindowManager&) {
        if (self)
            self->UpdateActions();
    });
    manager.AddWindowListListener([self](TWindowManager&) {
        if (self)
            self->RebuildWindowMenu();
    });
    manager.SetNavigator(this);
    // The work area's left edge is the navigator frame's right edge; for example, x 0 and width
    // 230 give 230. This lambda keeps a raw this, and the destructor clears it while this window
    // is still the manager's navigator.
    manager.SetWorkAreaLeftProvider([this] { return FrameBounds(*this).x() + FrameBounds(*this).width(); });
    autoHide_ = AttachNavigatorAutoHide(*this);
    SetNavigatorWidget(this);

    // Both lists get the same four docks and every toolbar, the lamp toolbar included, so a loaded
    // state and the live state cover the same set.
    for (TtoolBarDlist* list : {&liveToolbars_, &loadedToolbars_}) {
        list->AddDock("leftTBDock", Qt::LeftToolBarArea);
        list->AddDock("RightTBDock", Qt::RightToolBarArea);
        list->AddDock("topTBDock", Qt::TopToolBarArea);
        list->AddDock("bottomTBDock", Qt::BottomToolBarArea);
        for (QToolBar* toolbar : toolbars_)
            list->AddToolbar(toolbar);
    }
    HideChartToolbars();
    Localize();
    Dictionarys().SetOnLanguageChanged([this](TDictionarys&) { LanguageChanged(); });
    SetHelpFileForLanguage();
    // The collapsed column is as wide as the chart toolbar's size hint, measured before any
    // collapse.
    collapsedWidth_ = Toolbar("chartTBToolbar")->sizeHint().width();
    pageControl_->hide();
    // collapsed_ is forced false so that SetCollapsed(true) passes its early return; the window
    // always starts collapsed.
    collapsed_ = false;
    SetCollapsed(true);
    liveToolbars_.CaptureAll();
    loadedToolbars_.CaptureAll();
    switching_ = false;
    // The session windows are registered here and again on the first show.
    if (TTradingSession* session = TradingSession()) {
        session->SetStateWindow(this);
        session->SetConnectionLostWindow(this);
    }
    UpdateServiceLamps();
}

// Each registration made in the constructor or on the first show is undone. The window manager's
// hooks are cleared only if this window is still its navigator, so a newer navigator keeps its
// own.
TLeftToolWindow::~TLeftToolWindow() {
    Dictionarys().SetOnLanguageChanged(nullptr);
    if (TTradingSession* session = TradingSession()) {
        session->SetStateWindow(nullptr);
        session->SetConnectionLostWindow(nullptr);
    }
    if (TDesktopManager* desktops = DesktopManagerOrNull())
        desktops->RemoveListener(this);
    TWindowManager& manager = WindowManager();
    if (manager.Navigator() == this) {
        manager.SetNavigator(nullptr);
        manager.SetWorkAreaLeftProvider({});
        manager.SetAllClosedCallback({});
    }
    if (NavigatorWidget() == this)
        SetNavigatorWidget(nullptr);
    DetachTradingTree();
}

// Needs both the navigator tree and the trading tree. After a collapse both are null, so a second
// call does nothing.
void TLeftToolWindow::DetachTradingTree() {
    if (tree_ && tradingTree_)
        DetachHandler(*tree_, {tradingTree_, tradingTree_->viewport()});
}

void TLeftToolWindow::CreateMenus() {
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName("menuTBToolbar");
    setMenuBar(menuBar_);
    // The menus' actions join actions_, so ActionByName also finds menu items.
    menus_ = new TNavigatorMenus(*this, *menuBar_);
    actions_.insert(actions_.end(), menus_->Actions().begin(), menus_->Actions().end());
    windowMenu_ = menus_->WindowMenu();
    windowsSeparator_ = menus_->WindowsSeparator();
    auto* hideShow = new QAction("Hide/Show navigator", this);
    hideShow->setObjectName("HideShowNavigatorAction");
    connect(hideShow, &QAction::triggered, this, [this] { SetCollapsed(!collapsed_); });
    // Inserted above the windows separator, so RebuildWindowMenu, which removes only the items
    // below it, keeps this one.
    windowMenu_->insertAction(windowsSeparator_, hideShow);
    actions_.push_back(hideShow);
    // F11 anywhere in the program brings the focus to the navigator.
    auto* focus = new QShortcut(QKeySequence(Qt::Key_F11), this);
    focus->setContext(Qt::ApplicationShortcut);
    connect(focus, &QShortcut::activated, this, [this] {
        show();
        raise();
        activateWindow();
    });
}

void TLeftToolWindow::CreateToolbars() {
    // The interval picture list may be missing; each use below checks for it.
    const TImageList* intervals = ImageListContainer().List("intervalsTBImageList");
    for (const TNavigatorToolbarDef& def : NavigatorToolbarDefs()) {
        auto* toolbar = new QToolBar(this);
        toolbar->setObjectName(def.Name);
        toolbar->setIconSize({16, 16});
        toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        CollapseOnChoice(*toolbar);
        for (const TNavigatorToolbarItem& item : def.Items) {
            QAction* action =
                toolbar->addAction(QString::fromUtf8(item.Caption ? item.Caption : item.Default));
            action->setObjectName(item.Name);
            QIcon icon = WindowItemIcon(item.Name);
            // Pictures are chosen in this order, each later one overriding: the style picture,
            // then the interval picture, then the chart tools picture. When none applies, initials
            // are drawn. "ImageIndex" records which list entry was used.
            const int image = IntervalImage(item.Name);
            if (image >= 0 && intervals && image < intervals->Count()) {
                icon = QIcon(intervals->Images[image]);
                action->setProperty("ImageIndex", image);
            }
            if (const int tool = ChartButtonImage(item.Name); tool >= 0) {
                icon = ImageListIcon(QStringLiteral("ToolsImageList"), tool);
                action->setProperty("ImageIndex", tool);
            }
            action->setIcon(icon.isNull() ? LetterIcon(action->text()) : icon);
            actions_.push_back(action);
        }
        addToolBar(Qt::RightToolBarArea, toolbar);
        toolbars_.push_back(toolbar);
        // The lamp toolbar is added right after the window toolbar, so it comes next to it in the
        // right dock area.
        if (std::strcmp(def.Name, "WindowTBToolbar") == 0) {
            // the lamps follow the window toolbar
            auto* lamps = new QToolBar(this);
            lamps->setObjectName("lineTBToolbar");
            addToolBar(Qt::RightToolBarArea, lamps);
            toolbars_.push_back(lamps);
        }
    }
    // Two actions with these names both toggle auto-hide; UpdateAutoHideCheck then sets their
    // check state.
    for (const char* name : {"Action_AutoHideTBItem", "AutoHideTBItem"}) {
        QAction* autoHide = ActionByName(name);
        autoHide->setCheckable(true);
        connect(autoHide, &QAction::triggered, this, [this] { AutoHideExecute(); });
    }
    UpdateAutoHideCheck();
    connect(ActionByName("CloseAllTBItem"), &QAction::triggered, this, [] { WindowManager().CloseAll(); });
    connect(ActionByName("MinWindow_ActionTBItem"), &QAction::triggered, this,
            [this] { SetCollapsed(!collapsed_); });
}

// Linear search by object name; gives null when no toolbar has that name.
QToolBar* TLeftToolWindow::Toolbar(const std::string& name) const {
    for (QToolBar* toolbar : toolbars_)
        if (toolbar->objectName().toStdString() == name)
            return toolbar;
    return nullptr;
}

// Two passes, so that an action whose own object name matches wins over a menu item that only
// stands for it through its "ActionName" property.
QAction* TLeftToolWindow::ActionByName(const std::string& name) const {
    for (QAction* action : actions_)
        if (action->objectName().toStdString() == name)
            return action;
    // A menu item also answers to the name of the action it stands for.
    for (QAction* action : actions_)
        if (action->property("ActionName").toString().toStdString() == name)
            return action;
    return nullptr;
}

void TLeftToolWindow::RegisterDefaultToolbarLayouts() {
    CreateToolbarLayoutManager();
    for (const TNavigatorToolbarDef& def : NavigatorToolbarDefs())
        if (QToolBar* toolbar = Toolbar(def.Name))
            SetUpToolbarLayout(*toolbar, def.LiteItems, def.ProfessionalItems);
}

void TLeftToolWindow::HideChartToolbars() {
    for (const char* name : ChartToolbarNames)
        Toolbar(name)->hide();
}

// shown[i] belongs to ChartToolbarNames[i]. A registered layout is applied before visibility is
// set, so a hidden toolbar still gets its layout.
void TLeftToolWindow::ShowChartToolbars() {
    const TToolbarFlags& flags = liveToolbars_.Flags;
    const bool shown[] = {flags.Drawing, flags.Zoom, flags.Interval, flags.ChartType};
    CreateToolbarLayoutManager();
    for (int i = 0; i < 4; ++i) {
        QToolBar* toolbar = Toolbar(ChartToolbarNames[i]);
        if (TToolbarLayout* layout = GetToolbarLayoutManager().FindLayout(ChartToolbarNames[i]))
            ApplyToolbarLayout(*layout, *toolbar);
        toolbar->setVisible(shown[i]);
    }
}

// The defaults file is loaded before the language's property file. A failure in either is shown in
// a message box, but relocalizing, Localize and rebuilding the trees still run. The trees are
// rebuilt so their captions follow the new language.
void TLeftToolWindow::LanguageChanged() {
    if (TProgramOptions* options = ProgramOptions()) {
        try {
            options->LoadFromFile(OptionsDefaultsFile(), false, TOptionsFileOwner::Program);
            options->LoadFromFile(ProgramFolder() + LanguageDataDir() + "properies.xml", false,
                                  TOptionsFileOwner::Program);
        } catch (const std::exception& e) {
            ShowMessageBox(e.what(), "Error", TMsgDlgType::mtError);
        }
        options->OptionTree().Relocalize();
    }
    Localize();
    WindowManager().LocalizeAll();
    BuildNavigatorTree();
    SetHelpFileForLanguage();
}

void TLeftToolWindow::Localize() {
    ApplyDialogFont(this);
    programCaption_ = Dictionary().GetText("KOProgramCaption", "Korvane");
    navigatorCaption_ = Dictionary().GetText("NavigatorWCaption", "KO Navigator");
    setWindowTitle(QString::fromStdString(navigatorCaption_));
    menus_->Localize();
    for (const TNavigatorToolbarDef& def : NavigatorToolbarDefs()) {
        QToolBar* toolbar = Toolbar(def.Name);
        // Caption order: the named term if non-empty; for the window toolbar, a numbered
        // dictionary entry; otherwise the default.
        const std::string caption =
            *def.CaptionTerm ? Dictionary().GetText(def.CaptionTerm, def.CaptionDefault)
            : std::strcmp(def.Name, "WindowTBToolbar") == 0 ? Dictionary().TextById(1335, def.CaptionDefault)
                                                            : def.CaptionDefault;
        toolbar->setWindowTitle(QString::fromStdString(caption));
        for (const TNavigatorToolbarItem& item : def.Items)
            if (QAction* action = ActionByName(item.Name)) {
                const QString hint = QString::fromStdString(ItemText(item));
                action->setToolTip(hint);
                // The tooltip is always the translated text. The button text is the fixed Caption
                // when the item has one.
                action->setText(item.Caption ? QString::fromUtf8(item.Caption) : hint);
            }
    }
    Toolbar("lineTBToolbar")
        ->setWindowTitle(QString::fromStdString(
            Dictionary().GetText("NavigatorWToolBarDatafeedCaption", "Datafeed speed level")));
    menuBar_->setWindowTitle(
        QString::fromStdString(Dictionary().GetText("NavigatorWToolBarMenuCaption", "Menu tool bar")));
    const char* lampHints[][2] = {{"LED.Trading", "Connection status for trading operations"},
                                  {"LED.Messaging", "Connection status for realtime price quotes"},
                                  {"LED.Charting", "Connection status for charting"}};
    // Lamps that were not created are skipped.
    for (int i = 0; i < 3; ++i)
        if (lamps_[i])
            lamps_[i]->setToolTip(
                QString::fromStdString(Dictionary().GetText(lampHints[i][0], lampHints[i][1])));
    // The two tabs exist only while expanded, because a collapse clears the tab control;
    // collapsed, nothing is renamed here.
    if (pageControl_ && pageControl_->count() == 2) {
        pageControl_->setTabText(
            0, QString::fromStdString(Dictionary().GetText("NavigatorWTrading", "Trading")));
        pageControl_->setTabText(
            1, QString::fromStdString(Dictionary().GetText("NavigatorWOptions", "Options")));
    }
    UpdateCaption();
}

QRect TLeftToolWindow::WorkArea() const {
    // Falls back to the primary screen, and then to a fixed 1024 by 768 area when no screen is
    // known.
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

void TLeftToolWindow::FitToWorkArea() {
    const QRect work = WorkArea();
    // Moves the frame to the work area's top-left corner at full work-area height, keeping its
    // width.
    PlaceFrame(*this, {work.left(), work.top(), FrameBounds(*this).width(), work.height()});
}

// Only a window the manager already registered or hid is restored from minimized. Any TBase_Window
// is then registered, and a maximized one is fitted to the work area after it is shown.
void TLeftToolWindow::ShowManagedWindow(QWidget* window) {
    auto* managed = dynamic_cast<TBase_Window*>(window);
    TWindowManager& manager = WindowManager();
    if (managed && (manager.IsRegistered(managed) || manager.IsHidden(managed)) && managed->isMinimized())
        managed->setWindowState(managed->windowState() & ~Qt::WindowMinimized);
    if (managed)
        manager.RegisterWindow(managed);
    window->show();
    if (managed && managed->isMaximized())
        managed->MaximizeIntoWorkArea();
}

// The imported toolbar state is restored, and its flags become the live flags, so
// ShowChartToolbars uses the imported visibility.
void TLeftToolWindow::RestoreAfterEnvironmentImport() {
    if (saved_.Sized())
        PlaceFrame(*this, saved_.Rect());
    loadedToolbars_.RestoreAll();
    liveToolbars_.Flags = loadedToolbars_.Flags;
    IManagedWindow* active = WindowManager().ActiveWindow();
    if (active && active->WindowClassName() == ChartWindowType)
        ShowChartToolbars();
    UpdateActions();
}

// Removing breaks and adding each visible docked toolbar again puts them all in one right-hand
// row; floating and hidden toolbars keep their place.
void TLeftToolWindow::DockToolbarsInRow() {
    for (QToolBar* toolbar : toolbars_) {
        if (toolbar->isFloating() || toolbar->isHidden())
            continue;
        removeToolBarBreak(toolbar);
        addToolBar(Qt::RightToolBarArea, toolbar);
    }
}

// A width over 50 is kept; otherwise the previous width is used if it is over 50, else 230. For
// example, (300, x) gives 300, (40, 210) gives 210, and (40, 20) gives 230.
int TLeftToolWindow::PreviousWidthAfterCollapse(int width, int previous) {
    if (width > 50)
        return width;
    return previous <= 50 ? 230 : previous;
}

void TLeftToolWindow::SetCollapsed(bool collapse) {
    if (collapse == collapsed_)
        return;
    const bool wasVisible = isVisible();
    switching_ = true;
    if (collapse) {
        // The expanded bounds are saved before the frame becomes the narrow column; they are
        // restored on expansion and written by SaveNavigatorPlacement.
        saved_ = SavedBounds::Of(FrameBounds(*this));
        liveToolbars_.CaptureAll();
        liveToolbars_.SetFrozen(true);
        menuBar_->hide();
        // Clearing removes the tabs without deleting their pages. The handlers are detached before
        // the trees are deleted here.
        pageControl_->clear();
        DetachTradingTree();
        delete tradingTree_;
        delete optionsTree_;
        tradingTree_ = nullptr;
        optionsTree_ = nullptr;
        tree_ = nullptr; // went with its tree
        pageControl_->hide();
        // Out of the layout while collapsed, so that the column is only as wide as the toolbars.
        if (centralWidget() == pageControl_) {
            takeCentralWidget();
            pageControl_->setParent(this);
            pageControl_->hide();
        }
        // Qt hides a widget when its window flags are set, which is why the visibility from before
        // is kept and the window is shown again at the end.
        setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
        // Keeps a usable expanded width for when there are no saved bounds to restore.
        previousWidth_ = PreviousWidthAfterCollapse(saved_.Width, previousWidth_);
        DockToolbarsInRow();
        const QRect work = WorkArea();
        setMinimumWidth(0);
        // The collapsed column: collapsedWidth_ wide, over the work area's full height.
        PlaceFrame(*this, {work.left(), work.top(), collapsedWidth_, work.height()});
    } else {
        // Both trees are created anew on every expansion. The navigator tree is attached and both
        // trees are filled before they become tabs.
        tradingTree_ = new QTreeWidget;
        tradingTree_->setObjectName("TradingTreeView");
        tradingTree_->setHeaderHidden(true);
        tradingTree_->setMouseTracking(true);
        optionsTree_ = new TBrowserTreeView;
        optionsTree_->setObjectName("OptionsTreeView");
        ShowLabelsWhole(*tradingTree_);
        ShowLabelsWhole(*optionsTree_);
        tree_ = new TNavigatorTree(*tradingTree_, *menus_);
        BuildNavigatorTree();
        pageControl_->addTab(tradingTree_,
                             QString::fromStdString(Dictionary().GetText("NavigatorWTrading", "Trading")));
        pageControl_->addTab(optionsTree_,
                             QString::fromStdString(Dictionary().GetText("NavigatorWOptions", "Options")));
        setCentralWidget(pageControl_);
        pageControl_->show();
        setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
        menuBar_->show();
        liveToolbars_.RestoreAll();
        liveToolbars_.SetFrozen(false);
        // Saved bounds are restored when sized. Otherwise the frame keeps its top-left corner and
        // gets previousWidth_ and the work area's height.
        if (saved_.Sized())
            PlaceFrame(*this, saved_.Rect());
        else
            PlaceFrame(*this, {FrameBounds(*this).topLeft(), QSize(previousWidth_, WorkArea().height())});
    }
    collapsed_ = collapse;
    if (wasVisible)
        show();
    switching_ = false;
}

// On the first show, the window registers as a desktop listener and sets up its layouts, login
// state, all-closed callback and Window menu. Later shows show every managed window again instead.
void TLeftToolWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (firstShow_) {
        firstShow_ = false;
        if (TDesktopManager* desktops = DesktopManagerOrNull())
            desktops->AddListener(this);
        RegisterDefaultToolbarLayouts();
        // LoginStateChanged also builds the trees.
        LoginStateChanged(ShellFlags().LoggedIn);
        WindowManager().SetAllClosedCallback([this] { HideChartToolbars(); });
        RebuildWindowMenu();
        UpdateActions();
        // The first show completes itself once shown: a navigator that should be expanded expands.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Runs after the show is handled: the window expands only if the loaded placement
                // asked for it and it is still collapsed; then a pending desktop hide applies and
                // the window widens for the default desktop.
                if (expandAfterFirstShow_ && collapsed_)
                    SetCollapsed(false);
                ApplyDesktopHidden();
                WidenForDefaultDesktop();
            },
            Qt::QueuedConnection);
        if (TTradingSession* session = TradingSession()) {
            session->SetStateWindow(this);
            session->SetConnectionLostWindow(this);
        }
    } else {
        WindowManager().ShowAll();
        UpdateActions();
        UpdateCaption();
    }
    UpdateServiceLamps();
}

// A logged-in session is logged out before the program exits, through the hook when one is set or
// else by leaving the event loop.
void TLeftToolWindow::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (TDesktopManager* desktops = DesktopManagerOrNull())
        desktops->RemoveListener(this);
    if (ShellFlags().LoggedIn)
        if (TTradingSession* session = TradingSession())
            session->Logout();
    if (hooks_.ExitApplication)
        hooks_.ExitApplication();
    else
        ExitEventLoop();
}

// Preview and Print are enabled only while the active window is a chart whose chart page is
// active. With no active window the method returns with the chart toolbars as they are; the
// all-closed callback hides them.
void TLeftToolWindow::UpdateActions() {
    UpdateAutoHideCheck();
    // The chart toolbars belong to chart windows; with another kind of window active they go.
    IManagedWindow* active = WindowManager().ActiveWindow();
    const auto* chart = dynamic_cast<const IChartWindowState*>(active);
    for (const char* name : {"PreviewTBItem", "PrintTBItem"})
        if (QAction* action = ActionByName(name))
            action->setEnabled(chart && chart->ChartPageActive());
    if (!active)
        return;
    if (chart && chart->ChartPageActive()) {
        ApplyChartActionState(*chart, [this](const char* name) { return ActionByName(name); });
        ShowChartToolbars();
    } else {
        HideChartToolbars();
    }
}

// Every item below the windows separator is removed, with the separator and the items above it
// kept. Then one activation item is added per TBase_Window, in the manager's order.
void TLeftToolWindow::RebuildWindowMenu() {
    const QList<QAction*> items = windowMenu_->actions();
    bool below = false;
    for (QAction* item : items) {
        if (below)
            windowMenu_->removeAction(item);
        if (item == windowsSeparator_)
            below = true;
    }
    TWindowManager& manager = WindowManager();
    for (int i = 0; i < manager.WindowCount(); ++i)
        if (auto* window = dynamic_cast<TBase_Window*>(manager.GetWindow(i)))
            windowMenu_->addAction(window->Action("ActivateWindow_Action"));
}

// A collapsed window writes its saved expanded bounds rather than the narrow column.
// "expandAfterFirstShow" is 1 exactly when the window is expanded. The live toolbar state is
// captured just before it is written.
void TLeftToolWindow::SaveNavigatorPlacement(pugi::xml_node windowsList) {
    pugi::xml_node node = windowsList.append_child("Window");
    WriteAttr(node, "WindowCaption", windowTitle().toStdString());
    WriteAttr(node, "WindowType", NavigatorWindowType);
    WriteIntAttr(node, "expandAfterFirstShow", collapsed_ ? 0 : 1);
    WriteAttr(node, "WindowHided", autoHide_->AutoHidden() ? "Y" : "N");
    const SavedBounds b = collapsed_ ? saved_ : SavedBounds::Of(FrameBounds(*this));
    WriteIntAttr(node, "Top", b.Top);
    WriteIntAttr(node, "Left", b.Left);
    WriteIntAttr(node, "Height", b.Height);
    WriteIntAttr(node, "Width", b.Width);
    WriteIntAttr(node, "PreviousWidth", previousWidth_);
    liveToolbars_.CaptureAll();
    liveToolbars_.WriteXML(node);
}

void TLeftToolWindow::LoadNavigatorPlacement(const pugi::xml_node& node) {
    // When the attribute is missing, the current value stays.
    expandAfterFirstShow_ = ReadIntAttrDef(node, "expandAfterFirstShow", expandAfterFirstShow_ ? 1 : 0) != 0;
    // Bounds are read only when all four attributes exist, and each is stored as a 16-bit value.
    if (node.attribute("Top") && node.attribute("Left") && node.attribute("Height") &&
        node.attribute("Width")) {
        saved_ = {static_cast<int16_t>(ReadIntAttr(node, "Top")),
                  static_cast<int16_t>(ReadIntAttr(node, "Left")),
                  static_cast<int16_t>(ReadIntAttr(node, "Height")),
                  static_cast<int16_t>(ReadIntAttr(node, "Width"))};
        // The frame moves only when the window is to expand; a collapsed window keeps its column.
        if (expandAfterFirstShow_)
            PlaceFrame(*this, saved_.Rect());
        // Defaults to 210 when absent; read only together with the bounds.
        previousWidth_ = ReadIntAttrDef(node, "PreviousWidth", 210);
    }
    // The flag is kept until ApplyDesktopHidden uses it.
    desktopHidden_ = std::strcmp(node.attribute("WindowHided").value(), "Y") == 0;
    loadedToolbars_.ReadXML(node);
    loadedToolbars_.Loaded = true;
}

void TLeftToolWindow::LoadDesktopPart(int, pugi::xml_document&) {
    RegisterDefaultToolbarLayouts();
}

void TLeftToolWindow::DesktopLoaded() {
    if (saved_.Sized())
        PlaceFrame(*this, saved_.Rect());
    // For example, expandAfterFirstShow_ true while collapsed expands the window; when the two
    // states already agree, nothing changes.
    if (expandAfterFirstShow_ == collapsed_)
        SetCollapsed(!expandAfterFirstShow_);
    loadedToolbars_.RestoreAll();
    liveToolbars_.Flags = loadedToolbars_.Flags;
    RegisterDefaultToolbarLayouts();
    // Before the first show the completion of that show hides it and widens it.
    if (!firstShow_ && isVisible()) {
        ApplyDesktopHidden();
        WidenForDefaultDesktop();
    }
}

void TLeftToolWindow::WidenForDefaultDesktop() {
    // The default layout's widths were set for a narrower font than the one in use may be: the
    // navigator takes the width its labels need and the layout beside it makes room. A desktop
    // the trader saved keeps the width chosen.
    const TDesktopManager* desktops = DesktopManagerOrNull();
    // Acts only when the desktop manager's current index is negative and the window is expanded,
    // visible and has its trading tree.
    if (!desktops || desktops->CurrentIndex() >= 0 || !tradingTree_ || collapsed_ || !isVisible())
        return;
    if (QLayout* own = layout())
        own->activate();
    tradingTree_->resizeColumnToContents(0);
    // How far the widest label overflows the tree; for example, a column of 260 in a 230-pixel
    // viewport gives 30.
    const int missing = tradingTree_->columnWidth(0) - tradingTree_->viewport()->width();
    if (missing <= 0)
        return;
    const QRect old = FrameBounds(*this);
    if (saved_.Sized()) {
        // The expanded bounds, as a desktop saves them and an arrangement keeps them.
        saved_.Width = static_cast<int16_t>(old.width() + missing);
        PlaceFrame(*this, saved_.Rect());
    } else {
        PlaceFrame(*this, old.adjusted(0, 0, missing, 0));
    }
    const QRect now = FrameBounds(*this);
    // Windows to the right are asked to make room between the old right edge and the new one.
    WindowManager().MakeRoomRightOf(old.x() + old.width(), now.x() + now.width());
}

void TLeftToolWindow::ApplyDesktopHidden() {
    // Clearing the flag as it is read makes a loaded hide apply only once.
    if (std::exchange(desktopHidden_, false))
        autoHide_->HideNow();
}

void TLeftToolWindow::ShowNavigator() {
    show();
    raise();
}

void TLeftToolWindow::LoginStateChanged(bool loggedIn) {
    ActionByName("LogoutAction")->setEnabled(loggedIn);
    ActionByName("LoginAction")->setEnabled(!loggedIn);
    BuildNavigatorTree();
}

// Each tree is built only if it exists; while collapsed there are none.
void TLeftToolWindow::BuildNavigatorTree() {
    if (tree_)
        tree_->Build();
    if (optionsTree_) {
        TProgramOptions* options = ProgramOptions();
        // Without program options, the options tree gets no option source.
        BuildOptionsTree(*optionsTree_, &ServerList(), options ? &options->OptionTree() : nullptr);
    }
}

void TLeftToolWindow::HideAllManagedWindows() {
    WindowManager().HideAll();
}

void TLeftToolWindow::ActivateCurrentWindow() {
    TWindowManager& manager = WindowManager();
    // Activates the last window in the manager's list; with no windows, nothing happens.
    if (manager.WindowCount() > 0)
        manager.ActivateManagedWindow(manager.GetWindow(manager.WindowCount() - 1));
}

// Always reports success; any failure stays inside the desktop manager.
bool TLeftToolWindow::LoadCurrentOrDefaultDesktop() {
    DesktopManager().LoadCurrentOrDefault();
    return true;
}

bool TLeftToolWindow::DesktopReady() const {
    return ShellFlags().DesktopReady;
}

// A failed save becomes an exception for the caller.
void TLeftToolWindow::SaveCurrentDesktop() {
    if (!DesktopManager().SaveCurrent())
        throw std::runtime_error("The desktop could not be saved");
}

void TLeftToolWindow::SaveDesktopIndex() {
    if (!DesktopManager().SaveIndex())
        throw std::runtime_error("The desktop index could not be saved");
}

void TLeftToolWindow::FillTrayMenu(QMenu& menu, const std::vector<std::string>& itemNames) {
    RebuildTrayMenu(menu, itemNames, *menuBar_);
}

} // namespace korvane
