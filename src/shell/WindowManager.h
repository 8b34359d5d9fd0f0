#pragma once
#include "market/QuoteSide.h"
#include "script/SignalList.h"
#include "settings/OptionsWindows.h"
#include "shell/ManagedWindow.h"
#include "shell/WindowArranger.h"

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace korvane {

class TRegistryStore;

// The one registry of managed windows: which are open (most recently activated last), which were
// closed but kept for re-showing, and which is active; it tells its listeners when the list or
// the active window changes, and writes and reads the desktop file. Reached through
// WindowManager(); main thread only.
class TWindowManager : public ISignalChartNotifier, public IOptionsWindows {
public:
    using Callback = std::function<void(TWindowManager&)>;
    using WindowFactory = std::function<IManagedWindow*(const pugi::xml_node& node)>;

    // Registry and activation.
    void RegisterWindow(IManagedWindow* window);
    void UnregisterWindow(IManagedWindow* window, bool destroyed);
    void ActivateManagedWindow(IManagedWindow* window);
    IManagedWindow* ActiveWindow() const { return active_; }
    bool IsRegistered(const IManagedWindow* window) const;
    bool IsHidden(const IManagedWindow* window) const;
    int WindowCount() const { return static_cast<int>(open_.size()); }
    IManagedWindow* GetWindow(int index) const { return open_.at(index); }
    // Moves an open window to the end of the open list (it was activated).
    void MoveToEnd(IManagedWindow* window);
    bool SuppressNotifications() const { return suppress_; }
    bool ClosingAll() const { return closingAll_; }

    void AddWindowListListener(Callback callback);
    void AddActiveWindowListener(Callback callback);
    void NotifyWindowListChanged();
    void NotifyActiveWindowChanged();
    void SetAllClosedCallback(std::function<void()> callback) { allClosed_ = std::move(callback); }

    // Desktop nodes. A window that exists once (the list windows) is placed on the node of its
    // type; `allowed`, when given, is asked first. Other types are created by their factory.
    void RegisterSingleInstance(const std::string& type, IManagedWindow* window,
                                std::function<bool()> allowed = {});
    void RemoveSingleInstance(IManagedWindow* window);
    void SetWindowFactory(const std::string& type, WindowFactory factory);
    void SetNavigator(INavigatorPlacement* navigator) { navigator_ = navigator; }
    INavigatorPlacement* Navigator() const { return navigator_; }
    IManagedWindow* CreateWindowFromNode(const pugi::xml_node& node);
    // Opens the window of a class name, as the navigator's window actions do: the single instance
    // shown again, or a new window from the class's factory (given an empty node). Null when the
    // class has neither or its single instance is not allowed now.
    IManagedWindow* OpenWindow(const std::string& className);
    // Opens a chart window for an instrument, interval, side ("B"/"S") and chart type through the
    // creator the chart windows' subsystem registers; null without one.
    using ChartWindowCreator = std::function<IManagedWindow*(int32_t instrumentId, int32_t interval,
                                                             TQuoteSide side, int chartType)>;
    void SetChartWindowCreator(ChartWindowCreator creator) { chartCreator_ = std::move(creator); }
    IManagedWindow* CreateChartWindow(int32_t instrumentId, int32_t interval, TQuoteSide side, int chartType);
    // A navigator chart node: the last open chart of that instrument and interval comes forward
    // (any chart type) unless "CreateEqWindow" asks for a new window each time; else a new "S" chart.
    IManagedWindow* OpenChartFromTree(int32_t instrumentId, int32_t interval, int chartType);

    // The desktop manager's listeners: read and write their parts of a desktop document.
    struct DesktopParts {
        std::function<void(pugi::xml_document&)> Load;
        std::function<void(pugi::xml_document&)> Save;
    };
    void SetDesktopParts(DesktopParts parts) { parts_ = std::move(parts); }

    // A file that is not well-formed XML shows "Critical error in Load <file>" and is moved
    // aside so that no later save overwrites it. A file of another kind or build loads nothing.
    void LoadDesktop(const std::string& fileName);
    void LoadDesktopDocument(pugi::xml_document& doc);
    // Builds the document and writes it atomically; false when it could not be written. The
    // bounds of every saved window go to the registry stand-in in one batch.
    bool SaveDesktop(const std::string& fileName);
    void BuildDesktopDocument(pugi::xml_document& doc);
    void SaveActiveWindowNode(pugi::xml_node parent);

    void HideAll();
    void ShowAll();
    // Closes every window, then runs the close-all hooks (the web tools windows go).
    void CloseAll();
    void AddCloseAllHook(std::function<void()> hook) { closeAllHooks_.push_back(std::move(hook)); }
    // Lays out every open window that is neither minimised nor a web tools window, in open-list
    // order, over the screens the provider gives (the program's own by default).
    void Arrange(TArrangeLayout layout, TMonitorMode mode);
    void SetArrangeScreensProvider(std::function<TArrangeScreens()> provider) {
        arrangeScreens_ = std::move(provider);
    }
    void LocalizeAll();
    void RefreshAll();
    // Handed on to every open window that shows definitions (the chart windows).
    void ReloadSignalOnCharts(TSignal& definition) override;
    void RemoveSignalFromCharts(TSignal& definition) override;
    bool IsSignalOnCharts(const TSignal& definition) const override;
    // The panes fill their indicator menus from the library each time one opens: nothing is kept
    // that could be out of date.
    void RebuildStudyMenus() override {}
    // Every chart instance of the definition that follows it takes its levels and line looks.
    void ApplySignalPropertiesOnCharts(TSignal& definition) override;
    void NotifyTradingSystemOnCharts(bool byDefinition, const std::vector<std::string>& definitionIds,
                                     TTradingSystemChange change, const std::string& instanceId) override;
    void UpdateTradingSystemOnCharts(const std::string& instanceId) override;
    void ApplyOptionsToWindows(int value, const std::string& name) override;
    // Every open window hears that the defaults of that chart object class changed.
    void NotifyDefaultsChanged(const std::string& className, const std::string& data) override;
    void NotifyDefaultsChanged(const std::string& className) { NotifyDefaultsChanged(className, ""); }
    // Every open chart window that follows the defaults re-reads the chart options.
    void ReloadChartOptions() override;
    // Every chart window's status bar shows the server time ("mm/dd hh:nn:ss") while logged in,
    // an empty text otherwise; every second.
    void UpdateServerTimeOnCharts();
    void SetIndicatorEventsFlagOnCharts(int value);
    bool AnyTradingSystemRunning() const;
    void RememberAllBounds();
    // A popup menu closed: every open chart window stops its panes' menu lines.
    void StopChartMenuLines();
    void RestoreAllBounds();

    // Geometry: the x right of the navigator where managed windows start (0 without one).
    void SetWorkAreaLeftProvider(std::function<int()> provider) { workAreaLeft_ = std::move(provider); }
    int WorkAreaLeft() const { return workAreaLeft_ ? workAreaLeft_() : 0; }
    // The navigator's right edge moved from oldRight to newRight: the open windows right of it
    // make room, squeezed between the new edge and the right edge of their layout.
    void MakeRoomRightOf(int oldRight, int newRight);
    // The open windows' bounds except the given one, in list order.
    std::vector<TWinRect> OtherBounds(const IManagedWindow* except) const;

    // The registry store window bounds go to; the program's own by default.
    void SetRegistryStore(TRegistryStore* store) { store_ = store; }
    TRegistryStore& RegistryStore() const;

    // Forgets every window and listener (tests, shut-down).
    void Reset();

private:
    void CaptionChanged(IManagedWindow*) { NotifyWindowListChanged(); }
    void SaveRowColourLists(pugi::xml_node root);
    void LoadRowColourLists(pugi::xml_node root);

    struct SingleInstance {
        IManagedWindow* window = nullptr;
        std::function<bool()> allowed;
    };

    bool closingAll_ = false;
    std::vector<IManagedWindow*> open_;
    std::vector<IManagedWindow*> hidden_;
    IManagedWindow* active_ = nullptr;
    std::vector<Callback> listListeners_;
    std::vector<Callback> activeListeners_;
    bool suppress_ = false;
    std::function<void()> allClosed_;
    std::map<std::string, SingleInstance> singles_;
    std::map<std::string, WindowFactory> factories_;
    ChartWindowCreator chartCreator_;
    INavigatorPlacement* navigator_ = nullptr;
    DesktopParts parts_;
    std::function<int()> workAreaLeft_;
    TRegistryStore* store_ = nullptr;
    std::vector<std::function<void()>> closeAllHooks_;
    std::function<TArrangeScreens()> arrangeScreens_;
};

TWindowManager& WindowManager();

} // namespace korvane
