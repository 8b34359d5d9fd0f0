/*
 * Tests the pane lookups that find the item nearest a pixel column or the bars in an index range,
 * then the price-export text and file writing. A test axis puts ten pixel columns on each unit of
 * axis time, and a test view holds candles or other item kinds, so each lookup can be checked
 * against its own kind. The export cases cover plain and Heikin-Ashi columns, a custom decimal
 * count with custom separators, and an empty selection. The file test checks that a shorter write
 * replaces the file whole and that an unwritable path reports failure.
 */
#include "chartwin/PaneLookups.h"
#include "chartwin/PriceExport.h"

#include "chart/CandleView.h"
#include "chart/GridDescriptor.h"
#include "core/DateTime.h"
#include "script/DataContainers.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include <cmath>
#include <functional>
#include <memory>

namespace korvane {
namespace {

// One pixel column per 0.1 of axis time.
class TTenthAxis : public TGridDescriptor {
public:
    // lround rounds halves away from zero, so 2.04 maps to column 20 and 1.0 to column 10.
    int ValueToPixel(double value) const override { return static_cast<int>(std::lround(value * 10)); }
    double PixelToValueF(double pixel) const override { return pixel / 10; }
};

class TExportBars : public TBaseGraphicsView {
public:
    // Appends a candle at the given axis time and returns it. The date defaults to 0 for tests
    // that only need positions.
    Tcandle& Add(double axisTime, TDateTime time = 0) {
        auto candle = std::make_unique<Tcandle>(time);
        candle->AxisTime = axisTime;
        items_.push_back(std::move(candle));
        return static_cast<Tcandle&>(*items_.back());
    }
    // Adds an item that is not a candle, so the candle lookup must skip it.
    void AddOther(double axisTime) { AddItem(std::make_unique<TCloseOpenData>(), axisTime); }
    void AddItem(std::unique_ptr<TData> item, double axisTime) {
        item->AxisTime = axisTime;
        items_.push_back(std::move(item));
    }
};

TEST(PaneLookups, NearestCandleTakesTheNearestAndTheEarlierOnTies) {
    TTenthAxis axis;
    TExportBars bars;
    for (double t : {1.0, 2.0, 2.04, 4.0}) // 2.0 and 2.04 share pixel column 20
        bars.Add(t);
    // At x = 15, bars 1.0 (column 10) and 2.0 (column 20) are both 5 away, and the earlier index 0
    // wins; x = 30 ties 2.0 and 4.0, giving 1. Of 2.0 and 2.04, which share column 20, index 1 is
    // taken.
    struct Case {
        int x, index;
    } cases[] = {{-50, 0}, {10, 0}, {14, 0}, {15, 0} /* tie 1.0 / 2.0 */, {16, 1}, {20, 1},
                 {30, 1} /* tie 2.0 / 4.0 */, {31, 3}, {400, 3}};
    for (const Case& c : cases) {
        const auto nearest = NearestCandle(bars, axis, c.x);
        ASSERT_TRUE(nearest) << c.x;
        EXPECT_EQ(nearest->Index, c.index) << c.x;
        // The reported X is the chosen bar's pixel column, not the queried x.
        EXPECT_EQ(nearest->X, axis.ValueToPixel(bars.GetCandle(c.index)->AxisTime)) << c.x;
    }
}

TEST(PaneLookups, NearestCandleMatchesAScanOverUnevenBars) {
    TTenthAxis axis;
    TExportBars bars;
    double t = 0;
    // Every seventh step adds 3.0 and the others add 0, 0.05, 0.1 or 0.15, so some bars repeat a
    // time or share a column.
    for (int i = 0; i < 300; ++i)
        bars.Add(t += (i % 7 == 0 ? 3.0 : 0.05 * (i % 4))); // gaps and bars sharing a column
    for (int x = -20; x < 3500; x += 3) {
        // The scan keeps the first index at the least distance, the same earlier-on-ties rule
        // NearestCandle must follow.
        int best = 0;
        for (int i = 1; i < bars.CandleCount(); ++i)
            if (std::abs(axis.ValueToPixel(bars.GetCandle(i)->AxisTime) - x) <
                std::abs(axis.ValueToPixel(bars.GetCandle(best)->AxisTime) - x))
                best = i;
        const auto nearest = NearestCandle(bars, axis, x);
        ASSERT_TRUE(nearest);
        ASSERT_EQ(nearest->Index, best) << x;
    }
}

TEST(PaneLookups, NoNearestCandleWithoutCandles) {
    TTenthAxis axis;
    TExportBars empty;
    EXPECT_FALSE(NearestCandle(empty, axis, 10));
    TExportBars columns; // a point-and-figure or Renko view holds other items
    columns.AddOther(1.0);
    columns.AddOther(2.0);
    // A view with items but no candles gives no result, the same as an empty view.
    EXPECT_FALSE(NearestCandle(columns, axis, 10));
}

TEST(PaneLookups, EachLookupFindsOnlyItsKindOfItem) {
    TTenthAxis axis;
    using TLookup = std::optional<TNearestBar> (*)(const TBaseGraphicsView&, const TGridDescriptor&, int);
    const std::pair<TLookup, std::function<std::unique_ptr<TData>()>> kinds[] = {
        {NearestCandle, [] { return std::make_unique<Tcandle>(0); }},
        {NearestColumn, [] { return std::make_unique<TBoxX0Column>(); }},
        {NearestBrick, [] { return std::make_unique<TRenko>(); }},
        {NearestSignalPoint, [] { return std::make_unique<TSignalData>(1); }},
    };
    // Every view holds three items of one kind at 1.0, 2.0 and 3.0. At x = 19 the nearest is 2.0,
    // index 1, and only the lookup for that kind may find it.
    for (size_t k = 0; k < std::size(kinds); ++k) {
        TExportBars view;
        for (double t : {1.0, 2.0, 3.0})
            view.AddItem(kinds[k].second(), t);
        for (size_t lookup = 0; lookup < std::size(kinds); ++lookup) {
            const auto nearest = kinds[lookup].first(view, axis, 19);
            EXPECT_EQ(nearest.has_value(), lookup == k) << k << " " << lookup;
            if (nearest) {
                EXPECT_EQ(nearest->Index, 1);
            }
        }
    }
}

TEST(PaneLookups, CandlesInRangeEitherOrderSortedAndClamped) {
    TExportBars bars;
    // Bar i has axis time i and date 45000 + i, so each bar's Time identifies its index.
    for (int i = 0; i < 12; ++i)
        bars.Add(i, 45000 + i);
    // The bounds may come in either order; 5 to 10 includes both ends, giving six bars.
    EXPECT_EQ(CandlesInRange(bars, 10, 5), CandlesInRange(bars, 5, 10));
    const auto range = CandlesInRange(bars, 10, 5);
    ASSERT_EQ(range.size(), 6u);
    EXPECT_EQ(range.front()->Time, 45005);
    EXPECT_EQ(range.back()->Time, 45010);
    // Bounds past either end are clamped to the twelve bars.
    EXPECT_EQ(CandlesInRange(bars, -3, 40).size(), 12u);
    EXPECT_TRUE(CandlesInRange(TExportBars{}, 0, 3).empty());
}

TEST(PriceExport, TextPerChartTypeAndFormat) {
    Tcandle bar(EncodeDateTime(2024, 3, 5, 9, 5));
    bar.Open = 1.2345, bar.High = 1.2350, bar.Low = 1.2340, bar.Close = 1.2348, bar.Volume = 120;
    bar.HAOpen = 1.2340;
    Tcandle earlier(EncodeDateTime(2024, 3, 5, 9, 0));
    earlier.Open = earlier.High = earlier.Low = earlier.Close = 1.5;
    struct Case {
        std::vector<const Tcandle*> bars;
        bool heikinAshi;
        TPriceExportFormat format;
        std::string text;
    } cases[] = {
        {{&bar}, false, {}, "Date\tTime\topen\thigh\tlow\tclose\tvolume\r\n"
                            "03/05/2024\t09:05\t1.2345\t1.2350\t1.2340\t1.2348\t120.0000\r\n"},
        {{&bar}, true, {}, "Date\tTime\thaOpen\thaHigh\thaLow\thaClose\tvolume\r\n"
                           "03/05/2024\t09:05\t1.2340\t1.2350\t1.2340\t1.2346\t120.0000\r\n"},
        {{&bar, &earlier}, false, {2, ',', '.'}, "Date\tTime\topen\thigh\tlow\tclose\tvolume\r\n"
                                                 "03/05/2024\t09.00\t1,50\t1,50\t1,50\t1,50\t0,00\r\n"
                                                 "03/05/2024\t09.05\t1,23\t1,24\t1,23\t1,23\t120,00\r\n"},
        {{}, false, {}, "Date\tTime\topen\thigh\tlow\tclose\tvolume\r\n"},
    };
    // The Heikin-Ashi row takes haOpen from the bar and haClose as the mean of the four prices:
    // (1.2345 + 1.2350 + 1.2340 + 1.2348) / 4 = 1.234575, written 1.2346. The third case writes
    // the earlier bar first, with two decimals, ',' for the decimal point and '.' in the time.
    for (const Case& c : cases)
        EXPECT_EQ(PriceExportText(c.bars, c.heikinAshi, c.format), c.text);
    // The message is compared character for character.
    EXPECT_EQ(PriceExportWriteError("/x/p.txt"), "Cant't write to file: /x/p.txt");
}

TEST(PriceExport, FileReplacedWholeOrNotWritten) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("prices.txt").toStdString();
    // The second text is shorter, so reading back exactly "new\r\n" shows the file was replaced
    // whole and no tail of the old text is left.
    ASSERT_TRUE(WritePriceExportFile(path, "old text that is longer\r\n"));
    ASSERT_TRUE(WritePriceExportFile(path, "new\r\n"));
    std::ifstream in(path, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    EXPECT_EQ(read.str(), "new\r\n");
    // The directory under /proc does not exist, so the file cannot be created and the write
    // reports false.
    EXPECT_FALSE(WritePriceExportFile("/proc/korvane-none/prices.txt", "x"));
}

} // namespace
} // namespace korvane
