// A run of bars painted together: bars wider than a pixel keep their exact picture (hashes of
// 200-bar panes taken before the bars were batched by column), bars narrower than a pixel
// become one line per pixel column.
#include "chart/CandleItem.h"
#include "chart/ChartPens.h"
#include "chart/ChartTestCanvas.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/ScreenConstants.h"
#include "chart/VGridDescr.h"
#include "script/DataContainers.h"
#include "settings/DrawingGlobals.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <cmath>
#include <memory>
#include <vector>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr double Minute = 1.0 / 1440;
constexpr double Start = 14336.0;
constexpr TColor Up = 0x00AA00, UpFill = 0x00FF00, Down = 0x0000AA, DownFill = 0x0000FF, Graphics = 0x555555;

class TView : public ISeriesView {
public:
    TChartGraphType ChartType() const override { return Type; }
    Tgroup* CommentGroup() override { return nullptr; }
    TChartGraphType Type = TChartGraphType::FilledCandles;
};

// Price 0.0001 a pixel with 1.0 at pixel 210; one-minute bars `pixelsPerBar` apart from `firstPixel`.
class CandlePicture : public ::testing::Test {
protected:
    CandlePicture() {
        InitChartDrawingGlobals({1024, 768, 96});
        price.SetUnitsPerPixel(0.0001);
        price.SetLength(200);
        price.SetOrigin(1.0);
        group.CloseUp = Up;
        group.CloseUpFill = UpFill;
        group.CloseDown = Down;
        group.CloseDownFill = DownFill;
        group.CandlGraphics = Graphics;
        group.CandleLineWidth = 1;
        ChartObjectPenWidths[ChartIntSlot::CandlLineWidth] = 1;
        ChartObjectColors[ChartColorSlot::CandlGraphics] = Graphics;
    }
    void Axis(double pixelsPerBar, double firstPixel = 4) {
        time.SetUnitsPerPixel(Minute / pixelsPerBar);
        time.SetOrigin(Start - firstPixel * Minute / pixelsPerBar);
    }
    void AddBar(double open, double close, double high, double low, int index) {
        AddBarAt(open, close, high, low, Start + index * Minute);
    }
    void AddBarAt(double open, double close, double high, double low, double axisTime) {
        auto c = std::make_unique<Tcandle>(45000.0);
        c->Open = open;
        c->Close = close;
        c->High = high;
        c->Low = low;
        c->HAOpen = (open + close) / 2;
        c->Duration = Minute;
        c->AxisTime = axisTime;
        auto item = std::make_unique<TGRcandle>(context);
        item->SetData(c.get());
        item->SetView(&view);
        item->SetPaintGroup(&group);
        members.push_back(item.get());
        candles.push_back(std::move(c));
        items.push_back(std::move(item));
    }
    void PaintAll(TImageCanvas& image) { TGRcandle::PaintRun(image.Canvas(), {}, members); }

    TLayerSet layers;
    TGridDescriptor time;
    TVGridDescr price;
    TChartObjectContext context{nullptr, nullptr, &time, &price, &layers.Items(0), &layers};
    Tgroup group{context};
    TView view;
    std::vector<std::unique_ptr<Tcandle>> candles;
    std::vector<std::unique_ptr<TGRcandle>> items;
    std::vector<TBg*> members;
};

} // namespace

TEST_F(CandlePicture, TwoHundredWideBarsPaintAsBefore) {
    Axis(8);
    for (int i = 0; i < 200; ++i) {
        const double mid = 1.01 + 0.006 * std::sin(i * 0.05);
        const double open = mid + 0.002 * std::sin(i * 0.7);
        // Every seventeenth bar is flat: its body is a level line.
        const double close = i % 17 == 0 ? open : mid - 0.002 * std::cos(i * 0.3);
        AddBar(open, close, std::max(open, close) + 0.0004 * (i % 5), std::min(open, close) - 0.0003 * (i % 4), i);
    }
    const struct {
        TChartGraphType type;
        int width;
        const char* md5;
    } cases[] = {
        {TChartGraphType::FilledCandles, 1, "e6a6c719e7b818355028967280b8bb8d"},
        {TChartGraphType::FilledCandles, 2, "e3698cfeed3a6f8ff3a29649e6479189"},
        {TChartGraphType::HollowCandles, 1, "1a4ffb6f0e9e1370be3cd4000ca729b6"},
        {TChartGraphType::HeikinAshi, 1, "a881ed2e43f5fec8938b38479071fe7b"},
        {TChartGraphType::Bars, 1, "d315ef3fc26e95451b4975bb5129fc95"},
        {TChartGraphType::BarsWithoutTicks, 1, "105f976888745ddfd6632ac80cc24a1a"},
    };
    for (const auto& c : cases) {
        view.Type = c.type;
        group.CandleLineWidth = c.width;
        TImageCanvas image(1610, 230);
        PaintAll(image);
        const QImage& picture = image.Image();
        const QByteArray md5 = QCryptographicHash::hash(
            QByteArrayView(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes()),
            QCryptographicHash::Md5).toHex();
        EXPECT_EQ(md5.toStdString(), c.md5) << "type " << int(c.type) << ", width " << c.width;
    }
}

// Ten bars a pixel: each column is one line from its highest high to its lowest low, in the
// colour of its first open against its last close, and nothing beside it.
TEST_F(CandlePicture, BarsNarrowerThanAPixelDrawOneLinePerColumn) {
    Axis(0.1);
    // Ten bars spread within a pixel column.
    const auto at = [&](int column, int i) { return time.PixelToValue(column) + (i - 4.5) * 0.08 * Minute * 10; };
    for (int i = 0; i < 10; ++i) // column 4: rising from 1.005 to 1.009, high 1.012, low 1.001
        AddBarAt(1.005 + 0.0004 * i, 1.0054 + 0.0004 * i, i == 3 ? 1.012 : 1.0095, i == 7 ? 1.001 : 1.004, at(4, i));
    for (int i = 0; i < 10; ++i) // column 5: falling from 1.015 to 1.010
        AddBarAt(1.015 - 0.0005 * i, 1.0145 - 0.0005 * i, 1.016, 1.009, at(5, i));
    for (TChartGraphType type : {TChartGraphType::FilledCandles, TChartGraphType::Bars}) {
        view.Type = type;
        TImageCanvas image(20, 230);
        PaintAll(image);
        const TColor up = type == TChartGraphType::Bars ? Graphics : Up;
        const TColor down = type == TChartGraphType::Bars ? Graphics : Down;
        SCOPED_TRACE(int(type));
        EXPECT_EQ(image.At(4, 90), up) << "the column's high";
        EXPECT_EQ(image.At(4, 200), up) << "the column's low";
        EXPECT_EQ(image.At(4, 89), clWhite);
        EXPECT_EQ(image.At(4, 201), clWhite);
        EXPECT_EQ(image.At(5, 50), down);
        EXPECT_EQ(image.At(5, 120), down);
        EXPECT_EQ(image.At(3, 150), clWhite);
        EXPECT_EQ(image.At(6, 100), clWhite);
    }
}
