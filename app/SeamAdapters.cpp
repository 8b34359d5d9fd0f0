#include "SeamAdapters.h"

#include "core/ActivityLog.h"
#include "core/ui/ImageListContainer.h"
#include "core/ui/InformationDialog.h"
#include "grids/ui/AccountInformationFrame.h"
#include "grids/ui/AccountInformationWindow.h"
#include "grids/ui/ListWindows.h"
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

void TLiveNavigator::FillTrayMenu(QMenu& menu, const std::vector<std::string>& itemNames) {
    OnLiveNavigator([&](INavigator& n) { n.FillTrayMenu(menu, itemNames); });
}

bool TProgramChartsStorage::IsActive() const {
    const TTicCandleStorage* storage = TicCandleStorage();
    return storage && storage->IsActive();
}

void TProgramChartsStorage::OnInitialData(const TKOCommandResultPtr& reply) {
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
    if (TTradingSession* session = TradingSession())
        session->SetPollPeriod(seconds);
}

std::vector<ICommonParamsLists::Interval> TMarketIntervalLists::Intervals() const {
    std::vector<Interval> intervals;
    for (int code : IntervalCodes)
        intervals.push_back({IntervalShortName(code), code});
    return intervals;
}

QList<QPixmap> TMarketIntervalLists::ChartTypePictures() const {
    const TImageList* list = ImageListContainer().List(QStringLiteral("ctImageList"));
    return list ? QList<QPixmap>(list->Images.begin(), list->Images.end()) : QList<QPixmap>();
}

void TWindowManagerTableDefaults::ApplyTableDefaults(const std::string& frameClassName) {
    WindowManager().ApplyOptionsToWindows(0, frameClassName);
}

std::optional<TSelectionColours> TAccountsWindowSelection::AccountsSelectionColours() {
    const TAccountInformationWindow* accounts = windows_.Accounts();
    if (!accounts)
        return std::nullopt;
    return ViewSelectionColours(*accounts->Frame()->VST());
}

} // namespace korvane
