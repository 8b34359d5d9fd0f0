// The cross-hair over a chart's panes: which lines show where, their colour over the
// background, the guarded show and hide steps, the drawing tools that keep it away, its labels
// on the time rule and the price scale; and the measuring tag's text, box and mouse-up.
#include "chartwin/CrossHair.h"
#include "ThreePanes.h"
#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/PriceView.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/TimeRule.h"
#include "core/ChartUpdateFlags.h"
#include "core/DateTime.h"
#include "core/FontSubstituting.h"
#include "market/MarketFixture.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEnterEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace korvane;

namespace {

constexpr TColor CrossColor = 0x0000FF; // red, over any background the test gives

// The cross-hair's look for the test, every line and label on; the options' look again after.
class CrossOptions {
public:
    // The look turns every line and label on, in red with its own label fill and border, and
    // applies at once. The destructor clears it so later tests see the options' own look.
    CrossOptions() {
        look_.Vertical = look_.Horizontal = look_.TimeLabel = look_.PriceLabel = true;
        look_.Color = CrossColor;
        look_.LabelFill = 0x00FFFF;
        look_.LabelBorder = 0xFF0000;
        Apply();
    }
    ~CrossOptions() { SetCrossLookForTests(std::nullopt); }
    // Changes only which lines show and whether the time label shows, keeps the colours, and
    // applies the look again.
    void Set(bool vertical, bool horizontal, bool timeLabel = true) {
        look_.Vertical = vertical;
        look_.Horizontal = horizontal;
        look_.TimeLabel = timeLabel;
        Apply();
    }

private:
    void Apply() { SetCrossLookForTests(look_); }
    TCrossLook look_;
};

// Builds a mouse event with the point in the area's coordinates and on the screen. It is delivered
// with sendEvent, which handles it before returning, so the result can be checked on the next
// line.
void Send(QWidget* area, QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::NoButton,
          Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent event(type, QPointF(p), QPointF(area->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(area, &event);
}

// The pointer enters the area and moves to the point.
void Hover(QWidget* area, QPoint p) {
    const QPointF local(p);
    QEnterEvent event(local, local, QPointF(area->mapToGlobal(p)));
    QApplication::sendEvent(area, &event);
    Send(area, QEvent::MouseMove, p);
}

// Three panes on a shown body: a price pane and two indicator panes.
class CrossHairTest : public ::testing::Test {
protected:
    // FullRepaint fills each pane's chart buffer first; the pixel checks compare the shown area
    // with that picture.
    CrossHairTest() {
        panes = test::ShowWithThreePanes(body);
        for (TGrFrame* pane : panes)
            pane->FullRepaint();
        body.SetCrossHairOn(true);
    }
    void Hover(TGrFrame* pane, QPoint p) { ::Hover(pane->ChartArea(), p); }
    QImage Shown(TGrFrame* pane) { return pane->ChartArea()->grab().toImage(); }
    // Packs the pixel with red in the low byte, green next and blue in bits 16 to 23, so
    // CrossColor's 0x0000FF reads as pure red.
    TColor Pixel(TGrFrame* pane, QPoint p) {
        const QRgb c = Shown(pane).pixel(p);
        return TColor(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16);
    }

    CrossOptions options;
    TGrFrameSet body{nullptr, 0};
    std::vector<TGrFrame*> panes;
};

} // namespace

TEST_F(CrossHairTest, TheVerticalLineCrossesEveryPaneAndTheHorizontalOnlyThePaneUnderThePointer) {
    struct Case {
        bool vertical, horizontal;
    };
    // For each mix of lines, the pointer over pane 1 at (300, 40) draws the vertical line in all
    // three panes at the same x. The horizontal line is drawn only in pane 1.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        options.Set(c.vertical, c.horizontal);
        Hover(panes[1], {300, 40});
        for (size_t i = 0; i < panes.size(); ++i) {
            const TcrossDescriptor& cross = panes[i]->CrossHair();
            EXPECT_EQ(cross.VerticalDrawn, c.vertical) << i;
            EXPECT_EQ(cross.HorizontalDrawn, c.horizontal && i == 1) << i;
            EXPECT_EQ(cross.ClientPosition().x, 300) << "one position for every pane";
        }
        // Leaving the area takes every line away, so each case starts without lines.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(panes[1]->ChartArea(), &leave);
        for (TGrFrame* pane : panes)
            EXPECT_FALSE(pane->CrossHair().VerticalDrawn || pane->CrossHair().HorizontalDrawn);
    }
}

TEST_F(CrossHairTest, TheLineShowsInTheCrossColourOverTheBackgroundAndGuardsItsSteps) {
    // Points where the picture under the lines is plain background (no grid line there).
    const TColor background = panes[0]->GetChartColor(17);
    auto plain = [&](TGrFrame* pane, QPoint p) {
        const QRgb c = pane->ChartBuffer().pixel(p);
        return TColor(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16) == background;
    };
    // Rows are searched where x = 20 and x = 250 show plain background in panes 0 and 2. Because
    // `high` must stay below 60 and `row` starts at 61, the probe on the vertical line never lies
    // on the horizontal one.
    int row = 61;
    while (!plain(panes[0], {20, row}) || !plain(panes[2], {20, row}))
        ++row;
    int high = 5; // a row near the top where the vertical line crosses plain background
    while (!plain(panes[0], {250, high}) || !plain(panes[2], {250, high}))
        ++high;
    ASSERT_LT(high, 60);
    Hover(panes[0], {250, row});
    ASSERT_NE(background, CrossColor);
    EXPECT_EQ(Pixel(panes[0], {250, high}), CrossColor);
    EXPECT_EQ(Pixel(panes[2], {250, high}), CrossColor) << "the vertical line in another pane";
    EXPECT_EQ(Pixel(panes[0], {20, row}), CrossColor) << "the horizontal line";
    // The horizontal line is drawn only in the hovered pane, so pane 2 shows background at that
    // row.
    EXPECT_EQ(Pixel(panes[2], {20, row}), background);

    TcrossDescriptor& cross = panes[0]->CrossHair();
    // Repeated DrawLines or EraseLines calls leave the picture as one call does. After erasing,
    // the area shows exactly the chart buffer.
    cross.DrawLines(); // drawing twice draws once: xor would take it away again
    EXPECT_EQ(Pixel(panes[0], {250, high}), CrossColor);
    cross.EraseLines();
    const QImage erased = Shown(panes[0]);
    cross.EraseLines();
    EXPECT_EQ(Shown(panes[0]), erased) << "erasing twice changes nothing";
    EXPECT_EQ(erased, panes[0]->ChartBuffer().copy(0, 0, erased.width(), erased.height()));

    // A move takes the lines along: the old column is clean again.
    Send(panes[0]->ChartArea(), QEvent::MouseMove, {400, row});
    EXPECT_EQ(Pixel(panes[0], {250, high}), background);
    EXPECT_EQ(Pixel(panes[0], {400, 10}), CrossColor);
}

TEST_F(CrossHairTest, NoCrossHairWhileADrawingToolIsActiveOrTheSwitchIsOff) {
    // A drawing tool active in pane 2 keeps the cross-hair off every pane: each one shows its
    // chart buffer unchanged. StartSelectionTool then ends the tool mode before the switch is
    // tried.
    panes[2]->Mouse().StartToolMode({});
    Hover(panes[0], {250, 60});
    for (TGrFrame* pane : panes)
        EXPECT_EQ(Shown(pane), pane->ChartBuffer().copy(0, 0, pane->ChartArea()->width(), pane->ChartArea()->height()));
    body.StartSelectionTool();

    // Turning the switch off unchecks its toolbar action, and a later hover draws no line.
    body.ToggleCrossHairItem();
    EXPECT_FALSE(body.findChild<QAction*>("ShowCrossHairTBItem")->isChecked());
    Hover(panes[0], {260, 70});
    EXPECT_FALSE(panes[0]->CrossHair().VerticalDrawn);
    EXPECT_EQ(Pixel(panes[0], {260, 10}), panes[0]->GetChartColor(17));
}

TEST_F(CrossHairTest, TheRuleAndTheScaleLabelTheCrossHairOnlyWhileItShows) {
    // There is no time label while no cross-hair shows. After the hover, the label's left edge is
    // the pointer's x mapped from the pane to the time rule.
    EXPECT_FALSE(CrossTimeLabel(body, *body.TimeRule(), body.TimeRule()->Grid().Items()));
    Hover(panes[1], {320, 50});
    const auto label = CrossTimeLabel(body, *body.TimeRule(), body.TimeRule()->Grid().Items());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Left, body.TimeRule()->mapFromGlobal(panes[1]->ChartArea()->mapToGlobal(QPoint(320, 0))).x());
    // With the time label turned off the label goes, even though both lines still show.
    options.Set(true, true, false);
    EXPECT_FALSE(CrossTimeLabel(body, *body.TimeRule(), body.TimeRule()->Grid().Items()));

    // The pointer's place is the hovered pane, its x, and the price that pane's price axis gives
    // for row 50.
    const auto place = body.PointerPlace();
    ASSERT_TRUE(place);
    EXPECT_EQ(place->Pane, panes[1]);
    EXPECT_EQ(place->X, 320);
    EXPECT_DOUBLE_EQ(place->Price, panes[1]->FirstGraphicsSet()->PriceAxis().PixelToValueF(50));
}

TEST(MeasureTagTest, TextsAndBoxes) {
    struct TextCase {
        TMeasureValues values;
        bool pricePane;
        std::string text;
    };
    // The text is bars, points and end price between " / ", with a blank at each end. Off the
    // price pane only the bars show. Missing points or an empty price leave their fields blank but
    // keep the separators.
    const TextCase texts[] = {
        {{12, 35, "1.2335"}, true, " 12 / 35 / 1.2335 "},
        {{12, 35, "1.2335"}, false, " 12 "},
        {{12, std::nullopt, ""}, true, " 12 /  /  "},
        {{0, 0, "1.2300"}, true, " 0 / 0 / 1.2300 "},
    };
    for (const TextCase& c : texts)
        EXPECT_EQ(MeasureText(c.values, c.pricePane), c.text);
    // The price is written with exactly the given digits, so 110.2 with 2 digits becomes "110.20".
    EXPECT_EQ(MeasurePriceText(1.23456, 5), "1.23456");
    EXPECT_EQ(MeasurePriceText(0.8512, 4), "0.8512");
    EXPECT_EQ(MeasurePriceText(110.2, 2), "110.20");

    // The box lies beyond the end in the direction of the drag.
    const TSize text{40, 12};
    // The box, sized to the text, starts at the drag's end and extends in the drag's direction.
    // From (100,100) to (150,130) it spans x 150..190 and y 130..142. From (100,100) to (60,70) it
    // spans x 60−40 = 20..60 and y 70−12 = 58..70.
    EXPECT_EQ(MeasureTagBox({100, 100}, {150, 130}, text), (TRect{150, 130, 190, 142}));
    EXPECT_EQ(MeasureTagBox({100, 100}, {60, 70}, text), (TRect{20, 58, 60, 70})) << "right to left, upward";
}

namespace {

// A shown chart window of 30 one-minute bars of EUR/USD (4 digits).
class MeasureOnChartTest : public ::testing::Test {
protected:
    MeasureOnChartTest() {
        test::LoadPairs(test::StandardPairs());
        LoadFontSubstitutions("ENU");
        InitChartDrawingGlobals({1024, 768, 96});
        window.InitChart(1, 1, TQuoteSide::Bid, 0);
        window.resize(1000, 600);
        window.show();
        TSSGraphicsView& view = *window.ChartModel()->CandleView();
        // Bar i opens at 1.2 + i·0.0001 at minute i after 10:00. EndOfData and a NewRates update
        // then show the chart before the cross-hair is turned on.
        for (int i = 0; i < 30; ++i) {
            const double open = 1.2 + i * 1e-4;
            const TDateTime t = EncodeDateTime(2026, 3, 4, 10, i, 0, 0);
            view.AddCandle(true, open, open + 1e-4, open + 2e-4, open - 1e-4, t, t, 1);
        }
        view.EndOfData();
        window.WMChartUpdate(chartflag::NewRates);
        QApplication::processEvents();
        body().SetCrossHairOn(true);
    }
    TGrFrameSet& body() { return *window.Body(); }
    TGrFrame& price() { return *body().GetPricePane(); }
    // BarX and Row turn a bar's time and a price into pixels of the price pane, so drags can be
    // aimed at bars and prices.
    int BarX(int bar) {
        return body().TimeAxis().ValueToPixel(window.ChartModel()->CandleView()->GetCandle(bar)->AxisTime);
    }
    int Row(double price) { return this->price().FirstGraphicsSet()->PriceAxis().ValueToPixel(price); }

    CrossOptions options;
    TGraphBase_Window window;
};

} // namespace

TEST_F(MeasureOnChartTest, ADragMeasuresBarsPointsAndTheEndPrice) {
    ASSERT_TRUE(window.ChartModel()->CandleView()->CurrentRates());
    QWidget* area = price().ChartArea();
    // The drag goes from bar 5 at 1.2300 to bar 17 at 1.2335. That is 17 − 5 = 12 bars and (1.2335
    // − 1.2300) / 0.0001 = 35 points on this 4-digit pair, hence the text checked below.
    const QPoint from(BarX(5), Row(1.2300)), to(BarX(17), Row(1.2335));
    ASSERT_NE(from.y(), to.y());
    Hover(area, from);
    Send(area, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(area, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    TcrossDescriptor& cross = price().CrossHair();
    EXPECT_TRUE(cross.TagDrawn);
    EXPECT_EQ(cross.Text, " 12 / 35 / 1.2335 ");
    EXPECT_EQ(cross.TextBox.Left, to.x()) << "left to right";
    EXPECT_EQ(cross.TextBox.Bottom, to.y()) << "upward";
    EXPECT_EQ(price().Mouse().Cursor(), 111);

    // Releasing the button ends the measure: the tag, the press and the pane's grab all go.
    Send(area, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(cross.TagDrawn);
    EXPECT_FALSE(cross.Pressed);
    EXPECT_FALSE(price().Mouse().GrabActive());
}

TEST_F(MeasureOnChartTest, AMouseUpAfterASwallowedOneOnlyReArms) {
    QWidget* area = price().ChartArea();
    const QPoint from(BarX(3), Row(1.2010));
    Hover(area, from);
    Send(area, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(area, QEvent::MouseMove, from + QPoint(40, -20), Qt::NoButton, Qt::LeftButton);
    // With SwallowNextUp set, a mouse-up only clears the flag and leaves the drawn tag as it was.
    price().Mouse().SwallowNextUp = true;
    price().CrossHair().CrossHairMouseUp(mousebutton::Left, 0, from.x() + 40, from.y() - 20);
    EXPECT_FALSE(price().Mouse().SwallowNextUp);
    EXPECT_TRUE(price().CrossHair().TagDrawn) << "nothing else changed";
}

TEST_F(MeasureOnChartTest, ADoubleClickTurnsMeasuringIntoGrabbing) {
    QWidget* area = price().ChartArea();
    const QPoint at(BarX(10), Row(1.2015));
    Hover(area, at);
    // A double click leaves measuring mode. The pane accepts presses again only after pending
    // events have run, hence the wait of up to five seconds.
    Send(area, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(price().CrossHair().MeasuringMode);
    Send(area, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // The pane takes presses again once the double click's own action has run.
    QDeadlineTimer deadline(5000);
    while (!price().Mouse().OnMouseDown && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(price().Mouse().OnMouseDown);
    // A press after that starts a grab instead of a measure, and the release ends it.
    Send(area, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(price().Mouse().GrabActive());
    Send(area, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(price().Mouse().GrabActive());
}

TEST(CrossLineStrip, ThePenStylesPatternsXorTheirPixels) {
    QImage picture(12, 1, QImage::Format_RGB32);
    picture.fill(QColor(200, 200, 200));
    struct Case {
        TPenStyle style;
        int phase;
        const char* drawn; // '1' where the pen shows
    };
    // Each character is '1' where the strip's pixel differs from the picture's. Dot repeats "100";
    // starting one pixel in, it reads 0,0,1, which gives "001001001001".
    const Case cases[] = {
        {TPenStyle::Solid, 0, "111111111111"},
        {TPenStyle::Dash, 0, "111100111100"},
        {TPenStyle::Dot, 0, "100100100100"},
        {TPenStyle::Dot, 1, "001001001001"}, // the strip starts one pixel into the pattern
        {TPenStyle::DashDotDot, 0, "111100100100"},
        {TPenStyle::Clear, 0, "000000000000"},
    };
    for (const Case& c : cases) {
        const QImage strip = XorStrip(picture, QRect(0, 0, 12, 1), 0x0000FF, c.style, c.phase);
        std::string drawn;
        for (int x = 0; x < 12; ++x)
            drawn += strip.pixel(x, 0) == picture.pixel(x, 0) ? '0' : '1';
        EXPECT_EQ(drawn, c.drawn) << int(c.style);
    }
    // Twice xor-ed, a pixel is the picture's again.
    const QImage once = XorStrip(picture, QRect(0, 0, 12, 1), 0x0000FF, TPenStyle::Solid);
    // Xor with the same colour twice restores each pixel, which is what lets a drawn line be taken
    // away by drawing it again.
    EXPECT_EQ(XorStrip(once, QRect(0, 0, 12, 1), 0x0000FF, TPenStyle::Solid), picture);
}

TEST(CrossLineStrip, APartRepaintedAloneContinuesTheLinesPattern) {
    // A vertical dashed line through a 3 x 12 picture: a patch of rows 5 to 9 holds the rows
    // the whole line draws there, not a pattern restarted at the patch's top.
    QImage picture(3, 12, QImage::Format_RGB32);
    picture.fill(QColor(200, 200, 200));
    QImage whole = picture;
    XorLine(whole, QRect(1, 0, 1, 12), 0x0000FF, TPenStyle::DashDot);
    const QRect part(0, 5, 3, 5);
    QImage patch = picture.copy(part);
    // The line's rectangle is shifted up by the patch's top, so the patch's row 0 takes the
    // pattern of the whole picture's row 5 instead of restarting it.
    XorLine(patch, QRect(1, -part.top(), 1, picture.height()), 0x0000FF, TPenStyle::DashDot);
    EXPECT_EQ(patch, whole.copy(part));
    // A strip wholly outside the image draws nothing.
    QImage untouched = picture;
    // x = 7 lies beyond the picture's 3-pixel width.
    XorLine(untouched, QRect(7, 0, 1, 12), 0x0000FF, TPenStyle::Solid);
    EXPECT_EQ(untouched, picture);
}
