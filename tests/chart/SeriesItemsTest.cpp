// Bars and point-and-figure columns painted on an image and hit-tested; runs of bars wider than a
// pixel keep their exact picture (hashes of 200-bar panes taken before bars were batched by
// column), bars narrower than a pixel become one line per pixel column.
#include "chart/CandleItem.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/ChartSymbols.h"
#include "chart/ChartTestCanvas.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/PointFigure.h"
#include "chart/ScreenConstants.h"
#include "chart/StandInObjects.h"
#include "chart/VGridDescr.h"
#include "script/DataContainers.h"
#include "support/DayFractions.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <cmath>
#include <vector>

using namespace korvane;
using namespace korvane::test;

namespace {

using korvane::test::Minute;
constexpr double BarX = 14336.0;
constexpr TColor Up = 0x00AA00, UpFill = 0x00FF00, Down = 0x0000AA, DownFill = 0x0000FF, Graphics = 0x555555;

class TView : public ISeriesView {
public:
    TChartGraphType ChartType() const override { return Type; }
    Tgroup* CommentGroup() override { return Comments; }
    TChartGraphType Type = TChartGraphType::FilledCandles;
    Tgroup* Comments = nullptr;
};

// A 60-pixels-a-minute time axis with BarX at pixel 120, and a price axis of 0.0001 a pixel
// with 1.0 at its bottom (pixel 210) and 1.02 at its top margin (pixel 10).
class SeriesItems : public ::testing::Test {
protected:
    SeriesItems() {
        InitChartDrawingGlobals({1024, 768, 96});
        time.SetUnitsPerPixel(Minute / 60);
        time.SetOrigin(BarX - 120 * Minute / 60);
        price.SetUnitsPerPixel(0.0001);
        price.SetLength(200);
        price.SetOrigin(1.0);
        group.CloseUp = Up;
        group.CloseUpFill = UpFill;
        group.CloseDown = Down;
        group.CloseDownFill = DownFill;
        group.CandlGraphics = Graphics;
        group.PFUpColor = Up;
        group.PFDownColor = Down;
        group.CandleLineWidth = 1;
        ChartObjectPenWidths[ChartIntSlot::CandlLineWidth] = 1;
        ChartObjectColors[ChartColorSlot::CandlGraphics] = Graphics;
    }
    std::unique_ptr<Tcandle> Bar(double open, double close, double high, double low, double duration = 0) {
        auto c = std::make_unique<Tcandle>(45000.0);
        c->Open = open;
        c->Close = close;
        c->High = high;
        c->Low = low;
        c->Duration = duration;
        c->AxisTime = BarX;
        return c;
    }
    std::unique_ptr<TGRcandle> Item(TData* data) {
        auto item = std::make_unique<TGRcandle>(context);
        item->SetData(data);
        item->SetView(&view);
        item->SetPaintGroup(&group);
        return item;
    }
    void Paint(TBg& item, TImageCanvas& image) { item.Paint(image.Canvas(), {}); }

    TLayerSet layers;
    TGridDescriptor time;
    TVGridDescr price;
    TChartObjectContext context{nullptr, nullptr, &time, &price, &layers.Items(0), &layers};
    Tgroup group{context};
    TView view;
};

} // namespace

TEST_F(SeriesItems, ACandleIsTwoThirdsOfItsDurationWide) {
    const struct {
        double duration;
        int half;
    } cases[] = {{0, 20}, {5 * Minute, 100}};
    for (const auto& c : cases) {
        auto bar = Bar(1.005, 1.010, 1.015, 1.000, c.duration);
        auto item = Item(bar.get());
        TImageCanvas image(260, 230);
        Paint(*item, image);
        SCOPED_TRACE(c.half);
        EXPECT_EQ(image.At(120 - c.half, 110), Up) << "body top-left";
        EXPECT_EQ(image.At(120 + c.half, 160), Up) << "body bottom-right";
        EXPECT_EQ(image.At(120 - c.half - 1, 110), clWhite);
        EXPECT_EQ(image.At(120 + c.half + 1, 110), clWhite);
        EXPECT_EQ(image.At(120 - c.half + 1, 130), UpFill) << "filled inside the outline";
        EXPECT_EQ(image.At(120, 80), Up) << "upper wick";
        EXPECT_EQ(image.At(120, 190), Up) << "lower wick";
        EXPECT_EQ(image.At(120, 215), clWhite) << "below the low";
    }
}

TEST_F(SeriesItems, OpenEqualToCloseDrawsALineInEveryCandleType) {
    for (TChartGraphType type :
         {TChartGraphType::FilledCandles, TChartGraphType::HollowCandles, TChartGraphType::HeikinAshi}) {
        view.Type = type;
        auto bar = Bar(1.01, 1.01, 1.015, 1.005);
        bar->HAOpen = 1.01; // with these prices Heikin-Ashi closes at 1.01 too
        auto item = Item(bar.get());
        TImageCanvas image(260, 230);
        Paint(*item, image);
        EXPECT_NE(image.At(101, 110), clWhite) << int(type);
        EXPECT_NE(image.At(139, 110), clWhite) << int(type);
        EXPECT_EQ(image.At(101, 109), clWhite) << int(type);
        EXPECT_EQ(image.At(101, 111), clWhite) << int(type);
    }
}

TEST_F(SeriesItems, HollowCandlesFillOnlyFallingBodies) {
    view.Type = TChartGraphType::HollowCandles;
    auto rising = Bar(1.005, 1.010, 1.015, 1.000);
    auto falling = Bar(1.010, 1.005, 1.015, 1.000);
    TImageCanvas up(260, 230), down(260, 230);
    Paint(*Item(rising.get()), up);
    Paint(*Item(falling.get()), down);
    EXPECT_EQ(up.At(100, 110), Graphics);
    EXPECT_EQ(up.At(110, 130), clWhite);
    EXPECT_EQ(down.At(100, 110), Graphics);
    EXPECT_EQ(down.At(110, 130), Graphics);
}

TEST_F(SeriesItems, BarsCarryOpenAndCloseTicksUnlessTheTypeDropsThem) {
    auto bar = Bar(1.005, 1.010, 1.015, 1.000);
    for (TChartGraphType type : {TChartGraphType::Bars, TChartGraphType::BarsWithoutTicks}) {
        view.Type = type;
        TImageCanvas image(260, 230);
        Paint(*Item(bar.get()), image);
        const bool ticks = type == TChartGraphType::Bars;
        EXPECT_EQ(image.At(120, 130), Graphics);
        EXPECT_EQ(image.At(105, 160), ticks ? Graphics : clWhite) << "open tick on the left";
        EXPECT_EQ(image.At(135, 110), ticks ? Graphics : clWhite) << "close tick on the right";
        EXPECT_EQ(image.At(135, 160), clWhite);
    }
}

TEST_F(SeriesItems, CloseLineRunsToTheNextBarAndTheLastIsStillHit) {
    view.Type = TChartGraphType::CloseLine;
    auto first = Bar(1.0, 1.010, 1.02, 1.0);
    auto last = Bar(1.0, 1.005, 1.02, 1.0);
    last->AxisTime = BarX + Minute; // 60 pixels on
    first->Next = last.get();
    last->Prev = first.get();
    auto a = Item(first.get()), b = Item(last.get());
    Tgroup series(context);
    series.AddUnchecked(a.get());
    series.AddUnchecked(b.get());
    TImageCanvas image(260, 230);
    Paint(*a, image);
    Paint(*b, image);
    EXPECT_EQ(image.At(150, 135), Graphics) << "half way, (110 + 160) / 2";
    EXPECT_EQ(image.At(200, 160), clWhite) << "nothing after the last close";
    EXPECT_EQ(b->HitTest({181, 160}), b.get());
    EXPECT_EQ(b->HitTest({125, 113}), a.get()) << "nearer the previous close: the bar before";
    EXPECT_EQ(b->HitTest({150, 200}), nullptr);
    series.Clear(false);
}

TEST_F(SeriesItems, HitsOnExtentTicksAndBodyButNeverByRubberBand) {
    view.Type = TChartGraphType::FilledCandles;
    auto bar = Bar(1.005, 1.010, 1.015, 1.000);
    auto item = Item(bar.get());
    struct Case {
        TPoint p;
        bool hit;
    } cases[] = {{{120, 60}, true},  {{124, 214}, true},  {{125, 100}, false}, {{100, 130}, true},
                 {{139, 159}, true}, {{140, 130}, false}, {{97, 161}, true},   {{143, 110}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(item->HitTest(c.p) != nullptr, c.hit) << c.p.x << "," << c.p.y;
    EXPECT_EQ(item->HitTestRect({0, 0, 260, 230}, false), nullptr);
    view.Type = TChartGraphType::HeikinAshi;
    bar->HAOpen = 1.005;
    EXPECT_EQ(item->HitTest({100, 130}), nullptr) << "Heikin-Ashi: the high-low box only";
    layers.Items(0).SetSelectable(false);
    EXPECT_EQ(item->HitTest({120, 60}), nullptr);
}

TEST_F(SeriesItems, TickColumnsAndTheCommentKey) {
    view.Type = TChartGraphType::Ticks;
    auto rising = Bar(1.0, 1.003, 1.01, 1.0, 3 * Minute / 60); // three one-pixel columns
    TImageCanvas image(260, 230);
    Paint(*Item(rising.get()), image);
    EXPECT_EQ(image.At(120, 195), Graphics) << "step 1: 1.001 to 1.002";
    EXPECT_EQ(image.At(121, 185), Graphics);
    EXPECT_EQ(image.At(122, 175), Graphics);
    EXPECT_EQ(image.At(123, 175), clWhite);
    EXPECT_EQ(image.At(120, 175), clWhite);

    auto flat = Bar(1.01, 1.01, 1.01, 1.01, Minute / 60); // one column that did not move
    auto item = Item(flat.get());
    TImageCanvas still(260, 230);
    Paint(*item, still);
    EXPECT_EQ(still.At(120, 110), 0x0000FF);

    flat->InstrumentId = 12;
    flat->IntervalCode = 60;
    flat->SetTime(EncodeDateTime(2024, 1, 2, 3, 4, 5));
    EXPECT_EQ(item->GetCommentKey(), "12602024.01.02_03:04:05");
    TBoxX0Column column;
    item->SetData(&column);
    EXPECT_EQ(item->GetCommentKey(), "");
    double x = 0;
    EXPECT_FALSE(item->GetCandleX(x));
}

TEST_F(SeriesItems, BarCommentsLiveInTheViewsCommentGroup) {
    Tgroup comments(context);
    view.Comments = &comments;
    auto bar = Bar(1.0, 1.01, 1.02, 1.0);
    auto item = Item(bar.get());
    std::vector<std::string> destroyed;
    auto note = std::make_unique<TStandIn>(context, TChartObjectKind::Comment, "note");
    note->Destroyed = &destroyed;
    TBg* raw = note.get();
    item->SetComment(std::move(note));
    EXPECT_EQ(item->GetComment(), raw);
    EXPECT_TRUE(comments.Contains(raw));
    item.reset();
    EXPECT_TRUE(destroyed.empty()) << "the bar does not own it";
    item = Item(bar.get());
    item->SetCommentRef(nullptr);
    auto other = Item(bar.get());
    other->SetComment(nullptr);
    comments.Remove(raw, true);
    EXPECT_EQ(destroyed, std::vector<std::string>{"note"});
}

TEST_F(SeriesItems, PointAndFigureColumns) {
    TBoxX0Column rising;
    rising.AxisTime = BarX;
    rising.Duration = 0; // one minute wide: 30 pixels each side
    rising.BoxCount = 2;
    rising.Rising = true;
    rising.BoxSize = 0.005;
    rising.FirstPrice = 1.005;
    rising.Stale = false;
    TPointFigure x(context);
    x.SetData(&rising);
    x.SetPaintGroup(&group);
    TImageCanvas image(260, 230);
    Paint(x, image);
    EXPECT_EQ(image.At(90, 160), Up) << "the first box's lower-left corner";
    EXPECT_EQ(image.At(120, 135), Up) << "crossing in the first box";
    EXPECT_EQ(image.At(120, 85), Up) << "and in the second";
    EXPECT_EQ(image.At(120, 50), clWhite);
    EXPECT_EQ(x.HitTest({100, 100}), &x);
    EXPECT_EQ(x.HitTest({150, 100}), nullptr) << "right edge outside";
    EXPECT_EQ(x.HitTest({100, 160}), nullptr) << "bottom edge outside";
    EXPECT_EQ(x.HitTestRect({140, 0, 200, 100}, false), &x);

    TBoxX0Column falling = rising;
    falling.Rising = false;
    falling.BoxCount = 1;
    TPointFigure o(context);
    o.SetData(&falling);
    o.SetPaintGroup(&group);
    TImageCanvas circle(260, 230);
    Paint(o, circle);
    EXPECT_EQ(circle.At(120, 110), Down) << "the top of the ring between p0 and p0 + s";
    EXPECT_EQ(circle.At(120, 135), clWhite) << "boxes are never filled";

    falling.Stale = true;
    TImageCanvas none(260, 230);
    Paint(o, none);
    EXPECT_EQ(none.At(120, 110), clWhite);
    EXPECT_EQ(o.HitTest({120, 130}), nullptr);
    EXPECT_EQ(o.HitTestRect({0, 0, 260, 230}, false), nullptr);
}

namespace {

std::unique_ptr<TTSGrSymbol> Symbol(const TChartObjectContext& context, int below, const char* system, int output,
                                    int width, int height, int spare) {
    auto symbol = NewChartObject<TTSGrSymbol>(context, 0.0, 0.0);
    symbol->Below = below;
    symbol->GroupKey = system;
    symbol->OutputIndex = output;
    symbol->Text = "x";
    symbol->TextWidth = width;
    symbol->TextHeight = height;
    symbol->SpareGap = spare;
    return symbol;
}

} // namespace

// Trading-system symbols stack above the high and below the low of their bar, also while the
// bar's own layer is hidden, and are found through the bar's hit test.
TEST_F(SeriesItems, SymbolsStackAroundTheBarAndAreHitThroughIt) {
    auto bar = Bar(1.005, 1.010, 1.015, 1.000); // high at pixel 60, low at 210, x at 120
    auto item = Item(bar.get());
    EXPECT_FALSE(item->HasSymbols());
    const TChartObjectContext on{nullptr, nullptr, &time, &price, &layers.GetLayer("TradingSystems"), &layers};
    auto& symbols = item->GetSymbols();
    ASSERT_TRUE(item->HasSymbols());
    symbols.push_back(Symbol(on, 1, "B", 1, 8, 12, 0));
    symbols.push_back(Symbol(on, 0, "A", 0, 10, 12, 3));
    symbols.push_back(Symbol(on, 1, "A", 2, 6, 8, 2));
    symbols.push_back(Symbol(on, 0, "B", 0, 9, 14, 0));
    TTSGrSymbol *aboveA = symbols[1].get(), *aboveB = symbols[3].get(), *belowA = symbols[2].get(),
                *belowB = symbols[0].get();
    layers.Items(0).SetVisible(false);
    TImageCanvas image(260, 260);
    Paint(*item, image);

    // Above: B before A, A nearest the bar; below: A before B, A nearest.
    ASSERT_EQ(symbols.size(), 4u);
    EXPECT_EQ(symbols[0].get(), aboveB);
    EXPECT_EQ(symbols[1].get(), aboveA);
    EXPECT_EQ(symbols[2].get(), belowA);
    EXPECT_EQ(symbols[3].get(), belowB);
    struct Case {
        const TTSGrSymbol* symbol;
        int x, y;
    } places[] = {{aboveA, 115, 60 - (10 + 12 + 3)},
                  {aboveB, 116, 60 - 25 - (5 + 14)},
                  {belowA, 117, 210 + 10},
                  {belowB, 116, 210 + 5 + (10 + 8 + 2)}};
    for (const Case& c : places) {
        EXPECT_EQ(c.symbol->DrawX, c.x) << c.symbol->GroupKey << c.symbol->OutputIndex;
        EXPECT_EQ(c.symbol->DrawY, c.y) << c.symbol->GroupKey << c.symbol->OutputIndex;
    }

    // Hit where drawn, through the bar and through the bar's group.
    layers.Items(0).SetVisible(true);
    EXPECT_EQ(item->FindSymbolAt({117, 40}), aboveA);
    EXPECT_EQ(item->FindSymbolAt({117, 20}), aboveB);
    EXPECT_EQ(item->FindSymbolAt({119, 236}), belowB);
    EXPECT_EQ(item->FindSymbolAt({200, 40}), nullptr);
    Tgroup bars(context);
    bars.Add(item.get());
    EXPECT_EQ(bars.HitTestAll({117, 224}), std::vector<TBg*>{belowA});
    bars.Clear(false);

    // Taking one system's symbols off leaves the other's in order.
    item->RemoveSymbolsOf("B");
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(symbols[0]->Below, 0);
    EXPECT_EQ(symbols[1]->Below, 1);
    item->RemoveSymbolsOf("a"); // names are compared exactly
    EXPECT_EQ(symbols.size(), 2u);
    item->ClearSymbols();
    EXPECT_TRUE(symbols.empty());
}

namespace {

// Runs of one-minute bars `pixelsPerBar` apart from `firstPixel`, painted together as a pane
// paints them.
class CandleRuns : public SeriesItems {
protected:
    void Axis(double pixelsPerBar, double firstPixel = 4) {
        time.SetUnitsPerPixel(Minute / pixelsPerBar);
        time.SetOrigin(BarX - firstPixel * Minute / pixelsPerBar);
    }
    void AddBar(double open, double close, double high, double low, int index) {
        AddBarAt(open, close, high, low, BarX + index * Minute);
    }
    void AddBarAt(double open, double close, double high, double low, double axisTime) {
        auto c = std::make_unique<Tcandle>(45000.0);
        c->Open = open;
        c->Close = close;
        c->High = high;
        c->Low = low;
        c->HAOpen = (open + close) / 2;
        c->Duration = Minute;
        c->AxisTime = axisTime;
        auto item = Item(c.get());
        members.push_back(item.get());
        candles.push_back(std::move(c));
        items.push_back(std::move(item));
    }
    void PaintAll(TImageCanvas& image) { TGRcandle::PaintRun(image.Canvas(), {}, members); }

    std::vector<std::unique_ptr<Tcandle>> candles;
    std::vector<std::unique_ptr<TGRcandle>> items;
    std::vector<TBg*> members;
};

} // namespace

TEST_F(CandleRuns, TwoHundredWideBarsPaintAsBefore) {
    Axis(8);
    for (int i = 0; i < 200; ++i) {
        const double mid = 1.01 + 0.006 * std::sin(i * 0.05);
        const double open = mid + 0.002 * std::sin(i * 0.7);
        // Every seventeenth bar is flat: its body is a level line.
        const double close = i % 17 == 0 ? open : mid - 0.002 * std::cos(i * 0.3);
        AddBar(open, close, std::max(open, close) + 0.0004 * (i % 5), std::min(open, close) - 0.0003 * (i % 4), i);
    }
    const struct {
        TChartGraphType type;
        int width;
        const char* md5;
    } cases[] = {
        {TChartGraphType::FilledCandles, 1, "e6a6c719e7b818355028967280b8bb8d"},
        {TChartGraphType::FilledCandles, 2, "e3698cfeed3a6f8ff3a29649e6479189"},
        {TChartGraphType::HollowCandles, 1, "1a4ffb6f0e9e1370be3cd4000ca729b6"},
        {TChartGraphType::HeikinAshi, 1, "a881ed2e43f5fec8938b38479071fe7b"},
        {TChartGraphType::Bars, 1, "d315ef3fc26e95451b4975bb5129fc95"},
        {TChartGraphType::BarsWithoutTicks, 1, "105f976888745ddfd6632ac80cc24a1a"},
    };
    for (const auto& c : cases) {
        view.Type = c.type;
        group.CandleLineWidth = c.width;
        TImageCanvas image(1610, 230);
        PaintAll(image);
        const QImage& picture = image.Image();
        const QByteArray md5 = QCryptographicHash::hash(
            QByteArrayView(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes()),
            QCryptographicHash::Md5).toHex();
        EXPECT_EQ(md5.toStdString(), c.md5) << "type " << int(c.type) << ", width " << c.width;
    }
}

// Ten bars a pixel: each column is one line from its highest high to its lowest low, in the
// colour of its first open against its last close, and nothing beside it.
TEST_F(CandleRuns, BarsNarrowerThanAPixelDrawOneLinePerColumn) {
    Axis(0.1);
    // Ten bars spread within a pixel column.
    const auto at = [&](int column, int i) { return time.PixelToValue(column) + (i - 4.5) * 0.08 * Minute * 10; };
    for (int i = 0; i < 10; ++i) // column 4: rising from 1.005 to 1.009, high 1.012, low 1.001
        AddBarAt(1.005 + 0.0004 * i, 1.0054 + 0.0004 * i, i == 3 ? 1.012 : 1.0095, i == 7 ? 1.001 : 1.004, at(4, i));
    for (int i = 0; i < 10; ++i) // column 5: falling from 1.015 to 1.010
        AddBarAt(1.015 - 0.0005 * i, 1.0145 - 0.0005 * i, 1.016, 1.009, at(5, i));
    for (TChartGraphType type : {TChartGraphType::FilledCandles, TChartGraphType::Bars}) {
        view.Type = type;
        TImageCanvas image(20, 230);
        PaintAll(image);
        const TColor up = type == TChartGraphType::Bars ? Graphics : Up;
        const TColor down = type == TChartGraphType::Bars ? Graphics : Down;
        SCOPED_TRACE(int(type));
        EXPECT_EQ(image.At(4, 90), up) << "the column's high";
        EXPECT_EQ(image.At(4, 200), up) << "the column's low";
        EXPECT_EQ(image.At(4, 89), clWhite);
        EXPECT_EQ(image.At(4, 201), clWhite);
        EXPECT_EQ(image.At(5, 50), down);
        EXPECT_EQ(image.At(5, 120), down);
        EXPECT_EQ(image.At(3, 150), clWhite);
        EXPECT_EQ(image.At(6, 100), clWhite);
    }
}
