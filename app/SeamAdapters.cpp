#include "SeamAdapters.h"

#include "core/ActivityLog.h"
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

INavigator* LiveNavigator() {
    return dynamic_cast<INavigator*>(NavigatorWidget());
}

} // namespace

void TLiveNavigator::ShowNavigator() {
    if (INavigator* navigator = LiveNavigator())
        navigator->ShowNavigator();
}

void TLiveNavigator::SetNavigatorEnabled(bool enabled) {
    if (INavigator* navigator = LiveNavigator())
        navigator->SetNavigatorEnabled(enabled);
}

void TLiveNavigator::LoginStateChanged(bool loggedIn) {
    if (INavigator* navigator = LiveNavigator())
        navigator->LoginStateChanged(loggedIn);
}

void TLiveNavigator::HideAllManagedWindows() {
    if (INavigator* navigator = LiveNavigator())
        navigator->HideAllManagedWindows();
}

void TLiveNavigator::ActivateCurrentWindow() {
    if (INavigator* navigator = LiveNavigator())
        navigator->ActivateCurrentWindow();
}

bool TLiveNavigator::LoadCurrentOrDefaultDesktop() {
    INavigator* navigator = LiveNavigator();
    return navigator && navigator->LoadCurrentOrDefaultDesktop();
}

void TLiveNavigator::SaveCurrentDesktop() {
    if (INavigator* navigator = LiveNavigator())
        navigator->SaveCurrentDesktop();
}

void TLiveNavigator::SaveDesktopIndex() {
    if (INavigator* navigator = LiveNavigator())
        navigator->SaveDesktopIndex();
}

void TLiveNavigator::FillTrayMenu(QMenu& menu, const std::vector<std::string>& itemNames) {
    if (INavigator* navigator = LiveNavigator())
        navigator->FillTrayMenu(menu, itemNames);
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
