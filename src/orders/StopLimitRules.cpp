#include "orders/StopLimitRules.h"

#include "core/NumberText.h"
#include "core/Rounding.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/RateFormat.h"
#include "market/SettingsContainer.h"

#include <cmath>

namespace korvane {

TRateSide StopLimitSide(bool isStop, bool buySide) {
    return isStop == buySide ? TRateSide::Below : TRateSide::Above;
}

const char* RateSideLabel(TRateSide side) {
    return side == TRateSide::Above ? ">" : "<";
}

double PointOfDigits(int digits, double previous) {
    return digits >= 1 && digits <= 5 ? PipSizeOfDigits(digits) : previous;
}

int MarketDistancePoints(bool isStop) {
    return SettingsContainer()
        .GetSetting(isStop ? "STOP_RATE_FROM_MARKET" : "LIMIT_RATE_FROM_MARKET")
        .AsInteger();
}

double EntryOrderBase(double orderRate, double spread, bool buySide) {
    return buySide ? orderRate - spread : orderRate + spread;
}

double PositionCloseRate(double sellRate, double buyRate, bool buySide) {
    return buySide ? sellRate : buyRate;
}

namespace {

double RoundToDigits(double rate, int digits) {
    const double scale = std::pow(10.0, digits);
    return static_cast<double>(RoundHalfEven(rate * scale)) / scale;
}

} // namespace

TStopLimitBoundary MakeBoundary(TRateSide side, double base, double distance, double point, int digits) {
    TStopLimitBoundary b;
    b.Side = side;
    b.Digits = digits;
    // Rounded to the digits so that a rate typed exactly on the boundary compares equal to it.
    b.Boundary = RoundToDigits(side == TRateSide::Above ? base + distance : base - distance, digits);
    b.DefaultValue =
        RoundToDigits(side == TRateSide::Above ? b.Boundary + point : b.Boundary - point, digits);
    return b;
}

bool IsRateBeyondBoundary(double rate, const TStopLimitBoundary& b, const TInstrumentModel* instrument) {
    const double x = RoundToDigits(rate, b.Digits);
    if (x < 0)
        return false;
    if (b.Side == TRateSide::Above ? !(x > b.Boundary) : !(x < b.Boundary))
        return false;
    return !instrument || instrument->IsRateInRange(x);
}

std::string NormaliseStopPLText(const std::string& text, const std::string& emptyText) {
    if (text.empty())
        return emptyText;
    std::string digits;
    for (char c : text)
        if (c != '-')
            digits += c;
    return "-" + digits;
}

void TStopLimitPL::SetSides(const std::string& ccy1, const std::string& contractCurrency, bool buySide) {
    BuySide = buySide;
    const double e = ccy1 == contractCurrency ? -1 : 1;
    Sign = buySide ? e : -e;
}

double TStopLimitPL::TotalAt(double rate) const {
    const double h = (OpenRate - rate) * Amount * Sign;
    return DealingRatesContainer().GetConversionRate(Ccy2, AccountCurrency, ConversionMode, h) * h;
}

double TStopLimitPL::RateForTotal(double total) const {
    if (Amount == 0)
        return OpenRate;
    if (BuySide)
        return OpenRate +
               total *
                   DealingRatesContainer().GetConversionRate(AccountCurrency, Ccy2, ConversionMode, total) /
                   Amount;
    return OpenRate -
           total * DealingRatesContainer().GetConversionRate(AccountCurrency, Ccy2, ConversionMode, -total) /
               Amount;
}

std::string ClampTraderRange(const std::string& text, bool& refused) {
    int value = 0;
    refused = true;
    if (!TryParseInt(text, value))
        return "0";
    if (value < 0)
        return "0";
    if (value > 99)
        return "99";
    refused = false;
    return text;
}

double TStopLimitPL::PipsAt(double rate, double point, double lots) const {
    return point > 0 ? Sign * ((OpenRate - rate) / point) * lots : 0;
}

double TStopLimitPL::RateForPips(double pips, double point, double lots) const {
    return lots != 0 ? OpenRate - pips * point / (Sign * lots) : OpenRate;
}

} // namespace korvane
