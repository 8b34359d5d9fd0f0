// The live chart of the default desktop through the real start-up: EUR/USD one-minute bids
// from the simulated server's history, the standard EMA on the price pane following the
// quotes, and the chart with its EMA coming back from a saved desktop and saved at exit.
#include "ChartWindowNode.h"
#include "TerminalFixture.h"

#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/SignalHolder.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/IndicatorViews.h"
#include "chartwin/TimeRule.h"
#include "script/ScriptTestSupport.h"
#include "settings/ProgramOptions.h"
#include "shell/DesktopManager.h"
#include "shell/WindowManager.h"

#include <cmath>

using namespace korvane;
using namespace korvane::test;

namespace {

TGraphicsView* EmaView(TGraphBase_Window& window) {
    TGraphicsScreen& model = *window.ChartModel();
    return model.SignalHolders.Count() == 1 ? FindIndicatorView(model, *model.SignalHolders.Items(0))
                                            : nullptr;
}

double LastClose(TGraphBase_Window& window) {
    const TSSGraphicsView& view = *window.ChartModel()->CandleView();
    return static_cast<const Tcandle*>(view.GetCandle(view.CandleCount() - 1))->Close;
}

const TSignalData* LastRow(const TGraphicsView& ema) {
    return ema.CandleCount() > 0 ? static_cast<const TSignalData*>(ema.GetCandle(ema.CandleCount() - 1))
                                 : nullptr;
}

// The 14-bar exponential average of the closes, seeded with the first close.
double ExpectedEma(const TSSGraphicsView& view) {
    const double alpha = 2.0 / 15;
    double ema = static_cast<const Tcandle*>(view.GetCandle(0))->Close;
    for (int i = 1; i < view.CandleCount(); ++i)
        ema += alpha * (static_cast<const Tcandle*>(view.GetCandle(i))->Close - ema);
    return ema;
}

} // namespace

TEST_F(Terminal, TheDefaultDesktopsLiveChartFollowsTheQuotesWithItsEma) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    TGraphBase_Window* chart = LogInToDesktopChart(terminal);
    ASSERT_NE(chart, nullptr);
    TGraphBase_Window& window = *chart;
    EXPECT_EQ(window.InstrumentId(), 1);
    EXPECT_EQ(window.Interval(), 1);
    EXPECT_EQ(window.Side(), TQuoteSide::Bid);
    ASSERT_TRUE(PumpUntil([&] { return window.ChartShown(); }, 20000)) << window.LoadingText();
    EXPECT_FALSE(server.RequestsFor("getHistory").empty());
    const TSSGraphicsView& candles = *window.ChartModel()->CandleView();
    ASSERT_GT(candles.CandleCount(), 20);
    // The start-up chart's bars in the options' colours, as any chart opened later.
    Tgroup& series = window.ChartModel()->CandleView()->PaintGroup();
    EXPECT_EQ(series.GetCloseUp(), ProgramOptions()->GetColor("CloseUp"));
    EXPECT_EQ(series.GetCloseDownFill(), ProgramOptions()->GetColor("CloseDownFill"));

    // One EMA instance on the price pane, no pane of its own.
    EXPECT_EQ(window.Body()->GetPaneCount(), 1);
    TGraphicsView* ema = EmaView(window);
    ASSERT_NE(ema, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return ema->CandleCount() >= candles.CandleCount() - 1; }, 20000));
    const TSignalData* row = LastRow(*ema);
    ASSERT_NE(row, nullptr);
    EXPECT_NEAR(row->Values[0], ExpectedEma(candles), 1e-4);
    EXPECT_FALSE(window.Body()->TimeRule()->Grid().Items().empty()) << "the time rule has its labels";

    // The quotes move the last bar and the EMA with it within a few polls.
    const double close = LastClose(window);
    const double average = LastRow(*ema)->Values[0];
    ASSERT_TRUE(PumpUntil([&] { return LastClose(window) != close; }, 20000));
    ASSERT_TRUE(PumpUntil([&] { return LastRow(*ema) && LastRow(*ema)->Values[0] != average; }, 20000));
    Shot(&window, "live-chart");

    // A saved desktop brings the chart back with its EMA.
    ASSERT_TRUE(DesktopManager().SaveAs("Charts"));
    WindowManager().CloseAll();
    ASSERT_TRUE(PumpUntil([] { return DesktopChart() == nullptr; }));
    int index = -1;
    ASSERT_TRUE(DesktopManager().Find("Charts", index));
    ASSERT_TRUE(DesktopManager().LoadByIndex(index));
    ASSERT_TRUE(PumpUntil([] { return DesktopChart() != nullptr; }));
    TGraphBase_Window& again = *DesktopChart();
    ASSERT_NE(EmaView(again), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return again.ChartShown() && EmaView(again)->CandleCount() > 20; }, 20000))
        << again.LoadingText();

    // The desktop saved at exit holds the chart's EMA instance.
    const std::string current = DesktopManager().Current();
    EXPECT_EQ(terminal.Shutdown(), 0);
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file(TDesktopManager::DesktopFile(current).c_str())) << current;
    const pugi::xpath_node instance = saved.select_node(
        "//Window[@WindowType='TGraphBase_Window']/GraphicsScreen/SignalContainer/SignalHolder");
    ASSERT_TRUE(instance);
    EXPECT_STREQ(instance.node().attribute("SignalID").value(),
                 "{6A1F0C52-3B7E-4D19-9E4A-2C5B8D7F1E30}{I0000000000000001}");
}

namespace {

// A chart instance of a standard study in a saved desktop: its definition's ID, the pane it goes
// to and the levels the instance keeps.
std::string Instance(const std::string& id, const std::string& pane, const std::string& unique,
                     const std::string& levels) {
    return "<SignalHolder SignalID=\"" + id + "\" TimeID=\"" + unique + "\" FrameUniqueID=\"" + pane +
           "\" indicatorVarName=\"\" sInstanceUniqueID=\"" + unique + "\"><levels exist=\"1\">" + levels +
           "</levels><Childs exist=\"1\"/></SignalHolder>";
}

TSignalHolder* InstanceOf(TGraphicsScreen& model, const std::string& shortName) {
    for (int i = 0; i < model.SignalHolders.Count(); ++i)
        if (model.SignalHolders.Items(i)->ShortName == shortName)
            return model.SignalHolders.Items(i);
    return nullptr;
}

// Wilder's RSI(14) of the closes at the last bar.
double ExpectedRsi(const TSSGraphicsView& view) {
    std::vector<double> closes;
    for (int i = 0; i < view.CandleCount(); ++i)
        closes.push_back(static_cast<const Tcandle*>(view.GetCandle(i))->Close);
    return PlainRsi(closes, 14).back();
}

} // namespace

// Standard studies from a saved desktop: the Bollinger bands on the price pane, the RSI with its
// two levels in a pane of its own.
TEST_F(Terminal, StandardStudiesFromASavedDesktopDraw) {
    const std::string file = ProgramFolder() + "Settings/ENU/defaultKO.xml";
    std::string desktop = ReadFile(file);
    const size_t from = desktop.find("<SignalContainer>"), to = desktop.find("</SignalContainer>");
    ASSERT_NE(to, std::string::npos);
    const std::string rsiLevels = "<HorLevel value=\"30\" color=\"8421504\" penStyle=\"2\" penWidth=\"1\"/>"
                                  "<HorLevel value=\"70\" color=\"8421504\" penStyle=\"2\" penWidth=\"1\"/>";
    desktop.replace(from, to - from,
                    "<SignalContainer>" +
                        Instance("{6A1F0C52-3B7E-4D19-9E4A-2C5B8D7F1E30}{I0000000000000004}", "46000.5",
                                 "20260101000000000", "") +
                        Instance("{6A1F0C52-3B7E-4D19-9E4A-2C5B8D7F1E30}{I0000000000000008}", "46001.5",
                                 "20260101000000001", rsiLevels));
    WriteFile(file, desktop);

    TTerminalStartup terminal;
    TTerminalComposition composition;
    StartAndLogInAsDemo(terminal);
    TGraphBase_Window* shown = ShownDesktopChart();
    ASSERT_NE(shown, nullptr);
    TGraphBase_Window& window = *shown;
    TGraphicsScreen& model = *window.ChartModel();
    TSignalHolder* bands = InstanceOf(model, "Bollinger");
    TSignalHolder* rsi = InstanceOf(model, "RelativeStrength");
    ASSERT_TRUE(bands && rsi);
    TGraphicsView* bandsView = FindIndicatorView(model, *bands);
    TGraphicsView* rsiView = FindIndicatorView(model, *rsi);
    ASSERT_TRUE(bandsView && rsiView);
    const TSSGraphicsView& candles = *model.CandleView();
    ASSERT_TRUE(PumpUntil(
        [&] {
            return rsiView->CandleCount() >= candles.CandleCount() - 1 &&
                   bandsView->CandleCount() >= candles.CandleCount() - 1;
        },
        20000));

    // The bands on the price pane, the RSI in a second pane of its own kind, with its levels.
    ASSERT_EQ(window.Body()->GetPaneCount(), 2);
    EXPECT_EQ(window.Body()->GetPane(1)->SignalValueType(), rsi->SignalValueType);
    EXPECT_NE(rsi->SignalValueType, 0);
    ASSERT_EQ(rsi->Levels.Count(), 2);
    EXPECT_EQ(rsi->Levels.GetItem(0).Value, 30);
    EXPECT_EQ(rsi->Levels.GetItem(1).Value, 70);
    // Each level is a line of the RSI's view in the RSI's pane, in the level's look.
    TGraphicsSet* rsiPane = window.Body()->GetPane(1)->FirstGraphicsSet();
    ASSERT_TRUE(rsiPane && rsiPane->ViewCount() == 1 && rsiPane->View(0) == rsiView);
    const std::vector<TBg*> levels = rsiView->LevelGroup().Members();
    ASSERT_EQ(levels.size(), 2u);
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto* line = dynamic_cast<const ThorLevel*>(levels[i]);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->Price, i == 0 ? 30 : 70);
        EXPECT_EQ(line->Instance, rsi);
        EXPECT_EQ(line->View, rsiView);
        EXPECT_EQ(line->Color, static_cast<TColor>(8421504));
        EXPECT_EQ(line->PenStyle, TPenStyle::Dot);
        EXPECT_TRUE(line->GetOwnLook());
    }
    EXPECT_TRUE(model.CandleView()->LevelGroup().Members().empty());
    const TSignalData* band = LastRow(*bandsView);
    ASSERT_TRUE(band && band->Values.size() == 3);
    EXPECT_GT(band->Values[1], band->Values[0]);
    EXPECT_LT(band->Values[2], band->Values[0]);
    ASSERT_TRUE(PumpUntil([&] {
        const TSignalData* last = LastRow(*rsiView);
        return last && std::fabs(last->Values[0] - ExpectedRsi(*model.CandleView())) < 1e-6;
    })) << LastRow(*rsiView)->Values[0] << " " << ExpectedRsi(*model.CandleView());
    PumpUntil([] { return false; }, 1500); // let the chart repaint before the picture
    Shot(&window, "standard-studies");
    EXPECT_EQ(terminal.Shutdown(), 0);
}

namespace {

// History answers a list without candles and no quote ever arrives, so nothing can make a bar.
class NoHistory : public Terminal {
protected:
    NoHistory()
        : Terminal(R"(<scenario><quotes still="true"/>)"
                   R"(<fault endpoint="getHistory" kind="http" status="200" body="&lt;Candles/&gt;"/></scenario>)") {}
};

} // namespace

TEST_F(NoHistory, AChartWithoutHistorySaysSoOnItsLoadingLabel) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    TGraphBase_Window* chart = LogInToDesktopChart(terminal);
    ASSERT_NE(chart, nullptr);
    TGraphBase_Window& window = *chart;
    EXPECT_TRUE(PumpUntil([&] { return window.LoadingText() == "Loading.............no data"; }, 20000))
        << window.LoadingText();
    // A state the update thread hands over late does not cover it.
    for (uint64_t late : {chartflag::WaitingForUpdate, chartflag::Loading, chartflag::Processing}) {
        window.WMChartUpdate(late);
        EXPECT_EQ(window.LoadingText(), "Loading.............no data") << late;
    }
    Shot(&window, "no-history");
    EXPECT_EQ(terminal.Shutdown(), 0);
}
