// The Gann line, Gann fan and grid, equidistant channel and pitchfork dialogs: opened from a
// pane's tool on a live chart, what OK writes, what it refuses, Cancel, "Set as default" and
// defaults mode.
#include "dialogs/DialogsFixture.h"

#include "chart/AndrewsPitchFork.h"
#include "chart/EquidistantChannel.h"
#include "chart/GannFan.h"
#include "chart/GannGrid.h"
#include "chartwin/LiveChart.h"
#include "chartwin/PaneObjectProperties.h"
#include "core/ui/ColorButton.h"
#include "dialogs/ChartObjectDialogs.h"
#include "dialogs/EqdChannelParams.h"
#include "dialogs/GannFanParams.h"
#include "settings/TreePrList.h"
#include "support/ScopedSeam.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace korvane;
using namespace korvane::test;

namespace {

// The option keys SetUp saves and TearDown restores. Keys containing "Color" go through the colour
// getters and setters; all others are integers.
const char* const ToolKeys[] = {
    "gannLineColor",        "gannLineWidth",    "gannLinePS",      "gannLineRun",     "gannLineExtendBegin",
    "alertGannLine",        "gannFanWidth",     "gannFanRun",      "gannGridColor",   "gannGridWidth",
    "gannGridRun",          "alertGannGrid",    "eqdChannelColor", "eqdChannelWidth", "eqdChannelExtendRight",
    "eqdChannelExtendLeft", "alertEquidChannel"};

// A live one-minute chart whose pane opens the real dialogs; the tool keys are put back after.
class ToolDialogsTest : public DialogsTest {
protected:
    // Also saves apfPercent14, a float that the pitchfork defaults test writes.
    void SetUp() override {
        DialogsTest::SetUp();
        for (const char* key : ToolKeys)
            saved_.emplace_back(key, IsColor(key) ? Options().GetColor(key) : Options().GetInt(key));
        percent14_ = Options().GetFloat("apfPercent14");
    }
    // Restores each saved key and the float, then applies the options to the drawing globals so
    // later objects are made with the restored values. Finally it empties the chart's user objects
    // before the base TearDown.
    void TearDown() override {
        for (const auto& [key, value] : saved_)
            if (IsColor(key))
                Options().SetColor(key, value);
            else
                Options().SetInt(key, value);
        Options().OptionTree().SetFloat("apfPercent14", percent14_);
        Options().ApplyToDrawingGlobals();
        chart.Set().UserObjects().Clear(false);
        DialogsTest::TearDown();
    }
    // Substring test on the key: "gannLineColor" is a colour and "gannLineWidth" is an integer.
    static bool IsColor(const char* key) { return std::string(key).find("Color") != std::string::npos; }
    // Put on the pane as the chart window puts a new tool there.
    template <class T> std::unique_ptr<T> Gann(int bar, double price, int run) {
        auto tool = NewGannTool<T>(chart.Context(), 1, 1, TQuoteSide::Bid, chart.At(bar), price);
        tool->Run = run;
        tool->PlaceAtCandle(chart.Body().TimeAxis().ValueToPixel(chart.At(bar)), chart.Pane());
        chart.Set().UserObjects().Add(tool.get());
        return tool;
    }
    // The pane's "Properties" of the object, with `drive` working the dialog.
    void Properties(TBg& object, const std::function<void(QDialog&)>& drive) {
        ASSERT_TRUE(HasPropertiesDialog(object));
        RunModal([&] { return int(EditObjectProperties(chart.Pane(), object)); },
                 [&](QDialog* d) { drive(*d); });
    }
    // These lookups use findChild, which gives nullptr when no child has the name. The
    // defaults-mode tests rely on that to show a field is absent.
    static QLineEdit* Edit(QDialog& d, const char* name) { return d.findChild<QLineEdit*>(name); }
    static QComboBox* Widths(QDialog& d) { return d.findChild<QComboBox*>("WidthsComboBoxEx"); }
    static QSpinBox* Run(QDialog& d) { return d.findChild<QSpinBox*>("RunSpinEdit"); }

    // 60 bars; the lambda gives 2e-4 for indexes below 30 and -1e-4 from 30 on.
    TLiveChart chart{60, [](int i) { return i < 30 ? 2e-4 : -1e-4; }, 2};
    TChartObjectDialogs dialogs;
    ScopedSeam<IPaneLookDialogs> seam{&dialogs};

private:
    // Colour and integer values are kept alike as int32_t.
    std::vector<std::pair<const char*, int32_t>> saved_;
    double percent14_ = 0;
};

} // namespace

TEST_F(ToolDialogsTest, AGannLineTakesTheTypedRiseRunAndLookAndSnapsToTheBars) {
    auto line = Gann<TGannLine>(10, 1.2000, 3);
    // Own look is turned off so that the later GetOwnLook check shows OK turns it on.
    line->SetOwnLook(false);
    const double firstTime = line->Vertices[0].x;
    Properties(*line, [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Gann line properties");
        auto* tabs = d.findChild<QTabWidget*>("ParamsPgControl");
        EXPECT_EQ(tabs->tabText(0).toStdString(), "Drawing properties");
        EXPECT_EQ(tabs->tabText(1).toStdString(), "Alerts");
        EXPECT_EQ(Edit(d, "BeginValueEdit")->text().toStdString(), "1.2");
        EXPECT_EQ(Edit(d, "BeginDateEdit")->text().toStdString(), "2026/03/04 10:10:00");
        EXPECT_EQ(Run(d)->value(), 3);
        EXPECT_TRUE(d.findChild<QWidget*>("DefaultlayoutBitBtn")->isVisible());
        Shot(&d, "gann-line");
        // A rise of 0.0025 on the 1.2000 begin gives the end price 1.2025. A run of 5 from bar 10
        // puts the end's time at bar 15.
        Edit(d, "RiseEdit")->setText("0.0025");
        Run(d)->setValue(5);
        // Width index 2 is stored as LineWidth 3, and the Close alert radio button as AlertMode 2.
        Widths(d)->setCurrentIndex(2);
        d.findChild<QRadioButton*>("CloseAlertRadioButton")->setChecked(true);
        d.findChild<QCheckBox*>("ExtendBeginCheckBox")->setChecked(true);
        Click(&d, "OKButton");
    });
    EXPECT_DOUBLE_EQ(line->Vertices[1].y, 1.2025);
    EXPECT_EQ(line->Run, 5);
    EXPECT_DOUBLE_EQ(line->Vertices[0].x, firstTime);
    EXPECT_DOUBLE_EQ(line->Vertices[1].x, chart.At(15)) << "snapped five bars on";
    EXPECT_EQ(line->LineWidth, 3);
    EXPECT_TRUE(line->Ray0);
    EXPECT_EQ(line->AlertMode, 2);
    EXPECT_TRUE(line->GetOwnLook());
}

TEST_F(ToolDialogsTest, BadEntriesAreRefusedInTurnAndCancelWritesNothing) {
    auto line = Gann<TGannLine>(20, 1.2030, 4);
    const TFPoint v0 = line->Vertices[0], v1 = line->Vertices[1];
    const int width = line->LineWidth;
    struct Case {
        const char* edit; // or the run / width when null
        const char* text;
        const char* message;
    };
    // One bad entry per case: no width, a run that is no number, a rise with several separators, a
    // price that is no number, a date in the wrong field order, and a day that does not exist.
    const Case cases[] = {
        {nullptr, "width", "Line width must be in 0..10"},
        {nullptr, "run", "Enter value between -1000..1000"},
        {"RiseEdit", "1,2,3", "Enter valid value"},
        {"BeginValueEdit", "abc", "Enter valid value"},
        {"BeginDateEdit", "04/03/2026 10:20:00", "Enter valid date. Date format: yyyy/mm/dd hh:nn:ss"},
        {"BeginDateEdit", "2026/02/30 10:20:00", "Enter valid date. Date format: yyyy/mm/dd hh:nn:ss"},
    };
    // Each case opens a fresh dialog and clears `answered`. OK must show exactly one message and
    // leave the dialog open. The width is then set to index 4 before Cancel, so the final checks
    // also show Cancel drops a valid change.
    for (const Case& c : cases) {
        answered.clear();
        Properties(*line, [&](QDialog& d) {
            if (!c.edit && std::string(c.text) == "width")
                Widths(d)->setCurrentIndex(-1);
            else if (!c.edit)
                Run(d)->findChild<QLineEdit*>()->setText("-");
            else
                Edit(d, c.edit)->setText(c.text);
            Edit(d, "RiseEdit")->setFocus();
            AnswerNext(&d, [](QDialog* box) { box->accept(); });
            Click(&d, "OKButton");
            EXPECT_TRUE(d.isVisible()) << c.text;
            Widths(d)->setCurrentIndex(4);
            Click(&d, "CancelButton");
        });
        ASSERT_EQ(answered.size(), 1u) << c.text;
        EXPECT_EQ(answered[0], c.message);
    }
    // After all six cases the line still has its width, vertices and run 4.
    EXPECT_EQ(line->LineWidth, width);
    EXPECT_DOUBLE_EQ(line->Vertices[0].y, v0.y);
    EXPECT_DOUBLE_EQ(line->Vertices[1].x, v1.x);
    EXPECT_EQ(line->Run, 4);
}

TEST_F(ToolDialogsTest, FanAndGridDefaultsGoToTheirOwnKeys) {
    struct Case {
        const char* className;
        const char* caption;
        const char* widthKey;
        const char* otherWidthKey;
    };
    // Both classes open through "ShowGannFanParams". The class name decides the keys: each run
    // sets width index 3, which writes 4 to its own width key and leaves the other width key as it
    // was.
    for (const Case& c : {Case{"TGannFan", "Gann Fan properties", "gannFanWidth", "gannGridWidth"},
                          Case{"TGannGrid", "Gann Grid properties", "gannGridWidth", "gannFanWidth"}}) {
        const int other = Options().GetInt(c.otherWidthKey);
        const int result = RunModal(
            [&] {
                return dialogs.ShowToolDefaults({"ShowGannFanParams", c.className, ""});
            },
            [&](QDialog* d) {
                EXPECT_EQ(d->windowTitle().toStdString(), c.caption);
                EXPECT_FALSE(d->findChild<QWidget*>("DefaultlayoutBitBtn")->isVisible());
                EXPECT_EQ(Edit(*d, "RiseEdit"), nullptr) << "no positions in defaults mode";
                EXPECT_EQ(Edit(*d, "BeginDateEdit"), nullptr);
                EXPECT_EQ(d->findChild<QCheckBox*>("ExtendBeginCheckBox"), nullptr);
                Run(*d)->setValue(-7);
                Widths(*d)->setCurrentIndex(3);
                Click(d, "OKButton");
            });
        EXPECT_EQ(result, mrOk);
        EXPECT_EQ(Options().GetInt(c.widthKey), 4);
        EXPECT_EQ(Options().GetInt(c.otherWidthKey), other);
    }
    // Both run keys now hold -7, one written by each pass.
    EXPECT_EQ(Options().GetInt("gannGridRun"), -7);
    EXPECT_EQ(Options().GetInt("gannFanRun"), -7);
    // A new grid follows.
    auto grid = NewChartObject<TGannGrid>(TChartObjectContext{}, 0.0, 0.0);
    EXPECT_EQ(grid->Run, -7);
    EXPECT_EQ(grid->LineWidth, 4);
}

TEST_F(ToolDialogsTest, TheChannelLineMovesWithTheMainLineAndSetAsDefaultSavesTheLook) {
    // A channel from bar 5 at 1.2010 to bar 25 at 1.2050, with its parallel line placed from those
    // points.
    auto channel = TEquidistantChannel::CreateAt(chart.Context(), 1, 1, TQuoteSide::Bid, chart.At(5), 1.2010);
    channel->PlaceByMouse(2, chart.At(25), 1.2050);
    channel->PlaceChannelLine();
    chart.Set().UserObjects().Add(channel.get());
    const TFPoint parallel0 = channel->ChannelLine().Vertices[0];
    const TFPoint parallel1 = channel->ChannelLine().Vertices[1];
    const double begin = channel->Vertices[0].y;
    Properties(*channel, [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Equidistant Channel properties");
        EXPECT_NE(Edit(d, "EndDateEdit"), nullptr);
        Shot(&d, "equidistant-channel");
        // Raising the begin price by 0.0010 must move the parallel line's first vertex by the same
        // 0.0010 and leave its second vertex alone.
        Edit(d, "BeginValueEdit")->setText(QString::number(begin + 0.0010, 'f', 4));
        // The "Extend end" box is stored under eqdChannelExtendLeft and sets Ray1 on the object.
        d.findChild<QCheckBox*>("ExtendEndCheckBox")->setChecked(true);
        d.findChild<TColorButton*>("ColorBox")->PickColor(QColor(0, 0x80, 0));
        AnswerNext(&d, [](QDialog* confirm) { Click(confirm, "OkBitBtn"); });
        // "Set as default" runs before OK, and the dialog stays open. The confirmed defaults and
        // the OK that follows are both checked below.
        Click(&d, "DefaultlayoutBitBtn");
        EXPECT_TRUE(d.isVisible());
        Click(&d, "OKButton");
    });
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0], "You really want to use these properties by default");
    EXPECT_EQ(Options().GetColor("eqdChannelColor"), TColor(0x008000));
    EXPECT_EQ(Options().GetInt("eqdChannelExtendLeft"), 1) << "Extend end";
    EXPECT_EQ(Options().GetInt("eqdChannelExtendRight"), 0) << "Extend begin";
    EXPECT_NEAR(channel->Vertices[0].y, begin + 0.0010, 1e-9);
    EXPECT_NEAR(channel->ChannelLine().Vertices[0].y, parallel0.y + 0.0010, 1e-9);
    EXPECT_NEAR(channel->ChannelLine().Vertices[1].y, parallel1.y, 1e-9);
    EXPECT_TRUE(channel->Ray1);

    // Cancel leaves the channel as it was.
    const TFPoint v0 = channel->Vertices[0];
    // Cancel drops the new price 1.5 and the cleared box: vertex 0 and Ray1 are as before.
    Properties(*channel, [&](QDialog& d) {
        Edit(d, "BeginValueEdit")->setText("1.5");
        d.findChild<QCheckBox*>("ExtendEndCheckBox")->setChecked(false);
        Click(&d, "CancelButton");
    });
    EXPECT_DOUBLE_EQ(channel->Vertices[0].y, v0.y);
    EXPECT_TRUE(channel->Ray1);
}

TEST_F(ToolDialogsTest, ChannelDefaultsModeShowsTheStoredAlert) {
    // An alert value of 2 is applied to the drawing globals, so the defaults dialog shows the
    // Close radio button checked. Choosing Intrabar stores 1.
    Options().SetInt("alertEquidChannel", 2);
    Options().ApplyToDrawingGlobals();
    RunModal(
        [&] {
            return dialogs.ShowToolDefaults({"ShowEqdChannelParams", "TEquidistantChannel", ""});
        },
        [&](QDialog* d) {
            EXPECT_TRUE(d->findChild<QRadioButton*>("CloseAlertRadioButton")->isChecked());
            EXPECT_EQ(Edit(*d, "BeginValueEdit"), nullptr);
            d->findChild<QRadioButton*>("IntrabarAlertRadioButton")->setChecked(true);
            Click(d, "OKButton");
        });
    EXPECT_EQ(Options().GetInt("alertEquidChannel"), 1);
}

namespace {

// Reads the texts of edPercent0..edPercent15. The dialog must have all sixteen, since each lookup
// is dereferenced unchecked.
QStringList LevelTexts(QDialog& d) {
    QStringList texts;
    for (int n = 0; n < 16; ++n)
        texts << d.findChild<QLineEdit*>(QStringLiteral("edPercent%1").arg(n))->text();
    return texts;
}

QCheckBox* Level(QDialog& d, int n) {
    return d.findChild<QCheckBox*>(QStringLiteral("chbxPercent%1").arg(n));
}

} // namespace

TEST_F(ToolDialogsTest, APitchforkTakesItsTinesAndForkColoursAndKeepsWhatItDoesNotShow) {
    // A fork whose median line ends at bar 39 and 1.2062. ExtendRight is set even though the
    // dialog does not show it, to check that OK carries it through.
    auto fork = NewChartObject<TAndrewsPitchFork>(chart.Context(), chart.At(24), 1.2105);
    fork->MedianLine().Vertices[1] = {chart.At(39), 1.2062};
    fork->CenterStart();
    fork->PlaceByMouse(2, chart.At(1), 1.2000);
    fork->ExtendRight = true;
    chart.Set().UserObjects().Add(fork.get());
    Properties(*fork, [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Andrews PitchFork properties");
        // Thirteen slots are filled and the last three are empty. Slot 13's edit stays disabled
        // until its box is checked.
        EXPECT_EQ(LevelTexts(d), (QStringList{"0", "23.6", "38.2", "50", "61.8", "76.4", "100", "123.6",
                                              "138.2", "150", "161.8", "176.4", "200", "", "", ""}));
        EXPECT_FALSE(d.findChild<QLineEdit*>("edPercent13")->isEnabled());
        EXPECT_EQ(d.findChild<QGroupBox*>("LinePercentageGBox")->title().toStdString(), "Tine Muliple(s)");
        auto* labels = d.findChild<QCheckBox*>("ShowPercentCheckBox");
        EXPECT_EQ(labels->text().toStdString(), "Show Tine Labels");
        EXPECT_TRUE(labels->isChecked());
        EXPECT_EQ(d.findChild<QTabWidget*>("ParamsPgControl")->count(), 2) << "no alerts";
        Shot(&d, "pitchfork-drawing");
        d.findChild<QTabWidget*>("ParamsPgControl")->setCurrentIndex(1);
        Shot(&d, "pitchfork-calc");
        // Clicking box 13 enables its edit for 261.8. Clicking box 12 unchecks it and empties its
        // edit, but the fork keeps 200 for slot 12.
        Level(d, 13)->click();
        d.findChild<QLineEdit*>("edPercent13")->setText("261.8");
        Level(d, 12)->click();
        EXPECT_TRUE(d.findChild<QLineEdit*>("edPercent12")->text().isEmpty());
        // Red and blue picks are stored as highColor 0x0000FF and lowColor 0xFF0000, in the same
        // low-byte-red order.
        d.findChild<TColorButton*>("HFColorBox")->PickColor(QColor(0xFF, 0, 0));
        d.findChild<TColorButton*>("LFColorBox")->PickColor(QColor(0, 0, 0xFF));
        labels->setChecked(false);
        Click(&d, "OKButton");
    });
    EXPECT_TRUE(fork->Levels.Checked[13]);
    EXPECT_DOUBLE_EQ(fork->Levels.Percent[13], 261.8);
    EXPECT_FALSE(fork->Levels.Checked[12]);
    EXPECT_DOUBLE_EQ(fork->Levels.Percent[12], 200) << "an unchecked slot keeps its percent";
    EXPECT_EQ(fork->highColor, TColor(0x0000FF));
    EXPECT_EQ(fork->lowColor, TColor(0xFF0000));
    EXPECT_FALSE(fork->ShowPercent);
    EXPECT_TRUE(fork->ExtendRight) << "carried through";
    EXPECT_TRUE(fork->GetOwnLook());

    // A tine that is no number keeps the dialog open; Cancel then leaves the fork alone.
    Properties(*fork, [&](QDialog& d) {
        // "half" is refused by OK and again by "Set as default". The second message is the same
        // error, so the value is checked before any confirmation is asked. Percent 3 stays 50.
        d.findChild<QLineEdit*>("edPercent3")->setText("half");
        AnswerNext(&d, [](QDialog* box) { box->accept(); });
        Click(&d, "OKButton");
        EXPECT_TRUE(d.isVisible());
        AnswerNext(&d, [](QDialog* box) { box->accept(); });
        Click(&d, "DefaultlayoutBitBtn");
        Click(&d, "CancelButton");
    });
    ASSERT_EQ(answered.size(), 2u);
    EXPECT_EQ(answered[0], "Wrong value entered");
    EXPECT_EQ(answered[1], "Wrong value entered") << "checked before asking";
    EXPECT_DOUBLE_EQ(fork->Levels.Percent[3], 50);
}

TEST_F(ToolDialogsTest, PitchforkDefaultsWriteTheForkColoursAndTines) {
    RunModal(
        [&] {
            return dialogs.ShowToolDefaults({"ShowAndrewsPitchForkParams", "TAndrewsPitchFork", ""});
        },
        [&](QDialog* d) {
            EXPECT_FALSE(d->findChild<QWidget*>("DefaultlayoutBitBtn")->isVisible());
            // The defaults go to apfHForkColor and apfLForkColor, with slot 14 checked at 300. A
            // fork created afterwards picks them up.
            d->findChild<TColorButton*>("HFColorBox")->PickColor(QColor(0, 0x80, 0));
            d->findChild<TColorButton*>("LFColorBox")->PickColor(QColor(0x80, 0, 0));
            Level(*d, 14)->click();
            d->findChild<QLineEdit*>("edPercent14")->setText("300");
            Click(d, "OKButton");
        });
    EXPECT_EQ(Options().GetColor("apfHForkColor"), TColor(0x008000));
    EXPECT_EQ(Options().GetColor("apfLForkColor"), TColor(0x000080));
    EXPECT_EQ(Options().GetInt("apfChecked14"), 1);
    EXPECT_DOUBLE_EQ(Options().GetFloat("apfPercent14"), 300);
    auto fork = NewChartObject<TAndrewsPitchFork>(TChartObjectContext{}, 0.0, 0.0);
    EXPECT_EQ(fork->highColor, TColor(0x008000));
    EXPECT_TRUE(fork->Levels.Checked[14]);
}
