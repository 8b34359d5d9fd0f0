#pragma once
#include "market/OpenPositionModel.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace korvane {

// A sum of doubles kept exactly as whole multiples of 2^-40 in 128 bits, so that adding and
// taking out values in any order gives the same sum as adding the values left once. Values
// beyond 2^64 in size count like infinities of their sign.
class TExactSum {
public:
    void Add(double value) { Count(value, 1); }
    void Sub(double value) { Count(value, -1); }
    double Value() const;

private:
    void Count(double value, int sign);
    __int128 units_ = 0;
    int nan_ = 0, above_ = 0, below_ = 0;
};

// The open trades' figures summed per instrument, account and side and per account, kept as
// each trade is listed, valued and removed: the position summary and the accounts' totals read
// them instead of going over the trades.
class TTradeSums {
public:
    struct TSums {
        int Trades = 0;
        TExactSum Lots, Thousands, LotsByOpenRate, LotsByCloseRate, Pips, Interest, Gross, Net, Commission;
        // The list positions of the trades: the first orders new summary lines as the list does.
        std::set<uint64_t> Positions;
    };
    using TKey = std::tuple<int32_t, std::string, TTradeSide>; // instrument, account, side

    // The trade counts with its present fields in place of what it counted before; `position`
    // is its place in the list when it is listed (later ones keep theirs).
    void Hold(const TOpenPositionModel& trade, uint64_t position);
    void Hold(const TOpenPositionModel& trade);
    void Drop(const TOpenPositionModel& trade);
    void Clear();

    const std::map<TKey, TSums>& ByKey() const { return byKey_; }
    const TSums* OfAccount(const std::string& accountId) const;
    // The trade's place in the list; the largest number for a trade not listed.
    uint64_t PositionOf(const TOpenPositionModel& trade) const;
    // Puts the trades in list order (those not listed last), reading each one's place once:
    // a comparison that looked both up would take tens of thousands of lookups per thousand trades.
    void SortByPosition(std::vector<TOpenPositionPtr>& trades) const;

private:
    struct THeld {
        TKey Key;
        uint64_t Position = 0;
        double Lots = 0, Thousands = 0, LotsByOpenRate = 0, LotsByCloseRate = 0, Pips = 0, Interest = 0,
               Gross = 0, Net = 0, Commission = 0;
    };
    static void Count(TSums& sums, const THeld& held, int sign);

    std::unordered_map<const TOpenPositionModel*, THeld> held_;
    std::map<TKey, TSums> byKey_;
    std::unordered_map<std::string, TSums> byAccount_;
};

} // namespace korvane
