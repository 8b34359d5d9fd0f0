#pragma once
#include "core/EventWaiterList.h"
#include "market/OpenPositionModel.h"
#include "market/TradeSums.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korvane {

// What a refresh of the summary asks of the script language's trading-state view, which binds
// it at start-up and is read through Seam<ITradingStateView>(); unbound, nothing is refreshed.
class ITradingStateView {
public:
    virtual ~ITradingStateView() = default;
    virtual void Refresh() = 0;
};

// The open trades of one instrument, account and side condensed: lots, averages weighted by
// lots and account ratio, and money totals converted into the server's default currency.
// Owned by the summary container; main thread.
struct TSummaryOpenPositionLine {
    std::string LotsText;
    std::string ThousandsText;
    TTradeSide Side = TTradeSide::Buy;
    std::string AverageOpenText, AverageCloseText;
    std::string PipsText;
    std::string NetText, CommissionText, InterestText, GrossText;
    double Lots = 0;
    double AverageOpenRate = 0;
    double AverageCloseRate = 0;
    double Gross = 0;
    double Net = 0;
    double Interest = 0;
    double Pips = 0;
    double InterestInAccountCurrency = 0;
    double Commission = 0;
    std::string AccountId;
    int32_t InstrumentId = 0;
    bool UpToDate = false;

    // Totals and texts from the sums of the open trades with this line's keys.
    void Recalculate(const TTradeSums::TSums& trades);
};

// A position a chart draws for all trades of one instrument and side, across all accounts or
// across the selected ones, at the average open rate. Owned by the chart that asked for it.
class TSummaryOpenPositionModel : public TOpenPositionModel {
public:
    TSummaryOpenPositionModel();
    bool AllAccounts = false;
};

using TSummaryOpenPositionPtr = std::shared_ptr<TSummaryOpenPositionModel>;
// The trades a chart draws; summary models are added to it.
using TChartModelList = std::vector<TOpenPositionPtr>;

// The position summary: one line per instrument, account and side of the open trades, and the
// summary models of the charts. One global instance, refreshed after every valuation of the
// open trades from the sums the trades keep, a line at a time; main thread. Listeners hear 0xFFFF with the
// container as sender after a refresh.
class TSummaryOpenPositionContainer {
public:
    void Refresh();
    TSummaryOpenPositionLine& FindOrAddLine(int32_t instrumentId, const std::string& accountId,
                                            TTradeSide side);
    // Bring the chart's summary models of that instrument up to date and add the missing ones.
    void GetChartSummaryAll(TChartModelList& models, int32_t instrumentId);
    void GetChartSummarySelected(TChartModelList& models, int32_t instrumentId);

    int Count() const;
    const TSummaryOpenPositionLine& Lines(int index) const;
    TEventWaiterList& Waiters() { return waiters_; }

private:
    void GetChartSummary(TChartModelList& models, int32_t instrumentId, bool allAccounts);
    void RecalcModels(const TChartModelList& models, bool allAccounts);
    void RecalcChartModels();
    void RecalcModel(TSummaryOpenPositionModel& model) const;
    bool HasModelFor(const TChartModelList& models, const TSummaryOpenPositionLine& line) const;
    bool HasLineFor(const TOpenPositionModel& model, bool allAccounts) const;

    mutable std::recursive_mutex lock_;
    std::vector<std::unique_ptr<TSummaryOpenPositionLine>> lines_;
    // Made by the last chart-summary call; the charts own them.
    std::vector<std::weak_ptr<TSummaryOpenPositionModel>> chartModels_;
    TEventWaiterList waiters_;
};

TSummaryOpenPositionContainer& SummaryOpenPositionContainer();

} // namespace korvane
