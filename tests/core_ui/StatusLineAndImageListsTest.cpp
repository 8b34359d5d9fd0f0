/*
 * Checks the status line's two-panel output and change counting, the tool name and image index
 * tables, the named image lists in the shared container, and adding to and removing from the
 * notification list. The image list test also draws every picture onto one sheet, saved as a
 * scaled file when KORVANE_SHOTS names a folder.
 */
#include "core/NotificationList.h"
#include "core/ui/ImageListContainer.h"
#include "core/ui/StatusLine.h"

#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>
#include <iterator>

using namespace korvane;

// OnChange fires on every setter including SetVisible, four times in all here, while neither
// SetPanels call counts. The left label stays empty while the right panel is null; once both are
// set, the first and second texts appear joined by two spaces.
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

// Names are matched exactly: "gannGrid" differs from "GannGrid" only in case and gets 255, as do a
// name not in the table and the empty name.
TEST(ImageLists, ToolTables) {
    struct Case {
        const char* name;
        int type;
    } names[] = {{"GannGrid", 44},  {"Selection", 7},  {"AndrewsPitchFork", 50},
                 {"Trandline", 10}, {"gannGrid", 255}, {"Trendline", 255},
                 {"", 255}};
    for (const Case& c : names)
        EXPECT_EQ(ToolNameToType(c.name), c.type) << c.name;
    // Types 0 and 6 keep their own number as index, 7 to 9 move to 46 to 48, and 10 and -1 have no
    // picture, giving -1.
    struct Index {
        int type;
        int index;
    } indexes[] = {{0, 0}, {6, 6}, {7, 46}, {8, 47}, {9, 48}, {10, -1}, {-1, -1}};
    for (const Index& i : indexes)
        EXPECT_EQ(ToolTypeToImageIndex(i.type), i.index) << i.type;
}

// Looking up an unknown name returns null rather than failing, and state light 5 comes back as a
// null pixmap.
TEST(ImageLists, NamedListsWithTheirSizes) {
    TImageListContainer& c = ImageListContainer();
    ASSERT_NE(c.List(QStringLiteral("ScrollPanel_26_13_ImageList")), nullptr);
    EXPECT_EQ(c.List(QStringLiteral("ScrollPanel_26_13_ImageList"))->Size, QSize(26, 13));
    EXPECT_EQ(c.List(QStringLiteral("ScrollPanelImageList"))->Size, QSize(13, 13));
    EXPECT_NE(c.List(QStringLiteral("KOApplicationState_ImageList")), nullptr);
    EXPECT_EQ(c.List(QStringLiteral("NoSuchList")), nullptr);
    EXPECT_TRUE(c.StateLight(5).isNull());
}

// Every list that windows draw by index holds a picture for each index they use, at the list's
// size and with a transparent background; the state lights keep their colour once white is
// made transparent. KORVANE_SHOTS=<folder> writes all lists as one sheet to look at.
TEST(ImageLists, EveryUsedIndexHasAPictureOfTheListSize) {
    // Each list must hold exactly count pictures, each at the list's size and with at least one
    // fully transparent pixel; the scan stops at the first such pixel it finds.
    TImageListContainer& c = ImageListContainer();
    const struct {
        const char* name;
        int count;
        QSize size;
    } lists[] = {{"ScrollPanelImageList", 51, {13, 13}},
                 {"ScrollPanel_26_13_ImageList", 6, {26, 13}},
                 {"intervalsTBImageList", 13, {16, 16}},
                 {"ToolsImageList", 51, {16, 16}},
                 {"LEDIndIL", 3, {16, 16}},
                 {"GridCommonImageList", 6, {16, 16}},
                 {"cheskBoxImageList", 4, {16, 16}},
                 {"TradingSystemsImageList", 11, {16, 16}},
                 {"PsImageList", 4, {48, 12}},
                 {"LineWidthsImageList", 5, {48, 12}},
                 {"ISImageList", 2, {16, 16}},
                 {"KOApplicationState_ImageList", 4, {16, 16}}};
    // The sheet has room for 60 pictures of 16 pixels plus an 8-pixel margin across, and one
    // 30-pixel row per list.
    QImage sheet(60 * 16 + 8, 30 * static_cast<int>(std::size(lists)) + 8, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int row = 0;
    for (const auto& l : lists) {
        const TImageList* list = c.List(QString::fromLatin1(l.name));
        ASSERT_NE(list, nullptr) << l.name;
        EXPECT_EQ(list->Count(), l.count) << l.name;
        EXPECT_EQ(list->Size, l.size) << l.name;
        int left = 4;
        for (const QPixmap& p : list->Images) {
            EXPECT_EQ(p.size(), l.size) << l.name;
            const QImage image = p.toImage();
            bool clear = false;
            for (int y = 0; y < image.height() && !clear; ++y)
                for (int x = 0; x < image.width() && !clear; ++x)
                    clear = image.pixelColor(x, y).alpha() == 0;
            EXPECT_TRUE(clear) << l.name;
            painter.drawPixmap(left, 4 + row * 30, p);
            // Pictures are spaced by their own width plus 3, so wide lists and small ones share
            // the same layout rule.
            left += l.size.width() + 3;
        }
        ++row;
    }
    painter.end();
    // Point (8,10) of each of the first three lights must stay opaque after white is made
    // transparent, and lights 0 and 2 must differ in colour there.
    for (int i = 0; i < 3; ++i) {
        const QImage light = c.StateLight(i).toImage();
        EXPECT_GT(light.pixelColor(8, 10).alpha(), 0) << i;
    }
    EXPECT_NE(c.StateLight(0).toImage().pixelColor(8, 10), c.StateLight(2).toImage().pixelColor(8, 10));
    // Scaling three times with nearest-pixel sampling keeps the small pictures sharp on the saved
    // sheet.
    if (const QByteArray folder = qgetenv("KORVANE_SHOTS"); !folder.isEmpty())
        sheet.scaled(sheet.size() * 3, Qt::KeepAspectRatio, Qt::FastTransformation)
            .save(QString::fromLocal8Bit(folder) + QStringLiteral("/image-lists.png"));
}

// Removing a an entry a second time, when it is already gone, leaves b as the only item.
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
