// Candle browsers and the definition compiled for a chart's candles.
#include "script/SignalPointList.h"
#include "script/BuiltinCatalogue.h"
#include "script/ScriptErrors.h"
#include "script/ScriptTestSupport.h"
#include "script/Signal.h"
#include "script/SignalList.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {


// Candles linked to their neighbours with their Heikin-Ashi values, kept by the test.
struct TCandles {
    // Each candle sits behind a unique_ptr, so its address stays fixed when the vector grows. The
    // Prev/Next links and the pointers handed to a data source rely on that.
    std::vector<std::unique_ptr<Tcandle>> items;
    // Each new candle gets Time 46000 plus its position, so the first three get 46000, 46001 and
    // 46002.
    Tcandle& Add(double open, double high, double low, double close, double volume = 0) {
        auto c = std::make_unique<Tcandle>(46000.0 + static_cast<double>(items.size()));
        c->Open = open;
        c->High = high;
        c->Low = low;
        c->Close = close;
        c->Volume = volume;
        // Linking comes before CalcHeikinAshi, so that calculation can reach the earlier candle
        // through Prev. The first candle has no Prev.
        if (!items.empty()) {
            c->Prev = items.back().get();
            items.back()->Next = c.get();
        }
        c->CalcHeikinAshi();
        items.push_back(std::move(c));
        return *items.back();
    }
    // The source only receives raw pointers, so the TCandles must outlive it.
    void AddTo(TDataSource& source) const {
        for (const auto& c : items)
            source.Add(c.get());
    }
};

// Opens 10, 12, 13; highs 14, 15, 17; lows 9, 11, 12; closes 12, 13, 16; volumes 100, 200, 300.
// Every expected value below is derived from these.
TCandles ThreeCandles() {
    TCandles candles;
    candles.Add(10, 14, 9, 12, 100);
    candles.Add(12, 15, 11, 13, 200);
    candles.Add(13, 17, 12, 16, 300);
    return candles;
}

std::unique_ptr<TSignal> OutputsDefinition(const std::string& shortName, const std::vector<std::string>& outputs) {
    auto d = TSignal::CreateUser();
    d->ShortName = shortName;
    d->SigName = shortName;
    for (const std::string& name : outputs)
        d->Outputs->AddOutput("").VarName = name;
    return d;
}

// The reference is taken before the unique_ptr moves into the list. Moving the pointer does not
// move the parameter, so the reference stays valid.
TIntegerInListSP& AddPriceParameter(TSignal& definition, const std::string& name, int code) {
    auto p = TIntegerInListSP::CreateWithItems("price", PriceSourceItems());
    p->Name = name;
    p->Value = code;
    TIntegerInListSP& ref = *p;
    definition.Parameters.Add(std::move(p));
    return ref;
}

// The values of a statement over every bar after a full calculation.
std::vector<TScriptValue> Values(TSignalPointList& list, const std::string& statement, int bars) {
    // Rewind first, so each call recalculates from bar 0 instead of continuing from the previous
    // call.
    list.Rewind();
    list.Script()->Calculate(0, bars - 1, 0, true, true);
    std::vector<TScriptValue> out;
    const int index = list.Script()->StatementIndexOf(statement);
    for (int bar = 0; bar < bars; ++bar)
        out.push_back(list.Script()->StatementValueAt(index, bar));
    return out;
}

} // namespace

TEST(CandleBrowser, ReadsOneFieldByIndex) {
    TCandles candles = ThreeCandles();
    TSHDataSource source;
    candles.AddTo(source);
    // Bar indexes count from the oldest candle. GetRelative(n) looks n bars back from the cursor,
    // so a negative n looks ahead.
    TCandleDataBrowser high(&source, TCandleField::High);
    high.First();
    EXPECT_EQ(high.SeekTo(2), 2);
    EXPECT_EQ(high.GetCurrent(), D(17));
    EXPECT_EQ(high.GetRelative(1), D(15));
    EXPECT_EQ(high.GetRelative(2), D(14));
    // Five bars back from index 2 lies before the first candle, and one bar ahead lies past the
    // last; both read undefined.
    EXPECT_EQ(high.GetRelative(5), U);
    EXPECT_EQ(high.GetRelative(-1), U);
    EXPECT_EQ(high.SeekTo(0), 0);
    EXPECT_EQ(high.GetRelative(-2), D(17));

    // Past the end: the cursor counts on, relative reads look back from the virtual index.
    EXPECT_EQ(high.SeekTo(5), 2);
    // SeekTo reported the last real index, 2, yet CurrentIndex keeps 5. GetRelative(3) then reads
    // index 5 - 3 = 2, giving 17, while GetRelative(2) lands on index 3, beyond the data.
    EXPECT_EQ(high.CurrentIndex(), 5);
    EXPECT_EQ(high.GetCurrent(), U);
    EXPECT_EQ(high.GetRelative(2), U);
    EXPECT_EQ(high.GetRelative(3), D(17));
    EXPECT_EQ(high.SeekTo(-1), 0);
    EXPECT_EQ(high.GetCurrent(), U);

    // The Heikin-Ashi close of bar 2 is (13 + 17 + 12 + 16) / 4 = 14.5. The other Heikin-Ashi
    // fields are compared with what the candle itself computed.
    const struct {
        TCandleField field;
        double third;
    } fields[] = {{TCandleField::Close, 16},
                  {TCandleField::Open, 13},
                  {TCandleField::Low, 12},
                  {TCandleField::Volume, 300},
                  {TCandleField::HAOpen, candles.items[2]->HAOpen},
                  {TCandleField::HAClose, (13 + 17 + 12 + 16) / 4.0},
                  {TCandleField::HAHigh, candles.items[2]->HAHigh()},
                  {TCandleField::HALow, candles.items[2]->HALow()}};
    for (const auto& f : fields) {
        TCandleDataBrowser b(&source, f.field);
        b.SeekTo(2);
        EXPECT_EQ(b.GetCurrent(), D(f.third)) << static_cast<int>(f.field);
        // An undefined candle reads undefined whatever the field.
        candles.items[2]->Undefined = true;
        EXPECT_EQ(b.GetCurrent(), U) << static_cast<int>(f.field);
        candles.items[2]->Undefined = false;
    }
    // DateParts reads the candle's Time, so bar 1 gives 46001.
    TCandleDataBrowser dates(&source, TCandleField::DateParts);
    dates.SeekTo(1);
    EXPECT_EQ(dates.GetCurrent(), D(candles.items[1]->Time));
    EXPECT_EQ(TCandleDataBrowser(&source, static_cast<TCandleField>(6)).SeekTo(1), 1);

    // The stamp is the source's change counter; a plain source has none.
    EXPECT_EQ(high.GetStamp(), 0);
    source.RequestRecalc();
    EXPECT_EQ(high.GetStamp(), 1);
    TDataSource plain(false);
    EXPECT_EQ(TCandleDataBrowser(&plain, TCandleField::Close).GetStamp(), -1);
    // The plain source holds no candles, so SeekTo has no bar to land on and reports -1.
    EXPECT_EQ(TCandleDataBrowser(&plain, TCandleField::Close).SeekTo(0), -1);

    candles.items[1]->Marked = true;
    EXPECT_TRUE(high.IsMarked(1));
    EXPECT_FALSE(high.IsMarked(0));
    // An index past the last candle reads as not marked.
    EXPECT_FALSE(high.IsMarked(3));
    high.Last();
    // DropLast removes the newest candle from the source itself, leaving two, and the browser then
    // reads the new last high, 15.
    high.DropLast();
    EXPECT_EQ(source.Count(), 2);
    EXPECT_EQ(high.GetCurrent(), D(15));
}

// The candles member is declared before source, so the source is destroyed first while the candles
// it points to still exist.
class CompiledDefinition : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBuiltinFunctions();
        candles = ThreeCandles();
        candles.AddTo(source);
    }
    TCandles candles;
    TSHDataSource source;
};

TEST_F(CompiledDefinition, PriceParametersParentSeriesAndOutputs) {
    // The script below never assigns nothing, so that output's point gets no statement.
    auto def = OutputsDefinition("Mine", {"x", "nothing", "y"});
    // Price code 4 is the median price, (high + low) / 2, so bar 0 gives (14 + 9) / 2 = 11.5.
    AddPriceParameter(*def, "Src", 4);
    auto period = std::make_unique<TIntegerSP>();
    period->Name = "Len";
    period->Value = 7;
    def->Parameters.Add(std::move(period));
    TSignalPointList list(&source);
    for (int i = 0; i < 3; ++i)
        list.Add(std::make_unique<TSignalPoint>(def->GetOutputVarName(i), i));
    list.Compile("x := Src; y := INDICATOR + P + Len * 0; z := TypicalPrice; ho := HAO;", def->Parameters,
                 nullptr, nullptr, *def);

    EXPECT_EQ(Values(list, "x", 3), (std::vector<TScriptValue>{D(11.5), D(13), D(14.5)}));
    // Without a parent series, INDICATOR + P comes to twice the close: 24, 26, 32.
    EXPECT_EQ(Values(list, "y", 3), (std::vector<TScriptValue>{D(24), D(26), D(32)}));
    EXPECT_EQ(Values(list, "z", 3)[2], D((17 + 12 + 16) / 3.0));
    // Statement indexes follow the order of assignment in the script: x is 0 and y is 1.
    EXPECT_EQ(list.Point(0).Statement, 0);
    EXPECT_EQ(list.Point(1).Statement, -1);
    EXPECT_EQ(list.Point(2).Statement, 1);
    EXPECT_EQ(list.Point(0).Owner, &list);
    EXPECT_NE(list.Point(0).Tree->DataArrays->FindDataArray("Src"), nullptr);

    // New parameter values without compiling again: the same tree reads the Heikin-Ashi open.
    static_cast<TIntegerInListSP*>(def->Parameters.GetItem(0))->Value = 8;
    static_cast<TIntegerSP*>(def->Parameters.GetItem(1))->Value = 3;
    // ApplyParameters pushes the new values into the compiled script. Code 8 makes Src read the
    // same series as HAO, and Len becomes the constant 3.
    list.ApplyParameters(def->Parameters, nullptr);
    EXPECT_EQ(Values(list, "x", 3), Values(list, "ho", 3));
    EXPECT_EQ(list.Script()->Constants().Find("Len")->Value, D(3));

    // A parent series stands for INDICATOR and P.
    TstreamPointDataBrowser parent;
    for (double v : {1.0, 2.0, 3.0})
        AppendAtEnd(parent, D(v));
    TSignalPointList child(&source);
    child.Compile("y := INDICATOR + P;", def->Parameters, nullptr, &parent, *def);
    // With the parent given, INDICATOR and P read its 1, 2, 3 instead of the close.
    EXPECT_EQ(Values(child, "y", 3), (std::vector<TScriptValue>{D(2), D(4), D(6)}));
}

TEST_F(CompiledDefinition, StreamsComeFromTheListAndRollBack) {
    auto def = OutputsDefinition("Back", {"m"});
    TSignalPointList list(&source);
    EXPECT_EQ(list.MaxRequestedDepth(), 0);
    list.Compile("m := Ref(C, -2) * 1;", def->Parameters, nullptr, nullptr, *def);
    Values(list, "m", 3);
    // Ref(C, -2) reads two bars back, so the list must keep a history at least two deep.
    EXPECT_GE(list.MaxRequestedDepth(), 2);
    TexprScript& script = *list.Script();
    IdataStream* history = script.Statement(0).GetStream();
    ASSERT_NE(history, nullptr);
    // The statement's stream holds one entry per calculated bar, so its last index is 2.
    EXPECT_EQ(history->LastIndex(), 2);
    // RollBack(n) drops the newest n entries. Asking for more than exist empties the stream to -1
    // instead of failing.
    list.RollBack(2);
    EXPECT_EQ(history->LastIndex(), 0);
    list.RollBack(5); // more than there is
    EXPECT_EQ(history->LastIndex(), -1);
    Values(list, "m", 3);
    list.Rewind();
    EXPECT_EQ(history->LastIndex(), -1);
    // A list made for validation keeps no history.
    EXPECT_EQ(TSignalPointList::CreateForValidation(&source)->HistoryLength(), 0);
}

TEST_F(CompiledDefinition, CompileFailuresLeaveNoScript) {
    InitSignalLibraries();
    TSignal& self = IndicatorLibrary()->Add(OutputsDefinition("SELF", {"a"}));
    self.ScriptText = "a := SELF() + 1;";
    TSignalPointList list(&source);
    try {
        // SELF calls itself by its short name. Compile must throw with the circular-reference
        // code; reaching FAIL means it compiled.
        list.Compile(self.ScriptText, self.Parameters, nullptr, nullptr, self);
        FAIL() << "compiled";
    } catch (const ESparserError& e) {
        EXPECT_EQ(e.Code(), SE_CircularReference);
    }
    // A failed compile leaves no script and resets the requested depth.
    EXPECT_EQ(list.Script(), nullptr);
    EXPECT_EQ(list.MaxRequestedDepth(), 0);

    // Another library definition is callable by its short name.
    TSignal& twice = IndicatorLibrary()->Add(OutputsDefinition("TWICE", {"t"}));
    twice.ScriptText = "t := C * 2;";
    auto caller = OutputsDefinition("Caller", {"res"});
    list.Compile("res := TWICE();", caller->Parameters, nullptr, nullptr, *caller);
    // TWICE runs its own script, C * 2, so bar 2 gives 16 * 2 = 32.
    EXPECT_EQ(Values(list, "res", 3)[2], D(32));

    auto broken = OutputsDefinition("Broken", {"b"});
    EXPECT_THROW(list.Compile("b := mov(C, ;", broken->Parameters, nullptr, nullptr, *broken), ESparserError);
    // A syntax error also throws, and clears the script that the previous successful compile left.
    EXPECT_EQ(list.Script(), nullptr);
}
