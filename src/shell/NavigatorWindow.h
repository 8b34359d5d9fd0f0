#pragma once
#include "server/TradingSession.h"
#include "shell/DesktopManager.h"
#include "shell/ManagedWindow.h"
#include "shell/NavigatorInterface.h"
#include "shell/ReconnectNotice.h"
#include "shell/StartupSequence.h"
#include "shell/ToolbarDockList.h"

#include <QMainWindow>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QContextMenuEvent;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;
class QTreeWidget;

namespace korvane {

class TBrowserTreeView;
class TNavigatorAutoHide;
class TNavigatorMenus;
class TNavigatorTree;

// The navigator: the program's stay-on-top tool window at the left of the work area with the
// menu bar, the chart and window toolbars, the three connection lamps and the trees. It runs
// login, logout and the reconnect notice, and reacts to the session's state messages, which it
// receives as posted calls. Collapsed it is a column as wide as the zoom toolbar; expanded a
// sizeable window with the "Trading" and "Options" tabs. Main thread only.
class TLeftToolWindow : public QMainWindow,
                        public INavigator,
                        public ISessionStateWindow,
                        public IDesktopListener,
                        public INavigatorPlacement {
    Q_OBJECT
public:
    struct Hooks {
        // Shows the login form modally; `autoSubmit` makes it submit itself (relogin).
        std::function<LoginOutcome(bool autoSubmit)> RunLoginForm;
        std::function<void()> ExitApplication; // quits by default
        ReconnectNoticeFactory OpenReconnectNotice;
        // The tray-menu items: written before an environment export, read again and the tray
        // menu rebuilt after a settings import.
        std::function<void()> SaveTrayItems;
        std::function<void()> ReloadTrayMenu;
    };

    explicit TLeftToolWindow(Hooks hooks = {});
    ~TLeftToolWindow() override;

    // Login and logout, the commands of the account menu.
    void LoginActionExecute();
    // `fromNotice`: asked by the reconnect notice, so no confirmation.
    void LogoutActionExecute(bool fromNotice);
    void WMSessionState();
    void WMConnectionLost();
    void WMRelogin(bool fromNotice);
    void ReconnectBalloonDone(TReconnectNoticeResult result);
    void UpdateServiceLamps();
    void UpdateCaption();
    void CancelModalForms();
    bool NoticeOpen() const { return noticeOpen_; }
    // The desktop was laid out after the login (the start's or a later one).
    bool DesktopReady() const;
    // Picture number each lamp shows (state + 4 x service, or 4 x service + 3 logged out).
    int LampPicture(int service) const { return lampPictures_[service]; }

    void SetCollapsed(bool collapsed);
    bool Collapsed() const { return collapsed_; }
    int CollapsedWidth() const { return collapsedWidth_; }
    int PreviousWidth() const { return previousWidth_; }
    // The width expanding goes back to when no bounds were saved: a navigator wider than 50
    // pixels gives its own; a narrower one keeps the previous width, or 230 when that is narrow too.
    static int PreviousWidthAfterCollapse(int width, int previous);
    QToolBar* Toolbar(const std::string& name) const;
    // An action or menu item by its name, or a menu item by the name of its action.
    QAction* ActionByName(const std::string& name) const;
    TNavigatorMenus& Menus() const { return *menus_; }
    const Hooks& NavigatorHooks() const { return hooks_; }
    // The "Trading" tree of the expanded layout; null while collapsed.
    QTreeWidget* TradingTree() const { return tradingTree_; }
    TBrowserTreeView* OptionsTree() const { return optionsTree_; }
    // Fills the trading tree again (nothing while collapsed).
    void BuildNavigatorTree();
    // After the language changed: the options reloaded, every caption again and the trees rebuilt.
    void LanguageChanged();
    void RegisterDefaultToolbarLayouts();
    void ShowChartToolbars();
    void HideChartToolbars();
    void FitToWorkArea();
    // Shows a managed window from a menu, tree node or notice: normal when minimised, registered,
    // shown, and fitted right of the navigator when maximised.
    void ShowManagedWindow(QWidget* window);
    // After an environment import: the saved bounds and the loaded toolbar places come back.
    void RestoreAfterEnvironmentImport();
    void RebuildWindowMenu();
    void Localize();

    // Outer bounds, frame included, as desktops hold them.
    struct SavedBounds {
        int16_t Top = 0, Left = 0, Height = 0, Width = 0;
        static SavedBounds Of(const QRect& r) {
            return {static_cast<int16_t>(r.y()), static_cast<int16_t>(r.x()),
                    static_cast<int16_t>(r.height()), static_cast<int16_t>(r.width())};
        }
        QRect Rect() const { return {Left, Top, Width, Height}; }
        bool Sized() const { return Width > 0 && Height > 0; }
    };
    const SavedBounds& Saved() const { return saved_; }

    // INavigator
    void ShowNavigator() override;
    void SetNavigatorEnabled(bool enabled) override { setEnabled(enabled); }
    void LoginStateChanged(bool loggedIn) override;
    void HideAllManagedWindows() override;
    void ActivateCurrentWindow() override;
    bool LoadCurrentOrDefaultDesktop() override;
    void SaveCurrentDesktop() override;
    void SaveDesktopIndex() override;
    void FillTrayMenu(QMenu& menu, const std::vector<std::string>& itemNames) override;

    // ISessionStateWindow: posted to the navigator, handled in turn.
    void SessionStateChanged() override;
    void ConnectionLost() override;

    // IDesktopListener
    void LoadDesktopPart(int desktopIndex, pugi::xml_document& doc) override;
    void SaveDesktopPart(int, pugi::xml_document&) override {}
    void DesktopLoaded() override;

    // INavigatorPlacement
    void SaveNavigatorPlacement(pugi::xml_node windowsList) override;
    void LoadNavigatorPlacement(const pugi::xml_node& node) override;
    void UpdateActions() override;

    // The toolbar context menu opened on the toolbar (null: on a dock), owned by the caller:
    // switching the layout, customising a chart toolbar and showing or hiding each toolbar.
    QMenu* CreateToolbarMenu(QToolBar* on);
    // Action_AutoHide: switches AutoHideLeftWindow; the items are checked while it is on.
    void AutoHideExecute();
    void UpdateAutoHideCheck();

protected:
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The trading tree's handler comes off before the tree is taken down.
    void DetachTradingTree();
    void CreateMenus();
    void CreateToolbars();
    void CreateLamps();
    void DockToolbarsInRow();
    QRect WorkArea() const;
    void OpenNotice();
    void ApplyDesktopHidden();
    // With the default desktop: wide enough for the tree's shown labels, the windows beside it
    // moved aside.
    void WidenForDefaultDesktop();
    void Login(bool autoSubmit);

    Hooks hooks_;
    SavedBounds saved_;
    TtoolBarDlist liveToolbars_;
    TtoolBarDlist loadedToolbars_;
    bool switching_ = false;
    std::unique_ptr<IReconnectNotice> notice_;
    bool expandAfterFirstShow_ = true;
    std::string navigatorCaption_ = "KO Navigator";
    std::string programCaption_ = "Korvane";
    // The desktop was saved while the navigator was auto-hidden: it hides again once shown.
    bool desktopHidden_ = false;
    TNavigatorAutoHide* autoHide_ = nullptr;
    int previousWidth_ = 230;
    bool firstShow_ = true;
    int collapsedWidth_ = 0;
    bool noticeOpen_ = false;
    bool collapsed_ = false;
    int lampPictures_[3] = {3, 7, 11};

    QMenuBar* menuBar_ = nullptr;
    QTabWidget* pageControl_ = nullptr;
    QTreeWidget* tradingTree_ = nullptr;
    TBrowserTreeView* optionsTree_ = nullptr;
    TNavigatorMenus* menus_ = nullptr;
    TNavigatorTree* tree_ = nullptr; // child of the trading tree, while expanded
    QMenu* windowMenu_ = nullptr;
    QAction* windowsSeparator_ = nullptr;
    std::vector<QToolBar*> toolbars_;
    QLabel* lamps_[3] = {};
    std::vector<QAction*> actions_;
};

} // namespace korvane
