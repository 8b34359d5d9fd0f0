#include "core/NotificationList.h"
#include "core/ui/ImageListContainer.h"
#include "core/ui/StatusLine.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace korvane;

TEST(StatusLine, WritesBothPanelsOnlyWhenBothAreSet) {
    TStatusLine line;
    int changes = 0;
    line.OnChange = [&](TStatusLine&) { ++changes; };
    QLabel left;
    line.SetFirstText(QStringLiteral("EUR/USD"));
    EXPECT_EQ(changes, 1);
    line.SetPanels(&left, nullptr);
    line.SetSecondText(QStringLiteral("1.0842"));
    EXPECT_EQ(left.text(), QString());
    EXPECT_EQ(changes, 2);

    QLabel right;
    line.SetPanels(&left, &right);
    line.SetRightText(QStringLiteral("Connected"));
    EXPECT_EQ(left.text(), QStringLiteral("EUR/USD  1.0842"));
    EXPECT_EQ(right.text(), QStringLiteral("Connected"));
    EXPECT_TRUE(line.Visible());
    line.SetVisible(false);
    EXPECT_FALSE(line.Visible());
    EXPECT_EQ(changes, 4);
}

TEST(ImageLists, ToolTables) {
    struct Case {
        const char* name;
        int type;
    } names[] = {{"GannGrid", 44},  {"Selection", 7},  {"AndrewsPitchFork", 50},
                 {"Trandline", 10}, {"gannGrid", 255}, {"Trendline", 255},
                 {"", 255}};
    for (const Case& c : names)
        EXPECT_EQ(ToolNameToType(c.name), c.type) << c.name;
    struct Index {
        int type;
        int index;
    } indexes[] = {{0, 0}, {6, 6}, {7, 46}, {8, 47}, {9, 48}, {10, -1}, {-1, -1}};
    for (const Index& i : indexes)
        EXPECT_EQ(ToolTypeToImageIndex(i.type), i.index) << i.type;
}

TEST(ImageLists, NamedListsWithTheirSizes) {
    TImageListContainer& c = ImageListContainer();
    ASSERT_NE(c.List(QStringLiteral("ScrollPanel_26_13_ImageList")), nullptr);
    EXPECT_EQ(c.List(QStringLiteral("ScrollPanel_26_13_ImageList"))->Size, QSize(26, 13));
    EXPECT_EQ(c.List(QStringLiteral("ScrollPanelImageList"))->Size, QSize(13, 13));
    EXPECT_NE(c.List(QStringLiteral("KOApplicationState_ImageList")), nullptr);
    EXPECT_EQ(c.List(QStringLiteral("NoSuchList")), nullptr);
    EXPECT_TRUE(c.StateLight(5).isNull());
}

TEST(NotificationList, AddAndRemove) {
    TNotificationList list;
    auto* a = reinterpret_cast<TGrFrameSet*>(0x10);
    auto* b = reinterpret_cast<TGrFrameSet*>(0x20);
    list.Add(a);
    list.Add(b);
    list.Remove(a);
    list.Remove(a);
    ASSERT_EQ(list.Items().size(), 1u);
    EXPECT_EQ(list.Items()[0], b);
}
