#include "grids/LongRates.h"

#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/Rounding.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/RateFormat.h"

namespace korvane {

double LongMidRate(const TCurrencyReferenceRatesModel& record) {
    return (record.BuyShown.Value() + record.SellShown.Value()) / 2;
}

double PipValue(const TCurrencyReferenceRatesModel& record, const TCurrencyReferenceRatesContainer& records) {
    double v = record.PointSize * record.LotSize;
    if (record.Ccy2 != "USD") {
        if (const TCurrencyReferenceRatesModel* usd = records.FindByCurrencies("USD", record.Ccy2)) {
            const double mid = LongMidRate(*usd);
            if (mid != 0)
                v /= mid;
        } else if (const TCurrencyReferenceRatesModel* to = records.FindByCurrencies(record.Ccy2, "USD")) {
            v *= LongMidRate(*to);
        }
    }
    return static_cast<double>(RoundHalfEven(v * 100)) / 100;
}

std::string PipValueText(double value) {
    return FormatFixed(value, 6, 2);
}

std::string InterestText(const std::string& text) {
    double value = 0;
    return TryParseFloat(text, value) ? FormatFixed(value, 8, 2) : text;
}

int TimeOfDaySeconds(const std::string& text) {
    int h = 0, m = 0, s = 0;
    if (text.size() != 8 || text[2] != ':' || text[5] != ':' || !TryParseInt(text.substr(0, 2), h) ||
        !TryParseInt(text.substr(3, 2), m) || !TryParseInt(text.substr(6, 2), s))
        return 0;
    return h * 3600 + m * 60 + s;
}

} // namespace korvane
