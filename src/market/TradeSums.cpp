#include "market/TradeSums.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvane {

void TExactSum::Count(double value, int sign) {
    if (std::isnan(value))
        nan_ += sign;
    else if (value >= 0x1p64)
        above_ += sign;
    else if (value <= -0x1p64)
        below_ += sign;
    else // exact: a power of two times a double within range, then the bits below 2^-40 rounded
        units_ += sign * static_cast<__int128>(std::nearbyint(value * 0x1p40));
}

double TExactSum::Value() const {
    if (nan_ > 0 || (above_ > 0 && below_ > 0))
        return std::numeric_limits<double>::quiet_NaN();
    if (above_ > 0)
        return std::numeric_limits<double>::infinity();
    if (below_ > 0)
        return -std::numeric_limits<double>::infinity();
    return static_cast<double>(units_) * 0x1p-40;
}

void TTradeSums::Count(TSums& sums, const THeld& held, int sign) {
    sums.Trades += sign;
    const auto count = [sign](TExactSum& sum, double value) { sign > 0 ? sum.Add(value) : sum.Sub(value); };
    count(sums.Lots, held.Lots);
    count(sums.Thousands, held.Thousands);
    count(sums.LotsByOpenRate, held.LotsByOpenRate);
    count(sums.LotsByCloseRate, held.LotsByCloseRate);
    count(sums.Pips, held.Pips);
    count(sums.Interest, held.Interest);
    count(sums.Gross, held.Gross);
    count(sums.Net, held.Net);
    count(sums.Commission, held.Commission);
}

void TTradeSums::Hold(const TOpenPositionModel& trade, uint64_t position) {
    THeld now{{trade.InstrumentId, trade.AccountId, trade.Side},
              position,
              trade.Lots,
              trade.AmountK,
              trade.Lots * trade.OpenRateValue,
              trade.Lots * trade.CloseRateValue,
              trade.PipPL,
              trade.InterestValue,
              trade.GrossPL,
              trade.NetPL,
              trade.CommValue};
    if (const auto held = held_.find(&trade);
        held != held_.end() && held->second.Key == now.Key && held->second.Position == position) {
        // Same line and place, as nearly always: only the figures change.
        TSums& line = byKey_.find(now.Key)->second;
        TSums& account = byAccount_.find(trade.AccountId)->second;
        Count(line, held->second, -1);
        Count(account, held->second, -1);
        held->second = std::move(now);
        Count(line, held->second, 1);
        Count(account, held->second, 1);
        return;
    }
    Drop(trade);
    TSums& line = byKey_[now.Key];
    Count(line, now, 1);
    line.Positions.insert(position);
    Count(byAccount_[trade.AccountId], now, 1);
    held_.emplace(&trade, std::move(now));
}

void TTradeSums::Hold(const TOpenPositionModel& trade) {
    const auto held = held_.find(&trade);
    if (held != held_.end())
        Hold(trade, held->second.Position);
}

void TTradeSums::Drop(const TOpenPositionModel& trade) {
    const auto held = held_.find(&trade);
    if (held == held_.end())
        return;
    const THeld& was = held->second;
    const auto line = byKey_.find(was.Key);
    Count(line->second, was, -1);
    line->second.Positions.erase(was.Position);
    if (line->second.Trades == 0)
        byKey_.erase(line);
    const auto account = byAccount_.find(std::get<1>(was.Key));
    Count(account->second, was, -1);
    if (account->second.Trades == 0)
        byAccount_.erase(account);
    held_.erase(held);
}

void TTradeSums::Clear() {
    held_.clear();
    byKey_.clear();
    byAccount_.clear();
}

const TTradeSums::TSums* TTradeSums::OfAccount(const std::string& accountId) const {
    const auto found = byAccount_.find(accountId);
    return found != byAccount_.end() ? &found->second : nullptr;
}

uint64_t TTradeSums::PositionOf(const TOpenPositionModel& trade) const {
    const auto held = held_.find(&trade);
    return held != held_.end() ? held->second.Position : UINT64_MAX;
}

void TTradeSums::SortByPosition(std::vector<TOpenPositionPtr>& trades) const {
    std::vector<std::pair<uint64_t, TOpenPositionPtr>> placed;
    placed.reserve(trades.size());
    for (TOpenPositionPtr& trade : trades)
        placed.emplace_back(PositionOf(*trade), std::move(trade));
    // Ties (trades not listed) by address: one trade twice stays side by side.
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.get() < b.second.get();
    });
    for (size_t i = 0; i < trades.size(); ++i)
        trades[i] = std::move(placed[i].second);
}

} // namespace korvane
