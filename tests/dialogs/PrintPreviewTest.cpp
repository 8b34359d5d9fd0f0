// The print preview: the page laid out from the printer's metrics and the margins, its zoom
// steps, printing without a printer, and printing to a PDF file inside the margins.
#include "dialogs/DialogsFixture.h"

#include "dialogs/PageLayout.h"
#include "dialogs/PrintPreview.h"
#include "dialogs/PrintablePage.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>

using namespace korvane;
using namespace korvane::test;

namespace {

// Fills its content grey and records where each drawing landed in device pixels.
class TRecordedPage final : public IPrintablePage {
public:
    // The content rectangle is mapped through the painter's combined transform, so `landed` holds
    // where the page ended up in device pixels, whatever scaling the preview or the printer set.
    // Each call appends one rectangle, while `factors` keeps only the last call's pair.
    void PrintToCanvas(QPainter& canvas, const QRect& content, double timeRule, double priceScale) override {
        canvas.fillRect(content, Qt::gray);
        landed.push_back(canvas.combinedTransform().mapRect(QRectF(content)).toAlignedRect());
        factors = {timeRule, priceScale};
    }
    // Tests compare its size before and after an action to tell whether anything was drawn.
    std::vector<QRect> landed;
    std::pair<double, double> factors;
};

class PrintPreviewTest : public DialogsTest {
protected:
    // The four margins are saved before any test changes them, so TearDown can write them back.
    void SetUp() override {
        DialogsTest::SetUp();
        for (const char* key : {"topMargin", "bottomMargin", "leftMargin", "rightMargin"})
            margins_.emplace_back(key, Options().GetFloat(key));
    }
    // The saved margins are written back through the option tree before the base fixture tears
    // down.
    void TearDown() override {
        for (const auto& [key, value] : margins_)
            Options().OptionTree().SetFloat(key, value);
        DialogsTest::TearDown();
    }
    TRecordedPage page;

private:
    std::vector<std::pair<std::string, double>> margins_;
};

} // namespace

// Both 1280x1024 and 1920x1080 give 1100x880, so large screens share one page size. Smaller
// screens get smaller pages, such as 540x400 for 640x480.
TEST(PageLayoutTest, BasePageFollowsTheScreenSize) {
    const struct {
        QSize screen, page;
    } cases[] = {{{1280, 1024}, {1100, 880}}, {{640, 480}, {540, 400}},  {{800, 600}, {700, 500}},
                 {{1152, 768}, {910, 650}},   {{1024, 864}, {910, 720}}, {{1920, 1080}, {1100, 880}}};
    for (const auto& c : cases)
        EXPECT_EQ(BasePageSize(c.screen), c.page) << c.screen.width() << "x" << c.screen.height();
}

TEST(PageLayoutTest, WithoutAPrinterLaysOutALandscapeA4PageByItsWidth) {
    const TPageLayout l =
        ComputePageLayout(NoPrinterMetrics, TPageMargins{}, QRect(0, 0, 1200, 900), 1100, 880);
    EXPECT_EQ(l.Page, QRect(72, 77, 1055, 746)); // 1100 − 5 − 40 wide, (1200 − 1055) / 2 = 72.5 to even
    // Margins at 600 dpi: left 1 cm = 236, right, top and bottom 0.5 cm = 118 printer pixels.
    EXPECT_EQ(l.PrinterContent, QRect(236, 118, 6744 - 118 - 236, 4676 - 118 - 118));
    // Offset and margin scaled to the page: 130 → 20 and 236 → 35 across, 150 → 23 and 118 → 18 down.
    EXPECT_EQ(l.PageContent.Left, 20 + 35);
    EXPECT_EQ(l.PageContent.Top, 23 + 18);
    EXPECT_EQ(l.PageContent.Right, 1014 + 55 - 35 - 18);
    EXPECT_EQ(l.PageContent.Bottom, 41 + 703 - 18 - 18);
}

TEST(PageLayoutTest, PortraitPaperInAWideAreaIsSizedByItsHeight) {
    TPrinterMetrics portrait = NoPrinterMetrics;
    std::swap(portrait.PhysicalWidth, portrait.PhysicalHeight);
    std::swap(portrait.PrintableWidth, portrait.PrintableHeight);
    const TPageLayout l = ComputePageLayout(portrait, TPageMargins{}, QRect(0, 0, 1600, 900), 1100, 880);
    // The right edge falls at 505 + 590 = 1095, which is 1100 − 5, the same inset from the base
    // width as the landscape page.
    EXPECT_EQ(l.Page, QRect(505, 32, 590, 835));
    // A portrait page is only held against the area's right edge: a low area keeps its height.
    const TPageLayout low = ComputePageLayout(portrait, TPageMargins{}, QRect(0, 0, 1600, 700), 1100, 880);
    EXPECT_EQ(low.Page.height(), 835);
    // Too narrow: 40, 60, 90, 135 and 202 (202.5 to even) pixels off until it ends inside.
    const TPageLayout narrow = ComputePageLayout(portrait, TPageMargins{}, QRect(0, 0, 500, 900), 1100, 880);
    // After the shifts listed above, 12 + 476 = 488, so the page ends inside the 500-pixel area.
    EXPECT_EQ(narrow.Page, QRect(12, 114, 476, 673));
}

// Two Zoom In clicks reach step 2, where Zoom In turns off. Four Zoom Out clicks then go 2, 1, 0,
// −1, −2, where Zoom Out turns off and Zoom In is back on.
TEST_F(PrintPreviewTest, ZoomStepsStopAt140And60PercentAndPrintWithoutPrinterStartsNoJob) {
    TPrint_prev preview;
    // With no printer set, the Print button later answers with the no-printer message instead of
    // starting a job.
    preview.SetPrinter(nullptr);
    preview.ShowPreview(&page);
    EXPECT_EQ(preview.ZiSpeedButton->text().toStdString(), "Zoom In");
    ASSERT_FALSE(page.landed.empty()) << "the preview draws the page";
    // The preview draws with both factors at 1.
    EXPECT_EQ(page.factors, std::make_pair(1.0, 1.0));
    const int width0 = preview.PaintBox1->width();
    // At step 0 the paint box sits exactly on the page rectangle computed by the layout.
    EXPECT_EQ(preview.PaintBox1->geometry(), preview.Layout().Page);

    preview.ZiSpeedButton->click();
    preview.ZiSpeedButton->click();
    EXPECT_EQ(preview.ZoomStep(), 2);
    EXPECT_FALSE(preview.ZiSpeedButton->isEnabled());
    EXPECT_TRUE(preview.ZoSpeedButton->isEnabled());
    EXPECT_GT(preview.PaintBox1->width(), width0);
    for (int i = 0; i < 4; ++i)
        preview.ZoSpeedButton->click();
    EXPECT_EQ(preview.ZoomStep(), -2);
    EXPECT_FALSE(preview.ZoSpeedButton->isEnabled());
    EXPECT_TRUE(preview.ZiSpeedButton->isEnabled());
    EXPECT_LT(preview.PaintBox1->width(), width0);

    // A print job would call PrintToCanvas again and add to `landed`, so this count proves that no
    // job ran.
    const size_t drawn = page.landed.size();
    // The next modal box is accepted as soon as it shows, and its text is collected in `answered`.
    AnswerNext(&preview, [](QDialog* box) { box->accept(); });
    preview.PrintButton->click();
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0], "No printer installed in the system");
    EXPECT_EQ(page.landed.size(), drawn) << "no job";
    preview.ExitButton->click();
    EXPECT_FALSE(preview.isVisible());
}

// Each margin is turned from centimetres into printer pixels as round(dpi × cm / 2.54). At 1200
// dpi, 2 cm gives 944.88, which rounds to 945. The margins are then taken off the printable
// rectangle once per side.
TEST_F(PrintPreviewTest, PrintingToAPdfPutsThePageInsideTheFourMarginsEachTakenOnce) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chart.pdf"));
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setPageOrientation(QPageLayout::Landscape);
    // The printable rectangle and resolution are read here because the printer is moved into the
    // preview below, which leaves `printer` empty.
    const QRect printable = printer->pageRect(QPrinter::DevicePixel).toRect();
    const int dpi = printer->resolution();
    Options().OptionTree().SetFloat("leftMargin", 2.0);
    Options().OptionTree().SetFloat("rightMargin", 1.0);
    Options().OptionTree().SetFloat("topMargin", 1.5);
    Options().OptionTree().SetFloat("bottomMargin", 0.5);

    TPrint_prev preview;
    preview.SetPrinter(std::move(printer));
    preview.PrintChart(&page);
    // Exactly one drawing is expected. A margin taken twice would shrink the rectangle well beyond
    // these tolerances.
    ASSERT_EQ(page.landed.size(), 1u);
    const auto px = [dpi](double cm) { return static_cast<int>(std::lround(dpi * cm / 2.54)); };
    const QRect expected(px(2.0), px(1.5), printable.width() - px(2.0) - px(1.0),
                         printable.height() - px(1.5) - px(0.5));
    const QRect& got = page.landed[0];
    EXPECT_NEAR(got.left(), expected.left(), 1);
    EXPECT_NEAR(got.top(), expected.top(), 1);
    // The right and bottom edges get 2 pixels of slack: they add the rounding of the width and
    // height to that of the origin, and toAlignedRect can round outward.
    EXPECT_NEAR(got.right(), expected.right(), 2);
    EXPECT_NEAR(got.bottom(), expected.bottom(), 2);
    // A non-empty file shows the job really wrote the PDF.
    EXPECT_GT(QFileInfo(file).size(), 0);
}
