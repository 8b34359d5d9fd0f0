// The pane stack of a chart body: shares of the panel for new indicator panes, the trading-
// system pane kept last, refused removals and moves; and the price grid step.
#include "chartwin/ChartBody.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chartwin/ChartBodyRoles.h"
#include "chartwin/ChartPane.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cmath>

using namespace korvane;

namespace {

class ChartBodyTest : public ::testing::Test {
protected:
    ChartBodyTest() {
        // The roles are installed before the body is sized or shown.
        InstallBodyRoles(body);
        body.resize(800, 700);
        body.show();
        QApplication::processEvents();
        // Corrects the body's height so the pane panel comes out at exactly 600. If the panel
        // measured 640 at a body height of 700, the body becomes 660 and the panel 600, with the
        // chrome around the panel unchanged.
        body.resize(800, 700 + 600 - body.PanePanel()->height());
        QApplication::processEvents();
    }
    TGrFrame* Add(uint32_t kind) {
        // Each pane gets a fresh id and an empty logical layer set.
        return body.AddPaneWithNewId(kind, 0, std::make_unique<TLogicalLayerSet>());
    }
    // Every splitter stands between the neighbours it names.
    void ExpectSplittersConsistent() {
        // N panes need N - 1 splitters, one between each neighbouring pair.
        ASSERT_EQ(body.Splitters().size() + 1, body.Panes().size());
        for (size_t i = 0; i < body.Splitters().size(); ++i) {
            EXPECT_EQ(body.Splitters()[i]->PaneAbove, body.Panes()[i]) << i;
            EXPECT_EQ(body.Splitters()[i]->PaneBelow, body.Panes()[i + 1]) << i;
        }
    }
    TGrFrameSet body{nullptr, 0};
};

} // namespace

TEST_F(ChartBodyTest, NewIndicatorPanesTakeAShareOfThePanel) {
    ASSERT_EQ(body.PanePanel()->height(), 600);
    TGrFrame* price = Add(panekind::Price);
    EXPECT_EQ(body.GetPricePane(), price);
    TGrFrame* first = Add(panekind::Indicator);
    // The first indicator pane takes a quarter of the 600 pixels, which is 150.
    EXPECT_EQ(first->GetHeight(), 150);
    TGrFrame* second = Add(panekind::Indicator);
    // A second indicator pane brings both to 100. The price pane keeps the rest after two
    // splitters.
    EXPECT_EQ(first->GetHeight(), 100);
    EXPECT_EQ(second->GetHeight(), 100);
    EXPECT_EQ(price->GetHeight(), 600 - 200 - 2 * body.Splitters()[0]->Height);
    // The last pane reaches the bottom of the panel.
    EXPECT_EQ(second->Top + second->GetHeight(), 600);
    ExpectSplittersConsistent();

    EXPECT_EQ(body.RemovePane(price), -1) << "the price pane stays";
    EXPECT_EQ(body.RemovePane(first), 0);
    EXPECT_EQ(body.GetPaneCount(), 2);
    ExpectSplittersConsistent();
}

TEST_F(ChartBodyTest, TheTradingSystemPaneStaysLastAndEndsCannotMoveFurther) {
    TGrFrame* price = Add(panekind::Price);
    TGrFrame* system = Add(panekind::TradingSystem);
    TGrFrame* indicator = Add(panekind::Indicator);
    ASSERT_EQ(body.GetPaneCount(), 3);
    // The indicator is added after the trading-system pane but goes in before it, so the
    // trading-system pane stays last.
    EXPECT_EQ(body.GetPane(1), indicator);
    EXPECT_EQ(body.GetLastPane(), system);
    EXPECT_TRUE(body.HasTradingSystemPane());
    ExpectSplittersConsistent();

    // -2 means the pane is already at that end: the price pane is at the top and the
    // trading-system pane is at the bottom.
    EXPECT_EQ(body.MovePaneUp(price), -2);
    EXPECT_EQ(body.MovePaneDown(system), -2);
    // The indicator moves above the price pane, to index 0.
    EXPECT_EQ(body.MovePaneUp(indicator), 0);
    EXPECT_EQ(body.GetPane(0), indicator);
    ExpectSplittersConsistent();

    body.RemoveTradingSystemPane();
    EXPECT_FALSE(body.HasTradingSystemPane());
    ExpectSplittersConsistent();
    EXPECT_EQ(body.RemovePane(indicator), 0);
    EXPECT_EQ(body.RemovePane(price), -1) << "the price pane and the last pane stay";
    EXPECT_EQ(body.GetPaneCount(), 1);
}

TEST(PriceGridStepTest, StepsFollowTheVisibleRange) {
    struct Case {
        double min, max;
        double top, bottom, minor;
        int exponent;
    };
    const Case cases[] = {
        {1.2, 1.3, 1.3, 1.2, 0.001, -3}, // 1.3 - 1.2 is 0.10000000000000009 in doubles
        {1.2012, 1.2087, 1.209, 1.201, 0.0001, -4},
        {105.3, 112.9, 112.9, 105.3, 0.01, -2}, // bounds already on the coarse step stay
        {1.5, 1.5, 1.5, 1.5, 0, 0},             // flat: the fallback step
    };
    for (const Case& c : cases) {
        // The minor step is a power of ten, with Exponent as its power. The bounds round outward
        // to ten minor steps: for 1.2012 to 1.2087 the minor step is 0.0001, and the bounds land
        // on 0.001 at 1.201 and 1.209. A flat range gets a zero step and exponent 0.
        const TPriceGridStep s = ComputePriceGridStep(c.min, c.max);
        EXPECT_NEAR(s.Top, c.top, 1e-12) << c.min << " " << c.max;
        EXPECT_NEAR(s.Bottom, c.bottom, 1e-12) << c.min << " " << c.max;
        EXPECT_NEAR(s.MinorStep, c.minor, 1e-15) << c.min << " " << c.max;
        EXPECT_EQ(s.Exponent, c.exponent) << c.min << " " << c.max;
    }
}

TEST_F(ChartBodyTest, OnceKeepingProportionsAResizeGivesEveryPaneItsShare) {
    TGrFrame* price = Add(panekind::Price);
    TGrFrame* first = Add(panekind::Indicator);
    TGrFrame* second = Add(panekind::Indicator);
    // The pane's share is its height over the panel's: 100 of 600.
    EXPECT_DOUBLE_EQ(second->HeightRate, 100.0 / 600);
    // While KeepProportions is off, a resize leaves the pane's pixel height as it was.
    body.resize(800, body.height() + 300); // not keeping yet: the heights stay
    QApplication::processEvents();
    EXPECT_EQ(second->GetHeight(), 100);

    body.KeepProportions = true;
    // Net height is the original plus 600, which makes the panel 1200. Each indicator gets 100 /
    // 600 * 1200 = 200, and the price pane gets the rest minus two splitters.
    body.resize(800, body.height() - 300 + 600);
    QApplication::processEvents();
    ASSERT_EQ(body.PanePanel()->height(), 1200);
    EXPECT_EQ(first->GetHeight(), 200);
    EXPECT_EQ(second->GetHeight(), 200);
    EXPECT_EQ(price->GetHeight(), 1200 - 400 - 2 * body.Splitters()[0]->Height);

    // With one share unknown the body restores none of them, so a shrink leaves the 200 pixels in
    // place.
    second->HeightRateIsNull = true; // one unknown share: nothing is restored
    body.resize(800, body.height() - 600);
    QApplication::processEvents();
    EXPECT_EQ(second->GetHeight(), 200);
}

namespace {

// The bar between two panes, as the trader sees it.
QWidget* SplitterBar(TGrFrameSet& body, const TGrSplit& split) {
    // The trader's handle is the panel's direct child showing the vertical-resize cursor, visible,
    // with its top on the splitter's Top.
    for (QWidget* w : body.PanePanel()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->cursor().shape() == Qt::SizeVerCursor && w->geometry().top() == split.Top && w->isVisible())
            return w;
    return nullptr;
}

// Press, one move of dy pixels and release, all sent synchronously to the bar, so the result is in
// place when Drag returns.
void Drag(QWidget* bar, int dy) {
    const QPointF local(10, 1), global = bar->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    const QPointF to = local + QPointF(0, dy), globalTo = global + QPointF(0, dy);
    QMouseEvent move(QEvent::MouseMove, to, globalTo, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, globalTo, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
}

} // namespace

TEST_F(ChartBodyTest, ASplitterMovesWhatTheShrinkingPaneGaveAndAClickMovesNothing) {
    Add(panekind::Price);
    TGrFrame* upper = Add(panekind::Indicator);
    TGrFrame* lower = Add(panekind::Indicator);
    upper->SetPaneHeight(upper->GetMinHeight() + 10); // it can give 10 pixels only
    body.ArrangePanes();
    // Splitter 0 lies between the price pane and the upper pane, and splitter 1 between the two
    // indicator panes.
    const TGrSplit& split = *body.Splitters()[1];
    QWidget* bar = SplitterBar(body, split);
    ASSERT_NE(bar, nullptr);
    const int upperTop = upper->Top, lowerTop = lower->Top, lowerHeight = lower->GetHeight();

    Drag(bar, 0);
    EXPECT_EQ(upper->GetHeight(), upper->GetMinHeight() + 10) << "a click";
    EXPECT_EQ(lower->GetHeight(), lowerHeight);

    // The upper pane can give only 10 of the 25 pixels. The lower pane grows by that 10, its top
    // rises by 10, and its bottom stays at 600.
    Drag(bar, -25);
    EXPECT_EQ(upper->GetHeight(), upper->GetMinHeight());
    EXPECT_EQ(upper->Top, upperTop);
    EXPECT_EQ(lower->Top, lowerTop - 10);
    EXPECT_EQ(lower->GetHeight(), lowerHeight + 10);
    EXPECT_EQ(lower->Top + lower->GetHeight(), 600);

    // Down: the lower pane shrinks first, the upper one takes what it gave.
    body.ApplySplitMove(*body.Splitters()[1], -30);
    // The lower pane, 10 pixels taller after the drag, loses 30: lowerHeight + 10 - 30 =
    // lowerHeight - 20. The upper pane grows from its minimum by 30.
    EXPECT_EQ(lower->GetHeight(), lowerHeight - 20);
    EXPECT_EQ(upper->GetHeight(), upper->GetMinHeight() + 30);
    ExpectSplittersConsistent();
}
