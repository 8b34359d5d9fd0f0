/*
 * Forwards each seam to the subsystem that serves it, looking that subsystem up at every call
 * rather than keeping a pointer to it. Adapters over things that may be absent (the navigator
 * window, the tick and candle storage, the trading session, the accounts window) check for them
 * first. When the target is missing they do nothing, or return false, an empty list or no value.
 * The grid-tab part keeps one static table of grid kinds, each with a maker, a writer and a
 * reader. TChartGridFrameMaker scans that table by tab name to make frames, and by frame type to
 * save or load them.
 */
#include "SeamAdapters.h"

#include "core/ActivityLog.h"
#include "core/ui/ImageListContainer.h"
#include "core/ui/InformationDialog.h"
#include "dialogs/SelectAdditionFrames.h"
#include "grids/ui/AccountInformationFrame.h"
#include "grids/ui/AccountInformationWindow.h"
#include "grids/ui/DealingRatesLongFrame.h"
#include "grids/ui/ListWindows.h"
#include "grids/ui/OpenPositionsFrame.h"
#include "grids/ui/OrderListFrame.h"
#include "grids/ui/SpreadSheetFrame.h"
#include "grids/ui/SummaryOpenPositionFrame.h"
#include "market/CandleIntervals.h"
#include "market/TicCandleStorage.h"
#include "server/TradingSession.h"
#include "shell/BaseWindow.h"
#include "shell/WindowManager.h"

#include <QTreeView>

namespace korvane {

void TInformationWindowNotices::AddNotice(const std::string& text) {
    TInformationDialog::AddMessage(text);
}

namespace {

// Runs the step on the navigator window, when one lives.
template <class Step> void OnLiveNavigator(Step&& step) {
    // When there is no navigator widget, or the widget is not an INavigator, the step is simply
    // not run, so every forwarding method below does nothing.
    if (auto* navigator = dynamic_cast<INavigator*>(NavigatorWidget()))
        step(*navigator);
}

} // namespace

void TLiveNavigator::ShowNavigator() {
    OnLiveNavigator([](INavigator& n) { n.ShowNavigator(); });
}

void TLiveNavigator::SetNavigatorEnabled(bool enabled) {
    OnLiveNavigator([enabled](INavigator& n) { n.SetNavigatorEnabled(enabled); });
}

void TLiveNavigator::LoginStateChanged(bool loggedIn) {
    OnLiveNavigator([loggedIn](INavigator& n) { n.LoginStateChanged(loggedIn); });
}

void TLiveNavigator::HideAllManagedWindows() {
    OnLiveNavigator([](INavigator& n) { n.HideAllManagedWindows(); });
}

void TLiveNavigator::ActivateCurrentWindow() {
    OnLiveNavigator([](INavigator& n) { n.ActivateCurrentWindow(); });
}

// Stays false when no navigator lives, so callers see it as "nothing loaded".
bool TLiveNavigator::LoadCurrentOrDefaultDesktop() {
    bool loaded = false;
    OnLiveNavigator([&loaded](INavigator& n) { loaded = n.LoadCurrentOrDefaultDesktop(); });
    return loaded;
}

void TLiveNavigator::SaveCurrentDesktop() {
    OnLiveNavigator([](INavigator& n) { n.SaveCurrentDesktop(); });
}

void TLiveNavigator::SaveDesktopIndex() {
    OnLiveNavigator([](INavigator& n) { n.SaveDesktopIndex(); });
}

// The lambda captures menu and itemNames by reference, which is fine because the step runs before
// OnLiveNavigator returns.
void TLiveNavigator::FillTrayMenu(QMenu& menu, const std::vector<std::string>& itemNames) {
    OnLiveNavigator([&](INavigator& n) { n.FillTrayMenu(menu, itemNames); });
}

bool TProgramChartsStorage::IsActive() const {
    // Reports inactive when start-up holds no storage, as well as when the storage itself is
    // inactive.
    const TTicCandleStorage* storage = TicCandleStorage();
    return storage && storage->IsActive();
}

void TProgramChartsStorage::OnInitialData(const TKOCommandResultPtr& reply) {
    // Without storage the reply is dropped without being read.
    if (TTicCandleStorage* storage = TicCandleStorage())
        storage->OnInitialData(reply);
}

void TProcessActivityFile::AddLine(const std::string& line) {
    ActivityLog().Add(line);
}

void TRunningSessionSwitches::SetPlainFirst(bool on) {
    if (TTradingSession* session = TradingSession())
        session->SetPlainFirst(on);
}

void TRunningSessionSwitches::SetMessagingPeriod(int seconds) {
    // The seconds value is passed to SetPollPeriod unchanged.
    if (TTradingSession* session = TradingSession())
        session->SetPollPeriod(seconds);
}

std::vector<ICommonParamsLists::Interval> TMarketIntervalLists::Intervals() const {
    std::vector<Interval> intervals;
    // One entry per code in IntervalCodes, in that order, each paired with its short name.
    for (int code : IntervalCodes)
        intervals.push_back({IntervalShortName(code), code});
    return intervals;
}

QList<QPixmap> TMarketIntervalLists::ChartTypePictures() const {
    const TImageList* list = ImageListContainer().List(QStringLiteral("ctImageList"));
    // An absent "ctImageList" gives an empty list. Otherwise the list's pixmaps are copied into a
    // QList.
    return list ? QList<QPixmap>(list->Images.begin(), list->Images.end()) : QList<QPixmap>();
}

void TWindowManagerTableDefaults::ApplyTableDefaults(const std::string& frameClassName) {
    WindowManager().ApplyOptionsToWindows(0, frameClassName);
}

std::optional<TSelectionColours> TAccountsWindowSelection::AccountsSelectionColours() {
    // With no accounts window there are no colours, and the amount grid keeps its own.
    const TAccountInformationWindow* accounts = windows_.Accounts();
    if (!accounts)
        return std::nullopt;
    return ViewSelectionColours(*accounts->Frame()->VST());
}

namespace {

// Each grid kind of a tab: how it is made and how its element is written and read.
struct TGridTabKind {
    const char* Name;
    // Name is compared with == in MakeFrame, so a tab name must match it exactly.
    std::function<TBaseGrFrame*(QWidget*)> Make;
    // Save and Load report whether the frame was of this kind, and the scans stop at the first
    // true.
    std::function<bool(TBaseGrFrame&, pugi::xml_node)> Save;
    std::function<bool(TBaseGrFrame&, const pugi::xml_node&)> Load;
};

template <class Frame> TGridTabKind GridTabKind(const char* name) {
    return {name,
            [](QWidget* parent) -> TBaseGrFrame* {
                auto* frame = new Frame(parent);
                // Captions are localized before the frame is handed back, so every maker returns a
                // frame ready to show.
                frame->LocalizeCaptions();
                return frame;
            },
            [](TBaseGrFrame& frame, pugi::xml_node parent) {
                // The kind is chosen by dynamic_cast, and the first entry that accepts the frame
                // handles it. A frame whose class derives from an earlier entry's class would be
                // taken by that earlier entry, so the table's order matters.
                auto* own = dynamic_cast<Frame*>(&frame);
                if (own)
                    own->SaveToNode(parent);
                return own != nullptr;
            },
            [](TBaseGrFrame& frame, const pugi::xml_node& element) {
                auto* own = dynamic_cast<Frame*>(&frame);
                if (own)
                    own->LoadFromNode(element);
                return own != nullptr;
            }};
}

const std::vector<TGridTabKind>& GridTabKinds() {
    // A function-local static, built once on the first call; its order is the order both scans
    // follow.
    static const std::vector<TGridTabKind> kinds = {
        GridTabKind<TAccountInformationFrame>("Accounts"),
        GridTabKind<TSpreadSheetFrame>("Spreadsheet"),
        GridTabKind<TDealingRatesLongFrame>("Spreadsheet long"),
        GridTabKind<TOpenPositionsFrame>("Open positions"),
        GridTabKind<TOrderListFrame>("Order list"),
        GridTabKind<TSummaryOpenPositionFrame>("Summary by accounts"),
    };
    return kinds;
}

} // namespace

// A tab name that matches no kind returns nullptr, and no frame is made.
TBaseGrFrame* TChartGridFrameMaker::MakeFrame(const std::string& tabName, QWidget* parent) {
    for (const TGridTabKind& kind : GridTabKinds())
        if (tabName == kind.Name)
            return kind.Make(parent);
    return nullptr;
}

void TChartGridFrameMaker::SaveFrame(TBaseGrFrame& frame, pugi::xml_node parent) {
    // A frame that belongs to no kind in the table writes nothing, and the caller is not told.
    for (const TGridTabKind& kind : GridTabKinds())
        if (kind.Save(frame, parent))
            return;
}

void TChartGridFrameMaker::LoadFrame(TBaseGrFrame& frame, const pugi::xml_node& element) {
    // In the same way, a frame of no known kind ignores its element.
    for (const TGridTabKind& kind : GridTabKinds())
        if (kind.Load(frame, element))
            return;
}

int TChartGridFrameMaker::SelectFrames(const std::vector<std::string>& offered,
                                       const std::vector<std::string>& shown, std::vector<std::string>& chosen) {
    return ShowSelectAdditionFrames(offered, shown, chosen);
}

} // namespace korvane
