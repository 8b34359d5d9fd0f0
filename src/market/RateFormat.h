#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

class TInstrumentModel;

// Display texts of rates and money amounts: rates with their instrument's digits, amounts
// with their currency's digits, in the user's decimal separator. Parsing accepts "." and ",".
// They read the global instrument container and currency list: main thread.

bool IsValidRateText(const std::string& text);
double RateTextToFloat(const std::string& text); // 0 when the text does not parse
// A finite number from a rate text; false (value untouched) otherwise.
bool TryRateTextToFloat(std::string_view text, double& value);
// Logs a rate that was rejected because it does not parse.
void LogBadRate(const std::string& where, const std::string& text);

std::string FormatAmountShort(double amount); // "0.0####"
std::string FormatAmountText(double amount);  // the same as FormatAmountShort
std::string FormatWholeAmount(double amount); // no decimals, then ".0"
std::string FormatRateText(const std::string& rateText, const TInstrumentModel& instrument);
// Leaves `out` unchanged when no instrument has that id.
void FormatRateById(int32_t instrumentId, double rate, std::string& out);
std::string FormatRateByCurrencies(const std::string& ccy1, const std::string& ccy2, double rate);
std::string FormatRateTextByCurrencies(const std::string& rateText, const std::string& ccy1,
                                       const std::string& ccy2);
std::string FormatCurrencyAmount(const std::string& currency, double amount);
double RoundToPipsById(int32_t instrumentId, double price);
double PipSizeOfDigits(int digits); // 0.1 … 0.000001 for 1..6, else 0

} // namespace korvane
