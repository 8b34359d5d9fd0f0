#include "SeamAdapters.h"

#include "chart/GraphicsScreen.h"
#include "core/ActivityLog.h"
#include "core/ui/ImageListContainer.h"
#include "core/ui/InformationDialog.h"
#include "grids/ui/AccountInformationFrame.h"
#include "grids/ui/AccountInformationWindow.h"
#include "grids/ui/ListWindows.h"
#include "market/CandleIntervals.h"
#include "market/TicCandleStorage.h"
#include "server/TradingSession.h"
#include "shell/WindowManager.h"

#include <QTreeView>

namespace korvane {

void TInformationWindowNotices::AddNotice(const std::string& text) {
    TInformationDialog::AddMessage(text);
}

void TChartScreensRateFeed::NewRate(int32_t instrumentId, const std::string& side, TDateTime time, double rate) {
    GraphicsScreenContainer().NewRate(instrumentId, side, time, rate);
}

void TChartScreensRateFeed::RefreshLastValues() {
    GraphicsScreenContainer().RefreshLastValues();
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
