// The running terminal's printing from a chart pane's "Print" menu: the page setup and the one
// print preview form showing that chart.
#include "ChartDialogTerminal.h"

#include "chartwin/PaneMenu.h"
#include "dialogs/PrintPreview.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPrinter>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace korvane;
using namespace korvane::test;

namespace {

// Returns the first top-level widget that is a TPrint_prev, or null when there is none.
TPrint_prev* PreviewForm() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<TPrint_prev*>(w))
            return preview;
    return nullptr;
}

} // namespace

TEST(ChartPrintTerminal, ThePanesPrintMenuOpensThePageSetupAndPreviewsTheChart) {
    TDialogChart chart;
    TGrFrame& pane = chart.Pane();
    auto menu = BuildPaneMenu(pane, {50, 50});
    QAction* setup = PaneMenuItem(*menu, "Pagesetup1");
    QAction* preview = PaneMenuItem(*menu, "Preview");
    ASSERT_NE(setup, nullptr);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(setup->isEnabled());
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_TRUE(PaneMenuItem(*menu, "Print")->isEnabled());

    std::string caption;
    // RunModal triggers Page setup, and the second callback records the title and closes the
    // dialog with Cancel.
    RunModal(
        [&] {
            setup->trigger();
            return 0;
        },
        [&](QDialog* d) {
            caption = d->windowTitle().toStdString();
            Click(d, "CancelButton");
        });
    EXPECT_EQ(caption, "Page setup");

    TPrint_prev* form = PreviewForm();
    ASSERT_NE(form, nullptr) << "created at start-up";
    form->SetPrinter(nullptr);
    preview->trigger();
    EXPECT_TRUE(form->isVisible());
    // The chart is drawn on the white page: its frame, header, panes and scales.
    const QImage& picture = form->Picture();
    ASSERT_FALSE(picture.isNull());
    const TPageEdges& c = form->Layout().PageContent;
    int drawn = 0;
    // Counts non-white pixels inside the page content rectangle only. More than width plus height
    // means something besides a one-pixel outline was drawn.
    for (int y = c.Top; y < c.Top + c.Height(); ++y)
        for (int x = c.Left; x < c.Left + c.Width(); ++x)
            drawn += picture.pixel(x, y) != QColor(Qt::white).rgb();
    EXPECT_GT(drawn, c.Width() + c.Height()) << "more than the frame";
    if (const char* dir = std::getenv("KORVANE_SHOTS"))
        picture.save(QString::fromUtf8(dir) + "/print-preview.png");
    // Pixel (2, 2) lies outside the page content rectangle, in the margin.
    EXPECT_EQ(picture.pixel(2, 2), QColor(Qt::white).rgb()) << "the margin stays white";
    // The form existed before the test, so it is hidden again rather than left open.
    form->hide();
}
