/*
 * Holds candle prices and their Heikin-Ashi values as in-memory streams and runs a compiled script
 * over them. AddCandle and UpdateLastCandle both go through Store, which appends to nine streams
 * or replaces their last value. AddTo registers the streams under the script's price-array names.
 * TScriptRun compiles against those arrays with its own stream pool, then either calculates every
 * bar or rolls its histories back and resumes.
 */
#include "script/PriceArrays.h"

#include "script/ExprTree.h"

#include <algorithm>

namespace korvane {

TPriceArrays::TPriceArrays() : median_(&high_, &low_), typical_(&high_, &low_, &close_) {}

void TPriceArrays::AddCandle(double open, double high, double low, double close, double volume,
                             TDateTime time) {
    AppendAtEnd(dates_, DefinedValue(time));
    // Count() still excludes this bar. The previous bar's NextHAOpen is saved apart from last_,
    // which Store overwrites, so UpdateLastCandle recomputes from the same previous bar.
    if (Count() > 0) {
        hasPrevious_ = true;
        lastNextHAOpen_ = last_.NextHAOpen;
    }
    Store(open, high, low, close, volume, false);
}

void TPriceArrays::UpdateLastCandle(double open, double high, double low, double close, double volume) {
    Store(open, high, low, close, volume, true);
}

void TPriceArrays::Store(double open, double high, double low, double close, double volume, bool replace) {
    Tcandle c;
    c.Open = open;
    c.High = high;
    c.Low = low;
    c.Close = close;
    c.Volume = volume;
    Tcandle previous;
    // previous carries only the previous bar's NextHAOpen and lives only for this call; the first
    // bar gets no Prev.
    if (hasPrevious_) {
        previous.NextHAOpen = lastNextHAOpen_;
        c.Prev = &previous;
    }
    c.CalcHeikinAshi();
    const double values[] = {c.Close,  c.Open,    c.Low,    c.High, c.Volume,
                             c.HAOpen, c.HAClose, c.HAHigh, c.HALow};
    TstreamPointDataBrowser* streams[] = {&close_,  &open_,    &low_,    &high_, &volume_,
                                          &haOpen_, &haClose_, &haHigh_, &haLow_};
    for (size_t k = 0; k < std::size(values); ++k) {
        // A tick drops the stored last value before appending, so the bar count stays the same;
        // dates_ is not touched.
        if (replace)
            CutAfter(*streams[k], streams[k]->LastIndex() - 1);
        AppendAtEnd(*streams[k], DefinedValue(values[k]));
    }
    last_.NextHAOpen = c.NextHAOpen;
    if (!replace)
        ++count_;
}

void TPriceArrays::AddTo(TexprScript& script) {
    // arrays[k] is registered under names[k], so this list must follow PriceArrayNames' order.
    // Each basic and Heikin-Ashi stream appears twice; the median and typical streams appear once.
    IdataStream* const arrays[] = {&close_,  &open_,  &low_,    &high_,    &volume_,  &close_,  &open_,
                                   &low_,    &high_,  &volume_, &median_,  &typical_, &haOpen_, &haClose_,
                                   &haHigh_, &haLow_, &haOpen_, &haClose_, &haHigh_,  &haLow_};
    const auto& names = PriceArrayNames();
    for (size_t k = 0; k < names.size(); ++k)
        script.AddDataArray(names[k], arrays[k]);
    script.AddDataArray("INDICATOR", &close_);
    script.AddDataArray("#DT", &dates_);
}

TScriptRun::TScriptRun(TPriceArrays& prices, const std::string& text, const Tpackage* package,
                       ItradingContext* context)
    : prices_(prices) {
    script_ = TexprScript::CreateStandard();
    // The stream factory, context, package and data arrays are all set before Compile is called.
    script_->StreamFactory = &streams_;
    script_->TradingContext = context;
    if (package)
        script_->Package().AddAllFrom(*package);
    prices_.AddTo(*script_);
    script_->Compile(text);
}

void TScriptRun::CalculateAll() {
    const int last = prices_.Count() - 1;
    // Histories from an earlier run are cleared so that a full calculation starts on empty
    // streams.
    for (int k = 0; k < streams_.Count(); ++k)
        streams_.Stream(k).Clear();
    script_->Calculate(0, last, 0, true, true);
    computed_ = last;
}

void TScriptRun::Recalculate(int n) {
    // Example: computed_ 99 and n 3 give from 97; n 0 gives 100, resuming after the last
    // calculated bar.
    const int from = std::max(0, computed_ - n + 1);
    for (int k = 0; k < streams_.Count(); ++k)
        CutAfter(streams_.Stream(k), from);
    const int last = prices_.Count() - 1;
    script_->Calculate(from, last, 0, false, true);
    computed_ = last;
}

TScriptValue TScriptRun::ValueAt(const std::string& statement, int bar) const {
    return script_->StatementValueAt(script_->StatementIndexOf(statement), bar);
}

int TScriptRun::MaxRequestedDepth() const {
    int depth = 0;
    for (int k = 0; k < streams_.Count(); ++k)
        depth = std::max(depth, streams_.Stream(k).RequestedDepth());
    return depth;
}

} // namespace korvane
