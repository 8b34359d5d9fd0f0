/*
 * Keeps the program's managed windows. open_ holds them in order, with its back as the default
 * next active window; hidden_ holds windows taken off screen but not destroyed; active_ is the one
 * window told it is active. Single-instance windows and factories create windows by type name.
 * Loading a desktop restores the navigator's placement first, then every other window from its
 * node. Saving writes the navigator, open windows, hidden non-chart windows and the row colour
 * lists. The other methods broadcast to open windows, mostly to chart interfaces found with
 * dynamic_cast, and most iterate a copy of open_ so a window leaving mid-call cannot disturb the
 * loop.
 */
#include "shell/WindowManager.h"

#include "core/DateTime.h"
#include "core/DetailedLog.h"
#include "core/MessageBox.h"
#include "core/ServerClock.h"
#include "core/XMLFile.h"
#include "core/XMLUtils.h"
#include "market/InstrumentContainer.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"
#include "settings/OrderCondTypeList.h"
#include "settings/ProgramOptions.h"
#include "shell/ChartActionState.h"
#include "shell/ChartIndicatorBroadcasts.h"
#include "shell/ChartMenuLines.h"
#include "shell/ChartOptionsReload.h"
#include "shell/ChartTradingSystemBroadcasts.h"
#include "shell/DesktopFile.h"
#include "shell/ShellFlags.h"

#include <QWidget>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace korvane {

namespace {

// The desktop element names of the row colour lists; each is looked up with RowTypeList on load
// and save and skipped when that gives no list.
constexpr const char* RowColourListNames[] = {"OrderCondTypeList", "OpenPositionTypeList", "AccountTypeList",
                                              "SummaryByOpenTypeList", "CurrencyRefRateTypeList"};

bool Contains(const std::vector<IManagedWindow*>& list, const IManagedWindow* window) {
    return std::find(list.begin(), list.end(), window) != list.end();
}

void RemoveAll(std::vector<IManagedWindow*>& list, const IManagedWindow* window) {
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

} // namespace

// Created on first use and shared by every caller; Reset returns it to an empty state.
TWindowManager& WindowManager() {
    static TWindowManager manager;
    return manager;
}

// The window is taken off hidden_ before the duplicate check, so showing a hidden window again
// also moves it back. A second registration stops there, and registering never activates the
// window.
void TWindowManager::RegisterWindow(IManagedWindow* window) {
    RemoveAll(hidden_, window);
    if (IsRegistered(window))
        return;
    open_.push_back(window);
    window->SetCaptionChangedEvent([this](IManagedWindow* w) { CaptionChanged(w); });
    window->Localize();
    NotifyWindowListChanged();
}

void TWindowManager::UnregisterWindow(IManagedWindow* window, bool destroyed) {
    window->SetCaptionChangedEvent({});
    // Clearing active_ here keeps ActivateManagedWindow below from calling DeactivateManaged on a
    // window being destroyed.
    if (destroyed && active_ == window)
        active_ = nullptr; // a window being destroyed is not deactivated
    RemoveAll(open_, window);
    // A window that is only hidden is kept once in hidden_, where BuildDesktopDocument still saves
    // it; a destroyed window leaves both lists.
    if (destroyed)
        RemoveAll(hidden_, window);
    else if (!Contains(hidden_, window))
        hidden_.push_back(window);
    // The single-instance entry stays with a null window, so OpenWindow and CreateWindowFromNode
    // give nothing for that type until RegisterSingleInstance is called again.
    if (destroyed)
        for (auto& [type, single] : singles_)
            if (single.window == window)
                single.window = nullptr;
    // The next active window is the last in open_, unless some open window has input focus, in
    // which case the last such window wins.
    if (!open_.empty()) {
        IManagedWindow* next = open_.back();
        for (IManagedWindow* w : open_)
            if (w->HasInputFocus())
                next = w;
        ActivateManagedWindow(next);
    } else {
        // With no window left, ActivateManagedWindow(nullptr) deactivates any other window still
        // in active_, and then allClosed_ runs.
        if (active_ == window)
            active_ = nullptr; // no deactivation: the window is leaving
        ActivateManagedWindow(nullptr);
        if (allClosed_)
            allClosed_();
    }
    NotifyWindowListChanged();
}

void TWindowManager::ActivateManagedWindow(IManagedWindow* window) {
    // The current window is deactivated even when it is activated again, so it sees a deactivate
    // followed by an activate. Passing nullptr only deactivates and sends no active-window
    // notification; suppress_ holds notifications back during ShowAll.
    if (active_)
        active_->DeactivateManaged();
    active_ = window;
    if (!window)
        return;
    window->ActivateManaged();
    if (!suppress_)
        NotifyActiveWindowChanged();
}

bool TWindowManager::IsRegistered(const IManagedWindow* window) const {
    return Contains(open_, window);
}
bool TWindowManager::IsHidden(const IManagedWindow* window) const {
    return Contains(hidden_, window);
}

// Does nothing for a window that is not open or already last; once it is last, it becomes the
// default choice when another window leaves.
void TWindowManager::MoveToEnd(IManagedWindow* window) {
    if (!IsRegistered(window) || open_.back() == window)
        return;
    RemoveAll(open_, window);
    open_.push_back(window);
}

void TWindowManager::AddWindowListListener(Callback callback) {
    listListeners_.push_back(std::move(callback));
}
void TWindowManager::AddActiveWindowListener(Callback callback) {
    activeListeners_.push_back(std::move(callback));
}

void TWindowManager::NotifyWindowListChanged() {
    // Iterates a copy, so a listener added during a notification is first called on the next one;
    // empty callbacks are skipped.
    for (const auto& listener : std::vector<Callback>(listListeners_))
        if (listener)
            listener(*this);
}

void TWindowManager::NotifyActiveWindowChanged() {
    for (const auto& listener : std::vector<Callback>(activeListeners_))
        if (listener)
            listener(*this);
}

void TWindowManager::RegisterSingleInstance(const std::string& type, IManagedWindow* window,
                                            std::function<bool()> allowed) {
    // Replaces any earlier entry for the type; an empty allowed predicate counts as allowing.
    singles_[type] = {window, std::move(allowed)};
}

// Erases every entry holding that window, whatever its type.
void TWindowManager::RemoveSingleInstance(IManagedWindow* window) {
    for (auto it = singles_.begin(); it != singles_.end();)
        it = it->second.window == window ? singles_.erase(it) : std::next(it);
}

void TWindowManager::SetWindowFactory(const std::string& type, WindowFactory factory) {
    if (factory)
        factories_[type] = std::move(factory);
    else
        factories_.erase(type);
}

// A navigator node only restores the navigator's placement and returns nullptr. A single-instance
// type wins over a factory of the same name. The single window is reused only while it exists and
// allowed agrees; it is localized before and after its placement loads, then marked as restored
// from the desktop. An unknown type gives nullptr. Neither branch calls RegisterWindow, and
// actions and list listeners are updated in every case.
IManagedWindow* TWindowManager::CreateWindowFromNode(const pugi::xml_node& node) {
    const std::string type = node.attribute("WindowType").value();
    IManagedWindow* result = nullptr;
    if (type == NavigatorWindowType) {
        if (navigator_)
            navigator_->LoadNavigatorPlacement(node);
    } else if (auto single = singles_.find(type); single != singles_.end()) {
        if (single->second.window && (!single->second.allowed || single->second.allowed())) {
            result = single->second.window;
            result->Localize();
            result->LoadPlacementFromXML(node);
            result->Localize();
            result->SetRestoredFromDesktop(true);
            ActivateManagedWindow(result);
        }
    } else if (auto factory = factories_.find(type); factory != factories_.end()) {
        result = factory->second(node);
        if (result)
            ActivateManagedWindow(result);
    }
    if (navigator_)
        navigator_->UpdateActions();
    NotifyWindowListChanged();
    return result;
}

IManagedWindow* TWindowManager::OpenWindow(const std::string& className) {
    IManagedWindow* window = nullptr;
    if (auto single = singles_.find(className); single != singles_.end()) {
        if (single->second.window && (!single->second.allowed || single->second.allowed()))
            window = single->second.window;
    } else if (auto factory = factories_.find(className); factory != factories_.end()) {
        // The factory gets an empty node because no desktop node applies.
        window = factory->second(pugi::xml_node());
    }
    if (!window)
        return nullptr;
    // Registration comes first, so a hidden single window leaves hidden_ before it is shown and
    // activated.
    RegisterWindow(window);
    window->ShowAndBringToFront();
    ActivateManagedWindow(window);
    if (navigator_)
        navigator_->UpdateActions();
    return window;
}

IManagedWindow* TWindowManager::OpenChartFromTree(int32_t instrumentId, int32_t interval, int chartType) {
    TProgramOptions* options = ProgramOptions();
    // Unless options exist and CreateEqWindow is on, an open chart with the same instrument and
    // interval is reused, the latest in open_ first; chartType is not compared. Otherwise a new
    // Bid chart opens.
    if (!options || !options->GetBoolDef("CreateEqWindow", true)) {
        for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
            const auto* chart = dynamic_cast<const IChartWindowState*>(*it);
            if (chart && chart->InstrumentId() == instrumentId && chart->IntervalCode() == interval) {
                IManagedWindow* window = *it;
                window->ShowAndBringToFront();
                ActivateManagedWindow(window);
                return window;
            }
        }
    }
    return CreateChartWindow(instrumentId, interval, TQuoteSide::Bid, chartType);
}

IManagedWindow* TWindowManager::CreateChartWindow(int32_t instrumentId, int32_t interval, TQuoteSide side,
                                                  int chartType) {
    if (!chartCreator_)
        return nullptr;
    // A nullptr from chartCreator_ goes straight back to the caller. The caption hook and Localize
    // run here and again inside RegisterWindow.
    IManagedWindow* window = chartCreator_(instrumentId, interval, side, chartType);
    if (!window)
        return nullptr;
    window->SetCaptionChangedEvent([this](IManagedWindow* w) { CaptionChanged(w); });
    window->Localize();
    // The recent charts remember the pair and interval; their side is always "S".
    if (const TInstrumentModel* instrument = InstrumentContainer().FindById(instrumentId))
        if (TProgramOptions* options = ProgramOptions())
            options->AddMRUChart(instrument->GetCcy1(), instrument->GetCcy2(), interval, "S");
    RegisterWindow(window);
    window->ShowAndBringToFront();
    ActivateManagedWindow(window);
    if (navigator_)
        navigator_->UpdateActions();
    return window;
}

void TWindowManager::LoadDesktop(const std::string& fileName) {
    // A missing file changes nothing, not even the active window.
    if (!std::filesystem::exists(fileName))
        return;
    pugi::xml_document doc;
    std::string error;
    if (LoadXMLFile(fileName, doc, &error)) {
        LoadDesktopDocument(doc);
    } else {
        // An unreadable file is moved aside and a warning is shown. Windows already open are kept
        // either way, and the last of them is activated.
        MoveUnreadableFileAside(fileName, error);
        ShowMessageBox("Critical error in Load " + fileName, "Error", TMsgDlgType::mtWarning);
    }
    if (!open_.empty())
        ActivateManagedWindow(open_.back());
}

void TWindowManager::LoadDesktopDocument(pugi::xml_document& doc) {
    if (!IsValidDesktopDocument(doc))
        return;
    // parts_.Load sees the whole document before any row colour list or window is read.
    if (parts_.Load)
        parts_.Load(doc);
    const pugi::xml_node root = doc.document_element();
    LoadRowColourLists(root);
    const pugi::xml_node list = root.child("WindowsList");
    // Pass 0 handles only navigator nodes and pass 1 all the rest, so the navigator's placement
    // loads before any other window is created, whatever the file's order. An exception from one
    // window is logged and the loop moves to the next node.
    for (int pass = 0; pass < 2; ++pass) {
        for (pugi::xml_node node : list.children("Window")) {
            const bool isNavigator =
                std::strcmp(node.attribute("WindowType").value(), NavigatorWindowType) == 0;
            if (isNavigator != (pass == 0))
                continue;
            try {
                CreateWindowFromNode(node);
            } catch (const std::exception& e) {
                LogFailure(std::string("Load desktop window ") + node.attribute("WindowType").value(), e);
            }
        }
    }
}

void TWindowManager::LoadRowColourLists(pugi::xml_node root) {
    for (const char* name : RowColourListNames) {
        const pugi::xml_node element = root.child(name);
        TOrderCondTypeList* list = RowTypeList(name);
        // A missing element, or a name without a list, is skipped; a list that throws is logged
        // and the others still load.
        if (!element || !list)
            continue;
        try {
            list->LoadFromXML(element);
        } catch (const std::exception& e) {
            LogFailure(std::string("Load desktop row colours ") + name, e);
        }
    }
}

void TWindowManager::SaveRowColourLists(pugi::xml_node root) {
    for (const char* name : RowColourListNames)
        if (const TOrderCondTypeList* list = RowTypeList(name); list && list->Loaded)
            list->SaveToXML(root);
}

void TWindowManager::BuildDesktopDocument(pugi::xml_document& doc) {
    // The file holds the part data, then WindowsList with the navigator, every open window and the
    // hidden non-chart windows, then the row colour lists last. An exception from an open window
    // leaves this method; one from a hidden window is logged and skipped.
    pugi::xml_node root = InitDesktopDocument(doc);
    if (parts_.Save)
        parts_.Save(doc);
    pugi::xml_node list = root.append_child("WindowsList");
    if (navigator_)
        navigator_->SaveNavigatorPlacement(list);
    for (IManagedWindow* w : open_)
        w->SavePlacementToXML(list);
    for (IManagedWindow* w : hidden_) {
        if (w->WindowClassName() == ChartWindowType)
            continue;
        try {
            w->SavePlacementToXML(list);
        } catch (const std::exception& e) {
            LogFailure("Save desktop hidden window " + w->WindowClassName(), e);
        }
    }
    SaveRowColourLists(root);
}

bool TWindowManager::SaveDesktop(const std::string& fileName) {
    pugi::xml_document doc;
    BuildDesktopDocument(doc);
    try {
        // Bounds go to the registry in one batch committed at the end. A registry error is logged,
        // the XML file is still written, and only the file result is returned.
        TRegistry registry(RegistryStore());
        TRegistryBatch batch(RegistryStore());
        for (IManagedWindow* w : open_)
            w->SaveBoundsToRegistry(registry);
        batch.Commit();
    } catch (const ERegistryException& e) {
        LogFailure("Save window bounds", e);
    }
    return SaveXMLFile(doc, fileName);
}

void TWindowManager::SaveActiveWindowNode(pugi::xml_node parent) {
    // The Windows element is added even when no window is active, and it is then empty.
    pugi::xml_node windows = parent.append_child("Windows");
    if (active_)
        active_->SavePlacementToXML(windows);
}

void TWindowManager::HideAll() {
    // Walks a copy of open_, so the loop does not depend on the list staying the same while
    // windows hide.
    for (IManagedWindow* w : std::vector<IManagedWindow*>(open_))
        w->HideWindow();
}

void TWindowManager::ShowAll() {
    // suppress_ stops each activation during the shows from notifying; a single active-window
    // notification follows the loop.
    suppress_ = true;
    for (IManagedWindow* w : std::vector<IManagedWindow*>(open_))
        if (w->VisibleOnDeferredShow())
            w->ShowAndBringToFront();
    suppress_ = false;
    NotifyActiveWindowChanged();
}

void TWindowManager::CloseAll() {
    // closingAll_ stays set for the whole loop and is cleared before the hooks run. A window that
    // throws is logged and then treated like one that refuses to close. The loop does not start
    // when windows are open but none is active.
    closingAll_ = true;
    // A window that refuses to close stays active; stop once a round closes nothing.
    while (!open_.empty() && active_) {
        IManagedWindow* window = active_;
        const size_t before = open_.size();
        try {
            window->CloseWindow();
        } catch (const std::exception& e) {
            LogFailure("Close window " + window->WindowClassName(), e);
        }
        if (open_.size() >= before && active_ == window)
            break;
    }
    closingAll_ = false;
    for (const auto& hook : closeAllHooks_)
        hook();
}

void TWindowManager::Arrange(TArrangeLayout layout, TMonitorMode mode) {
    std::vector<IManagedWindow*> windows;
    for (IManagedWindow* w : open_) {
        const auto* widget = dynamic_cast<const QWidget*>(w);
        // Minimized windows and the web tools window stay where they are. The screens come from
        // the arrangeScreens_ hook when it is set, else from Qt with the navigator's work-area
        // left.
        if ((widget && widget->isMinimized()) || w->WindowClassName() == WebToolsWindowType)
            continue;
        windows.push_back(w);
    }
    ArrangeWindows(windows, layout, mode, arrangeScreens_ ? arrangeScreens_() : CurrentArrangeScreens(WorkAreaLeft()));
}

void TWindowManager::LocalizeAll() {
    for (IManagedWindow* w : std::vector<IManagedWindow*>(open_))
        w->Localize();
}

void TWindowManager::RefreshAll() {
    for (IManagedWindow* w : std::vector<IManagedWindow*>(open_))
        w->RefreshWindow();
}

void TWindowManager::UpdateServerTimeOnCharts() {
    // Charts get an empty text while logged out.
    const std::string text = ShellFlags().LoggedIn ? FormatDateTime("mm/dd hh:nn:ss", ServerNow()) : "";
    for (IManagedWindow* w : std::vector<IManagedWindow*>(open_))
        if (auto* chart = dynamic_cast<IChartWindowState*>(w))
            chart->ShowServerTime(text);
}

void TWindowManager::SetIndicatorEventsFlagOnCharts(int value) {
    for (IManagedWindow* w : std::vector<IManagedWindow*>(open_))
        if (auto* chart = dynamic_cast<IChartWindowState*>(w))
            chart->SetIndicatorEventsFlag(value);
}

bool TWindowManager::AnyTradingSystemRunning() const {
    for (IManagedWindow* w : open_)
        if (const auto* chart = dynamic_cast<const IChartWindowState*>(w); chart && chart->TradingSystemRunning())
            return true;
    return false;
}

void TWindowManager::ReloadSignalOnCharts(TSignal& definition) {
    for (IManagedWindow* w : std::vector<IManagedWindow*>(open_))
        if (auto* chart = dynamic_cast<IChartIndicatorBroadcasts*>(w))
            chart->RebuildIndicatorInstances(definition);
}

void TWindowManager::RemoveSignalFromCharts(TSignal& definition) {
    for (IManagedWindow* w : std::vector<IManagedWindow*>(open_))
        if (auto* chart = dynamic_cast<IChartIndicatorBroadcasts*>(w))
            chart->RemoveIndicatorInstances(definition);
}

bool TWindowManager::IsSignalOnCharts(const TSignal& definition) const {
    for (IManagedWindow* w : open_)
        if (const auto* chart = dynamic_cast<const IChartIndicatorBroadcasts*>(w);
            chart && chart->HasIndicatorInstances(definition))
            return true;
    return false;
}

void TWindowManager::NotifyTradingSystemOnCharts(bool byDefinition, const std::vector<std::string>& definitionIds,
                                                 TTradingSystemChange change, const std::string& instanceId) {
    for (IManagedWindow* w : std::vector<IManagedWindow*>(open_)) {
        auto* chart = dynamic_cast<IChartTradingSystemBroadcasts*>(w);
        if (!chart)
            continue;
        // Without byDefinition, each chart gets one call with an empty definition id; with it,
        // each chart gets one call per id, and none at all for an empty list.
        if (!byDefinition) {
            chart->ApplyTradingSystemChange(false, {}, instanceId, change);
            continue;
        }
        for (const std::string& id : definitionIds)
            chart->ApplyTradingSystemChange(true, id, instanceId, change);
    }
}

void TWindowManager::UpdateTradingSystemOnCharts(const std::string& instanceId) {
    for (IManagedWindow* w : std::vector<IManagedWindow*>(open_))
        if (auto* chart = dynamic_cast<IChartTradingSystemBroadcasts*>(w))
            chart->UpdateTradingSystemInfo(instanceId);
}

void TWindowManager::ApplyOptionsToWindows(int value, const std::string& name) {
    for (IManagedWindow* w : std::vector<IManagedWindow*>(open_))
        w->ApplyOptions(value, name);
    // After the options are applied, the row colour lists reload, and hidden single-instance
    // windows are marked to run their first show again.
    ReloadRowColourLists();
    for (const auto& [type, single] : singles_)
        if (single.window && IsHidden(single.window))
            single.window->SetFirstShowPending(true);
}

void TWindowManager::ReloadChartOptions() {
    for (IManagedWindow* w : std::vector<IManagedWindow*>(open_))
        if (auto* chart = dynamic_cast<IChartOptionsReload*>(w))
            chart->ReloadChartOptions();
}

void TWindowManager::NotifyDefaultsChanged(const std::string& className, const std::string& data) {
    for (IManagedWindow* w : std::vector<IManagedWindow*>(open_))
        w->ApplyClassDefaults(className, data);
}

void TWindowManager::ApplySignalPropertiesOnCharts(TSignal& definition) {
    // Every open window, chart or not, receives the "TGrSignal" class defaults with the
    // definition's ID.
    for (IManagedWindow* w : std::vector<IManagedWindow*>(open_))
        w->ApplyClassDefaults("TGrSignal", definition.ID);
}

void TWindowManager::RememberAllBounds() {
    for (IManagedWindow* w : open_)
        w->RememberBounds();
}

void TWindowManager::RestoreAllBounds() {
    for (IManagedWindow* w : open_)
        w->RestoreRememberedBounds();
}

void TWindowManager::MakeRoomRightOf(int oldRight, int newRight) {
    // layoutRight is the rightmost edge of the open windows, and at least newRight; only windows
    // whose bounds change are moved.
    int layoutRight = newRight;
    for (const IManagedWindow* w : open_)
        layoutRight = std::max(layoutRight, w->Bounds().Right());
    for (IManagedWindow* w : open_) {
        const TWinRect bounds = w->Bounds();
        if (const TWinRect moved = RoomRightOf(bounds, oldRight, newRight, layoutRight); moved != bounds)
            w->SetBounds(moved);
    }
}

std::vector<TWinRect> TWindowManager::OtherBounds(const IManagedWindow* except) const {
    std::vector<TWinRect> out;
    for (const IManagedWindow* w : open_)
        if (w != except)
            out.push_back(w->Bounds());
    return out;
}

TRegistryStore& TWindowManager::RegistryStore() const {
    return store_ ? *store_ : TRegistryStore::Default();
}

// Assigning a fresh manager drops every list, listener, factory and hook without calling any
// window.
void TWindowManager::Reset() {
    *this = TWindowManager();
}

void TWindowManager::StopChartMenuLines() {
    for (IManagedWindow* window : std::vector(open_))
        if (auto* chart = dynamic_cast<IChartMenuLines*>(window))
            chart->StopMenuLine();
}

} // namespace korvane
