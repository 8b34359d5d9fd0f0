#pragma once
#include "market/QuoteSide.h"

#include <cstdint>
#include <string>

namespace korvane {

// What an entry order's rates are measured against: the live bid and ask, the point size and the
// broker's minimum distances from the market in points.
struct TEntryQuote {
    double Bid = 0;
    double Ask = 0;
    double Point = 0;
    int StopPoints = 0;  // "STOP_RATE_FROM_MARKET"
    int LimitPoints = 0; // "LIMIT_RATE_FROM_MARKET"
    int Digits = 4;
};

// The quote of an instrument from the containers and settings; false when the instrument, its
// live rate or its reference record is unknown.
bool LookUpEntryQuote(int32_t instrumentId, TEntryQuote& quote);

// The rate an entry order is offered at: a stop beyond the market by the stop distance, a limit
// on the other side by the limit distance; one point when the distance is 0.
double DefaultEntryRate(const TEntryQuote& quote, bool sell, bool stop);
// `side`: the quote the order deals at (the ask for a buy); 0 for an unknown instrument.
double DefaultEntryRate(int32_t instrumentId, TQuoteSide side, bool stop);
// The default rate with the instrument's digits; empty when there is none.
std::string FormatDefaultEntryRate(int32_t instrumentId, TQuoteSide side, bool stop);

// "S" for a rate that makes an entry stop, "L" for an entry limit, empty when the rate is too
// close to the market.
std::string ClassifyEntryRate(const TEntryQuote& quote, bool sell, double rate);

// How an entry order at a rate is placed: a buy above the ask or a sell at or below the bid is
// an entry stop. Direction +1: the rate must stay above the boundary; -1: not above it.
struct TEntryRegime {
    bool Stop = false;
    int Direction = 1;
};
TEntryRegime EntryRegimeOf(const TEntryQuote& quote, bool sell, double rate);
// The nearest rate the server accepts for that regime, one point inside the minimum distance.
double EntryBoundary(const TEntryQuote& quote, bool sell, bool stop);
// Whether the rate keeps the regime's side of the boundary (compared in whole points).
bool EntryRateAllowed(const TEntryQuote& quote, const TEntryRegime& regime, double boundary, double rate);

// Where a pending order of condition type "ES", "EL", "S" or "L" may be moved: Above means the
// rate must lie above the boundary. A stop or limit is measured from the entry order it is attached
// to (attachedRate, 0 for none), else from the rate its position would close at.
struct TChangeRateRule {
    bool Above = true;
    double Boundary = 0;
};
TChangeRateRule ChangeRateRule(const TEntryQuote& quote, const std::string& condType, bool sell, double attachedRate);
bool ChangeRateAllowed(const TEntryQuote& quote, const TChangeRateRule& rule, double rate);

// The trader range typed into an entry stop: 0 to 99; Corrected holds the clamped text.
struct TRangeCheck {
    bool Ok = true;
    std::string Corrected;
};
TRangeCheck CheckTraderRange(const std::string& text);

} // namespace korvane
