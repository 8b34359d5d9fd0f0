#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korvane {

class TOpenPositionModel;

// Each account's net position in each instrument, kept as its trades are valued, changed and
// removed, so that a reader needs no walk over the open trades. The amounts are summed in
// hundredths of a currency unit as whole numbers: the sums are exact in any order.
class TNetPositions {
public:
    struct TNet {
        int Trades = 0;
        int64_t Hundredths = 0; // buys less sells
    };
    // The trade now counts in its instrument and account (in place of what it counted before),
    // with `amount` as its amount, or the amount it counted before when none is given.
    void Hold(const TOpenPositionModel& trade, std::optional<double> amount);
    void Drop(const TOpenPositionModel& trade);
    void Clear();
    TNet Of(int32_t instrumentId, const std::string& accountId) const;

private:
    struct THeld {
        int32_t Instrument = 0;
        std::string Account;
        int64_t Hundredths = 0; // signed
    };
    TNet& NetOf(int32_t instrumentId, const std::string& accountId);
    void Remove(const THeld& held);

    std::unordered_map<const TOpenPositionModel*, THeld> held_;
    // A few accounts an instrument: looked up along them.
    std::unordered_map<int32_t, std::vector<std::pair<std::string, TNet>>> nets_;
};

} // namespace korvane
