#pragma once
#include <string>

namespace korvane {

class TCurrencyReferenceRatesContainer;
class TCurrencyReferenceRatesModel;

// Values of the long quotes grid computed from the reference records. Main thread (they read
// the container the records belong to).

// (last buy + last sell) / 2 of the record's texts; 0 for a text that is not a rate.
double LongMidRate(const TCurrencyReferenceRatesModel& record);
// The value of one point of one lot in USD, rounded to 2 decimals (halves to even): point size
// times lot size, converted through the mid rate of "USD"/second currency, else of second
// currency/"USD", else left in the second currency.
double PipValue(const TCurrencyReferenceRatesModel& record, const TCurrencyReferenceRatesContainer& records);
std::string PipValueText(double value);
// An interest text written fixed with 2 decimals; a text that is not a number stays as it is.
std::string InterestText(const std::string& text);
// Seconds of the day of an "hh:nn:ss" text; 0 for any other text.
int TimeOfDaySeconds(const std::string& text);

} // namespace korvane
