// The printed chart: a framed header, the panes stretched into their shares of the page with
// silver lines between them, the time rule at the bottom; the screen keeps its scales.
#include "ThreePanes.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chartwin/TimeRule.h"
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
