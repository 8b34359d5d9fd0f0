#pragma once
#include <string>

namespace korvane {

class TInstrumentModel;

// On which side of its boundary a stop or limit rate must lie.
enum class TRateSide { Above, Below };

// A stop below and a limit above for a buy; the other way round for a sell.
TRateSide StopLimitSide(bool isStop, bool buySide);
// ">" or "<".
const char* RateSideLabel(TRateSide side);

// 10^-digits for 1 to 5 digits; `previous` for any other count.
double PointOfDigits(int digits, double previous);
// Points of "STOP_RATE_FROM_MARKET" (stop) or "LIMIT_RATE_FROM_MARKET" (limit); 0 when unset.
int MarketDistancePoints(bool isStop);

// The rate a protective order of an entry order executes against: the entry rate less the spread
// for a buy entry (it closes at the sell rate), plus the spread for a sell entry.
double EntryOrderBase(double orderRate, double spread, bool buySide);
// The rate a position closes at: the sell rate for a buy position, the buy rate for a sell one.
double PositionCloseRate(double sellRate, double buyRate, bool buySide);

// The limit a stop or limit rate must pass, and the rate proposed one point beyond it.
struct TStopLimitBoundary {
    TRateSide Side = TRateSide::Above;
    double Boundary = 0;
    double DefaultValue = 0;
    int Digits = 4;
};
TStopLimitBoundary MakeBoundary(TRateSide side, double base, double distance, double point, int digits);

// `rate` rounded to the boundary's digits (halves to even) lies strictly beyond the boundary, is
// not negative and (with an instrument) inside its plausible range.
bool IsRateBeyondBoundary(double rate, const TStopLimitBoundary& b, const TInstrumentModel* instrument);

// A P/L edit of a stop is always a loss: an empty text becomes `emptyText`, otherwise one
// leading "-" and no other. A limit's text stays as typed.
std::string NormaliseStopPLText(const std::string& text, const std::string& emptyText = "-");

// P/L of a position (or an order's future position) if it closed at a rate, in the account's
// currency, and the rate that gives a P/L.
struct TStopLimitPL {
    double Amount = 0;   // currency units (0: no single amount known)
    double OpenRate = 0; // open rate of the position, rate of the order
    bool BuySide = true;
    double Sign = -1; // -1 for a buy when ccy1 is the contract currency; negated for a sell
    std::string Ccy2;
    std::string AccountCurrency;
    int ConversionMode = 0; // the account's "ACCOUNT_PL_CONVERSION_RATE"

    // Sets Sign from the contract currency.
    void SetSides(const std::string& ccy1, const std::string& contractCurrency, bool buySide);
    // Total P/L in the account currency if the position closed at `rate`.
    double TotalAt(double rate) const;
    // The rate at which the total P/L is `total`.
    double RateForTotal(double total) const;
    // P/L in pips times lots at `rate`, and back; `lots` is the amount in lots.
    double PipsAt(double rate, double point, double lots) const;
    double RateForPips(double pips, double point, double lots) const;
};
// A trader range kept within 0 to 99: the clamped text, or the text itself when in range.
// `refused` tells the caller to show the range message.
std::string ClampTraderRange(const std::string& text, bool& refused);

} // namespace korvane
