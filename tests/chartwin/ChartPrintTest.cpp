// The printed chart: a framed header, the panes stretched into their shares of the page with
// silver lines between them, the time rule at the bottom; the screen keeps its scales.
#include "LiveChart.h"
#include "ThreePanes.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/PolyLine.h"
#include "chart/RateBox.h"
#include "chartwin/ChartPaneOverlays.h"
#include "chartwin/PaneOverlayPass.h"
#include "chartwin/TimeRule.h"
#include "market/OpenPositionContainer.h"
#include "support/ClearedDrawingGlobals.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace korvane;

namespace {

constexpr QRgb Silver = 0xFFC0C0C0;
const QRect PrintPage(20, 20, 800, 600); // right edge 820, bottom 620

struct PrintedChart : ::testing::Test {
    PrintedChart() {
        panes[0]->SetPaneHeight(200);
        panes[1]->SetPaneHeight(100);
        panes[2]->SetPaneHeight(100);
        body.ArrangePanes();
        // The price pane takes what is left of the panel: the body is sized so that it is 200.
        body.resize(body.width(), body.height() - (panes[0]->GetHeight() - 200));
        QApplication::processEvents();
        body.ArrangePanes();
    }
    QImage Print(const std::string& header) {
        body.PrintHeader = header;
        QImage image(840, 640, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        EXPECT_EQ(body.PrintToCanvas(painter, PrintPage, 1.0, 1.0), 0);
        return image;
    }
    // The rows silver across the whole page width.
    static std::vector<int> SilverRows(const QImage& image) {
        std::vector<int> rows;
        for (int y = PrintPage.top(); y < 620; ++y) {
            bool all = true;
            for (int x = PrintPage.left(); x < 820 && all; ++x)
                all = image.pixel(x, y) == Silver;
            if (all)
                rows.push_back(y);
        }
        return rows;
    }
    // The leftmost dark column in the header's text rows.
    static int HeaderTextLeft(const QImage& image) {
        for (int x = PrintPage.left() + 1; x < 819; ++x)
            for (int y = PrintPage.top() + 3; y < PrintPage.top() + 12; ++y)
                if (qGray(image.pixel(x, y)) < 128)
                    return x;
        return -1;
    }
    test::TClearedDrawingGlobals globals;
    // White panes and scales, as a page shows them; set before the chart takes its colours.
    struct TWhitePage {
        TWhitePage() {
            ChartObjectColors[ChartColorSlot::BackColor] = clWhite;
            ChartObjectColors[ChartColorSlot::RulesBackground] = clWhite;
        }
    } white;
    TGrFrameSet body{nullptr, 0};
    std::vector<TGrFrame*> panes = test::ShowWithThreePanes(body);
};

TEST_F(PrintedChart, PanesTakeTheirScreenSharesOfThePageWithSilverLinesBetween) {
    ASSERT_EQ(panes[0]->GetHeight(), 200);
    ASSERT_EQ(panes[1]->GetHeight(), 100);
    ASSERT_EQ(panes[2]->GetHeight(), 100);
    const double timeScale = body.TimeAxis().TimeScale(), timeOrigin = body.TimeAxis().Origin();
    TVGridDescr& price = panes[1]->FirstGraphicsSet()->PriceAxis();
    const double priceScale = price.TimeScale(), priceOrigin = price.Origin();
    const int priceLength = price.Length();

    const QImage image = Print("EUR/USD 1 minute");
    const std::vector<int> lines = SilverRows(image);
    ASSERT_EQ(lines.size(), 3u);
    const int areaBottom = 620 - body.TimeRule()->height();
    const int lowest = areaBottom - lines[2], middle = lines[2] - lines[1], top = lines[1] - lines[0];
    EXPECT_EQ(lowest, middle) << "two panes of 100 pixels";
    EXPECT_NEAR(top - 1, 2 * (middle - 1), 1) << "the pane of 200 pixels has half the area";
    EXPECT_GT(lowest, 100) << "stretched to the page";

    // The screen shows what it showed before.
    EXPECT_EQ(body.TimeAxis().TimeScale(), timeScale);
    EXPECT_EQ(body.TimeAxis().Origin(), timeOrigin);
    EXPECT_EQ(price.TimeScale(), priceScale);
    EXPECT_EQ(price.Origin(), priceOrigin);
    EXPECT_EQ(price.Length(), priceLength);
    EXPECT_EQ(panes[1]->ChartBuffer().height(), panes[1]->ChartArea()->height());
}

TEST_F(PrintedChart, AHeaderIsCentredWhenItFitsAndStartsTwoPixelsInWhenItIsWider) {
    const int narrow = HeaderTextLeft(Print("EUR/USD"));
    EXPECT_GT(narrow, 380);
    EXPECT_LT(narrow, 420);
    const int wide = HeaderTextLeft(Print(std::string(400, 'W')));
    EXPECT_GE(wide, PrintPage.left() + 2);
    EXPECT_LE(wide, PrintPage.left() + 4);
}

TEST_F(PrintedChart, IntoAPdfPrinterItMakesOnePage) {
    QTemporaryDir dir;
    const QString file = dir.filePath("chart.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        QPainter painter(&printer);
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        body.PrintHeader = "EUR/USD 1 minute";
        EXPECT_EQ(body.PrintToCanvas(painter, QRect(QPoint(0, 0), page.size()), 1.0, 1.0), 0);
    }
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page[^s]")), 1);
    if (const QByteArray keep = qgetenv("KORVANE_PRINT_PDF"); !keep.isEmpty()) {
        QFile::remove(QString::fromLocal8Bit(keep));
        QFile::copy(file, QString::fromLocal8Bit(keep));
    }
}

TEST(PrintedEmptyChart, ABodyWithoutPanesPrintsNothing) {
    TGrFrameSet body(nullptr, 0);
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    EXPECT_EQ(body.PrintToCanvas(painter, QRect(10, 10, 80, 80), 1.0, 1.0), 0);
    painter.end();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(image.pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
}

} // namespace

// The page setup's two colour options reach everything a page shows, and what only the screen
// shows (the Sell/Buy box, the selection's handles) stays off the page.
namespace {

struct PrintedColours : ::testing::Test {
    PrintedColours() {
        for (const int slot : {int(ChartColorSlot::BackColor), 20}) // the pane's and the scale's
            chart.Body().Properties().Colors[size_t(slot)] = Grey;
        chart.Body().RefreshDefault();
    }
    ~PrintedColours() override { OpenPositionContainer().Clear(); }
    QImage Print(bool whiteBackground, bool blackOrWhite) {
        ChartObjectPenWidths[ChartIntSlot::WhiteBackGround] = whiteBackground ? 1 : 0;
        ChartObjectPenWidths[ChartIntSlot::BlackOrWhitePrint] = blackOrWhite ? 1 : 0;
        chart.Body().PrintHeader = "EUR/USD";
        QImage image(840, 640, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        chart.Body().PrintToCanvas(painter, PrintPage, 1.0, 1.0);
        return image;
    }
    static constexpr TColor Grey = 0x9A9A9A; // not the grid's grey
    test::TClearedDrawingGlobals globals;
    test::TLiveChart chart{40, [](int) { return 1e-4; }, 3};
};

int CountOf(const QImage& image, QRgb color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == color;
    return n;
}

} // namespace

TEST_F(PrintedColours, AWhiteBackgroundPrintsPanesAndScalesWhite) {
    const QRgb grey = ChartQColor(Grey).rgb();
    const QImage screen = chart.Pane().ChartArea()->grab().toImage();
    ASSERT_GT(CountOf(screen, grey), screen.width() * screen.height() / 2) << "grey on screen";
    EXPECT_GT(CountOf(Print(false, false), grey), 10000) << "the option off keeps the screen's colour";
    EXPECT_EQ(CountOf(Print(true, false), grey), 0);
}

TEST_F(PrintedColours, BlackOrWhiteLeavesNoColourAndTheScreensOwnPartsOffThePage) {
    // A position whose label has a coloured background, a selected trend line, the box with rates.
    auto trade = std::make_shared<TOpenPositionModel>();
    trade->TradeId = "7101";
    trade->InstrumentId = 1;
    trade->OpenRateValue = chart.Set().PriceAxis().PixelToValueF(300);
    trade->ChartLabel = " B 1.0 EUR/USD 5001 ";
    OpenPositionContainer().AddModel(trade);
    chart.window.WMChartUpdate(chartflag::Relayout);
    auto owned = NewChartObject<TPolyLine>(chart.Context(), chart.At(5), 1.2010);
    owned->Vertices[1] = {chart.At(30), 1.2030};
    TPolyLine* trend = owned.release();
    chart.Set().UserObjects().Add(trend);
    chart.Set().WorkingObjects().Add(trend);
    TchartWND& box = *chart.Pane().RateBox();
    box.Shown = true;
    box.Title = "EUR/USD";
    box.SellRate = 1.2001;
    box.BuyRate = 1.2003;
    chart.Body().RefreshDefault();

    const QImage page = Print(true, true);
    int coloured = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            coloured += qRed(p) != qGreen(p) || qGreen(p) != qBlue(p);
        }
    EXPECT_EQ(coloured, 0);
    // The box's place on the page (the pane starts below the header) is not a black block.
    int dark = 0, all = 0;
    for (int y = 60; y < 90; ++y)
        for (int x = PrintPage.left() + 10; x < PrintPage.left() + 110; ++x, ++all)
            dark += qGray(page.pixel(x, y)) < 64;
    EXPECT_LT(dark, all / 4);
}

// A short interval's market band (the current period between its highest and lowest lines) and
// the spread band between bid and ask take the page's options like the rest of the pane: the
// options set for printing count, not the window's own copy of them.
TEST_F(PrintedColours, TheMarketBandsFollowThePageOptions) {
    TPaneOverlayPass& pass = dynamic_cast<TChartPaneOverlays&>(chart.Pane().Overlays()).Pass();
    TChartsPropertyHolder& look = chart.Body().Properties();
    look.Integers[25] = look.Integers[26] = 1; // both period lines shown
    chart.View().SetCurrentValue(1.2);         // the rates are known: the spread band has rows
    const QRgb zone = ChartQColor(look.Colors[66]).rgb(), highest = ChartQColor(look.Colors[41]).rgb();
    const int areaBottom = 620 - chart.Body().TimeRule()->height();
    struct Case {
        bool white, blackOrWhite, windowsOwn;
    };
    for (const Case c : {Case{false, false, true}, Case{true, false, true}, Case{true, true, false},
                         Case{false, true, false}}) {
        SCOPED_TRACE(std::to_string(c.white) + std::to_string(c.blackOrWhite));
        look.Integers[ChartIntSlot::BlackOrWhitePrint] = c.windowsOwn ? 1 : 0;
        pass.Zones().Clear(); // the print's refresh rebuilds them from the (empty) period records
        pass.Zones().AddRecord(1.2030, 1.2010);
        const QImage page = Print(c.white, c.blackOrWhite);
        // The chart area's left part, below the header and above the time rule.
        int zonePixels = 0, linePixels = 0, neither = 0;
        for (int y = PrintPage.top() + 30; y < areaBottom - 2; ++y)
            for (int x = PrintPage.left() + 1; x < PrintPage.left() + 400; ++x) {
                const QRgb p = page.pixel(x, y);
                zonePixels += p == zone;
                linePixels += p == highest;
                neither += p != 0xFFFFFFFFu && p != 0xFF000000u;
            }
        if (c.blackOrWhite) {
            EXPECT_EQ(neither, 0) << "black lines on white only";
        } else {
            EXPECT_GT(zonePixels, 10000) << "the zone keeps its colour: only backgrounds turn white";
            EXPECT_GT(linePixels, 300);
        }
    }
}
