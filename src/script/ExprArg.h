#pragma once
#include "core/DateTime.h"
#include "script/DataStream.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvane {

class TVarSet;
class TexprDataProvider;

// One argument of one built-in call: its value at the bar being computed, its history stream
// (data arrays and arguments that keep history; else null) and, for a string argument, its text.
struct TexprArg {
    TexprArg() = default;
    explicit TexprArg(std::string text) : Text(std::move(text)) {}

    TScriptValue Value;
    IdataStream* Stream = nullptr;
    std::string Text;
};

// What a running trading system offers its script. Implemented by the trading-system instance.
class ItradingContext {
public:
    // How often the instance's output event of that name has occurred; 0 when unknown.
    virtual int EventCount(const std::string& name) = 0;
    // Instrument id + "/" + account id of the instance.
    virtual std::string GetStateKey() = 0;
    // Pip size of the instrument and its number of decimals.
    virtual double GetPoint() = 0;
    virtual int GetDigits() = 0;

protected:
    ~ItradingContext() = default;
};

// The argument set of one call node, created once with the node and reused for every bar.
// When a built-in runs for bar i, the argument streams and data arrays stand on bar i; its own
// results, the statement's results and its state series stand on bar i - 1.
struct TargSet {
    int ContextValue = 0; // instrument id of the chart being computed
    std::vector<TexprArg> Args;
    TVarSet* StateTable = nullptr; // private state series (built-ins with a prepare step)
    TVarSet* DataArrays = nullptr; // the compiled script's data arrays, by name
    IdataStream* OwnResults = nullptr;
    IdataStream* StatementResults = nullptr;
    ItradingContext* TradingContext = nullptr; // null on a chart indicator
    int Bar = 0;                               // the bar being computed

    // The built-in's look-ups of state series and data arrays by (literal) name, kept for the
    // next bars: a linear search by text on every bar would cost more than most built-ins.
    struct TFound {
        const TVarSet* Table;
        const char* Name;
        TexprDataProvider* Array;
    };
    mutable std::vector<TFound> Found;
};

// A built-in called with too few arguments.
class EargException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised by the script's "error" built-in with the script's message.
class EScriptAssert : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Median price (H + L) / 2 read through the high and low streams (not owned); undefined when a
// component is undefined. Positions, stamp and index are those of the high stream.
class TmedianPriceInputStream : public IdataStream {
public:
    TmedianPriceInputStream(IdataStream* high, IdataStream* low) : high_(high), low_(low) {}

    int64_t GetStamp() override { return high_->GetStamp(); }
    int LastIndex() override { return high_->LastIndex(); }
    TScriptValue GetCurrent() override { return Relative(0); }
    TScriptValue GetRelative(int n) override { return Relative(n); }
    void Append(const TScriptValue&) override {}
    int SeekTo(int index) override;
    void DropLast() override {}
    int CurrentIndex() override { return high_->CurrentIndex(); }
    IdataStream* RequestDepth(int) override { return this; }
    int RequestedDepth() override { return 0; }

protected:
    virtual TScriptValue Relative(int n);

    IdataStream* high_;
    IdataStream* low_;
};

// Typical price (H + L + C) / 3.
class TtypicalPriceInputStream : public TmedianPriceInputStream {
public:
    TtypicalPriceInputStream(IdataStream* high, IdataStream* low, IdataStream* close)
        : TmedianPriceInputStream(high, low), close_(close) {}

    int SeekTo(int index) override;

protected:
    TScriptValue Relative(int n) override;

private:
    IdataStream* close_;
};

// The decoded time stamp of one bar; DayOfWeek counts 1 = Monday to 7 = Sunday.
struct TKODateTime {
    explicit TKODateTime(TDateTime time);

    uint16_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MSec = 0, DayOfWeek = 0;
};

} // namespace korvane
