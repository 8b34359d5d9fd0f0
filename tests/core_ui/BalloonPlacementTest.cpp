#include "core/ui/BalloonPlacement.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(BalloonPlacement, TakesTheSideWithRoomAndFallsBackWhenItDoesNotFit) {
    struct Case {
        TBalloonPoint tip;
        int asked;
        TBalloonMargins margins;
        int orientation;
        int left;
        int top;
    };
    const Case cases[] = {
        {{1000, 100}, 0, {}, 1, 742, 100}, // more room to the left and below
        {{100, 900}, 0, {}, 8, 58, 700},   // more room to the right and above
        {{1000, 900}, 0, {}, 7, 742, 700},
        {{100, 100}, 0, {}, 2, 58, 100},
        // Orientation 1 asked near the bottom-left: no room below, then none to the left.
        {{100, 900}, 1, {}, 8, 58, 700},
        // A panel at the bottom turns a tie into more room above.
        {{640, 500}, 0, {0, 0, 0, 0}, 2, 598, 500},
        {{640, 500}, 0, {0, 0, 0, 40}, 8, 598, 300},
        // Left-edge orientation with room to the right.
        {{100, 500}, 5, {}, 5, 100, 458},
    };
    for (const Case& c : cases) {
        const TBalloonPlacement p = PlaceBalloon(300, 200, c.tip, 1280, 1024, c.margins, c.asked);
        SCOPED_TRACE(testing::Message() << c.tip.x << "," << c.tip.y << " asked " << c.asked);
        EXPECT_EQ(p.Orientation, c.orientation);
        EXPECT_EQ(p.Left, c.left);
        EXPECT_EQ(p.Top, c.top);
    }
}

TEST(BalloonPlacement, TailPointsMatchTheOrientation) {
    const TBalloonPlacement p = PlaceBalloon(300, 200, {1000, 100}, 1280, 1024, {}, 0);
    EXPECT_EQ(p.A, (TBalloonPoint{258, 0}));
    EXPECT_EQ(p.B, (TBalloonPoint{258, 19}));
    EXPECT_EQ(p.C, (TBalloonPoint{239, 19}));
    EXPECT_EQ(p.D, (TBalloonPoint{257, 1}));
    EXPECT_EQ(p.BodyLeft, 18);
    EXPECT_EQ(p.BodyBottom, 182);
    // The tip lands on the point asked for, whatever the side.
    for (int o = 1; o <= 8; ++o) {
        const TBalloonPlacement q = PlaceBalloon(300, 200, {640, 512}, 1280, 1024, {}, o);
        EXPECT_NEAR(q.Left + q.A.x, 640, 1) << o;
        EXPECT_NEAR(q.Top + q.A.y, 512, 1) << o;
    }
}

TEST(BalloonPlacement, EndsWhenNothingFits) {
    for (int o = 0; o <= 8; ++o) {
        const TBalloonPlacement p = PlaceBalloon(3000, 3000, {640, 512}, 1280, 1024, {}, o);
        EXPECT_GE(p.Orientation, 1);
        EXPECT_LE(p.Orientation, 8);
    }
}

TEST(BalloonPlacement, CountdownRowAndTargetArithmetic) {
    EXPECT_EQ(BalloonProgressMax(60000), 600);
    EXPECT_EQ(BalloonProgressMax(150), 2);
    EXPECT_EQ(BalloonProgressMax(250), 2); // halves go to even
    EXPECT_EQ(BalloonProgressMax(0), 0);
    EXPECT_EQ(BalloonRowWidth(3, 86), 268);
    EXPECT_EQ(BalloonRowWidth(0, 86), 0);
    EXPECT_EQ(BalloonTargetPoint(10, 20, 111, 71, THandleOrientation::hoCenter), (TBalloonPoint{60, 45}));
    EXPECT_EQ(BalloonTargetPoint(10, 20, 111, 71, THandleOrientation::hoRightUp), (TBalloonPoint{111, 20}));
}

TEST(BalloonPlacement, CaptionPiecesReplaceOnlyTheFirstButtons) {
    SetBalloonButtonCaptions("Ja;Nein");
    EXPECT_EQ(BalloonButtonCaptions()[0], "Ja");
    EXPECT_EQ(BalloonButtonCaptions()[1], "Nein");
    EXPECT_EQ(BalloonButtonCaptions()[2], "&Ok");
    ResetBalloonButtonCaptions();
    SetBalloonButtonCaptions("A;;C;");
    EXPECT_EQ(BalloonButtonCaptions()[1], "");
    EXPECT_EQ(BalloonButtonCaptions()[2], "C");
    EXPECT_EQ(BalloonButtonCaptions()[3], "&Cancel");
    ResetBalloonButtonCaptions();
    EXPECT_EQ(BalloonButtonCaptions()[10], "&Help");
}

TEST(BalloonPlacement, CaptionPiecesStartFromTheDefaultsNotTheLastValue) {
    SetBalloonButtonCaptions("P;Q;R;S");
    SetBalloonButtonCaptions("a;b");
    const std::array<std::string, BalloonStandardButtons> expected = {
        "a", "b", "&Ok", "&Cancel", "&Abort", "&Retry", "&Ignore", "&All", "&NoToAll", "&YesToAll", "&Help"};
    EXPECT_EQ(BalloonButtonCaptions(), expected);
    SetBalloonButtonCaptions("");
    EXPECT_EQ(BalloonButtonCaptions()[0], "&Yes");
    EXPECT_EQ(BalloonButtonCaptions()[1], "&No");
    EXPECT_EQ(BalloonButtonCaptions()[3], "&Cancel");
    ResetBalloonButtonCaptions();
}
