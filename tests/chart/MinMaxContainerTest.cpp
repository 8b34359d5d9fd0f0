// The pooled high/low period records of a pane: pooling, extremes, dropping off-screen records,
// records from the high/low container's periods, and painting the zones.
#include "chart/MinMaxContainer.h"
#include "ChartTestCanvas.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/GridDescriptor.h"
#include "chart/VGridDescr.h"
#include "market/HistoryFixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace korvane;
using namespace korvane::test;

TEST(MinMaxContainer, PoolsModelsAndReusesThemAfterClear) {
    TGrMinMaxContainer records;
    EXPECT_EQ(records.PoolCount(), 33);
    EXPECT_EQ(records.Count(), 0);
    std::set<TGrMinMaxModel*> first;
    for (int i = 0; i < 33; ++i)
        first.insert(&records.AddRecord(2 + i, 1));
    EXPECT_EQ(records.PoolCount(), 33);
    TGrMinMaxModel& extra = records.AddRecord(100, 0.5);
    EXPECT_EQ(records.PoolCount(), 34) << "the 34th record grows the pool";
    EXPECT_FALSE(first.contains(&extra));
    first.insert(&extra);

    records.Clear();
    EXPECT_EQ(records.Count(), 0);
    (*first.begin())->StartFound = true;
    std::set<TGrMinMaxModel*> again;
    for (int i = 0; i < 34; ++i)
        again.insert(&records.AddRecord(i, 0));
    EXPECT_EQ(again, first) << "clear and reuse hand out the same objects";
    EXPECT_EQ(records.PoolCount(), 34);
    for (int i = 0; i < 34; ++i)
        EXPECT_FALSE(records.Items(i).StartFound);
}

TEST(MinMaxContainer, ExtremesAndOffScreenRecords) {
    TGrMinMaxContainer records;
    EXPECT_FALSE(records.MaxHigh());
    EXPECT_FALSE(records.MinLow());

    records.AddRecord(1.3, 1.1);
    records.DropOffScreen();
    EXPECT_EQ(records.Count(), 1) << "a single record stays without edges";
    TGrMinMaxModel& second = records.AddRecord(1.5, 1.2);
    records.AddRecord(1.4, 0.9); // adding clears every record's flags
    second.StartFound = true;
    EXPECT_EQ(*records.MaxHigh(), 1.5);
    EXPECT_EQ(*records.MinLow(), 0.9);
    records.DropOffScreen();
    ASSERT_EQ(records.Count(), 1);
    EXPECT_EQ(records.First().High, 1.5);
    EXPECT_EQ(records.PoolCount(), 33) << "dropped records stay pooled";
}

namespace {

struct MinMaxPeriods : HistoryTest {
    THiLowContainer container{&storage};
    void TearDown() override {
        container.Clear();
        HistoryTest::TearDown();
    }
};

} // namespace

TEST_F(MinMaxPeriods, EveryPeriodBecomesOneRecordSortedByEnd) {
    // 30 hour candles from 3rd 12:00 to 4th 18:00: two days, each closing at 17:00.
    std::string xml = "<Candles>";
    for (int i = 0; i < 30; ++i) {
        const TDateTime start = EncodeDateTime(2026, 3, 3, 12, 0) + i / 24.0;
        const std::string v = std::to_string(1 + i / 100.0);
        xml += OpenCandle(1, 60, start, start + 1 / 24.0, v, v, std::to_string(1 + i / 100.0 - 0.005),
                          std::to_string(1 + i / 100.0 + 0.005));
    }
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string((xml + "</Candles>").c_str()));
    TDataHolder& hours = *storage.GetHolder(1, 60, TQuoteSide::Bid);
    hours.AfterOpenXML(doc.document_element(), 100000);
    hours.SetReady(true);

    const THiLowModel* current = nullptr;
    const TDateTime latest = EncodeDateTime(2026, 3, 4, 18, 0);
    THiLowList periods = container.GetPeriods(1, TQuoteSide::Bid, 24, latest, latest,
                                              EncodeDateTime(2026, 3, 1, 0, 0), &current);
    ASSERT_EQ(periods.size(), 2u);
    std::reverse(periods.begin(), periods.end());

    TGrMinMaxContainer records;
    records.AddPeriods(periods);
    ASSERT_EQ(records.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const THiLowModel& p = container.GetHolder(1, 24, TQuoteSide::Bid)->Items(i);
        EXPECT_EQ(records.Items(i).EndTime, p.EndTime);
        EXPECT_EQ(records.Items(i).StartTime, p.StartTime);
        EXPECT_EQ(records.Items(i).High, p.High);
        EXPECT_EQ(records.Items(i).Low, p.Low);
        EXPECT_FALSE(records.Items(i).StartFound || records.Items(i).EndFound);
    }
}

TEST(MinMaxContainer, PaintsTheFirstFromTheLeftAndTheLastToTheRightEdge) {
    InitChartDrawingGlobals({1024, 768, 96});
    TGridDescriptor time;
    TVGridDescr price;
    price.SetLength(200);
    price.SetOrigin(0);
    TGrMinMaxContainer records;
    TGrMinMaxModel& a = records.AddRecord(150, 100);
    TGrMinMaxModel& b = records.AddRecord(120, 60);
    a.EndX = 100;
    b.StartX = 100;
    TImageCanvas image(300, 220);
    records.Paint(image.Canvas(), {0, 0, 300, 220}, price, time, 0x00FF00);
    const int aTop = price.ValueToPixel(150), bTop = price.ValueToPixel(120);
    ASSERT_LT(aTop, bTop);
    EXPECT_EQ(image.At(0, aTop + 1), 0x00FF00);
    EXPECT_EQ(image.At(99, aTop + 1), 0x00FF00);
    EXPECT_EQ(image.At(150, aTop + 1), clWhite) << "the second period is lower";
    EXPECT_EQ(image.At(299, bTop + 1), 0x00FF00);
    EXPECT_EQ(image.At(299, aTop - 1), clWhite);
}
