#pragma once
#include "script/DataContainers.h"
#include "script/PointStream.h"
#include "script/ScriptFrontEnd.h"

#include <memory>
#include <string>

namespace korvane {

// Candles held in memory as the script's price arrays ("CLOSE", "C", "HAOPEN", "MedianPrice"
// ...), one value per bar. Stands in for the chart's candle browsers where a script runs over
// candles that are already loaded. One thread.
class TPriceArrays {
public:
    TPriceArrays();
    // Appends one bar starting at time ("#DT"); its Heikin-Ashi values follow from the previous bar.
    void AddCandle(double open, double high, double low, double close, double volume = 0, TDateTime time = 0);
    // Changes the last bar's prices (a new tick).
    void UpdateLastCandle(double open, double high, double low, double close, double volume = 0);
    int Count() const { return count_; }
    // Registers the 20 price arrays with a script.
    void AddTo(TexprScript& script);

private:
    void Store(double open, double high, double low, double close, double volume, bool replace);

    TstreamPointDataBrowser close_, open_, low_, high_, volume_, haOpen_, haClose_, haHigh_, haLow_, dates_;
    TmedianPriceInputStream median_;
    TtypicalPriceInputStream typical_;
    Tcandle last_;
    double lastNextHAOpen_ = 0;
    bool hasPrevious_ = false;
    int count_ = 0;
};

// A script compiled over price arrays with its own history streams, calculated in full or
// incrementally after rolling every history back by some bars. One thread.
class TScriptRun {
public:
    // Raises ESparserError when the script does not compile. The package offers user functions;
    // a trading context makes it a trading system's script.
    TScriptRun(TPriceArrays& prices, const std::string& text, const Tpackage* package = nullptr,
               ItradingContext* context = nullptr);
    TexprScript& Script() { return *script_; }
    // Every bar from the first.
    void CalculateAll();
    // Drops the last n bars from every history and calculates from there to the last bar.
    void Recalculate(int n);
    TScriptValue ValueAt(const std::string& statement, int bar) const;
    int MaxRequestedDepth() const;

private:
    TPriceArrays& prices_;
    TStreamPool streams_;
    std::unique_ptr<TexprScript> script_;
    int computed_ = -1; // last bar calculated
};

} // namespace korvane
