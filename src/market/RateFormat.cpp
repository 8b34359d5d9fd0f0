/*
 * Parses rate texts into numbers and formats rates and amounts for display, looking up each
 * instrument's or currency's digits in the global containers at call time. Parsing goes through
 * TryRateTextToFloat; the formatting helpers end in the instrument's FormatRate, FormatFloat or
 * FormatFixed.
 */
#include "market/RateFormat.h"

#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
#include "market/CurrencyList.h"
#include "market/InstrumentContainer.h"

#include <cmath>

namespace korvane {

bool TryRateTextToFloat(std::string_view text, double& value) {
    // Blanks around the number are allowed, as in every rate text read so far.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    // Fast path: a text with no blank at either end goes to the parser untouched. An empty text
    // falls through and fails below.
    if (!text.empty() && !blank(text.front()) && !blank(text.back()))
        return TryParseFloat(text, value);
    // Only spaces and tabs are trimmed off the ends: a space, then 1.25, then a tab is parsed as
    // 1.25. Blanks inside the number are passed on.
    const size_t first = text.find_first_not_of(" \t");
    // All blanks means no number.
    if (first == std::string_view::npos)
        return false;
    const size_t last = text.find_last_not_of(" \t");
    return TryParseFloat(text.substr(first, last - first + 1), value);
}

void LogBadRate(const std::string& where, const std::string& text) {
    WriteLog("Rejected rate \"" + text + "\" in " + where, LogName::ServerError, LogLevel::Error, Now());
}

bool IsValidRateText(const std::string& text) {
    double v = 0;
    return TryRateTextToFloat(text, v);
}

double RateTextToFloat(const std::string& text) {
    double v = 0;
    TryRateTextToFloat(text, v);
    return v;
}

std::string FormatAmountShort(double amount) {
    return FormatFloat("0.0####", amount);
}

std::string FormatAmountText(double amount) {
    return FormatAmountShort(amount);
}

std::string FormatWholeAmount(double amount) {
    // Zero decimals from FormatFixed, then a literal ".0", so the text always ends in ".0".
    return FormatFixed(amount, 14, 0) + ".0";
}

std::string FormatRateText(const std::string& rateText, const TInstrumentModel& instrument) {
    return instrument.FormatRate(RateTextToFloat(rateText));
}

void FormatRateById(int32_t instrumentId, double rate, std::string& out) {
    if (const TInstrumentModel* instrument = InstrumentContainer().FindById(instrumentId))
        out = instrument->FormatRate(rate);
}

std::string FormatRateByCurrencies(const std::string& ccy1, const std::string& ccy2, double rate) {
    if (const TInstrumentModel* instrument = InstrumentContainer().FindByCurrencies(ccy1, ccy2))
        return instrument->FormatRate(rate);
    return FloatToStr(rate); // a pair without instrument has no digits of its own
}

std::string FormatRateTextByCurrencies(const std::string& rateText, const std::string& ccy1,
                                       const std::string& ccy2) {
    return FormatRateByCurrencies(ccy1, ccy2, RateTextToFloat(rateText));
}

std::string FormatCurrencyAmount(const std::string& currency, double amount) {
    const TCurrency* c = CurrencyList().FindByCode(currency);
    // The currency's digits, or 2 when the code is not in the currency list.
    return FormatFixed(amount, 14, c ? c->Digits : 2);
}

double RoundToPipsById(int32_t instrumentId, double price) {
    const TInstrumentModel* instrument = InstrumentContainer().FindById(instrumentId);
    // 0 when no instrument has the id.
    return instrument ? instrument->RoundToPips(price) : 0;
}

double PipSizeOfDigits(int digits) {
    static constexpr double Sizes[] = {0.1, 0.01, 0.001, 0.0001, 0.00001, 0.000001};
    // The index is digits minus one: 4 digits gives Sizes[3], 0.0001; 0 or 7 digits gives 0.
    return digits >= 1 && digits <= 6 ? Sizes[digits - 1] : 0;
}

} // namespace korvane
