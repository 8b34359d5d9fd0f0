/*
 * Checks the spreadsheet's layout helpers with plain numbers and strings, no widgets: row and
 * header heights, column widths from shares, spread and time texts, rate splitting, the one-click
 * click delay, the copy text and the cut switch caption. Each test compares exact results, so the
 * traced values here show how the helpers round and share out pixels.
 */
#include "grids/SpreadSheetLayout.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(SpreadSheetLayout, RowsFillTheTreeWithTheFirstRowsOnePixelTaller) {
    // 203 pixels for four rows: header 45 plus 39, 39, 39 and 38 is 200, three under the height,
    // with Extra counting the leading rows that get one more pixel.
    const TRowFit fit = FitRows(203, 4);
    EXPECT_EQ(fit.RowHeight, 38);
    EXPECT_EQ(fit.HeaderHeight, 45);
    EXPECT_EQ(fit.Extra, 3);
    EXPECT_EQ((std::vector<int>{fit.HeightOf(0), fit.HeightOf(1), fit.HeightOf(2), fit.HeightOf(3)}),
              (std::vector<int>{39, 39, 39, 38}));
    // Zero rows gives a row height of zero.
    EXPECT_EQ(FitRows(203, 0).RowHeight, 0);
}

// The second field marks whether a column is shown: Checkers only with one-click, Spread only with
// the spread.
std::vector<TFitColumn> Columns(bool oneClick, bool spread) {
    return {{"Instr"}, {"BID"}, {"ASK"}, {"Checkers", oneClick}, {"Spread", spread}};
}

TEST(SpreadSheetLayout, ColumnsWithoutWidthItemsTakeTheFixedShareAndColumnZeroTheRest) {
    // One-click on, spread shown: 0.2 each; the five columns fill 500 less the grid lines.
    EXPECT_EQ(FitColumnWidths(500, Columns(true, true), {}, true, true),
              (std::vector<int>{96, 100, 100, 100, 100}));
    // Spread hidden, one-click off: 0.33 each; column 0 takes what the hidden ones leave.
    const std::vector<int> widths = FitColumnWidths(300, Columns(false, false), {}, false, false);
    // 300 × 0.33 = 99 for each share column; column 0 gets the rest of 300 − 5 + 1 = 296, so the
    // three add up to that.
    EXPECT_EQ(widths[1], 99);
    EXPECT_EQ(widths[0] + widths[1] + widths[2], 300 - 5 + 1);
}

TEST(SpreadSheetLayout, ColumnsTakeTheirItemsShareForTheCurrentLayout) {
    const std::vector<int> widths =
        FitColumnWidths(1000, Columns(true, true), DefaultWidthItems(), true, true);
    EXPECT_EQ(widths[1], 220);
    EXPECT_EQ(widths[3], 140);
    EXPECT_EQ(widths[4], 160);
    EXPECT_EQ(widths[0], 256); // 260 less one pixel per column line, plus one
}

TEST(SpreadSheetLayout, DefaultColumnWidths) {
    EXPECT_EQ(DefaultColumnWidths(403, false), (std::vector<int>(5, 100)));
    // With one-click the checkers column is narrower; 3 × 110 + 56 + 110 = 496, which is 500 − 5 +
    // 1.
    EXPECT_EQ(DefaultColumnWidths(500, true), (std::vector<int>{110, 110, 110, 56, 110}));
}

TEST(SpreadSheetLayout, SpreadInPoints) {
    struct Case {
        const char* ask;
        const char* bid;
        const char* spread;
    };
    // The spread is counted in units of the last quoted digit, so 107.52 − 107.48 is 4; a comma
    // mark is read too, and an empty or unreadable ask gives an empty text.
    for (const Case& c : {Case{"1.2846", "1.2843", "3"}, Case{"107.52", "107.48", "4"},
                          Case{"1,2846", "1,2843", "3"}, Case{"", "1.2843", ""}, Case{"n/a", "1.2843", ""}})
        EXPECT_EQ(SpreadText(c.ask, c.bid), c.spread) << c.ask << " " << c.bid;
}

TEST(SpreadSheetLayout, TimeTextsOfTheNewestQuote) {
    EXPECT_EQ(LongTimeText("20261214174512345"), "2026 12/14 17:45");
    EXPECT_EQ(ShortTimeText("20261214174512345"), "17:45");
    // Nothing shown: built from "0", no date or time is left.
    EXPECT_EQ(LongTimeText("0"), "0 / :");
    EXPECT_EQ(ShortTimeText("0"), ":");
}

TEST(SpreadSheetLayout, RateSplitsIntoHeadAndLastTwoDigits) {
    // The last two characters become the tail drawn apart; a one-character rate is all tail with
    // an empty head.
    EXPECT_EQ(SplitRate("1.28465").Head, "1.284");
    EXPECT_EQ(SplitRate("1.28465").Tail, "65");
    EXPECT_EQ(SplitRate("7").Head, "");
    EXPECT_EQ(SplitRate("7").Tail, "7");
}

// Click times in milliseconds after the first click; true where the click is refused.
std::vector<bool> Clicks(const std::vector<uint32_t>& times, uint32_t start = 1'000'000) {
    // A fresh delay per list, so each sequence starts unlocked; every click is on row 0, column 2
    // of a ticked instrument.
    TOneClickDelay delay;
    std::vector<bool> refused;
    for (uint32_t t : times)
        refused.push_back(delay.Refuse(0, 2, start + t, true));
    return refused;
}

TEST(SpreadSheetLayout, ClickDelayRefusesRepeatsAndRestartsOnEachRefusal) {
    // The lock lasts 2000 ms from the last click, accepted or refused: 1500 is refused and relocks
    // until 3500, so 3000 is refused too, 3600 is not, and 2100 after 0 is already free.
    EXPECT_EQ(Clicks({0, 1500, 3000}), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(Clicks({0, 1500, 3600}), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Clicks({0, 2100}), (std::vector<bool>{false, false}));
    // The tick counter wraps without unlocking early or locking for ever.
    EXPECT_EQ(Clicks({0, 1500, 3600}, 0xFFFFFF00u), (std::vector<bool>{false, true, false}));
}

TEST(SpreadSheetLayout, ClickDelayGuardsOnlyTheSameCellOfATickedInstrument) {
    TOneClickDelay delay;
    EXPECT_FALSE(delay.Refuse(0, 2, 5000, true));
    EXPECT_FALSE(delay.Refuse(0, 1, 5100, true));  // the other rate cell
    EXPECT_FALSE(delay.Refuse(1, 1, 5200, true));  // another row
    EXPECT_FALSE(delay.Refuse(1, 1, 5300, false)); // not ticked, or one-click off
    // The click at 5200 was accepted and locked this cell; the unticked click at 5300 did not
    // clear that, so 5400 is refused and relocks until 7400.
    EXPECT_TRUE(delay.Refuse(1, 1, 5400, true));
    EXPECT_TRUE(delay.IsLocked(1, 1, 7399));
    EXPECT_FALSE(delay.IsLocked(1, 1, 7400));
}

TEST(SpreadSheetLayout, CopyTextEndsEveryDataLineWithTab) {
    // Data lines, not the header, end with a tab before CRLF, and each pair is written as
    // cur1/cur2.
    EXPECT_EQ(SpreadsheetCopyText("Quotes", "Bid (Sell)", "Ask (Buy)",
                                  {{"EUR", "USD", "1.2843", "1.2846"}, {"USD", "JPY", "107.48", "107.52"}}),
              "Quotes\tBid (Sell)\tAsk (Buy)\r\n"
              "EUR/USD\t1.2843\t1.2846\t\r\n"
              "USD/JPY\t107.48\t107.52\t\r\n");
}

} // namespace
} // namespace korvane

namespace korvane {
namespace {

TEST(SpreadSheetLayout, SwitchCaptionIsCutButNeverToFourCharacters) {
    // Ten pixels a character.
    const auto measure = [](const std::string& s) { return static_cast<int>(s.size()) * 10; };
    const std::string caption = "1-Click Orders:"; // 15 characters, 150 pixels
    struct Case {
        int panel;
        const char* text;
        int switchWidth;
    };
    for (const Case& c : {Case{250, "1-Click Orders:", 170}, Case{200, "1-Click Ord...", 160},
                          Case{130, "1-C...", 90}, // "1-Cl..." would fit: four characters are skipped
                          Case{110, "1-...", 70}, Case{60, "...", 20}}) {
        const TSwitchCaptionFit fit = FitSwitchCaption(caption, c.panel, 10, measure);
        EXPECT_EQ(fit.Text, c.text) << c.panel;
        EXPECT_EQ(fit.SwitchWidth, c.switchWidth) << c.panel;
        // The label starts one gap of 10 pixels past the switch.
        EXPECT_EQ(fit.LabelLeft, fit.SwitchWidth + 10);
    }
}

} // namespace
} // namespace korvane
