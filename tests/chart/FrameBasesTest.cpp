// The pane stack of a chart body: arranging, moving and finding panes.
#include "chart/FrameBases.h"
#include "chart/ScreenConstants.h"

#include <gtest/gtest.h>

#include <deque>

using namespace korvane;

namespace {

struct Body {
    explicit Body(std::vector<int> heights) {
        SetScrnConst(ScreenConstantsFor(1024, 768)); // splitters 3 pixels
        panes.resize(heights.size());
        for (size_t i = 0; i < heights.size(); ++i) {
            panes[i].Height = heights[i];
            body.AppendPane(&panes[i]);
        }
        body.ClientHeight = 400;
        body.ClientWidth = 640;
    }
    std::deque<TGridFrame> panes;
    TGrFrameSetParent body;
};

} // namespace

TEST(PaneStack, LowerPanesKeepTheirHeightsAndTheFirstTakesTheRest) {
    Body b({0, 100, 80});
    b.body.ArrangePanes();
    EXPECT_EQ(b.panes[2].Top, 320);
    EXPECT_EQ(b.body.Splitters()[1]->Top, 317);
    EXPECT_EQ(b.panes[1].Top, 217);
    EXPECT_EQ(b.body.Splitters()[0]->Top, 214);
    EXPECT_EQ(b.panes[0].Top, 0);
    EXPECT_EQ(b.panes[0].Height, 214);
    EXPECT_FALSE(b.panes[0].AutoHeight());
    EXPECT_EQ(b.panes[2].Width, 640);
    EXPECT_EQ(b.body.Splitters()[1]->PaneAbove, &b.panes[1]);
    EXPECT_EQ(b.body.Splitters()[1]->PaneBelow, &b.panes[2]);

    Body one({0});
    one.body.ArrangePanes();
    EXPECT_EQ(one.panes[0].Height, 400);

    Body tall({0, 300, 200}); // more than the client: it grows to fit the first pane's minimum
    tall.body.ArrangePanes();
    EXPECT_EQ(tall.body.ClientHeight, 50 + 300 + 200 + 6);
    EXPECT_EQ(tall.panes[0].Height, 50);
}

TEST(PaneStack, MovingPanesSwapsThemAndRelinksTheSplitters) {
    Body b({0, 100, 80});
    EXPECT_EQ(b.body.MovePaneUp(&b.panes[0]), -2);
    EXPECT_EQ(b.body.MovePaneDown(&b.panes[2]), -2);
    Body other({0});
    EXPECT_EQ(b.body.IndexOfPane(&other.panes[0]), -1);
    EXPECT_EQ(b.body.MovePaneUp(&other.panes[0]), -1);

    b.panes[2].MoveUp(); // through its owner set
    EXPECT_EQ(b.body.IndexOfPane(&b.panes[2]), 1);
    const auto& s = b.body.Splitters();
    EXPECT_EQ(s[0]->PaneBelow, &b.panes[2]);
    EXPECT_EQ(s[1]->PaneAbove, &b.panes[2]);
    EXPECT_EQ(s[1]->PaneBelow, &b.panes[1]);
    EXPECT_EQ(b.panes[1].Top, 300) << "rearranged: 100 high at the bottom";
    EXPECT_EQ(b.body.MovePaneDown(&b.panes[0]), 0);
    EXPECT_EQ(b.body.IndexOfPane(&b.panes[0]), 1);
    EXPECT_EQ(s[0]->PaneAbove, &b.panes[2]);
    EXPECT_EQ(s[0]->PaneBelow, &b.panes[0]);
}

TEST(PaneStack, ResizeCheckKeepsTheMinimumHeight) {
    TGridFrame pane;
    EXPECT_EQ(pane.CanResize(20), 50);
    EXPECT_EQ(pane.CanResize(120), 120);
    pane.Visible = false;
    EXPECT_EQ(pane.CanResize(20), 20);
    int changes = 0;
    pane.OnChanged = [&](TGridFrame& sender) { changes += &sender == &pane; };
    pane.FireChanged();
    EXPECT_EQ(changes, 1);
}
