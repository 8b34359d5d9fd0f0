// Indicator instances on a chart: incremental runs over a data source, rows and events handed
// to the views, stops and floating-point failures, the instance tree and its XML.
#include "chart/SignalHolder.h"
#include "chart/CandleView.h"
#include "chart/ChartTestCanvas.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/SignalContainer.h"
#include "chart/SignalLabel.h"
#include "chart/VGridDescr.h"
#include "core/ActivityLogSink.h"
#include "core/DetailedLog.h"
#include "core/MainThread.h"
#include "core/Seam.h"
#include "script/BuiltinCatalogue.h"
#include "script/SignalList.h"
#include "settings/ProgramOptions.h"
#include "support/DayFractions.h"
#include "support/RecordedNotices.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <thread>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace korvane;

namespace {

using korvane::test::Minute;

// Drains the main-thread queue (the worker hands its results over there) until done.
bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        DrainMainThreadQueue();
        std::this_thread::yield();
    }
    return true;
}

struct TLogLines : IActivityLogSink {
    void AddMessage(MessageKind kind, uint8_t, const std::vector<std::string>& texts, TDateTime) override {
        lines.push_back(std::to_string(kind) + " " + (texts.empty() ? "" : texts[0]));
    }
    std::vector<std::string> lines;
};

class Instances : public ::testing::Test, public IIndicatorEventQueue {
protected:
    void SetUp() override {
        RegisterBuiltinFunctions();
        InitSignalLibraries();
        BindSeam<IIndicatorEventQueue>(this);
        shownNotices.emplace(shown);
    }
    void TearDown() override {
        container.Clear();
        source.Clear();
        shownNotices.reset();
    }
    void QueueIndicatorEvents(std::vector<TIndicatorEvent> e) override { events.insert(events.end(), e.begin(), e.end()); }

    // Adds a user definition with these outputs to the indicator library; answers its ID.
    std::string Define(const std::string& name, const std::string& script, const std::vector<std::string>& outputs,
                       std::vector<int> barsForward = {}) {
        auto d = TSignal::CreateUser();
        d->ID = "{" + name + "}";
        d->SigName = name;
        d->ShortName = name;
        d->ScriptText = script;
        for (const std::string& o : outputs)
            d->Outputs->AddOutput("").VarName = o;
        for (size_t i = 0; i < barsForward.size(); ++i) {
            auto p = std::make_unique<TBoundIntegerSP>(barsForward[i], 0, 100);
            p->Name = "F" + std::to_string(i);
            p->KindTag = "BarsForward";
            d->Parameters.Add(std::move(p));
        }
        return IndicatorLibrary()->Add(std::move(d)).ID;
    }
    void AddBar(double close) {
        auto c = std::make_unique<Tcandle>(46000.0 + static_cast<double>(bars.size()) * Minute);
        c->Open = c->High = c->Low = c->Close = close;
        c->Duration = Minute;
        c->AxisTime = 1000.0 + static_cast<double>(bars.size()) * Minute;
        if (!bars.empty()) {
            c->Prev = bars.back().get();
            bars.back()->Next = c.get();
        }
        source.Add(c.get());
        bars.push_back(std::move(c));
        source.RequestRecalc();
    }
    TSignalHolder& Instance(const std::string& id) {
        TSignalHolder& h = *container.AddSignalHolder(true, id, &source);
        h.CompileScript();
        h.OnRowAdded = [this](TSignalHolder&, TSignalData& row) { added.push_back(&row); };
        h.OnRowChanged = [this](TSignalHolder&, TSignalData& row) { changed.push_back(&row); };
        return h;
    }
    // One cycle of the data source without its worker.
    void Cycle(TSignalHolder& h) {
        h.RunCalculation();
        h.DeliverUpdates();
    }
    static TScriptValue Row(const TSignalHolder& h, int row, int output) {
        const TSignalData& d = *h.Rows().GetItem(row);
        return {d.UndefinedFlags[static_cast<size_t>(output)], d.Values[static_cast<size_t>(output)]};
    }

    std::vector<std::unique_ptr<Tcandle>> bars;
    TSHDataSource source;
    TSignalContainer container;
    std::vector<TIndicatorEvent> events;
    std::vector<std::string> shown;
    std::optional<test::RecordedNotices> shownNotices;
    std::vector<TSignalData*> added, changed;
};

} // namespace

TEST_F(Instances, RunsIncrementallyWithBarsForwardAndSendsEvents) {
    for (double c : {1.0, 2.0, 3.0, 4.0})
        AddBar(c);
    TSignalHolder& h = Instance(Define("Fwd", "a := C * 2; b := Ref(C, -1);", {"a", "b"}, {3, 5}));
    EXPECT_EQ(h.BarsForward(), 5);
    Cycle(h);
    ASSERT_EQ(h.Rows().Count(), 9);
    EXPECT_EQ(added.size(), 9u);
    EXPECT_TRUE(changed.empty());
    EXPECT_NEAR(h.Rows().GetItem(3)->AxisTime, bars[3]->AxisTime, 1e-12);
    EXPECT_NEAR(h.Rows().GetItem(8)->AxisTime, bars[3]->AxisTime + 5 * Minute, 1e-12);
    EXPECT_EQ(h.Rows().GetItem(8)->Prev, h.Rows().GetItem(7));
    EXPECT_EQ(Row(h, 3, 0), DefinedValue(8));
    EXPECT_EQ(Row(h, 0, 1), UndefinedValue());
    EXPECT_EQ(Row(h, 2, 1), DefinedValue(2));
    // The first run sends only the newest defined value of each output.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].OutputName, "a");
    EXPECT_EQ(events[1].OutputName, "b");
    EXPECT_EQ(events[0].InstanceId, h.InstanceUniqueID);
    EXPECT_EQ(events[0].DefinitionId, "{Fwd}");

    // Nothing new: nothing computed, nothing delivered.
    added.clear();
    events.clear();
    Cycle(h);
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(changed.empty());
    EXPECT_TRUE(events.empty());

    // A new bar adds one row and rewrites the rows that can still change.
    AddBar(5.0);
    Cycle(h);
    EXPECT_EQ(h.Rows().Count(), 10);
    EXPECT_EQ(added.size(), 1u);
    EXPECT_FALSE(changed.empty());
    EXPECT_EQ(Row(h, 4, 0), DefinedValue(10));
    EXPECT_EQ(Row(h, 4, 1), DefinedValue(4));
    EXPECT_EQ(h.LastComputedBar(), 9);

    // After a reset the first run computes every bar again with one event per output.
    h.Reset();
    events.clear();
    Cycle(h);
    EXPECT_EQ(h.Rows().Count(), 10);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(Row(h, 4, 0), DefinedValue(10));
}

TEST_F(Instances, AnAssertionStopsTheInstanceUntilRestart) {
    for (double c : {0.0, 0.0})
        AddBar(c);
    TSignalHolder& h = Instance(Define("Name", "x := error(C > 0, 'boom');", {"x"}));
    h.LabelMask = "caption";
    Cycle(h);
    EXPECT_FALSE(h.Failed());
    AddBar(1.0);
    Cycle(h);
    EXPECT_TRUE(h.Failed());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Indicator \"Name(caption)\" generate error with message: \"boom\" ! "
                        "Indicator had been stoped !");
    {
        // Its name label carries the stopped mark at its top-right corner.
        TLayerSet layers;
        TGridDescriptor time;
        TVGridDescr price;
        TChartObjectContext context{nullptr, nullptr, &time, &price, &layers.GetLayer("Indicators"), &layers};
        TGraphicsView view{context};
        view.SetSignalHolder(&h);
        TsignalLabel& label = view.AddLabel("Name");
        label.Background = clWhite;
        label.Rect = {20, 20, 60, 35};
        test::TImageCanvas image(120, 60);
        label.PaintLabel(image.Canvas(), TPenMode::Copy, nullptr, clWhite);
        const int centre = TsignalLabel::FailedMarkSize / 2;
        EXPECT_EQ(image.At(60 + centre - 4, 20 + centre), 0x0000D0u) << "the red disc";
        EXPECT_EQ(image.At(60 + centre, 20 + 5), clWhite) << "the exclamation mark";
    }
    const int rows = h.Rows().Count();
    bars.back()->Close = 0;
    AddBar(0.0);
    Cycle(h);
    EXPECT_EQ(h.Rows().Count(), rows);
    h.Restart();
    Cycle(h);
    EXPECT_FALSE(h.Failed());
    EXPECT_EQ(h.Rows().Count(), 4);
}

TEST_F(Instances, FloatingPointFailuresLeaveOneUndefinedValueAndOneLogLine) {
    auto log = std::make_shared<TLogLines>();
    SetActivityLogSink(log);
    for (double c : {1.2, 1.3, 10.0, 1.25, 1.27})
        AddBar(c);
    TSignalHolder& h = Instance(Define("Exp", "x := exp(C * 100); m := mov(x, 2, S);", {"x", "m"}));
    Cycle(h);
    ASSERT_EQ(h.Rows().Count(), 5);
    EXPECT_FALSE(Row(h, 1, 0).Undefined);
    EXPECT_TRUE(Row(h, 2, 0).Undefined);
    EXPECT_FALSE(Row(h, 3, 0).Undefined);
    EXPECT_DOUBLE_EQ(Row(h, 4, 1).Value, (std::exp(125.0) + std::exp(127.0)) / 2);
    EXPECT_FALSE(Row(h, 4, 1).Undefined);
    AddBar(1.1);
    Cycle(h);
    EXPECT_EQ(h.Rows().Count(), 6);
    EXPECT_DOUBLE_EQ(Row(h, 5, 1).Value, (std::exp(127.0) + std::exp(110.0)) / 2);

    // A failure on every bar and every rate is written to the Activity Log once.
    log->lines.clear();
    TSignalHolder& p = Instance(Define("Pow", "y := power(10, 300) * power(10, 300);", {"y"}));
    for (int i = 0; i < 1000; ++i)
        AddBar(1.0);
    Cycle(p);
    for (int i = 0; i < 10; ++i) {
        AddBar(1.0);
        Cycle(p);
    }
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_NE(log->lines[0].find("Pow("), std::string::npos);
    EXPECT_NE(log->lines[0].find("Floating point overflow"), std::string::npos);
    EXPECT_EQ(log->lines[0].substr(0, 2), "0 ");
    EXPECT_EQ(p.Rows().Count(), 1016);
    EXPECT_FALSE(p.Failed());
}

TEST_F(Instances, LastValueTexts) {
    for (double c : {1.23456, 2.0})
        AddBar(c);
    // The option's own default (1) when no options are loaded; the same value set otherwise.
    const int32_t digits = ProgramOptions() ? ProgramOptions()->GetIntDef("InspectWinDigitsAfterPoint", 1) : 1;
    if (ProgramOptions())
        ProgramOptions()->SetInt("InspectWinDigitsAfterPoint", 1);
    TSignalHolder& h = Instance(Define("Last", "lo := if(C > 1.5, NULL, C); cl := C;", {"lo", "cl"}));
    Cycle(h);
    EXPECT_EQ(h.GetOutput(0).LastValueText, "N/A");
    EXPECT_EQ(h.GetOutput(1).LastValueText, "2.0");
    bars.back()->Close = 1.23456;
    source.RequestRecalc();
    Cycle(h);
    EXPECT_EQ(h.GetOutput(0).LastValueText, "1.2");
    if (ProgramOptions())
        ProgramOptions()->SetInt("InspectWinDigitsAfterPoint", digits);
}

TEST_F(Instances, TheTreeOfInstances) {
    AddBar(1.0);
    const std::string id = Define("T", "t := C;", {"t"});
    TSignalHolder& top = Instance(id);
    auto make = [&] {
        auto h = std::make_unique<TSignalHolder>(&source);
        h->SetDefinition(IndicatorLibrary()->FindByID(id));
        return h;
    };
    auto a = make();
    auto a1 = make();
    auto b = make();
    TSignalHolder *pa = a.get(), *pa1 = a1.get(), *pb = b.get();
    a->AddChild(std::move(a1));
    top.AddChild(std::move(a));
    top.AddChild(std::move(b));
    EXPECT_TRUE(top.HasDescendant(pa1));
    EXPECT_FALSE(pa->HasDescendant(pb));
    std::vector<TSignalHolder*> all;
    top.CollectDescendants(all);
    EXPECT_EQ(all, (std::vector<TSignalHolder*>{pa, pa1, pb}));
    EXPECT_EQ(pa1->Parent(), pa);
    delete top.RemoveChild(pb).release();
    EXPECT_EQ(top.ChildCount(), 1);
}

TEST_F(Instances, XmlRoundTripWithChildrenAndFailures) {
    for (double c : {1.0, 2.0, 3.0})
        AddBar(c);
    const std::string id = Define("Avg", "m := mov(C, 2, S);", {"m"}, {2});
    container.SetDataSource(&source);
    TSignalHolder& top = Instance(id);
    top.FrameUniqueID = 42.5;
    top.RealValue = 1.25;
    top.Left = 3;
    top.SetOutputColor(0, 0xFF00FF);
    static_cast<TBoundIntegerSP*>(top.Parameters.GetItem(0))->Value = 4;
    const std::string kid = Define("Kid", "k := INDICATOR * 10;", {"k"});
    for (const std::string var : {"m", ""}) {
        auto child = std::make_unique<TSignalHolder>(&source);
        child->SetDefinition(IndicatorLibrary()->FindByID(kid));
        child->AssignFrom(*IndicatorLibrary()->FindByID(kid));
        child->ParentVarName = var;
        top.AddChild(std::move(child));
    }
    TSignalHolder& unsaved = Instance(id);
    unsaved.SaveFlag = false;

    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Chart");
    pugi::xml_node saved = container.SaveToXML(root);
    ASSERT_EQ(std::distance(saved.children().begin(), saved.children().end()), 1);
    const pugi::xml_node holder = saved.child("SignalHolder");
    EXPECT_STREQ(holder.attribute("SignalID").value(), "{Avg}");
    EXPECT_STREQ(holder.attribute("FrameUniqueID").value(), "42.5");
    EXPECT_STREQ(holder.child("Childs").attribute("exist").value(), "1");
    EXPECT_STREQ(holder.child("GrParams").child("colors").child("color0").attribute("value").value(),
                 std::to_string(0xFF00FF).c_str());

    TSignalContainer loaded;
    loaded.SetDataSource(&source);
    loaded.LoadFromXML(saved);
    ASSERT_EQ(loaded.Count(), 1);
    TSignalHolder& back = *loaded.Items(0);
    EXPECT_EQ(back.InstanceUniqueID, top.InstanceUniqueID);
    EXPECT_EQ(back.FrameUniqueID, 42.5);
    EXPECT_EQ(back.RealValue, 1.25);
    EXPECT_EQ(back.Left, 3);
    EXPECT_EQ(back.GetOutputColor(0), 0xFF00FFu);
    EXPECT_EQ(back.BarsForward(), 4);
    ASSERT_EQ(back.ChildCount(), 2);
    EXPECT_EQ(back.Child(0)->ParentVarName, "m");
    EXPECT_EQ(back.Child(1)->Parent(), &back);
    // Children computed through the parent's run read its output.
    back.RunCalculation();
    ASSERT_EQ(back.Child(0)->Rows().Count(), 3);
    EXPECT_EQ(Row(*back.Child(0), 2, 0), DefinedValue(25));

    // An unknown definition, a holder without frame id and a script that no longer compiles
    // are not loaded, but their elements are saved back as they were.
    pugi::xml_document bad;
    pugi::xml_node list = bad.append_child("SignalContainer");
    list.append_copy(holder).attribute("SignalID").set_value("{Missing}");
    list.append_copy(holder).remove_attribute("FrameUniqueID");
    const std::string broken = Define("Broken", "m := mov(C, 2, S);", {"m"});
    list.append_copy(holder).attribute("SignalID").set_value(broken.c_str());
    IndicatorLibrary()->FindByID(broken)->ScriptText = "m := (;";
    shown.clear();
    TSignalContainer partial;
    partial.SetDataSource(&source);
    partial.LoadFromXML(list);
    EXPECT_EQ(partial.Count(), 0);
    EXPECT_EQ(partial.FailedCount(), 3);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Error in studies compilation with message \"", 0), 0u);
    pugi::xml_document again;
    pugi::xml_node againRoot = again.append_child("Chart");
    pugi::xml_node resaved = partial.SaveToXML(againRoot);
    EXPECT_STREQ(resaved.first_child().attribute("SignalID").value(), "{Missing}");
    EXPECT_EQ(std::distance(resaved.children().begin(), resaved.children().end()), 3);

    TSignalContainer empty;
    pugi::xml_document none;
    pugi::xml_node noneRoot = none.append_child("Chart");
    EXPECT_TRUE(empty.SaveToXML(noneRoot));
}

TEST_F(Instances, TheWorkerComputesAndTheMainThreadReceivesTheRows) {
    for (double c : {1.0, 2.0})
        AddBar(c);
    TSignalHolder& h = Instance(Define("Live", "a := C + 1;", {"a"}));
    h.Start();
    ASSERT_TRUE(WaitFor([&] { return added.size() == 2; }));
    auto live = std::make_unique<Tcandle>(46000.0 + 2 * Minute);
    live->Close = 3.0;
    live->Duration = Minute;
    live->Prev = bars.back().get();
    bars.back()->Next = live.get();
    source.AddPending(live.get());
    source.WakeWorker();
    bars.push_back(std::move(live));
    ASSERT_TRUE(WaitFor([&] { return added.size() == 3; }));
    EXPECT_EQ(added.back(), h.Rows().GetItem(2));
    EXPECT_EQ(Row(h, 2, 0), DefinedValue(4));
    EXPECT_EQ(h.GetOutput(0).LastValueText.substr(0, 2), "4.");
    h.Stop();
    EXPECT_EQ(source.HolderCount(), 0);
}

TEST_F(Instances, AHolderMissingOneOfItsPartsLoadsTheRestAndLogsWhatWasSkipped) {
    for (double c : {1.0, 2.0, 3.0})
        AddBar(c);
    const std::string id = Define("Part", "m := mov(C, 2, S);", {"m"}, {2});
    container.SetDataSource(&source);
    TSignalHolder& top = Instance(id);
    top.FrameUniqueID = 7.5;
    top.Left = 11;
    top.RealValue = 1.5;
    top.SetOutputColor(0, 0x00FF00);
    top.ParentVarName = "v";
    static_cast<TBoundIntegerSP*>(top.Parameters.GetItem(0))->Value = 6;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Chart");
    const pugi::xml_node holder = container.SaveToXML(root).child("SignalHolder");

    struct Case {
        const char* removed; // a child of the holder, or "GrParams/colors"
        bool rectRead, looksRead;
    };
    const Case cases[] = {{"TRect", false, true},
                          {"GrParams", true, false},
                          {"GrParams/colors", true, false},
                          {"SignalProperty", true, true}};
    SetDetailedLogging(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        std::filesystem::remove_all(DetailedLogFolder());
        pugi::xml_document copy;
        pugi::xml_node list = copy.append_child("SignalContainer");
        pugi::xml_node element = list.append_copy(holder);
        const std::string path = c.removed;
        if (const size_t slash = path.find('/'); slash != std::string::npos)
            element.child(path.substr(0, slash).c_str()).remove_child(path.substr(slash + 1).c_str());
        else
            element.remove_child(c.removed);
        TSignalContainer loaded;
        loaded.SetDataSource(&source);
        loaded.LoadFromXML(list);
        ASSERT_EQ(loaded.Count(), 1);
        const TSignalHolder& back = *loaded.Items(0);
        EXPECT_EQ(back.FrameUniqueID, 7.5);
        EXPECT_EQ(back.ParentVarName, "v");
        EXPECT_EQ(back.Left, c.rectRead ? 11 : 0);
        EXPECT_EQ(back.RealValue, c.rectRead ? 1.5 : 0.0);
        EXPECT_EQ(back.GetOutputColor(0) == 0x00FF00u, c.looksRead);
        EXPECT_EQ(back.BarsForward(), c.removed == std::string("SignalProperty") ? 2 : 6);
        if (path.find('/') == std::string::npos && path != "SignalProperty") {
            FlushDetailedLog();
            std::string logs;
            for (const auto& entry : std::filesystem::directory_iterator(DetailedLogFolder()))
                logs += test::ReadFile(entry.path().string());
            EXPECT_NE(logs.find(std::string("no \"") + c.removed + "\" element"), std::string::npos) << logs;
        }
        loaded.Clear();
    }
    SetDetailedLogging(false);
}

// The dump of an instance: the bars with their prices, each output's value or "NULL", and an
// output without a script variable; indices past the last bar repeat it.
TEST_F(Instances, TheDataDumpListsBarsAndOutputsTwentyBarsPastTheLast) {
    AddBar(1.25);
    AddBar(1.5);
    bars[1]->Open = 1.4;
    bars[1]->High = 1.625;
    bars[1]->Low = 1.375;
    TSignalHolder& h = Instance(Define("Dump", "a := C * 2; b := Ref(C, -1);", {"a", "b", "zz"}));
    Cycle(h);
    const std::string file = test::MakeTempDir() + "dump.txt";
    ASSERT_TRUE(h.DumpDataArrays(file));

    std::string expected = "DATA ARRAYS\nTime\tOpen\tHIgh\tLow\tClose\ta\tb\tzz\n"
                           "2025.12.09 00:00:00\t1.2500\t1.2500\t1.2500\t1.2500\t2.500000\tNULL\t[NOT ASSIGNED]\n"
                           "2025.12.09 00:01:00\t1.4000\t1.6250\t1.3750\t1.5000\t3.000000\t1.250000\t[NOT ASSIGNED]\n";
    for (int i = 2; i <= 21; ++i)
        expected += "2025.12.09 00:01:00\t1.4000\t1.6250\t1.3750\t1.5000\tNULL\tNULL\t[NOT ASSIGNED]\n";
    EXPECT_EQ(test::ReadFile(file), expected);
    EXPECT_FALSE(h.DumpDataArrays(test::MakeTempDir() + "missing/dump.txt"));
}

// An indicator view's level lines: its definition's levels, or the instance's own once it has
// its own look; made again each time, on the levels group's axes.
TEST_F(Instances, AnIndicatorViewDrawsTheLevelsOfTheDefinitionOrOfTheInstance) {
    TSignal definition;
    definition.Levels.Add(std::make_unique<ThorizontalLevel>(ThorizontalLevel{30, 0x808080, 2, 1}));
    definition.Levels.Add(std::make_unique<ThorizontalLevel>(ThorizontalLevel{70, 0x0000FF, 0, 3}));
    TSignalHolder instance(&source);
    instance.SetDefinition(&definition);
    instance.Levels.Add(std::make_unique<ThorizontalLevel>(ThorizontalLevel{50, 0x00FF00, 1, 2}));
    TLayerSet layers;
    TGridDescriptor time;
    TVGridDescr price;
    TGraphicsView view{{nullptr, nullptr, &time, &price, &layers.Items(0), &layers}};
    view.CreateIndicatorLevels();
    EXPECT_TRUE(view.LevelGroup().Members().empty()) << "a price view has no levels";

    view.SetSignalHolder(&instance);
    view.CreateIndicatorLevels();
    struct Case {
        double value;
        TColor color;
        TPenStyle style;
        int width;
    };
    const auto expect = [&](const std::vector<Case>& cases) {
        const std::vector<TBg*> lines = view.LevelGroup().Members();
        ASSERT_EQ(lines.size(), cases.size());
        for (size_t i = 0; i < cases.size(); ++i) {
            const auto* line = dynamic_cast<const ThorLevel*>(lines[i]);
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->Price, cases[i].value);
            EXPECT_EQ(line->Color, cases[i].color);
            EXPECT_EQ(line->PenStyle, cases[i].style);
            EXPECT_EQ(line->LineWidth, cases[i].width);
            EXPECT_TRUE(line->GetOwnLook());
            EXPECT_EQ(line->Instance, &instance);
            EXPECT_EQ(line->View, &view);
            EXPECT_EQ(line->PriceAxis(), &price);
        }
    };
    expect({{30, 0x808080, TPenStyle::Dot, 1}, {70, 0x0000FF, TPenStyle::Solid, 3}});
    instance.MyDifferent = true;
    view.CreateIndicatorLevels();
    expect({{50, 0x00FF00, TPenStyle::Dash, 2}});
    view.SetSignalHolder(nullptr);
}

// A run that rewrites rows and adds one hands the views the changed rows first.
TEST_F(Instances, ChangedRowsReachTheViewsBeforeAddedOnes) {
    for (double c : {1.0, 2.0, 3.0})
        AddBar(c);
    TSignalHolder& h = Instance(Define("Order", "a := Ref(C, -1);", {"a"}));
    Cycle(h);
    std::vector<std::string> delivered;
    h.OnRowAdded = [&](TSignalHolder&, TSignalData& row) {
        delivered.push_back("added " + std::to_string(row.Time));
    };
    h.OnRowChanged = [&](TSignalHolder&, TSignalData&) { delivered.push_back("changed"); };
    AddBar(4.0);
    Cycle(h);
    ASSERT_GE(delivered.size(), 2u);
    EXPECT_EQ(delivered.back().rfind("added", 0), 0u) << delivered.back();
    EXPECT_EQ(std::count_if(delivered.begin(), delivered.end(),
                            [](const std::string& d) { return d.rfind("added", 0) == 0; }),
              1);
}
