// The "Inspect" data window: rows for a candle, bricks, columns and indicator outputs, and the
// list kept in place while the pointer moves between items of the same kinds.
#include "dialogs/DataWindow.h"

#include "chart/SignalHolder.h"
#include "core/DateTime.h"
#include "script/DataContainers.h"
#include "shell/NavigatorIni.h"

#include <QAction>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// Colours keep red in the lowest byte, so 0x0000FF is red. White matters because a white output is
// expected to take the list's own colour rather than a fixed one.
constexpr TColor Red = 0x0000FF, White = 0xFFFFFF;

// Prices have four decimals, so a format with Decimals = 4 prints most of them unchanged, while
// Close 1.235 shows padding to 1.2350. HAOpen only appears when the chart type asks for the extra
// rows. Volume 41.9 shows that volume prints as a whole number, 41, cut rather than rounded.
Tcandle Candle() {
    Tcandle c(EncodeDateTime(2026, 3, 4, 10, 5));
    c.Open = 1.2345;
    c.High = 1.2399;
    c.Low = 1.2301;
    c.Close = 1.235;
    c.HAOpen = 1.1;
    c.Volume = 41.9;
    return c;
}

// An instance "MA" with a red and a white output, and a third one hidden from the window.
class Indicator : public ::testing::Test {
protected:
    // The definition is copied into the holder before the row is bound to it. HideInInspect on the
    // third output means the window gets one row fewer than the definition has outputs.
    Indicator() {
        TSignal definition;
        definition.ID = "{MA}";
        definition.ShortName = "MA";
        auto& fast = definition.Outputs->AddOutput("");
        fast.DisplayName = "fast";
        fast.Color = Red;
        auto& slow = definition.Outputs->AddOutput("");
        slow.DisplayName = "slow";
        slow.Color = White;
        definition.Outputs->AddOutput("").HideInInspect = true;
        holder.AssignFrom(definition);
        row.SetHolder(&holder);
        // 1.23456789 checks rounding to the requested digits. The 0 in slot two is flagged
        // undefined and so must print N/A, whatever its value. The 7 belongs to the hidden output.
        row.Values = {1.23456789, 0, 7};
        row.UndefinedFlags = {false, true, false};
    }
    TSHDataSource source;
    // The holder is built on source, so source must be declared first and outlive it.
    TSignalHolder holder{&source};
    // Three value slots, one for each output of the definition.
    TSignalData row{3};
};

} // namespace

// With the default chart type a candle gives six rows, and each label ends in a space.
TEST(InspectRows, ACandleShowsItsFieldsAndHeikinAshiAddsFour) {
    const Tcandle candle = Candle();
    TInspectFormat format;
    format.Decimals = 4;
    const std::vector<const TData*> items{&candle};
    EXPECT_EQ(BuildInspectRows(items, format), (std::vector<TInspectRow>{
                                                   {"Date ", "03/04/26 10:05", std::nullopt},
                                                   {"open ", "1.2345", std::nullopt},
                                                   {"high ", "1.2399", std::nullopt},
                                                   {"low ", "1.2301", std::nullopt},
                                                   {"close ", "1.2350", std::nullopt},
                                                   {"volume ", "41", std::nullopt},
                                               }));
    format.ChartType = 7;
    // Chart type 7 inserts four rows after close: rows[5] through rows[8], starting with haOpen,
    // and volume moves from index 5 to index 9.
    const std::vector<TInspectRow> rows = BuildInspectRows(items, format);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[5].Label, "haOpen ");
    EXPECT_EQ(rows[5].Value, "1.1000");
    EXPECT_EQ(rows[9].Label, "volume ");
    // InspectRowCount gives the same totals from the chart type alone, without a format: 10 for
    // type 7 and 6 for type 0.
    EXPECT_EQ(InspectRowCount(items, 7), 10);
    EXPECT_EQ(InspectRowCount(items, 0), 6);
}

TEST_F(Indicator, OutputsShowTheirValuesColoursAndNA) {
    const Tcandle candle = Candle();
    TInspectFormat format;
    format.Decimals = 4;
    format.OutputDigits = 6;
    const std::vector<const TData*> items{&candle, &row};
    // Candle rows come first, then one row per visible output: six candle rows plus fast and slow
    // make 8.
    std::vector<TInspectRow> rows = BuildInspectRows(items, format);
    ASSERT_EQ(rows.size(), 8u) << "the hidden output has no row";
    // OutputDigits = 6 overrides the chart's 4 decimals, so 1.23456789 rounds to 1.234568. The
    // label joins the short name and the output's display name.
    EXPECT_EQ(rows[6], (TInspectRow{"MA fast", "1.234568", Red}));
    EXPECT_EQ(rows[7], (TInspectRow{"MA slow", "N/A", std::nullopt})) << "white lines take the list's colour";
    // One letter per item, in item order: C for the candle, D for the indicator row.
    EXPECT_EQ(InspectSignature(items), "CD");
    // Six candle rows plus all three outputs give 9, one more than the 8 rows built, so the hidden
    // output still counts here.
    EXPECT_EQ(InspectRowCount(items, 0), 9);

    // With colouring off and no OutputDigits, the value falls back to the chart's 4 decimals.
    // InspectAlias replaces the short name in the label.
    format.Colored = false;
    format.OutputDigits.reset();
    holder.InspectAlias = "Avg";
    rows = BuildInspectRows(items, format);
    EXPECT_EQ(rows[6], (TInspectRow{"Avg fast", "1.2346", std::nullopt}))
        << "the chart's decimals, uncoloured";
}

TEST(InspectRows, BricksAndColumnsAndTheRowCap) {
    TRenko brick;
    brick.Time = EncodeDateTime(2026, 3, 4, 10, 5);
    brick.High = 1.25;
    brick.Low = 1.24;
    brick.Index = 7;
    TInspectFormat format;
    format.Decimals = 2;
    // Brick labels have no trailing space, unlike candle labels, and the brick's Index becomes the
    // Number row.
    EXPECT_EQ(BuildInspectRows({&brick}, format), (std::vector<TInspectRow>{
                                                      {"Date ", "03/04/26 10:05", std::nullopt},
                                                      {"high", "1.25", std::nullopt},
                                                      {"low", "1.24", std::nullopt},
                                                      {"Number", "7", std::nullopt},
                                                  }));
    TBoxX0Column column;
    // A falling column with 25 details, each 0.01 lower and one minute later than the one before.
    column.Rising = false;
    for (int i = 0; i < 25; ++i)
        column.AddDetail(2.0 - i * 0.01, EncodeDateTime(2026, 3, 4, 10, i));
    const std::vector<TInspectRow> rows = BuildInspectRows({&column}, format);
    // A header row plus one row per detail gives 26. rows[2] is detail 1, at 10:01, with 2.0 -
    // 0.01 = 1.99.
    ASSERT_EQ(rows.size(), 26u);
    EXPECT_EQ(rows[0], (TInspectRow{"0", "", std::nullopt}));
    EXPECT_EQ(rows[2], (TInspectRow{"03/04/26 10:01", "1.99", std::nullopt}));
    // Although 26 rows are built, the count used for the window's size stops at 20.
    EXPECT_EQ(InspectRowCount({&column}, 6), 20) << "sized for at most 20 rows; the list scrolls";
    // The letters follow item order, so the column gives A and the brick B.
    EXPECT_EQ(InspectSignature({&column, &brick}), "AB");
}

TEST(DataWindow, RowsAreUpdatedInPlaceUntilTheKindsChange) {
    TStaiesInfoWND window;
    Tcandle first = Candle(), second = Candle();
    second.Close = 1.3;
    window.ShowValues({&first}, 4, 0);
    QTreeWidget& list = *window.List();
    ASSERT_EQ(list.topLevelItemCount(), 6);
    // The pointer is kept so the next call can be checked for reusing the same item with new text
    // instead of creating a new one.
    QTreeWidgetItem* closeRow = list.topLevelItem(4);
    window.ShowValues({&second}, 4, 0);
    EXPECT_EQ(list.topLevelItem(4), closeRow) << "the same row, overwritten";
    EXPECT_EQ(closeRow->text(1).toStdString(), "1.3000");

    TBoxX0Column column;
    for (int i = 0; i < 5; ++i)
        column.AddDetail(1 + i, EncodeDateTime(2026, 3, 4, 10, i));
    // Five details plus the header give 6 rows, the same count the candle had.
    window.ShowValues({&column}, 4, 6);
    EXPECT_EQ(list.topLevelItemCount(), 6);
    column.AddDetail(6, EncodeDateTime(2026, 3, 4, 11, 0));
    column.AddDetail(7, EncodeDateTime(2026, 3, 4, 11, 1));
    // Seven details need 8 rows, so the list grows even though the kind, a single column, is
    // unchanged.
    window.ShowValues({&column}, 4, 6);
    EXPECT_EQ(list.topLevelItemCount(), 8) << "a taller column rebuilds the list";
    window.UpdateRowCount(6);
    // RowsToShow follows the 8 rows now in the list.
    EXPECT_EQ(window.RowsToShow(), 8);
}

TEST(DataWindow, WithAutoSizeOffItKeepsTheSizeTheUserGave) {
    // InspectAutoSize is shared navigator state. It is put back at the end so the toggling below
    // does not carry over into other tests.
    const bool saved = NavigatorIni().InspectAutoSize;
    TStaiesInfoWND window;
    Tcandle candle = Candle();
    window.ShowInspect(0);
    window.ShowValues({&candle}, 4, 0);
    window.UpdateRowCount(0);
    // The size the window fits itself to for six candle rows with auto-size on.
    const QSize fitted = window.size();
    window.findChild<QAction*>(QStringLiteral("AutoSizeItem"))->setChecked(false);
    // With auto-size off, a later ShowValues and UpdateRowCount must leave this user-given size
    // alone.
    window.resize(400, 300);
    window.ShowValues({&candle}, 4, 0);
    window.UpdateRowCount(0);
    EXPECT_EQ(window.size(), QSize(400, 300));
    // Turning auto-size back on refits at once to the six-row size, with no further ShowValues
    // call.
    window.findChild<QAction*>(QStringLiteral("AutoSizeItem"))->setChecked(true);
    EXPECT_EQ(window.size(), fitted);
    NavigatorIni().InspectAutoSize = saved;
}
