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
#include <unordered_map>

namespace korvane {

namespace {

std::string LineKey(int32_t instrumentId, const std::string& accountId, TTradeSide side) {
    return std::to_string(instrumentId) + '\n' + accountId + '\n' + TradeSideLetter(side);
}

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

void TSummaryOpenPositionLine::Recalculate(const std::vector<TOpenPositionPtr>& trades) {
    const std::string currency = DefaultCurrency();
    Lots = Gross = Net = Interest = Pips = InterestInAccountCurrency = Commission = 0;
    double thousands = 0;
    TWeightedRates rates;
    for (const TOpenPositionPtr& trade : trades) {
        const TAccountModel* account = AccountContainer().FindAccountById(AccountId);
        if (!account)
            continue;
        const int flag = SettingsContainer().GetIntValue("ACCOUNT_PL_CONVERSION_RATE", AccountId, 0);
        const double c = DealingRatesContainer().GetConversionRate(account->base_currency, currency, flag, 1);
        Lots += trade->Lots;
        thousands += trade->AmountK;
        rates.Add(trade->Lots, account->Ratio, trade->OpenRateValue, trade->CloseRateValue);
        Pips += trade->PipPL;
        InterestInAccountCurrency += trade->InterestValue;
        Gross += trade->GrossPL * c * account->Ratio;
        Net += trade->NetPL * c;
        Commission += trade->CommValue * c;
        Interest += trade->InterestValue * c;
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
        // One pass sorts the trades to their lines (the first line of a key, as FindOrAddLine
        // finds it); each line then sums only its own trades.
        std::unordered_map<std::string, size_t> lineOf;
        for (size_t i = 0; i < lines_.size(); ++i) {
            lines_[i]->UpToDate = false;
            lineOf.try_emplace(LineKey(lines_[i]->InstrumentId, lines_[i]->AccountId, lines_[i]->Side), i);
        }
        std::vector<std::vector<TOpenPositionPtr>> members(lines_.size());
        const TOpenPositionContainer& trades = OpenPositionContainer();
        for (int i = 0; i < trades.Count(); ++i) {
            TOpenPositionPtr trade = trades.GetItem(i);
            const auto [found, isNew] = lineOf.try_emplace(
                LineKey(trade->InstrumentId, trade->AccountId, trade->Side), lines_.size());
            if (isNew) {
                FindOrAddLine(trade->InstrumentId, trade->AccountId, trade->Side);
                members.emplace_back();
            }
            members[found->second].push_back(std::move(trade));
        }
        for (size_t i = 0; i < members.size(); ++i) {
            if (members[i].empty())
                continue;
            try {
                lines_[i]->Recalculate(members[i]);
            } catch (const std::exception& e) {
                WriteLog(std::string("Position summary skipped a line: ") + e.what(),
                         LogName::ClientInternalError, LogLevel::Always, Now());
            }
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
