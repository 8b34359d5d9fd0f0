#include "market/SummaryOpenPositionContainer.h"

#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "core/Seam.h"
#include "market/AccountContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/RateFormat.h"
#include "market/SettingsContainer.h"

#include <algorithm>
#include <map>
#include <set>

namespace korvane {

namespace {

std::string DefaultCurrency() {
    return SettingsContainer().GetSetting("DEFAULT_CURRENCY").Value;
}

// Sums that become weighted averages: rate × lots × ratio over lots × ratio.
struct TWeightedRates {
    double weight = 0, open = 0, close = 0;
    void Add(double lots, double ratio, double openRate, double closeRate) {
        weight += lots * ratio;
        open += lots * openRate * ratio;
        close += lots * closeRate * ratio;
    }
};

} // namespace

// ---- TSummaryOpenPositionLine

void TSummaryOpenPositionLine::Recalculate(const TTradeSums::TSums& trades) {
    const std::string currency = DefaultCurrency();
    Lots = Gross = Net = Interest = Pips = InterestInAccountCurrency = Commission = 0;
    double thousands = 0;
    TWeightedRates rates;
    if (const TAccountModel* account = AccountContainer().FindAccountById(AccountId)) {
        const int flag = SettingsContainer().GetIntValue("ACCOUNT_PL_CONVERSION_RATE", AccountId, 0);
        const double c = DealingRatesContainer().GetConversionRate(account->base_currency, currency, flag, 1);
        // One account a line: its ratio and conversion factor apply to the sums.
        Lots = trades.Lots.Value();
        thousands = trades.Thousands.Value();
        rates = {Lots * account->Ratio, trades.LotsByOpenRate.Value() * account->Ratio,
                 trades.LotsByCloseRate.Value() * account->Ratio};
        Pips = trades.Pips.Value();
        InterestInAccountCurrency = trades.Interest.Value();
        Gross = trades.Gross.Value() * c * account->Ratio;
        Net = trades.Net.Value() * c;
        Commission = trades.Commission.Value() * c;
        Interest = InterestInAccountCurrency * c;
    }
    ThousandsText = FormatFixed(thousands, 10, 2);
    LotsText = FormatAmountText(Lots);
    if (rates.weight != 0) {
        AverageOpenRate = rates.open / rates.weight;
        AverageCloseRate = rates.close / rates.weight;
        FormatRateById(InstrumentId, AverageOpenRate, AverageOpenText);
        FormatRateById(InstrumentId, AverageCloseRate, AverageCloseText);
    } else {
        AverageOpenText.clear();
        AverageCloseText.clear();
    }
    PipsText = FormatAmountText(Pips);
    GrossText = FormatCurrencyAmount(currency, Gross);
    NetText = FormatCurrencyAmount(currency, Net);
    CommissionText = FormatCurrencyAmount(currency, Commission);
    InterestText = FormatCurrencyAmount(currency, Interest);
    UpToDate = true;
}

// ---- TSummaryOpenPositionModel

TSummaryOpenPositionModel::TSummaryOpenPositionModel() {
    OpenTimeValue = 0;
    OpenTime = "0";
}

// ---- TSummaryOpenPositionContainer

void TSummaryOpenPositionContainer::Refresh() {
    {
        std::lock_guard guard(lock_);
        // The first line of a key takes the key's sums, as FindOrAddLine finds it; keys without
        // a line get new ones in the list order of their first trades.
        const std::map<TTradeSums::TKey, TTradeSums::TSums>& sums = OpenPositionContainer().Sums().ByKey();
        const auto recalculate = [](TSummaryOpenPositionLine& line, const TTradeSums::TSums& trades) {
            try {
                line.Recalculate(trades);
            } catch (const std::exception& e) {
                WriteLog(std::string("Position summary skipped a line: ") + e.what(),
                         LogName::ClientInternalError, LogLevel::Always, Now());
            }
        };
        std::set<const TTradeSums::TSums*> lined;
        for (const auto& line : lines_) {
            line->UpToDate = false;
            const auto found = sums.find({line->InstrumentId, line->AccountId, line->Side});
            if (found != sums.end() && lined.insert(&found->second).second)
                recalculate(*line, found->second);
        }
        std::vector<std::pair<uint64_t, const std::pair<const TTradeSums::TKey, TTradeSums::TSums>*>> fresh;
        for (const auto& entry : sums)
            if (!lined.contains(&entry.second))
                fresh.emplace_back(*entry.second.Positions.begin(), &entry);
        std::sort(fresh.begin(), fresh.end());
        for (const auto& [first, entry] : fresh) {
            const auto& [instrument, account, side] = entry->first;
            recalculate(FindOrAddLine(instrument, account, side), entry->second);
        }
        std::erase_if(lines_, [](const auto& line) { return !line->UpToDate; });
        RecalcChartModels();
    }
    if (ITradingStateView* view = Seam<ITradingStateView>())
        view->Refresh();
    waiters_.NotifyAll(this, WaiterItemChanged);
}

TSummaryOpenPositionLine& TSummaryOpenPositionContainer::FindOrAddLine(int32_t instrumentId,
                                                                       const std::string& accountId,
                                                                       TTradeSide side) {
    std::lock_guard guard(lock_);
    for (auto& line : lines_)
        if (line->InstrumentId == instrumentId && line->AccountId == accountId && line->Side == side)
            return *line;
    auto line = std::make_unique<TSummaryOpenPositionLine>();
    line->InstrumentId = instrumentId;
    line->AccountId = accountId;
    line->Side = side;
    lines_.push_back(std::move(line));
    return *lines_.back();
}

int TSummaryOpenPositionContainer::Count() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(lines_.size());
}

const TSummaryOpenPositionLine& TSummaryOpenPositionContainer::Lines(int index) const {
    std::lock_guard guard(lock_);
    return *lines_.at(static_cast<size_t>(index));
}

void TSummaryOpenPositionContainer::GetChartSummaryAll(TChartModelList& models, int32_t instrumentId) {
    GetChartSummary(models, instrumentId, true);
}

void TSummaryOpenPositionContainer::GetChartSummarySelected(TChartModelList& models, int32_t instrumentId) {
    GetChartSummary(models, instrumentId, false);
}

void TSummaryOpenPositionContainer::GetChartSummary(TChartModelList& models, int32_t instrumentId,
                                                    bool allAccounts) {
    std::lock_guard guard(lock_);
    try {
        chartModels_.clear();
        std::erase_if(models,
                      [&](const TOpenPositionPtr& model) { return !HasLineFor(*model, allAccounts); });
        if (allAccounts)
            Refresh();
        for (size_t i = 0; i < lines_.size(); ++i) {
            const TSummaryOpenPositionLine& line = *lines_[i];
            if (HasModelFor(models, line) || line.InstrumentId != instrumentId || line.Lots == 0)
                continue;
            if (!allAccounts) {
                const TAccountModel* account = AccountContainer().FindAccountById(line.AccountId);
                if (!account || !account->Selected())
                    continue;
            }
            auto model = std::make_shared<TSummaryOpenPositionModel>();
            model->AllAccounts = allAccounts;
            model->InstrumentId = instrumentId;
            model->Side = line.Side;
            // Ids no trade has: charts tell summary positions apart by them.
            model->TradeId = model->TradeNumber =
                std::to_string(i + (line.Side == TTradeSide::Sell ? 600 : 550));
            model->OpenRate.clear();
            models.push_back(model);
            chartModels_.push_back(model);
        }
        RecalcModels(models, allAccounts);
    } catch (const std::exception& e) {
        WriteLog(std::string("Error in TSummaryOpenPositionContainer.GetChartSummary: ") + e.what(),
                 LogName::ClientInternalError, LogLevel::Always, Now());
    }
}

void TSummaryOpenPositionContainer::RecalcModels(const TChartModelList& models, bool allAccounts) {
    for (const TOpenPositionPtr& model : models)
        if (auto summary = std::dynamic_pointer_cast<TSummaryOpenPositionModel>(model)) {
            summary->AllAccounts = allAccounts;
            RecalcModel(*summary);
        }
}

void TSummaryOpenPositionContainer::RecalcChartModels() {
    for (const auto& weak : chartModels_)
        if (const TSummaryOpenPositionPtr model = weak.lock())
            RecalcModel(*model);
}

void TSummaryOpenPositionContainer::RecalcModel(TSummaryOpenPositionModel& m) const {
    m.Lots = 0;
    double pips = 0, gross = 0, net = 0, commission = 0, interest = 0;
    TWeightedRates rates;
    for (const auto& line : lines_) {
        if (line->InstrumentId != m.InstrumentId || line->Side != m.Side)
            continue;
        const TAccountModel* account = AccountContainer().FindAccountById(line->AccountId);
        if (!account || (!m.AllAccounts && !account->Selected()))
            continue;
        m.Lots += line->Lots;
        rates.Add(line->Lots, account->Ratio, line->AverageOpenRate, line->AverageCloseRate);
        pips += line->Pips;
        // The lines' money is already in the default currency (gross also times the ratio).
        gross += line->Gross;
        net += line->Net;
        commission += line->Commission;
        interest += line->Interest;
    }
    if (rates.weight != 0) {
        m.OpenRateValue = rates.open / rates.weight;
        m.CloseRateValue = rates.close / rates.weight;
        FormatRateById(m.InstrumentId, m.OpenRateValue, m.OpenRate);
        FormatRateById(m.InstrumentId, m.CloseRateValue, m.CloseRate);
    } else {
        m.OpenRate.clear();
        m.CloseRate.clear();
    }
    const std::string currency = DefaultCurrency();
    m.PipPL = pips;
    m.PipPLText = FormatAmountText(pips);
    m.GrossPL = gross;
    m.NetPL = net;
    m.CommValue = commission;
    m.InterestValue = interest;
    m.GrossPLText = FormatCurrencyAmount(currency, gross);
    m.NetPLText = FormatCurrencyAmount(currency, net);
    m.Comm = FormatCurrencyAmount(currency, commission);
    m.Interest = FormatCurrencyAmount(currency, interest);
    m.ChartLabel = "Summary " + FormatAmountText(m.Lots) + TradeSideText(m.Side) + "," + m.OpenRate + ",P/L" +
                   m.PipPLText;
}

bool TSummaryOpenPositionContainer::HasModelFor(const TChartModelList& models,
                                                const TSummaryOpenPositionLine& line) const {
    return std::any_of(models.begin(), models.end(), [&](const TOpenPositionPtr& model) {
        return model->InstrumentId == line.InstrumentId && model->Side == line.Side;
    });
}

bool TSummaryOpenPositionContainer::HasLineFor(const TOpenPositionModel& model, bool allAccounts) const {
    for (const auto& line : lines_) {
        if (line->InstrumentId != model.InstrumentId || line->Side != model.Side)
            continue;
        if (allAccounts)
            return true;
        const TAccountModel* account = AccountContainer().FindAccountById(line->AccountId);
        if (account && account->Selected())
            return true;
    }
    return false;
}

TSummaryOpenPositionContainer& SummaryOpenPositionContainer() {
    // Lives until the process ends, like the other start-up globals.
    static TSummaryOpenPositionContainer* container = new TSummaryOpenPositionContainer;
    return *container;
}

} // namespace korvane
