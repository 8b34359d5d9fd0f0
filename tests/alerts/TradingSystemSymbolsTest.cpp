// What the trading systems attached to a chart mark on it from their output rows: symbols above
// or below the bars, painted bars and trend bands in the trend pane's rows, and the chart's list of
// systems opened by a double click on a symbol.
#include "TradingSystemLibraryFixture.h"
#include "alerts/IndicatorOrderList.h"
#include "alerts/TradingSystemHolder.h"
#include "alerts/TradingSystemsOnCharts.h"
#include "alerts/TradingSystemsSet.h"
#include "alerts/ui/TradingSystemWindows.h"
#include "alerts/ui/TradingSystemsListEditor.h"
#include "chart/CandleItem.h"
#include "chart/ChartSymbols.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chartwin/LiveChart.h"
#include "chartwin/PaneDoubleClick.h"
#include "script/DataContainers.h"
#include "support/DialogTestKit.h"
#include "support/PumpMainThread.h"

#include <QTreeWidget>

#include <array>
#include <tuple>
#include <cmath>

using namespace korvane;
using namespace korvane::test;

namespace {

// Outputs' values on one visible bar; 0 is no event, NaN not computed.
using TSymbolRowValues = std::array<double, 2>;

class TradingSystemSymbolsTest : public TradingSystemLibraryTest {
protected:
    void SetUp() override {
        TradingSystemLibraryTest::SetUp();
        CreateIntervalsList();
        chart = std::make_unique<TLiveChart>(60, [](int i) { return i % 2 ? 3e-4 : -2e-4; }, 2);
        set.Views().GetView(1, 1, "S", &storage); // the instances' market without the program's store
    }
    void TearDown() override {
        chart.reset();
        set.Clear();
        TradingSystemLibraryTest::TearDown();
    }
    // A new instance of "S1" (outputs "Buy" and "Sell") attached to the chart's price pane.
    TtradingSystemHolder& Attach() {
        TtradingSystemHolder& holder =
            set.AddHolder(1, 1, *TradingSystemLibrary()->FindByID(HolderSystemId), "S");
        chart->Pane().TradingSystems().Attach(holder.InstanceId(), HolderSystemId);
        return holder;
    }
    // The instance's rows, one per visible bar, on an axis of its own.
    void Feed(TtradingSystemHolder& holder, const std::function<TSymbolRowValues(int)>& values) {
        TBaseGraphicsView& view = *set.FindOutputView(holder.InstanceId());
        view.Clear();
        for (int i = 0; i < int(Visible().size()); ++i) {
            TSignalData row(2);
            Bar(i).GetCandleTimeValue(row.Time);
            row.AxisTime = 500 + i;
            const TSymbolRowValues v = values(i);
            for (size_t k = 0; k < 2; ++k) {
                row.UndefinedFlags[k] = std::isnan(v[k]);
                row.Values[k] = std::isnan(v[k]) ? 0 : v[k];
            }
            view.AddSignalData(&holder, row);
        }
    }
    void Refresh() {
        chart->Body().RefreshDefault();
        QApplication::processEvents();
    }
    const std::vector<TBg*>& Visible() { return chart->View().PaintGroup().Members(); }
    TGRcandle& Bar(int i) { return dynamic_cast<TGRcandle&>(*Visible().at(size_t(i))); }
    std::vector<std::string> SymbolTexts(int i) {
        std::vector<std::string> texts;
        if (Bar(i).HasSymbols())
            for (const auto& symbol : Bar(i).GetSymbols())
                texts.push_back(symbol->Text);
        return texts;
    }
    int PriceRow(double price) { return chart->Set().PriceAxis().ValueToPixel(price); }

    TTicCandleStorage storage;
    TTradingSystemsSet set;
    TIndicatorsOrderList orders;
    TTradingSystemsOnCharts onCharts{set, orders};
    ScopedSeam<IChartTradingSystems> chartSeam{&onCharts};
    std::unique_ptr<TLiveChart> chart;
};

TEST_F(TradingSystemSymbolsTest, SymbolsFollowTheEventsAndTheirOutputsDrawingSwitch) {
    TtradingSystemHolder& holder = Attach();
    TTradingSystemPointDescriptor& buy = holder.TradingOutputs().Output(0);
    TTradingSystemPointDescriptor& sell = holder.TradingOutputs().Output(1);
    buy.GraphicEnabled = sell.GraphicEnabled = true;
    buy.Graphic = "B";
    buy.SymbolColor = 0x00AA00;
    sell.Graphic = "S";
    sell.SymbolPosition = 1;
    sell.Size = TGrSymbol::Medium;
    const double undefined = std::nan("");
    Feed(holder, [&](int i) -> TSymbolRowValues {
        return {i == 3 || i == 4 ? 1.0 : 0.0, i == 4 ? -1.0 : i == 3 ? undefined : 0.0};
    });
    Refresh();
    EXPECT_EQ(SymbolTexts(2), std::vector<std::string>{});
    EXPECT_EQ(SymbolTexts(3), std::vector<std::string>{"B"});
    ASSERT_EQ(SymbolTexts(4), (std::vector<std::string>{"B", "S"}));

    // Above the high its centre is 10 pixels and half its height off the bar; below the low likewise.
    const TGRcandle::TBarValues bar = *Bar(4).GetBarValues();
    const TTSGrSymbol& above = *Bar(4).GetSymbols()[0];
    const TTSGrSymbol& below = *Bar(4).GetSymbols()[1];
    EXPECT_EQ(above.Font.Color, 0x00AA00u);
    EXPECT_EQ(above.HitRect.Bottom, PriceRow(bar.High) - 10);
    EXPECT_EQ(below.HitRect.Top, PriceRow(bar.Low) + 10);
    EXPECT_GT(below.TextHeight, above.TextHeight);
    EXPECT_EQ(below.SizeClass(), TGrSymbol::Medium);

    // Kept while their events stand, gone with the drawing switch or the event.
    const TTSGrSymbol* kept = Bar(3).GetSymbols()[0].get();
    buy.GraphicEnabled = false;
    Feed(holder, [&](int i) -> TSymbolRowValues {
        return {i == 3 || i == 4 ? 1.0 : 0.0, i == 4 ? -1.0 : 0.0};
    });
    Refresh();
    EXPECT_EQ(SymbolTexts(3), std::vector<std::string>{});
    EXPECT_EQ(SymbolTexts(4), std::vector<std::string>{"S"});
    buy.GraphicEnabled = true;
    Refresh();
    EXPECT_EQ(SymbolTexts(3), std::vector<std::string>{"B"});
    EXPECT_NE(Bar(3).GetSymbols()[0].get(), kept);
    kept = Bar(3).GetSymbols()[0].get();
    Refresh();
    EXPECT_EQ(Bar(3).GetSymbols()[0].get(), kept);
}

TEST_F(TradingSystemSymbolsTest, ABarTakesTheColourOfTheFirstOutputAndSystemThatPaintsIt) {
    TtradingSystemHolder& first = Attach();
    TtradingSystemHolder& second = Attach();
    for (TtradingSystemHolder* holder : {&first, &second})
        for (int k = 0; k < 2; ++k)
            holder->TradingOutputs().Output(k).paintBarEnabled = true;
    first.TradingOutputs().Output(0).paintBarColor = 0x0000C0;
    first.TradingOutputs().Output(1).paintBarColor = 0x00C000;
    second.TradingOutputs().Output(0).paintBarColor = 0xC00000;
    Feed(first, [](int i) -> TSymbolRowValues { return {i == 5 ? 2.0 : 0.0, i == 5 || i == 6 ? 1.0 : 0.0}; });
    Feed(second, [](int i) -> TSymbolRowValues { return {i == 5 || i == 7 ? 1.0 : 0.0, 0.0}; });
    Refresh();
    EXPECT_TRUE(Bar(5).OwnColorOn);
    EXPECT_EQ(Bar(5).OwnColor, 0x0000C0u);
    EXPECT_EQ(Bar(6).OwnColor, 0x00C000u);
    EXPECT_EQ(Bar(7).OwnColor, 0xC00000u);
    EXPECT_FALSE(Bar(8).OwnColorOn);

    // Recomputed on every build: an event gone leaves its bar in the chart's colours.
    Feed(first, [](int) -> TSymbolRowValues { return {0.0, 0.0}; });
    Refresh();
    EXPECT_EQ(Bar(5).OwnColor, 0xC00000u);
    EXPECT_FALSE(Bar(6).OwnColorOn);
}

TEST_F(TradingSystemSymbolsTest, TrendRunsBecomeBandsInOneRowPerSystemThatShowsTrends) {
    TtradingSystemHolder& first = Attach();
    TtradingSystemHolder& plain = Attach();
    TtradingSystemHolder& third = Attach();
    for (TtradingSystemHolder* holder : {&first, &third}) {
        TTradingSystemPointDescriptor& trend = holder->TradingOutputs().Output(1);
        trend.trendEnabled = true;
        trend.TrendLabel = "Up";
        trend.TrendPattern = 0;
        trend.TrendBackgroundColor = 0x80FF80;
    }
    const int lastBar = int(Visible().size()) - 1;
    Feed(first, [&](int i) -> TSymbolRowValues {
        return {0.0, (i >= 3 && i <= 5) || i >= lastBar - 1 ? 1.0 : 0.0};
    });
    Feed(plain, [](int i) -> TSymbolRowValues { return {i == 3 ? 1.0 : 0.0, 1.0}; });
    Feed(third, [](int i) -> TSymbolRowValues { return {0.0, i <= 2 ? 1.0 : 0.0}; });
    Refresh();

    const auto& groups = chart->Pane().TradingSystems().Groups();
    ASSERT_EQ(groups.size(), 3u);
    const auto span = [&](int i) {
        double b = 0, h = 0;
        Bar(i).GetSymbolSpan(b, h);
        return std::pair(b - h, b + h);
    };
    // Bars 3 to 5: from half a bar before 3 to half a bar after 5, closed at both ends.
    ASSERT_EQ(groups[0]->Zones().size(), 2u);
    const TTrendZone& run = *groups[0]->Zones()[0];
    EXPECT_DOUBLE_EQ(run.StartX, span(3).first);
    EXPECT_DOUBLE_EQ(run.EndX, span(5).second);
    EXPECT_FALSE(run.OpenStart);
    EXPECT_FALSE(run.OpenEnd);
    EXPECT_EQ(run.Label, "Up");
    EXPECT_EQ(run.ZoneColor, 0x80FF80u);
    EXPECT_EQ(std::pair(run.TopRow, run.BottomRow), std::pair(0, 15));
    // Lasting to the last visible event: it reaches the right edge.
    const TTrendZone& last = *groups[0]->Zones()[1];
    EXPECT_DOUBLE_EQ(last.StartX, span(lastBar - 1).first);
    EXPECT_DOUBLE_EQ(last.EndX, span(lastBar).second);
    EXPECT_TRUE(last.OpenEnd);
    // A system without trend outputs takes no row: the third one's band lies in row 1 and, begun
    // on the first visible event, starts at the left edge.
    EXPECT_TRUE(groups[1]->Zones().empty());
    ASSERT_EQ(groups[2]->Zones().size(), 1u);
    const TTrendZone& early = *groups[2]->Zones()[0];
    EXPECT_TRUE(early.OpenStart);
    EXPECT_EQ(std::pair(early.TopRow, early.BottomRow), std::pair(15, 30));
    EXPECT_EQ(std::pair(groups[2]->TopRow(), groups[2]->BottomRow()), std::pair(15, 30));

    // A system that stopped running keeps no bands and no row.
    set.RemoveHolder(first);
    Refresh();
    EXPECT_TRUE(groups[0]->Zones().empty());
    ASSERT_EQ(groups[2]->Zones().size(), 1u);
    EXPECT_EQ(groups[2]->Zones()[0]->TopRow, 0);
}

TEST_F(TradingSystemSymbolsTest, TheTrendPaneShowsEachSystemsBandsInARowOfItsOwn) {
    constexpr TColor UpColor = 0x40C040, DownColor = 0x4040E0, BarColor = 0xD07000;
    TtradingSystemHolder& first = Attach();
    TtradingSystemHolder& second = Attach();
    for (auto [holder, color, label] : {std::tuple(&first, UpColor, "Up"), std::tuple(&second, DownColor, "Down")}) {
        TTradingSystemPointDescriptor& trend = holder->TradingOutputs().Output(1);
        trend.trendEnabled = true;
        trend.TrendPattern = 0;
        trend.TrendBackgroundColor = color;
        trend.TrendLabel = label;
        trend.TrendShowVerLines = holder == &second;
    }
    TTradingSystemPointDescriptor& buy = first.TradingOutputs().Output(0);
    buy.GraphicEnabled = buy.paintBarEnabled = true;
    buy.Graphic = "n";
    buy.SymbolColor = 0x0000FF;
    buy.paintBarColor = BarColor;
    Feed(first, [](int i) -> TSymbolRowValues { return {i % 6 == 2 ? 1.0 : 0.0, i % 12 < 5 ? 1.0 : 0.0}; });
    Feed(second, [](int i) -> TSymbolRowValues { return {0.0, i % 9 > 4 ? 1.0 : 0.0}; });

    // The trend pane as the chart adds it, two rows high.
    TGrFrameSet& body = chart->Body();
    auto contents = std::make_unique<TLogicalLayerSet>();
    contents->AddGraphicsSet(std::make_unique<TGraphicsSet>(&body.TimeAxis(), nullptr, nullptr));
    TGrFrame& trendPane = *body.AddPaneWithNewId(panekind::TradingSystem, -2, std::move(contents));
    trendPane.SetPaneHeight(2 * 15 + 5);
    body.ArrangePanes();
    const QImage area = chart->Shot("KORVANE_TS_SYMBOLS_SHOT");
    const QImage rows = trendPane.ChartArea()->grab().toImage();
    const auto inRows = [&](TColor color, int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < rows.width(); ++x)
                n += rows.pixel(x, y) == ChartQColor(color).rgb();
        return n;
    };
    EXPECT_GT(inRows(UpColor, 1, 15), 100);
    EXPECT_EQ(inRows(UpColor, 16, 30), 0);
    EXPECT_GT(inRows(DownColor, 16, 30), 100);
    // The second system's band ends are drawn across every pane, its own row's top included.
    EXPECT_GT(inRows(DownColor, 1, 15), 0);
    EXPECT_LT(inRows(DownColor, 1, 15), inRows(DownColor, 16, 30) / 2);
    // The bars and symbols of the first system on the price pane, the second's band ends across it.
    EXPECT_GT(CountPixels(area, BarColor), 50);
    EXPECT_GT(CountPixels(area, 0x0000FF), 20);
    EXPECT_GT(CountPixels(area, DownColor), area.height());
    EXPECT_EQ(CountPixels(area, UpColor), 0);
}

TEST_F(TradingSystemSymbolsTest, ADoubleClickOnASymbolOpensTheChartsListWithItsInstance) {
    TTradingSystemWindows windows;
    windows.SetTradingSystems(&set);
    Attach();
    TtradingSystemHolder& marked = Attach();
    marked.TradingOutputs().Output(0).GraphicEnabled = true;
    marked.TradingOutputs().Output(0).Graphic = "M";
    Feed(marked, [](int i) -> TSymbolRowValues { return {i == 6 ? 1.0 : 0.0, 0.0}; });
    Refresh();
    ASSERT_EQ(SymbolTexts(6), std::vector<std::string>{"M"});
    const TRect at = Bar(6).GetSymbols()[0]->HitRect;

    std::string selected;
    int lines = 0;
    auto answer = AnswerModalsInTurn({[&](QDialog* d) {
        auto* list = qobject_cast<TfmTradingSystemsListEditor*>(d);
        ASSERT_NE(list, nullptr);
        lines = list->ListView->topLevelItemCount();
        if (const TSHrecord* record = list->SelectedRecord())
            selected = record->Holder->InstanceId();
        Click(d, "CloseButton");
    }});
    EXPECT_TRUE(HandleDoubleClick(chart->Pane(), (at.Left + at.Right) / 2, (at.Top + at.Bottom) / 2));
    // The list opens once the click is over.
    EXPECT_EQ(lines, 0);
    ASSERT_TRUE(PumpUntil([&] {
        QApplication::processEvents();
        return lines > 0;
    }));
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(selected, marked.InstanceId());
    // Beside the symbol nothing opens.
    lines = 0;
    EXPECT_FALSE(HandleDoubleClick(chart->Pane(), at.Right + 3, at.Top - 30));
    PumpUntil(
        [] {
            QApplication::processEvents();
            return false;
        },
        100);
    EXPECT_EQ(lines, 0);
    windows.SetTradingSystems(nullptr);
}

} // namespace
