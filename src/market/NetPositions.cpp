#include "market/NetPositions.h"

#include "market/OpenPositionModel.h"

#include <algorithm>
#include <cmath>

namespace korvane {

void TNetPositions::Hold(const TOpenPositionModel& trade, std::optional<double> amount) {
    int64_t hundredths = 0;
    if (const auto held = held_.find(&trade); held != held_.end()) {
        hundredths = std::llabs(held->second.Hundredths);
        Remove(held->second);
    }
    if (amount)
        hundredths = std::llround(std::fabs(*amount) * 100);
    if (trade.Side == TTradeSide::Sell)
        hundredths = -hundredths;
    THeld& held = held_[&trade];
    held = {trade.InstrumentId, trade.AccountId, hundredths};
    TNet& net = NetOf(held.Instrument, held.Account);
    ++net.Trades;
    net.Hundredths += hundredths;
}

void TNetPositions::Drop(const TOpenPositionModel& trade) {
    if (const auto held = held_.find(&trade); held != held_.end()) {
        Remove(held->second);
        held_.erase(held);
    }
}

void TNetPositions::Clear() {
    held_.clear();
    nets_.clear();
}

TNetPositions::TNet TNetPositions::Of(int32_t instrumentId, const std::string& accountId) const {
    const auto instrument = nets_.find(instrumentId);
    if (instrument == nets_.end())
        return {};
    for (const auto& [account, net] : instrument->second)
        if (account == accountId)
            return net;
    return {};
}

TNetPositions::TNet& TNetPositions::NetOf(int32_t instrumentId, const std::string& accountId) {
    auto& accounts = nets_[instrumentId];
    for (auto& [account, net] : accounts)
        if (account == accountId)
            return net;
    return accounts.emplace_back(accountId, TNet{}).second;
}

void TNetPositions::Remove(const THeld& held) {
    auto& accounts = nets_[held.Instrument];
    const auto at = std::find_if(accounts.begin(), accounts.end(),
                                 [&](const auto& entry) { return entry.first == held.Account; });
    if (at == accounts.end())
        return;
    at->second.Hundredths -= held.Hundredths;
    if (--at->second.Trades == 0)
        accounts.erase(at);
}

} // namespace korvane
