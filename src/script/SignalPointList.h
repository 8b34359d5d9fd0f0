#pragma once
#include "script/DataBrowser.h"
#include "script/ExprTree.h"
#include "script/PointStream.h"
#include "script/ScriptFrontEnd.h"
#include "script/SignalProperty.h"

#include <memory>
#include <string>
#include <vector>

namespace korvane {

class TSignal;
class TSignalPointList;

// One computed output of a compiled definition: the statement that computes its VarName (-1
// when the script assigns no such name) and a tree of its own holding "NULL" and the script's
// data arrays, where the chart instance sets named values.
class TSignalPoint {
public:
    TSignalPoint(std::string varName, int outputIndex)
        : VarName(std::move(varName)), OutputIndex(outputIndex) {}

    TSignalPointList* Owner = nullptr; // set by TSignalPointList::Add
    std::string VarName;
    int OutputIndex;
    int Statement = -1;
    std::unique_ptr<TExprTree> Tree; // made by Compile
};

// A definition compiled for the candles of one data source: ten candle browsers, the median and
// typical price over them, the script's data arrays and parameters, the history streams its
// trees ask for (it is their factory and owns them) and the output points. Compiled on the main
// thread; calculated on the source's worker under the instance's lock.
class TSignalPointList final : public IStreamFactory {
public:
    // History streams start with room for the "CndlPodval" option's number of values.
    explicit TSignalPointList(TDataSource* source);
    // For the validator: streams start empty.
    static std::unique_ptr<TSignalPointList> CreateForValidation(TDataSource* source);
    ~TSignalPointList();
    TSignalPointList(const TSignalPointList&) = delete;
    TSignalPointList& operator=(const TSignalPointList&) = delete;

    // Compiles the script against the data arrays and the parameters (price parameters as
    // arrays, the others as constants) with the indicator library's user functions, and binds
    // every point to its statement. Raises ESparserError (a definition calling itself gives 23);
    // after a failure there is no script and no stream.
    void Compile(const std::string& scriptText, const TSignalPropertyList& parameters,
                 ItradingContext* tradingContext, IdataStream* parentSeries, const TSignal& definition);
    // Re-binds changed parameter values without compiling: a price parameter's array follows its
    // code, another parameter's constant takes its value; names the script lacks are skipped.
    void ApplyParameters(const TSignalPropertyList& parameters, IdataStream* parentSeries);

    int Add(std::unique_ptr<TSignalPoint> point);
    int Count() const { return static_cast<int>(points_.size()); }
    TSignalPoint& Point(int index) const { return *points_.at(static_cast<size_t>(index)); }

    // A new history stream, owned here.
    IdataStream* NewStream() override;
    int MaxRequestedDepth() const;
    // Every history stream loses its last n values.
    void RollBack(int n);
    // Browsers to the first candle, history streams emptied (a calculation from the first bar).
    void Rewind();
    void SetSource(TDataSource* source);
    // Calculates up to bar last: with nothing computed yet (lastComputed < 0) every bar from the
    // first, settling the look-back depths; else rolls back by the deepest look-back d and
    // calculates from lastComputed - d. On the calculation thread.
    void CalculateIncrementally(int lastComputed, int last, int context);
    // The script and the points forget this factory (before their owner goes).
    void Detach();
    void ClearStreams();

    TexprScript* Script() const { return script_.get(); }
    int HistoryLength() const { return historyLength_; }
    // The series of a "price" parameter's code: 0 close, 1 open, 2 low, 3 high, 4 median, 5 typical,
    // 6 the parent series (close without one), 7 volume, 8..11 Heikin-Ashi open, close, high, low;
    // null for any other code.
    IdataStream* SeriesOf(int32_t code, IdataStream* parentSeries);

private:
    TSignalPointList(TDataSource* source, int historyLength);
    // Data array names of the script in order, with their series.
    std::vector<std::pair<std::string, IdataStream*>> StandardArrays(IdataStream* parentSeries);
    void BindPointTrees();

    int historyLength_;
    std::vector<std::unique_ptr<TCandleDataBrowser>> browsers_;
    std::unique_ptr<TmedianPriceInputStream> median_;
    std::unique_ptr<TtypicalPriceInputStream> typical_;
    std::unique_ptr<TexprScript> script_;
    std::vector<std::unique_ptr<TstreamPointDataBrowser>> streams_;
    std::vector<std::unique_ptr<TSignalPoint>> points_;
};

} // namespace korvane
