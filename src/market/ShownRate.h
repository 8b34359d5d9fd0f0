#pragma once
#include <string>

namespace korvane {

class TInstrumentModel;

// A rate as a quote display shows it: the number and the digits it is shown with. The quote path
// sets the number; the text, and the value it shows, are made when first read after a change, so
// a rate that nobody looks at costs no formatting. A received text that has no digits to be shown with (not a
// number) is kept as it stands. Main thread, like the containers that hold one.
class TShownRate {
public:
    TShownRate() = default;
    // A text kept as it stands; Value() is the number it reads as, 0 when none.
    explicit TShownRate(std::string text) { SetText(std::move(text)); }

    // The rate with `digits` decimals (12 significant); Value() becomes the number that text
    // shows. With digits below 0 the general float text, and Value() the rate itself.
    void Set(double rate, int digits);
    // With the instrument's digits, or the general text without an instrument.
    void Set(double rate, const TInstrumentModel* instrument);
    void SetText(std::string text);
    void Clear() { SetText({}); }

    double Value() const;
    bool HasValue() const { return hasValue_; } // false for a kept text that is not a number
    const std::string& Text() const;
    bool Empty() const { return !stale_ && text_.empty(); }
    // What a rate set as a number shows follows from the number and the digits: two such rates
    // with equal keys show the same, and comparing keys makes no text. A kept text has no key
    // that stands for it: its key equals none, so a caller looking for what moved counts it.
    struct TKey {
        double Rate = 0;
        int Digits = 0;
        bool FromNumber = false;
        bool ShowsAsIn(const TKey& other) const {
            return FromNumber && other.FromNumber && Rate == other.Rate && Digits == other.Digits;
        }
    };
    TKey Key() const { return {rate_, digits_, fromNumber_}; }

private:
    static constexpr int General = -1;

    double rate_ = 0; // as set: the text is made from it
    mutable double value_ = 0;
    int digits_ = General;
    bool hasValue_ = false;
    bool fromNumber_ = false;         // set by Set, not SetText
    mutable bool stale_ = false;      // text_ is to be made from rate_
    mutable bool valueStale_ = false; // value_ likewise
    mutable std::string text_;
};

} // namespace korvane
