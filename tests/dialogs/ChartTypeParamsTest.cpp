// The chart-type dialogs as a chart's bar popup opens them: what they show, what OK writes into
// the bars' look and box settings, what Cancel and "Set as default" leave, what they refuse.
#include "dialogs/DialogsFixture.h"

#include "chart/CandleView.h"
#include "chart/CandleItem.h"
#include "chart/PointFigure.h"
#include "chartwin/LiveChart.h"
#include "chartwin/PaneMenu.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneDoubleClick.h"
#include "chartwin/PaneSeriesPopups.h"
#include "core/ui/ColorButton.h"
#include "core/ui/CurrencyMaskEdit.h"
#include "dialogs/ChartObjectDialogs.h"
#include "dialogs/ChartTypeParams.h"
#include "gridbase/GridFonts.h"
#include "settings/TreePrList.h"
#include "support/ScopedSeam.h"

#include <QComboBox>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>

using namespace korvane;
using namespace korvane::test;

namespace {

// Tests count pixels of exactly this colour, so a nonzero count can only come from a setting a
// dialog wrote.
constexpr TColor Fill = 0xFF007F; // a colour no chart setting uses

// Each test writes program options through the dialogs, so SetUp records the up and down colours,
// the candle graphics colour and the candle line width, and TearDown writes them back so tests do
// not depend on their order.
class ChartTypeParamsTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        for (const char* name : {"CloseUp", "CloseUpFill", "CloseDown", "CloseDownFill", "CandlGraphics"})
            colors_.emplace_back(name, Options().GetColor(name));
        width_ = Options().GetInt("CandlLineWidth");
    }
    void TearDown() override {
        for (const auto& [name, value] : colors_)
            Options().SetColor(name, value);
        Options().SetInt("CandlLineWidth", width_);
        DialogsTest::TearDown();
    }
    // Uses EXPECT rather than ASSERT because gtest's fatal assertions only compile in functions
    // returning void; a dialog of another type fails the test and yields null.
    static TChartTypeParams* Dialog(QDialog* d) {
        auto* dialog = qobject_cast<TChartTypeParams*>(d);
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    // dialogs is declared before bound, so it is built first and destroyed after the seam that
    // points at it; while the fixture lives, bound routes the pane look dialogs to this object.
    TChartObjectDialogs dialogs;
    ScopedSeam<IPaneLookDialogs> bound{&dialogs};

private:
    std::vector<std::pair<std::string, TColor>> colors_;
    int width_ = 0;
};

// Rising bars, so that every body shows the up fill.
TLiveChart RisingChart() {
    return TLiveChart(40, [](int) { return 4e-4; }, 2);
}

// The last item of the paint group is taken as the bar the popup is built for; the tests read the
// dialog's results back from this same group.
TcAncestor& LastBar(TLiveChart& chart) {
    Tgroup& bars = chart.View().PaintGroup();
    return *dynamic_cast<TcAncestor*>(bars.Items(bars.Count() - 1));
}

// Opens the bar popup's "Properties" and lets `drive` work the dialog.
void OpenFromPopup(TLiveChart& chart, TcAncestor& bar, const std::function<void(TChartTypeParams&)>& drive) {
    // The menu is built for this bar as a right click would build it; "cndlProp" must exist and be
    // enabled, and because ASSERT only returns from this helper, the calling test then goes on and
    // fails its own checks.
    auto menu = BuildBarMenu(chart.Pane(), bar);
    QAction* properties = PaneMenuItem(*menu, "cndlProp");
    ASSERT_NE(properties, nullptr);
    ASSERT_TRUE(properties->isEnabled());
    // RunModal calls the first function, which opens the dialog, and hands the dialog it shows to
    // the second; drive is skipped for any dialog that is not a chart-type dialog.
    RunModal(
        [&] {
            properties->trigger();
            return 0;
        },
        [&](QDialog* d) {
            if (auto* dialog = qobject_cast<TChartTypeParams*>(d))
                drive(*dialog);
        });
}

} // namespace

TEST_F(ChartTypeParamsTest, OkFromTheBarPopupGivesTheBarsTheirOwnLookAndTheChartDrawsIt) {
    TLiveChart chart = RisingChart();
    TcAncestor& bar = LastBar(chart);
    Tgroup& look = chart.View().PaintGroup();
    // Baseline: the colour is absent before the dialog, so any later count comes from what OK
    // wrote.
    EXPECT_EQ(CountPixels(chart.Shot("NONE"), Fill), 0);
    bool defaultShown = false;
    QString caption;
    OpenFromPopup(chart, bar, [&](TChartTypeParams& d) {
        // Title and the visibility of "Set as default" are read while the dialog is open, since
        // once closed it reports itself hidden.
        caption = d.windowTitle();
        defaultShown = d.Buttons.Default->isVisible();
        EXPECT_EQ(d.ColorBoxUpFill->Color(), ToQColor(look.CloseUpFill));
        d.ColorBoxUpFill->PickColor(ToQColor(Fill));
        // Index 2 of the widths list is written back as a line width of 3, as checked after OK.
        d.WidthsComboBoxEx->setCurrentIndex(2);
        Shot(&d, "candle-properties");
        ExpectTidy(&d);
        Click(&d, "OKButton");
    });
    EXPECT_EQ(caption, "Chart drawing properties");
    EXPECT_TRUE(defaultShown);
    // OK writes into the paint group and marks the bar as having its own look, while the program
    // option CloseUpFill keeps its value.
    EXPECT_EQ(look.CloseUpFill, Fill);
    EXPECT_EQ(look.CandleLineWidth, 3);
    EXPECT_TRUE(bar.GetOwnLook());
    EXPECT_GT(CountPixels(chart.Shot("NONE"), Fill), 0) << "the bodies are filled in the new colour";
    EXPECT_NE(Options().GetColor("CloseUpFill"), Fill) << "the defaults stay";

    // Cancel changes nothing; the popup's "Set default" gives the defaults back.
    OpenFromPopup(chart, bar, [&](TChartTypeParams& d) {
        // Both edits differ from what OK stored, so unchanged values after Cancel show that
        // nothing was written.
        d.ColorBoxUpFill->PickColor(QColor(Qt::green));
        d.WidthsComboBoxEx->setCurrentIndex(0);
        Click(&d, "CancelButton");
    });
    EXPECT_EQ(look.CloseUpFill, Fill);
    EXPECT_EQ(look.CandleLineWidth, 3);
    EXPECT_TRUE(bar.GetOwnLook());
    // "cndlSetDefProp" drops the bar's own look and reloads the look from the options, so the fill
    // colour leaves the picture.
    auto menu = BuildBarMenu(chart.Pane(), bar);
    PaneMenuItem(*menu, "cndlSetDefProp")->trigger();
    EXPECT_FALSE(bar.GetOwnLook());
    EXPECT_EQ(look.CloseUpFill, Options().GetColor("CloseUpFill"));
    EXPECT_EQ(CountPixels(chart.Shot("NONE"), Fill), 0);
}

TEST_F(ChartTypeParamsTest, ADoubleClickOnASelectedBarOpensItsDialog) {
    TLiveChart chart = RisingChart();
    // The double click is aimed at the middle of the last bar's high-low range at its time, turned
    // into pixels by the time axis and the price axis.
    auto& bar = dynamic_cast<TGRcandle&>(LastBar(chart));
    const auto values = bar.GetBarValues();
    ASSERT_TRUE(values);
    const int x = chart.Body().TimeAxis().ValueToPixel(values->X);
    const int y = chart.Set().PriceAxis().ValueToPixel((values->High + values->Low) / 2);
    // The bar must be in the pane's selection for the double click to open its dialog; the
    // selection is cleared at the end so it does not outlive the test.
    chart.Pane().Mouse().Selection()->Add(&bar);
    QString caption;
    // HandleDoubleClick's bool becomes the opener's result; the up border colour picked here is
    // written to CloseUp in the paint group.
    RunModal([&] { return HandleDoubleClick(chart.Pane(), x, y) ? 1 : 0; },
             [&](QDialog* d) {
                 caption = d->windowTitle();
                 Dialog(d)->ColorBoxUpBorder->PickColor(ToQColor(Fill));
                 Click(d, "OKButton");
             });
    EXPECT_EQ(caption, "Chart drawing properties");
    EXPECT_EQ(chart.View().PaintGroup().CloseUp, Fill);
    EXPECT_TRUE(bar.GetOwnLook());
    chart.Pane().Mouse().ClearSelection();
}

// A width the list does not hold keeps OK and Cancel alike from closing until one is picked;
// then Cancel closes and the bar keeps its width.
TEST_F(ChartTypeParamsTest, AWidthBeyondTheListIsRefusedOnEveryCloseUntilOneIsPicked) {
    TLiveChart chart = RisingChart();
    TcAncestor& bar = LastBar(chart);
    // A width of 6 is no entry of the list, so the combo box opens with no current item (-1).
    chart.View().PaintGroup().CandleLineWidth = 6;
    bool stillOpen = false, listUsable = false;
    const int result =
        RunModal([&] { return ShowCandleChartParams(false, &chart.Body(), &bar, &Options().OptionTree()); },
                 [&](QDialog* d) {
                     QComboBox& widths = *Dialog(d)->WidthsComboBoxEx;
                     EXPECT_EQ(widths.currentIndex(), -1);
                     // Each refused close shows a message box that AnswerNext accepts while the
                     // dialog stays open; OK, Cancel and the close box give one message each,
                     // three in all.
                     for (const char* button : {"OKButton", "CancelButton"}) {
                         AnswerNext(d, [](QDialog* box) { box->accept(); });
                         Click(d, button);
                     }
                     AnswerNext(d, [](QDialog* box) { box->accept(); });
                     d->close(); // the window's close box
                     stillOpen = d->isVisible();
                     listUsable = widths.isEnabled();
                     // Once index 1 is picked, Cancel closes, and as a cancel it writes nothing,
                     // so the width stays 6 rather than the picked entry.
                     widths.setCurrentIndex(1);
                     Click(d, "CancelButton");
                 });
    EXPECT_EQ(result, mrCancel);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(listUsable);
    EXPECT_EQ(answered, std::vector<std::string>(3, "Line width mast be in 0..10"));
    EXPECT_EQ(chart.View().PaintGroup().CandleLineWidth, 6);
}

TEST_F(ChartTypeParamsTest, SetAsDefaultMakesTheColoursTheDefaultsAndTheBarFollowsThem) {
    TLiveChart chart = RisingChart();
    TcAncestor& bar = LastBar(chart);
    // The bar starts with its own look so that "Set as default" clearing it can be seen.
    bar.SetOwnLook(true);
    const int result = RunModal(
        [&] { return ShowCandleChartParams(false, &chart.Body(), &bar, &Options().OptionTree()); },
        [&](QDialog* d) {
            Dialog(d)->ColorBoxDownBorder->PickColor(ToQColor(Fill));
            // The confirmation is answered with its OK button; the picked down border colour
            // becomes the CloseDown option, the bar drops its own look and its paint group takes
            // the new defaults, and the dialog's own Cancel afterwards undoes none of this.
            AnswerNext(d, [](QDialog* confirm) { Click(confirm, "OkBitBtn"); });
            Click(d, "DefaultlayoutBitBtn");
            EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
            Click(d, "CancelButton");
        });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(answered, std::vector<std::string>{"You really want to use these properties by default"});
    EXPECT_EQ(Options().GetColor("CloseDown"), Fill);
    EXPECT_FALSE(bar.GetOwnLook());
    EXPECT_EQ(chart.View().PaintGroup().CloseDown, Fill) << "the bar takes the new defaults";
}

// A point-and-figure column over its own view: the calculation tab, its checks in order, and
// what OK writes into the view.
TEST_F(ChartTypeParamsTest, PointAndFigureChecksReversalAndBoxSizeThenWritesTheView) {
    // Pairs are loaded before the view refers to instrument 1; the view starts as point and figure
    // with box 0.0005, reversal 3 and price field 0, and the column paints through the view's
    // paint group.
    LoadPairs(StandardPairs());
    TGraphicsView view(TChartObjectContext{});
    view.SetChartType(TChartGraphType::PointAndFigure);
    view.InstrumentId = 1;
    view.BoxSize = 0.0005;
    view.ReversalAmount = 3;
    view.PriceField = 0;
    TPointFigure column(TChartObjectContext{});
    column.SetView(&view);
    column.SetPaintGroup(&view.PaintGroup());
    // ShowPFParams gets no chart body here, only the column, whose view the dialog reads and
    // writes.
    const int result = RunModal(
        [&] { return ShowPFParams(false, nullptr, &column, &Options().OptionTree()); },
        [&](QDialog* d) {
            TChartTypeParams& p = *Dialog(d);
            EXPECT_EQ(p.windowTitle(), "Point & Figure chart properties");
            EXPECT_EQ(p.ParamsPgControl->currentIndex(), 1) << "opens on the calculation";
            EXPECT_DOUBLE_EQ(p.BoxSizeEdit->Value(), 0.0005);
            EXPECT_EQ(p.RevAmountSpinEdit->value(), 3);
            // Reversal 0 is refused while the box size is still valid; then, with reversal 2, a
            // box size of 0 is refused; each refusal gives one message and leaves the dialog open.
            p.RevAmountSpinEdit->setValue(0);
            AnswerNext(d, [](QDialog* box) { box->accept(); });
            Click(d, "OKButton");
            p.RevAmountSpinEdit->setValue(2);
            p.BoxSizeEdit->setText("0");
            AnswerNext(d, [](QDialog* box) { box->accept(); });
            Click(d, "OKButton");
            EXPECT_TRUE(d->isVisible());
            // Only with both values valid does OK close, writing box 0.001, reversal 2 and price
            // field index 3 into the view.
            p.BoxSizeEdit->SetValue(0.001);
            p.PriceComboBox->setCurrentIndex(3);
            Click(d, "OKButton");
        });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(answered, (std::vector<std::string>{"Reversal Amount mast be greater than zero",
                                                  "Pleas enter valid bos size"}));
    EXPECT_DOUBLE_EQ(view.BoxSize, 0.001);
    EXPECT_EQ(view.ReversalAmount, 2);
    EXPECT_EQ(view.PriceField, 3);
    // Detaches the paint group from the column before the column and the view go out of scope.
    column.SetPaintGroup(nullptr);
}

TEST_F(ChartTypeParamsTest, DefaultsModeShowsNeitherCalculationNorSetAsDefault) {
    // The point-and-figure and Renko openers take the same arguments; in defaults mode (true)
    // neither has a chart or a column, and each hides the calculation tab (index 1) and "Set as
    // default".
    for (auto show : {ShowPFParams, ShowRenkoParams}) {
        bool calcShown = true, defaultShown = true;
        RunModal([&] { return show(true, nullptr, nullptr, &Options().OptionTree()); },
                 [&](QDialog* d) {
                     calcShown = Dialog(d)->ParamsPgControl->isTabVisible(1);
                     defaultShown = Dialog(d)->Buttons.Default->isVisible();
                     Click(d, "CancelButton");
                 });
        EXPECT_FALSE(calcShown);
        EXPECT_FALSE(defaultShown);
    }
}
