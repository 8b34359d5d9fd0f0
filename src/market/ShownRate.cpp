#include "market/ShownRate.h"

#include "core/FloatText.h"
#include "market/InstrumentContainer.h"
#include "market/RateFormat.h"

namespace korvane {

namespace {

constexpr int RatePrecision = 12; // significant digits of every rate text

} // namespace

void TShownRate::Set(double rate, int digits) {
    rate_ = rate;
    digits_ = digits < 0 ? General : digits;
    stale_ = true;
    valueStale_ = true;
    hasValue_ = true;
    fromNumber_ = true;
}

void TShownRate::Set(double rate, const TInstrumentModel* instrument) {
    Set(rate, instrument ? instrument->Digits() : General);
}

void TShownRate::SetText(std::string text) {
    text_ = std::move(text);
    stale_ = false;
    value_ = 0;
    valueStale_ = false;
    hasValue_ = TryRateTextToFloat(text_, value_);
    rate_ = value_;
    fromNumber_ = false;
}

double TShownRate::Value() const {
    if (valueStale_) {
        value_ = digits_ == General ? rate_ : FixedValue(rate_, RatePrecision, digits_);
        valueStale_ = false;
    }
    return value_;
}

const std::string& TShownRate::Text() const {
    if (stale_) {
        text_ = digits_ == General ? FloatToStr(rate_) : FormatFixed(rate_, RatePrecision, digits_);
        stale_ = false;
    }
    return text_;
}

} // namespace korvane
