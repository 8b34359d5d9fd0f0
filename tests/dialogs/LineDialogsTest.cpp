// The trend, horizontal and vertical line dialogs: what OK writes from a pane's "Properties",
// what it refuses, Cancel, and the defaults each writes.
#include "dialogs/DialogsFixture.h"

#include "chart/ObjectGroup.h"
#include "chart/OrtLine.h"
#include "chart/PolyLine.h"
#include "chartwin/ChartBody.h"
#include "chartwin/LiveChart.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneDoubleClick.h"
#include "chartwin/PaneObjectProperties.h"
#include "core/ui/ColorButton.h"
#include "dialogs/ChartObjectDialogs.h"
#include "settings/TreePrList.h"
#include "support/ScopedSeam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

using namespace korvane;
using namespace korvane::test;

namespace {

// Fixture for the trend, horizontal and vertical line dialogs: a 60-bar live chart, the object
// dialogs reached through the look-dialog seam, and a snapshot of every option these tests can
// write, restored after each test.
class LineDialogsTest : public DialogsTest {
protected:
    // The keys saved here must cover every option that an OK or a set-as-default press in these
    // tests writes. Otherwise a width or alert mode changed by one test becomes the starting
    // default of the next.
    void SetUp() override {
        DialogsTest::SetUp();
        for (const char* key : {"TrendLineWidth", "alertTrendLine", "OrtLineWidth", "HorLineWidth"})
            ints_.emplace_back(key, Options().GetInt(key));
        trendColor_ = Options().GetColor("TrendLineColor");
        extendEnd_ = Options().GetBool("TrendLineExtendEnd");
    }
    void TearDown() override {
        for (const auto& [key, value] : ints_)
            Options().SetInt(key, value);
        Options().SetColor("TrendLineColor", trendColor_);
        Options().SetBool("TrendLineExtendEnd", extendEnd_);
        // Setting the option values back is followed by pushing them to the drawing globals as
        // well, so a restored default is also what the drawing side sees.
        Options().ApplyToDrawingGlobals();
        chart.Set().UserObjects().Clear(false);
        DialogsTest::TearDown();
    }
    // ASSERT_TRUE inside a void helper returns only from the helper. An object without a
    // properties dialog therefore fails the test and skips the modal, and the test body goes on.
    // drive receives the dialog while EditObjectProperties is still running modally for the
    // chart's pane.
    void Properties(TBg& object, const std::function<void(QDialog&)>& drive) {
        ASSERT_TRUE(HasPropertiesDialog(object));
        RunModal([&] { return int(EditObjectProperties(chart.Pane(), object)); },
                 [&](QDialog* d) { drive(*d); });
    }
    // Opens a tool-defaults dialog with no chart object, chosen by dialog name, class name and
    // detail, and returns the modal's result.
    int Defaults(const char* dialog, const char* className, const char* detail,
                 const std::function<void(QDialog&)>& drive) {
        return RunModal(
            [&] {
                return dialogs.ShowToolDefaults({dialog, className, detail});
            },
            [&](QDialog* d) { drive(*d); });
    }
    // Returns nullptr when the dialog has no field of that name. The tests compare against nullptr
    // to check which position fields a mode leaves out.
    static QLineEdit* Edit(QDialog& d, const char* name) { return d.findChild<QLineEdit*>(name); }
    static QComboBox* Widths(QDialog& d) { return d.findChild<QComboBox*>("WidthsComboBoxEx"); }

    // The generator gives +2e-4 for bars 0..29 and -1e-4 from bar 30, so prices rise and then fall
    // across the 60 bars.
    TLiveChart chart{60, [](int i) { return i < 30 ? 2e-4 : -1e-4; }, 2};
    TChartObjectDialogs dialogs;
    // While the fixture lives, pane code that asks for a look dialog through IPaneLookDialogs
    // reaches `dialogs`.
    ScopedSeam<IPaneLookDialogs> seam{&dialogs};

private:
    // The keys are the string literals listed in SetUp, so the raw pointers stay valid for the
    // whole test.
    std::vector<std::pair<const char*, int32_t>> ints_;
    TColor trendColor_ = 0;
    bool extendEnd_ = false;
};

} // namespace

TEST_F(LineDialogsTest, ATrendLineTakesItsLookRaysAlertAndRoundedPricesAndCancelWritesNothing) {
    // The line runs from bar 5 at 1.2010 to bar 25 at 1.2050. The value fields show these prices
    // in their shortest form, "1.201" and "1.205".
    auto line = NewChartObject<TPolyLine>(chart.Context(), chart.At(5), 1.2010);
    line->Vertices[1] = {chart.At(25), 1.2050};
    chart.Set().UserObjects().Add(line.get());
    // Kept to show that editing only the end price leaves that vertex's time where it was.
    const double secondTime = line->Vertices[1].x;
    Properties(*line, [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Trendline properties");
        EXPECT_EQ(Edit(d, "BeginValueEdit")->text().toStdString(), "1.201");
        EXPECT_EQ(Edit(d, "EndValueEdit")->text().toStdString(), "1.205");
        EXPECT_EQ(d.findChild<QCheckBox*>("ExtendEndCheckBox")->text().toStdString(), "Extend end");
        Shot(&d, "trend-line");
        // Six decimals are typed so that rounding shows: OK stores 1.2346 for this trend line,
        // while the horizontal line further down keeps its typed price as entered.
        Edit(d, "EndValueEdit")->setText("1.234567");
        // Across these tests, width index i writes width i+1: index 2 gives 3, index 1 gives 2,
        // index 3 gives 4 and index 4 gives 5.
        Widths(d)->setCurrentIndex(2);
        // The picked colour and the stored TColor order their bytes differently: QColor(0, 0x80,
        // 0) is expected back as TColor(0x008000), and red in the other tests lands in the low
        // byte.
        d.findChild<TColorButton*>("ColorBox")->PickColor(QColor(0, 0x80, 0));
        // "Extend end" sets only Ray1. Ray0 is expected to stay false.
        d.findChild<QCheckBox*>("ExtendEndCheckBox")->setChecked(true);
        d.findChild<QRadioButton*>("IntrabarAlertRadioButton")->setChecked(true);
        Click(&d, "OKButton");
    });
    EXPECT_NEAR(line->Vertices[1].y, 1.2346, 1e-12) << "rounded to four decimals";
    EXPECT_DOUBLE_EQ(line->Vertices[1].x, secondTime);
    EXPECT_EQ(line->LineWidth, 3);
    // After OK the line has its own look instead of following the defaults.
    EXPECT_EQ(line->Color, TColor(0x008000));
    EXPECT_FALSE(line->Ray0);
    EXPECT_TRUE(line->Ray1);
    EXPECT_EQ(line->AlertMode, 1);
    EXPECT_TRUE(line->GetOwnLook());

    // The same fields are changed again but Cancel is pressed, so vertex 0, the width of 3 and
    // Ray1 must all keep the values the first OK wrote.
    Properties(*line, [&](QDialog& d) {
        Edit(d, "BeginValueEdit")->setText("1.5");
        Widths(d)->setCurrentIndex(0);
        d.findChild<QCheckBox*>("ExtendEndCheckBox")->setChecked(false);
        Click(&d, "CancelButton");
    });
    EXPECT_DOUBLE_EQ(line->Vertices[0].y, 1.2010);
    EXPECT_EQ(line->LineWidth, 3);
    EXPECT_TRUE(line->Ray1);
}

TEST_F(LineDialogsTest, AHorizontalLineRefusesBadEntriesAndKeepsTheTypedPrice) {
    auto line = NewChartObject<TOrtLine>(chart.Context(), chart.At(5), 1.2000);
    chart.Set().UserObjects().Add(line.get());
    // Each case refuses OK for one reason: a non-numeric price, or a width index of -1, which
    // leaves no width selected.
    struct Case {
        const char* price;
        int width;
        const char* message;
    };
    for (const Case& c :
         {Case{"abc", 1, "Enter valid value"}, Case{"1.234567", -1, "Line width must be in 0..10"}}) {
        // answered is cleared per case, so the size check counts only the message raised by this
        // case's OK.
        answered.clear();
        Properties(*line, [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "Horizontal line properties");
            // A horizontal line has a price field but no date field, which is why BeginDateEdit is
            // null.
            EXPECT_EQ(Edit(d, "BeginValueEdit")->text().toStdString(), "1.2");
            EXPECT_EQ(Edit(d, "BeginDateEdit"), nullptr);
            Edit(d, "BeginValueEdit")->setText(c.price);
            Widths(d)->setCurrentIndex(c.width);
            // The message box that the refused OK raises is accepted. Its text is collected in
            // answered and compared below.
            AnswerNext(&d, [](QDialog* box) { box->accept(); });
            Click(&d, "OKButton");
            // A refused OK leaves the dialog open, so Cancel is needed to end the modal. The price
            // must stay at 1.2000.
            EXPECT_TRUE(d.isVisible()) << c.price;
            Click(&d, "CancelButton");
        });
        ASSERT_EQ(answered.size(), 1u) << c.price;
        EXPECT_EQ(answered[0], c.message);
        EXPECT_DOUBLE_EQ(line->Price, 1.2000);
    }
    Properties(*line, [&](QDialog& d) {
        EXPECT_EQ(d.findChild<QRadioButton*>("CloseAlertRadioButton")->text().toStdString(),
                  "Breakout on close");
        Edit(d, "BeginValueEdit")->setText("1.234567");
        d.findChild<QRadioButton*>("CloseAlertRadioButton")->setChecked(true);
        Click(&d, "OKButton");
    });
    // Unlike the trend line, the typed price is kept at full precision, and the close-breakout
    // radio stores AlertMode 2.
    EXPECT_DOUBLE_EQ(line->Price, 1.234567) << "as typed";
    EXPECT_EQ(line->AlertMode, 2);
}

TEST_F(LineDialogsTest, AChartVerticalLineOpensItsDialogOnADoubleClick) {
    TGrFrameSet& body = chart.Body();
    // The line is placed by a press and release at the pixel of bar 10. The body creates it, so
    // the test holds only a reference.
    const int x = body.TimeAxis().ValueToPixel(chart.At(10));
    body.VertLineMouseDown(mousebutton::Left, x);
    body.VertLineMouseUp(mousebutton::Left, x);
    ASSERT_EQ(body.VertLines().Count(), 1);
    TBg& line = *body.VertLines().Members().front();
    // The first press of the double click selects it.
    body.VertLinesMouseDown(chart.Pane(), mousebutton::Left, 0, x, 20);
    // HandleDoubleClick opens the dialog for the line that the earlier press selected.
    RunModal([&] { return int(HandleDoubleClick(chart.Pane(), x, 20)); },
             [&](QDialog* d) {
                 EXPECT_EQ(d->windowTitle().toStdString(), "Vertical line properties");
                 // The pixel placed it: within a pixel's seconds of the bar.
                 EXPECT_EQ(Edit(*d, "BeginDateEdit")->text().left(16).toStdString(), "2026/03/04 10:10");
                 EXPECT_EQ(Edit(*d, "BeginValueEdit"), nullptr);
                 Shot(d, "vertical-line");
                 // Index 1 writes width 2, and OK gives the line its own look.
                 Widths(*d)->setCurrentIndex(1);
                 Click(d, "OKButton");
             });
    EXPECT_EQ(line.LineWidth, 2);
    EXPECT_TRUE(line.GetOwnLook());
    // The body's vertical lines are cleared here because TearDown clears only the chart set's user
    // objects.
    body.VertLines().Clear(true);
}

TEST_F(LineDialogsTest, DefaultsGoToEachLinesKeys) {
    Defaults("ShowTrendLineParams", "TPolyLine", "", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Trendline properties");
        // Defaults mode has no position fields and hides the set-as-default button.
        EXPECT_EQ(Edit(d, "BeginValueEdit"), nullptr) << "no positions in defaults mode";
        EXPECT_FALSE(d.findChild<QWidget*>("DefaultlayoutBitBtn")->isVisible());
        Shot(&d, "trend-line-defaults");
        d.findChild<QCheckBox*>("ExtendEndCheckBox")->setChecked(false);
        Widths(d)->setCurrentIndex(1);
        auto* pages = d.findChild<QTabWidget*>("ParamsPgControl");
        // The Alerts page is found by its text, so the test does not depend on the order of the
        // pages.
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i) == "Alerts")
                pages->setCurrentIndex(i);
        d.findChild<QRadioButton*>("IntrabarAlertRadioButton")->setChecked(true);
        Shot(&d, "trend-line-defaults-alerts");
        Click(&d, "OKButton");
    });
    EXPECT_EQ(Options().GetInt("alertTrendLine"), 1);
    EXPECT_FALSE(Options().GetBool("TrendLineExtendEnd"));
    EXPECT_EQ(Options().GetInt("TrendLineWidth"), 2);
    // An object created after OK with an empty context already takes the new extend-end default:
    // Ray1 is false.
    auto fresh = NewChartObject<TPolyLine>(TChartObjectContext{}, 0.0, 0.0);
    EXPECT_FALSE(fresh->Ray1);

    // TOrtLine serves both the vertical and the horizontal line. The detail "vertical" must send
    // the width to OrtLineWidth and leave HorLineWidth as it was.
    const int horWidth = Options().GetInt("HorLineWidth");
    Defaults("ShowVerLineParams", "TOrtLine", "vertical", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Vertical line properties");
        EXPECT_EQ(Edit(d, "BeginDateEdit"), nullptr);
        // The vertical line's defaults have a single page, so its tab bar is hidden.
        EXPECT_FALSE(d.findChild<QTabWidget*>("ParamsPgControl")->tabBar()->isVisible()) << "one panel";
        EXPECT_FALSE(d.findChild<QWidget*>("DefaultlayoutBitBtn")->isVisible());
        Widths(d)->setCurrentIndex(3);
        Click(&d, "OKButton");
    });
    EXPECT_EQ(Options().GetInt("OrtLineWidth"), 4);
    EXPECT_EQ(Options().GetInt("HorLineWidth"), horWidth);
}

TEST_F(LineDialogsTest, ATrendLineChecksWidthThenValuesThenDates) {
    // Start prices with five decimals and width 0 show OK's rounding and the dialog's handling of
    // width 0.
    auto line = NewChartObject<TPolyLine>(chart.Context(), chart.At(5), 1.23449);
    line->Vertices[1] = {chart.At(25), 1.30004};
    line->LineWidth = 0;
    chart.Set().UserObjects().Add(line.get());
    struct Case {
        const char* endValue;
        const char* beginDate;
        const char* message; // empty: OK closes
    };
    // The cases run in this order. The first has both a bad value and a bad date, and reports only
    // the value. The second reports the day-first date. The third is valid and closes without a
    // message.
    const Case cases[] = {
        {"1,2x", "31/01/2008 09:05:00", "Enter valid value"}, // both values before either date
        {"1.3", "31/01/2008 09:05:00", "Enter valid date. Date format: yyyy/mm/dd hh:nn:ss"},
        {"1.3", "2008/01/31 09:05:00", ""},
    };
    for (const Case& c : cases) {
        answered.clear();
        Properties(*line, [&](QDialog& d) {
            // Width 0 has no entry of its own and shows as "Width1". OK then writes 1 back, which
            // the check after the loop expects.
            EXPECT_EQ(Widths(d)->currentText().toStdString(), "Width1");
            Edit(d, "EndValueEdit")->setText(c.endValue);
            Edit(d, "BeginDateEdit")->setText(c.beginDate);
            if (*c.message)
                AnswerNext(&d, [](QDialog* box) { box->accept(); });
            Click(&d, "OKButton");
            // A refused OK leaves the dialog visible and needs Cancel. After a valid OK the dialog
            // is already gone.
            if (d.isVisible())
                Click(&d, "CancelButton");
        });
        if (*c.message) {
            ASSERT_EQ(answered.size(), 1u) << c.endValue << " " << c.beginDate;
            EXPECT_EQ(answered[0], c.message);
        } else {
            EXPECT_TRUE(answered.empty());
        }
    }
    EXPECT_EQ(line->LineWidth, 1);
    // The begin price was never edited, yet OK rewrote it rounded to four decimals: 1.23449
    // becomes 1.2345.
    EXPECT_NEAR(line->Vertices[0].y, 1.2345, 1e-12);
    EXPECT_NEAR(line->Vertices[1].y, 1.3, 1e-12);

    // Width 7 matches no entry, so the index is -1. OK refuses on the width before looking at the
    // new end value, so 1.5 is not written and the width stays 7.
    line->LineWidth = 7; // beyond the list: no width selected, OK asks for one
    answered.clear();
    Properties(*line, [&](QDialog& d) {
        EXPECT_EQ(Widths(d)->currentIndex(), -1);
        Edit(d, "EndValueEdit")->setText("1.5");
        AnswerNext(&d, [](QDialog* box) { box->accept(); });
        Click(&d, "OKButton");
        Click(&d, "CancelButton");
    });
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0], "Line width must be in 0..10");
    EXPECT_EQ(line->LineWidth, 7);
    EXPECT_NEAR(line->Vertices[1].y, 1.3, 1e-12);
}

TEST_F(LineDialogsTest, ATrendLineSetsTheDefaultsOnlyWhenConfirmed) {
    auto line = NewChartObject<TPolyLine>(chart.Context(), chart.At(5), 1.2010);
    line->Vertices[1] = {chart.At(25), 1.2050};
    // Own look is set first so the test can show that a confirmed set-as-default clears it.
    line->SetOwnLook(true);
    chart.Set().UserObjects().Add(line.get());
    const int width = Options().GetInt("TrendLineWidth");
    Properties(*line, [&](QDialog& d) {
        Widths(d)->setCurrentIndex(4);
        // The confirm box is cancelled. Neither the option nor the line's own look may change.
        AnswerNext(&d, [](QDialog* confirm) { Click(confirm, "CancelBitBtn"); });
        Click(&d, "DefaultlayoutBitBtn");
        EXPECT_EQ(Options().GetInt("TrendLineWidth"), width) << "not confirmed";
        EXPECT_TRUE(line->GetOwnLook());
        // Confirmed, the new width 5 becomes the default at once, and the properties dialog stays
        // open.
        AnswerNext(&d, [](QDialog* confirm) { Click(confirm, "OkBitBtn"); });
        Click(&d, "DefaultlayoutBitBtn");
        EXPECT_TRUE(d.isVisible());
        Click(&d, "CancelButton");
    });
    // One confirm question is asked per press of the set-as-default button, and both are recorded.
    EXPECT_EQ(answered, std::vector<std::string>(2, "You really want to use these properties by default"));
    EXPECT_EQ(Options().GetInt("TrendLineWidth"), 5) << "Cancel afterwards keeps the new defaults";
    EXPECT_FALSE(line->GetOwnLook()) << "the line follows the defaults";
}
