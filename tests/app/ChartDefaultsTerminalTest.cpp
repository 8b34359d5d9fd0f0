// The options tree's chart nodes in the composed terminal: "Chart Properties" and the three chart
// types open their dialogs over the program's settings, and what OK keeps reaches the options,
// the chart drawing tables and the open charts of that type.
#include "ChartDialogTerminal.h"

#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/ObjectGroup.h"
#include "core/ui/ColorButton.h"
#include "gridbase/GridFonts.h"
#include "settings/DrawingGlobals.h"
#include "shell/WindowManager.h"

#include <QListWidget>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr TColor Picked = 0x3A7F19; // a colour no chart setting uses

// The look the bars of the chart's price view share.
Tgroup& PriceLook(TGraphBase_Window& window) {
    // Looks only at the price pane's first graphics set, with no check, so InitChart must have
    // been called on the window first.
    TGraphicsSet& set = *window.Body()->GetPricePane()->FirstGraphicsSet();
    // Returns the paint group of the first view in that set flagged PriceView.
    for (int v = 0; v < set.ViewCount(); ++v)
        if (set.View(v)->PriceView)
            return set.View(v)->PaintGroup();
    // When no view in the set is flagged PriceView, falls back to the paint group of the model's
    // candle view.
    return window.ChartModel()->CandleView()->PaintGroup();
}

} // namespace

TEST(ChartDefaultsTerminal, ChartPropertiesEditTheProgramsChartSettings) {
    TDialogTerminal terminal;
    TProgramOptions& options = terminal.Options;
    const TColor back = options.GetColor("BackColor");
    const bool orders = options.GetBool("VisibleFramesOrderlist");
    // Forces the Orders frame on, so the dialog's Orders item can be seen to start ticked and
    // unticking it is a real change.
    options.SetBool("VisibleFramesOrderlist", true);
    // TDialogTerminal reuses the program options object when one already exists, so this test
    // reads the two options it changes first and writes them back at the end.
    OpenOptionsNode(options, "CRTparams", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Chart properties");
        EXPECT_EQ(d->findChild<QTabWidget*>("PageControl")->currentWidget()->objectName(), "LabelsTabSheet");
        EXPECT_FALSE(d->findChild<QWidget*>("DefaultlayoutBitBtn")->isVisible()) << "defaults mode";
        EXPECT_FALSE(d->findChild<QWidget*>("HIComboBox")->isVisibleTo(d)) << "no chart, no Hi/Lo interval";
        auto* frames = d->findChild<QListWidget*>("FramesCheckListBox");
        // Exactly one item must match. An ASSERT inside this lambda returns only from the lambda,
        // not from the test.
        const QList<QListWidgetItem*> found = frames->findItems("Orders", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0]->checkState(), Qt::Checked);
        found[0]->setCheckState(Qt::Unchecked);
        d->findChild<TColorButton*>("BgColorBox")->PickColor(ToQColor(Picked));
        Click(d, "OKButton");
    });
    // After OK the change reaches three places: the option values, the global chart colour table,
    // and a chart created afterwards.
    EXPECT_FALSE(options.GetBool("VisibleFramesOrderlist"));
    EXPECT_EQ(options.GetColor("BackColor"), Picked);
    EXPECT_EQ(ChartObjectColors[ChartColorSlot::BackColor], Picked);
    // The new chart is built after OK, over the standard pairs: instrument 1, interval 5, bid
    // side, chart type 0.
    LoadPairs(StandardPairs());
    TGraphBase_Window chart;
    chart.InitChart(1, 5, TQuoteSide::Bid, 0);
    EXPECT_EQ(chart.Body()->Properties().Colors[ChartColorSlot::BackColor], Picked)
        << "a new chart takes them";

    // Cancel keeps them.
    OpenOptionsNode(options, "CRTparams", [](QDialog* d) {
        // Green is only a different value. Cancel must leave BackColor at Picked.
        d->findChild<TColorButton*>("BgColorBox")->PickColor(QColor(Qt::green));
        Click(d, "CancelButton");
    });
    EXPECT_EQ(options.GetColor("BackColor"), Picked);
    // ApplyToDrawingGlobals runs after the restore, so the global chart tables go back to the
    // original colours along with the options.
    options.SetColor("BackColor", back);
    options.SetBool("VisibleFramesOrderlist", orders);
    options.ApplyToDrawingGlobals();
}

// Each chart type's node: its dialog without the calculation or "Set as default", and OK makes
// the open charts of that type that kept a look of their own draw with the new defaults.
TEST(ChartDefaultsTerminal, TheChartTypeNodesEditTheirDefaultsAndTheOpenChartsFollow) {
    TDialogTerminal terminal;
    TProgramOptions& options = terminal.Options;
    LoadPairs(StandardPairs());
    // Each case pairs an options-tree node with the chart type number it edits, the expected
    // dialog caption, the option key holding its colour, and a Tgroup getter that reads the colour
    // the chart draws with.
    struct Case {
        const char* node;
        int chartType;
        const char* caption;
        const char* option;
        TColor (Tgroup::*shown)() const;
    };
    for (const Case c :
         {Case{"candls", 0, "Chart drawing properties", "CandlGraphics", &Tgroup::GetCandlGraphics},
          Case{"pointfigure", 6, "Point & Figure chart properties", "pfGraphics", &Tgroup::GetPFUpColor},
          Case{"renko", 8, "Renko properties", "RenkoUpColor", &Tgroup::GetRenkoUpColor}}) {
        SCOPED_TRACE(c.node);
        const TColor saved = options.GetColor(c.option);
        TGraphBase_Window chart, other;
        chart.InitChart(1, 5, TQuoteSide::Bid, c.chartType);
        // The other chart never matches the node's type. For case type 0 it gets 8; for types 6
        // and 8 it gets 0.
        other.InitChart(1, 5, TQuoteSide::Bid, c.chartType == 0 ? 8 : 0);
        // Both charts are registered with the window manager for the time the dialog runs and are
        // unregistered at the end of each pass.
        WindowManager().RegisterWindow(&chart);
        WindowManager().RegisterWindow(&other);
        // Both start with a look of their own, so the test can see OK clear it only on the chart
        // whose type matches the node.
        PriceLook(chart).SetOwnLook(true);
        PriceLook(other).SetOwnLook(true);

        bool calcShown = true, defaultShown = true;
        std::string caption;
        OpenOptionsNode(options, c.node, [&](QDialog* d) {
            caption = d->windowTitle().toStdString();
            const auto* pages = d->findChild<QTabWidget*>();
            // The calculation page is taken to be the second tab. A dialog with no tab widget
            // counts as not showing it.
            calcShown = pages && pages->isTabVisible(1);
            defaultShown = d->findChild<QWidget*>("DefaultlayoutBitBtn")->isVisible();
            d->findChild<TColorButton*>("ColorBox")->PickColor(ToQColor(Picked));
            Click(d, "OKButton");
        });
        EXPECT_EQ(caption, c.caption);
        EXPECT_FALSE(calcShown);
        EXPECT_FALSE(defaultShown);
        EXPECT_EQ(options.GetColor(c.option), Picked);
        EXPECT_FALSE(PriceLook(chart).GetOwnLook()) << "the chart of that type follows the defaults";
        EXPECT_EQ((PriceLook(chart).*c.shown)(), Picked);
        EXPECT_TRUE(PriceLook(other).GetOwnLook()) << "another type keeps its own look";

        WindowManager().UnregisterWindow(&chart, true);
        WindowManager().UnregisterWindow(&other, true);
        // Puts the case's colour back and reapplies the drawing globals before the next case reads
        // its own option.
        options.SetColor(c.option, saved);
        options.ApplyToDrawingGlobals();
    }
}
