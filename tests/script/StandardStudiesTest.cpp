// The standard studies that ship in the program folder's "stdIndicators": every file loads,
// validates, compiles and runs over a fixed series, and the common ones give the usual values.
#include "platform/ProgramHome.h"
#include "platform/TextCase.h"
#include "script/BuiltinCatalogue.h"
#include "script/DataContainers.h"
#include "script/DataSource.h"
#include "script/DefinitionPackage.h"
#include "script/ScriptTestSupport.h"
#include "script/ScriptValidator.h"
#include "script/SignalList.h"
#include "script/SignalPointList.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

using namespace korvane;
using namespace korvane::test;
namespace fs = std::filesystem;

namespace {

constexpr int kBars = 2000;

struct Bars {
    std::vector<double> open, high, low, close;
};

// A fixed series of four-digit rates: a wandering close, every bar at least a pip high and low.
Bars FixedSeries() {
    Bars b;
    uint32_t state = 12345;
    const auto next = [&state] { // a small linear congruential generator: the same series everywhere
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / (1u << 24);
    };
    double close = 1.2000;
    for (int i = 0; i < kBars; ++i) {
        const double open = close;
        close = std::round((close + 0.0012 * (next() - 0.5) + 0.0004 * std::sin(0.05 * i)) * 1e4) / 1e4;
        b.open.push_back(open);
        b.close.push_back(close);
        b.high.push_back(std::max(open, close) + std::round(1 + 8 * next()) / 1e4);
        b.low.push_back(std::min(open, close) - std::round(1 + 8 * next()) / 1e4);
    }
    return b;
}

// The candles of the series in a data source, linked to their neighbours.
struct Chart {
    std::vector<std::unique_ptr<Tcandle>> candles;
    TSHDataSource source;
    explicit Chart(const Bars& b) {
        for (int i = 0; i < kBars; ++i) {
            auto c = std::make_unique<Tcandle>(46000.0 + i / 1440.0);
            c->Open = b.open[i];
            c->High = b.high[i];
            c->Low = b.low[i];
            c->Close = b.close[i];
            c->Volume = 10;
            if (!candles.empty()) {
                c->Prev = candles.back().get();
                candles.back()->Next = c.get();
            }
            c->CalcHeikinAshi();
            candles.push_back(std::move(c));
        }
        for (const auto& c : candles)
            source.Add(c.get());
    }
};

// Each output of a definition over every bar, calculated in full as a chart does.
std::map<std::string, std::vector<TScriptValue>> Outputs(const TSignal& definition, TDataSource& source) {
    TSignalPointList list(&source);
    for (int i = 0; i < definition.GetOutputCount(); ++i)
        list.Add(std::make_unique<TSignalPoint>(definition.GetOutputVarName(i), i));
    list.Compile(definition.ScriptText, definition.Parameters, nullptr, nullptr, definition);
    list.Rewind();
    list.Script()->Calculate(0, kBars - 1, 0, true, true);
    std::map<std::string, std::vector<TScriptValue>> out;
    for (int i = 0; i < list.Count(); ++i) {
        std::vector<TScriptValue>& values = out[list.Point(i).VarName];
        for (int bar = 0; bar < kBars; ++bar)
            values.push_back(list.Point(i).Statement < 0 ? UndefinedValue()
                                                         : list.Script()->StatementValueAt(list.Point(i).Statement, bar));
    }
    return out;
}

class StandardStudies : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBuiltinFunctions();
        list.LoadFolder(folder, 0);
    }
    const TSignal& Study(const std::string& shortName) const {
        for (int i = 0; i < list.Count(); ++i)
            if (list.GetItem(i).ShortName == shortName)
                return list.GetItem(i);
        throw std::runtime_error("no study " + shortName);
    }
    TSignalList list{1};
    const std::string folder = ShippedDefaultsFolder() + "stdIndicators/";
    Bars bars = FixedSeries();
    Chart chart{bars};
};

// The studies that ship, with the bars at the end of the chart that have no value yet.
struct Shipped {
    const char* shortName;
    bool pricePane;
    int openAtTheEnd;
};
const Shipped kShipped[] = {
    {"SMA", true, 0},
    {"EMA", true, 0},
    {"WMA", true, 0},
    {"Bollinger", true, 0},
    {"ParabolicSAR", true, 0},
    {"LinearRegression", true, 0},
    {"MesaAdaptive", true, 0},
    {"RelativeStrength", false, 0},
    {"MACD", false, 0},
    {"Stochastic", false, 0},
    {"CommodityChannel", false, 0},
    {"WilliamsR", false, 0},
    {"AverageTrueRange", false, 0},
    {"Momentum", false, 0},
    {"RateOfChange", false, 0},
    {"ChandeMomentum", false, 0},
    {"Aroon", false, 0},
    {"Detrended", false, 11}, // its centred average reaches 20 / 2 + 1 bars ahead
    {"Ultimate", false, 0},
    {"VerticalHorizontal", false, 0},
    {"StandardDeviation", false, 0},
};

} // namespace

TEST_F(StandardStudies, EveryShippedFileLoadsValidatesAndRunsOverTwoThousandBars) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        files += entry.path().extension() == ".zeded";
    ASSERT_EQ(list.Count(), files) << "every file in the folder is a definition the library reads";
    ASSERT_EQ(list.Count(), static_cast<int>(std::size(kShipped)));

    std::set<std::string> ids, names, shortNames;
    for (const Shipped& shipped : kShipped) {
        SCOPED_TRACE(shipped.shortName);
        const TSignal& study = Study(shipped.shortName);
        EXPECT_TRUE(ids.insert(study.ID).second) << study.ID;
        EXPECT_TRUE(names.insert(study.SigName).second) << study.SigName;
        EXPECT_TRUE(shortNames.insert(UpperCase(study.ShortName)).second);
        EXPECT_TRUE(IsGeneratedIndicatorId(study.ID)) << study.ID;

        // Read in full (the library adds a definition read only in part all the same).
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((folder + study.FileName + ".zeded").c_str()));
        EXPECT_TRUE(list.CreateItem()->LoadFromXML(doc.document_element()));
        EXPECT_TRUE(study.Standard);
        EXPECT_EQ(study.FolderKind, 0);
        EXPECT_EQ(study.SignalValueType == 0, shipped.pricePane);
        EXPECT_EQ(study.Placement, shipped.pricePane ? 1 : 2);
        EXPECT_FALSE(study.Notes.empty());
        EXPECT_FALSE(study.LabelMask.empty());

        EXPECT_EQ(ValidateNames(study), 0);
        for (int i = 0; i < study.Parameters.Count(); ++i) {
            const TSignalProperty& p = *study.Parameters.GetItem(i);
            EXPECT_EQ(ValidateInputVariable(p), 0) << p.Name;
            if (const auto* bounded = dynamic_cast<const TBoundIntegerSP*>(&p)) {
                EXPECT_TRUE(bounded->InBounds(bounded->Value) && bounded->MinValue >= 1) << p.Name;
            }
            if (const auto* bounded = dynamic_cast<const TboundDoubleSP*>(&p)) {
                EXPECT_TRUE(bounded->InBounds(bounded->Value) && bounded->MinValue > 0) << p.Name;
            }
        }
        ASSERT_GT(study.GetOutputCount(), 0);
        for (int i = 0; i < study.GetOutputCount(); ++i)
            EXPECT_EQ(ValidateOutputVarName(study.GetOutput(i)), 0) << study.GetOutputVarName(i);
        TscriptValidateInfo info;
        ValidateScript(study, info);
        ASSERT_EQ(info.Code, 0) << info.Message;

        // Each output has a value on every bar from the end of its warm-up on.
        for (const auto& [name, values] : Outputs(study, chart.source)) {
            const int first = static_cast<int>(
                std::find_if(values.begin(), values.end(), [](const TScriptValue& v) { return !v.Undefined; }) -
                values.begin());
            EXPECT_LT(first, 100) << name << " warms up within 100 bars";
            for (int bar = first; bar < kBars; ++bar) {
                const bool open = bar >= kBars - shipped.openAtTheEnd;
                ASSERT_EQ(values[bar].Undefined, open) << name << " bar " << bar;
                ASSERT_TRUE(open || std::isfinite(values[bar].Value)) << name << " bar " << bar;
            }
        }
    }
}

namespace {


// An exponential average with factor k of x from bar `first` on, seeded with the simple average of
// the n values ending at first + n - 1; NaN before.
std::vector<double> Exponential(const std::vector<double>& x, int first, int n, double k) {
    std::vector<double> out(x.size(), NAN);
    double average = 0;
    for (int i = first; i < first + n; ++i)
        average += x[i] / n;
    out[first + n - 1] = average;
    for (size_t i = first + n; i < x.size(); ++i)
        out[i] = average = x[i] * k + (1 - k) * average;
    return out;
}

} // namespace

// The last 200 values of the common studies against plain loops of their usual formulas. Where
// this language's built-in differs from the usual form the loop follows the built-in and says so.
TEST_F(StandardStudies, CommonStudiesGiveTheUsualValues) {
    const std::vector<double>&h = bars.high, &l = bars.low, &c = bars.close;
    std::map<std::string, std::vector<double>> expected;

    // RSI(14): Wilder's averages of gains and losses, seeded with their simple averages.
    expected["RsiLine"] = PlainRsi(c, 14);
    // MACD(12, 26, 9): exponential averages seeded with simple ones.
    {
        const std::vector<double> fast = Exponential(c, 0, 12, 2.0 / 13), slow = Exponential(c, 0, 26, 2.0 / 27);
        std::vector<double> macd(kBars);
        for (int i = 0; i < kBars; ++i)
            macd[i] = fast[i] - slow[i];
        const std::vector<double> signal = Exponential(macd, 25, 9, 2.0 / 10);
        expected["MacdLine"] = macd;
        expected["SignalLine"] = signal;
        for (int i = 0; i < kBars; ++i)
            expected["Histogram"].push_back(macd[i] - signal[i]);
    }
    // Bollinger bands (20, 2): the simple average and the population deviation.
    for (int i = 19; i < kBars; ++i) {
        expected["Middle"].resize(kBars, NAN);
        expected["Upper"].resize(kBars, NAN);
        expected["Lower"].resize(kBars, NAN);
        double mean = 0, squares = 0;
        for (int k = i - 19; k <= i; ++k)
            mean += c[k] / 20;
        for (int k = i - 19; k <= i; ++k)
            squares += (c[k] - mean) * (c[k] - mean);
        const double sigma = std::sqrt(squares / 20);
        expected["Middle"][i] = mean;
        expected["Upper"][i] = mean + 2 * sigma;
        expected["Lower"][i] = mean - 2 * sigma;
    }
    // Stochastic (14, 3, 3). Differs from the usual slow %K, the average of three fast %K values:
    // here it is the sum of three (close - lowest low) over the sum of three (highest high - lowest
    // low). %D is the simple average of three %K.
    {
        std::vector<double>&k = expected["PercentK"], &d = expected["PercentD"];
        k.assign(kBars, NAN);
        d.assign(kBars, NAN);
        for (int i = 15; i < kBars; ++i) {
            double above = 0, range = 0;
            for (int j = i - 2; j <= i; ++j) {
                above += c[j] - Lowest(l, j, 14);
                range += Highest(h, j, 14) - Lowest(l, j, 14);
            }
            k[i] = above / range * 100;
        }
        for (int i = 17; i < kBars; ++i)
            d[i] = (k[i] + k[i - 1] + k[i - 2]) / 3;
    }
    // CCI(20) of the typical price.
    {
        std::vector<double>& cci = expected["CciLine"];
        cci.assign(kBars, NAN);
        std::vector<double> tp(kBars);
        for (int i = 0; i < kBars; ++i)
            tp[i] = (h[i] + l[i] + c[i]) / 3;
        for (int i = 19; i < kBars; ++i)
            cci[i] = PlainCci(tp, i, 20);
    }
    // Williams %R(14).
    for (int i = 13; i < kBars; ++i) {
        expected["PercentR"].resize(kBars, NAN);
        expected["PercentR"][i] = (Highest(h, i, 14) - c[i]) / (Highest(h, i, 14) - Lowest(l, i, 14)) * -100;
    }
    // ATR(14): Wilder's factor 1 / 14 on the true range. Differs from the usual seed, the simple
    // average of the first 14 true ranges: here it is the simple average of 2 x 14 - 1 = 27.
    {
        std::vector<double> tr(kBars, NAN);
        for (int i = 1; i < kBars; ++i)
            tr[i] = std::max(h[i], c[i - 1]) - std::min(l[i], c[i - 1]);
        expected["TrueRangeAverage"] = Exponential(tr, 1, 27, 1.0 / 14);
    }

    std::map<std::string, std::vector<TScriptValue>> actual;
    for (const char* study :
         {"RelativeStrength", "MACD", "Bollinger", "Stochastic", "CommodityChannel", "WilliamsR", "AverageTrueRange"})
        actual.merge(Outputs(Study(study), chart.source));
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [name, values] : expected) {
        const std::vector<TScriptValue>& got = actual.at(name);
        for (int i = kBars - 200; i < kBars; ++i) {
            ASSERT_FALSE(got[i].Undefined) << name << " bar " << i;
            EXPECT_NEAR(got[i].Value, values[i], 1e-9) << name << " bar " << i;
        }
    }

    // Their levels.
    const auto levels = [&](const char* study) {
        std::vector<double> values;
        const THRlist& list = Study(study).Levels;
        for (int i = 0; i < list.Count(); ++i)
            values.push_back(list.GetItem(i).Value);
        return values;
    };
    EXPECT_EQ(levels("RelativeStrength"), (std::vector<double>{30, 70}));
    EXPECT_EQ(levels("Stochastic"), (std::vector<double>{20, 80}));
    EXPECT_EQ(levels("CommodityChannel"), (std::vector<double>{-100, 100}));
    EXPECT_EQ(levels("WilliamsR"), (std::vector<double>{-20, -80}));
    EXPECT_EQ(Study("MACD").GetOutput(2).Style, 4) << "the difference is drawn as a histogram";
}

// Exporting a standard study writes a user copy; the shipped file stays as it was.
TEST_F(StandardStudies, ExportGivesAUserCopy) {
    TSignal& rsi = const_cast<TSignal&>(Study("RelativeStrength"));
    const std::string shipped = ReadFile(folder + rsi.FileName + ".zeded");
    const std::string path = MakeTempDir() + "mine.zeded";
    list.ExportSignal(rsi, path);
    pugi::xml_document doc;
    ReadPackage(ReadFile(path), doc);
    const pugi::xml_node indicator = doc.document_element().child("Indicator");
    EXPECT_STREQ(indicator.attribute("Standard").value(), "0");
    EXPECT_STREQ(indicator.attribute("SignalValueType").value(), "254");
    EXPECT_NE(indicator.attribute("ID").value(), rsi.ID);
    EXPECT_TRUE(rsi.Standard);
    EXPECT_EQ(ReadFile(folder + rsi.FileName + ".zeded"), shipped);
}

// Seeding brings the studies a program folder lacks and keeps the files it has: a changed
// standard file and the user's own definitions stay as they are.
TEST(StandardStudiesSeeding, AddsMissingStudiesAndKeepsWhatIsThere) {
    const std::string home = MakeTempDir();
    WriteFile(home + "stdIndicators/EMA.zeded", "changed here");
    WriteFile(home + "IndicatorScripts/Mine.zeded", "my own");
    SeedProgramFolder(ShippedDefaultsFolder(), home);
    EXPECT_EQ(ReadFile(home + "stdIndicators/EMA.zeded"), "changed here");
    EXPECT_EQ(ReadFile(home + "stdIndicators/RelativeStrength.zeded"),
              ReadFile(ShippedDefaultsFolder() + "stdIndicators/RelativeStrength.zeded"));
    int own = 0;
    for (const auto& entry : fs::directory_iterator(home + "IndicatorScripts"))
        own += entry.is_regular_file();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(ReadFile(home + "IndicatorScripts/Mine.zeded"), "my own");
    fs::remove_all(home);
}
