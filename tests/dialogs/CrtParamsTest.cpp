// The chart properties dialog over a live chart and over the program's settings: the page it
// opens on, what OK writes into the chart and the options, what Cancel leaves, and the market
// band sample.
#include "dialogs/DialogsFixture.h"

#include "chartwin/ChartGridTabs.h"
#include "chartwin/LiveChart.h"
#include "chartwin/TimeRule.h"
#include "core/ui/ColorButton.h"
#include "dialogs/ChartObjectDialogs.h"
#include "dialogs/CrtParams.h"
#include "dialogs/MarketBandSample.h"
#include "gridbase/GridFonts.h"
#include "shell/WindowManager.h"
#include "support/ScopedSeam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr TColor PickedColor = 0xFF007F; // a colour no chart setting uses
// Indexes into the Colors and Integers arrays of the chart's property record and into the global
// ChartObjectColors and ChartObjectPenWidths arrays.
constexpr int BackColorSlot = 17, HRulesBackGroundSlot = 24, MarketClaritySlot = 16, HrulesSizeSlot = 11;

// SetUp saves the two colours, the two integers and each offered frame's visibility option, all of
// which the dialog can write; TearDown puts them back.
class CrtParamsTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        for (const char* name : {"HRulesBackGround", "BackColor"})
            colors_.emplace_back(name, Options().GetColor(name));
        for (const char* name : {"HrulesSize", "marketClarity"})
            ints_.emplace_back(name, Options().GetInt(name));
        for (const std::string& name : TChartGridTabs::Offered())
            frames_.emplace_back(TChartGridTabs::VisibleFramesOption(name),
                                 Options().GetBool(TChartGridTabs::VisibleFramesOption(name)));
    }
    void TearDown() override {
        for (const auto& [name, value] : colors_)
            Options().SetColor(name, value);
        for (const auto& [name, value] : ints_)
            Options().SetInt(name, value);
        for (const auto& [name, value] : frames_)
            Options().SetBool(name, value);
        DialogsTest::TearDown();
    }
    // Casts the shown dialog to the chart properties dialog; EXPECT is used because the function
    // returns a value.
    static TCrtParams& Dialog(QDialog* d) {
        auto* dialog = qobject_cast<TCrtParams*>(d);
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    // The time rule's "Properties", as a right click on the rule offers it.
    static void OpenFromTimeRule(TLiveChart& chart, const std::function<void(TCrtParams&)>& drive) {
        QWidget* rule = chart.Body().TimeRule();
        RunModal(
            [&] {
                // The timer is armed before the context menu event is sent, so it fires while the
                // menu is up; it finds each visible menu, triggers "VrulesProperties" when that
                // action exists and is enabled, and then closes the menu.
                QTimer::singleShot(0, [] {
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) {
                            if (auto* a = menu->findChild<QAction*>("VrulesProperties"); a && a->isEnabled())
                                a->trigger();
                            menu->close();
                        }
                });
                // The event is sent at (10, 5) in the rule's coordinates, together with the
                // matching global position.
                QContextMenuEvent click(QContextMenuEvent::Mouse, {10, 5}, rule->mapToGlobal(QPoint(10, 5)));
                QApplication::sendEvent(rule, &click);
                return 0;
            },
            [&](QDialog* d) { drive(Dialog(d)); });
    }

    TChartObjectDialogs dialogs;
    ScopedSeam<IChartPropertiesDialog> bound{&dialogs};

private:
    std::vector<std::pair<std::string, TColor>> colors_;
    std::vector<std::pair<std::string, int32_t>> ints_;
    std::vector<std::pair<std::string, bool>> frames_;
};

// Lists the captions of the visible tabs in order, skipping the hidden ones.
QStringList ShownTabs(const QTabWidget& tabs) {
    QStringList shown;
    for (int i = 0; i < tabs.count(); ++i)
        if (tabs.isTabVisible(i))
            shown << tabs.tabText(i);
    return shown;
}

} // namespace

TEST_F(CrtParamsTest, TheTimeRuleOpensTheRulersPageAndOkGivesTheChartItsOwnColours) {
    TLiveChart chart(40, [](int) { return 4e-4; }, 2);
    TGrFrameSet& body = chart.Body();
    // A new chart follows the program settings; before keeps its property record for comparison.
    ASSERT_TRUE(body.DefaultSettings);
    const TChartsPropertyHolder before = body.Properties();
    EXPECT_EQ(CountPixels(chart.Shot("NONE"), PickedColor), 0);

    // Cancel changes nothing.
    OpenFromTimeRule(chart, [&](TCrtParams& d) {
        d.BgColorBox->PickColor(ToQColor(PickedColor));
        Click(&d, "CancelButton");
    });
    EXPECT_TRUE(body.DefaultSettings);
    EXPECT_EQ(body.Properties().Colors, before.Colors);
    EXPECT_EQ(body.Properties().Integers, before.Integers);

    QString caption, page;
    QStringList tabs;
    bool defaultShown = false;
    OpenFromTimeRule(chart, [&](TCrtParams& d) {
        caption = d.windowTitle();
        page = d.PageControl->tabText(d.PageControl->currentIndex());
        tabs = ShownTabs(*d.PageControl);
        defaultShown = d.Buttons.Default->isVisible();
        EXPECT_EQ(FromQColor(d.HRbackColorColorBox->Color()), before.Colors[HRulesBackGroundSlot]);
        EXPECT_FALSE(d.HIComboBox->isHidden());
        EXPECT_TRUE(d.HIComboBox->isEnabled()) << "the chart's day is in the list";
        EXPECT_EQ(d.HIComboBox->currentData().toInt(), 24) << "a new chart shows the day's high and low";
        d.HRbackColorColorBox->PickColor(ToQColor(PickedColor));
        d.BgColorBox->PickColor(ToQColor(PickedColor));
        // The size spin box is found by object name; the 40 set here becomes the time rule's
        // height.
        d.findChild<QSpinBox*>("HrSizeSpinEdit")->setValue(40);
        d.GridlayoutCheckBox->setChecked(false);
        // findData(240) selects the entry holding 240, which OK writes to the chart model's
        // high-low interval.
        d.HIComboBox->setCurrentIndex(d.HIComboBox->findData(240));
        Shot(&d, "chart-properties");
        Click(&d, "OKButton");
    });
    EXPECT_EQ(chart.window.ChartModel()->HighLowInterval(), 240) << "what the high and low lines read";
    EXPECT_EQ(caption, "Chart properties");
    EXPECT_EQ(page, "Rulers");
    EXPECT_EQ(tabs, (QStringList{"Labels", "Drawing last pay", "Rulers", "Market band", "high/low lines",
                                 "Currency board", "Supplementary frames"}));
    EXPECT_TRUE(defaultShown);
    // OK on a chart writes the chart's own record and turns DefaultSettings off; the options and
    // the global colour table keep their values.
    EXPECT_FALSE(body.DefaultSettings) << "the chart no longer follows the program settings";
    EXPECT_EQ(body.Properties().Colors[BackColorSlot], PickedColor);
    EXPECT_EQ(body.Properties().Colors[HRulesBackGroundSlot], PickedColor);
    EXPECT_EQ(body.TimeRule()->height(), 40);
    EXPECT_FALSE(body.ShowGrid) << "the grid goes with its setting";
    // More than 1000 pixels of the picked colour is taken to mean the pane's background was
    // repainted in it.
    EXPECT_GT(CountPixels(chart.Shot("NONE"), PickedColor), 1000) << "the pane paints its new background";
    EXPECT_GT(CountPixels(body.TimeRule()->grab().toImage(), PickedColor), 0);
    EXPECT_NE(Options().GetColor("BackColor"), PickedColor) << "the program's settings stay";
    EXPECT_NE(ChartObjectColors[BackColorSlot], PickedColor);
}

TEST_F(CrtParamsTest, ControlsShowTheirSlotsAndWriteThemBack) {
    TLiveChart chart(10, [](int) { return 1e-4; }, 0);
    TChartsPropertyHolder& record = chart.Body().Properties();
    // 204 of 255 is 80 %, which the track shows and a label prints as "80 %"; SaveToHolder writes
    // it back as round(80 × 255 / 100) = 204.
    record.Integers[MarketClaritySlot] = 204;
    record.Integers[31] = 1; // the last price's label in the chart
    TCrtParams d(false, &chart.Body());
    EXPECT_EQ(d.ClarutyTrack->value(), 80);
    EXPECT_NE(d.findChild<QLabel*>(), nullptr);
    bool percentShown = false;
    for (const QLabel* l : d.findChildren<QLabel*>())
        percentShown |= l->text() == "80 %";
    EXPECT_TRUE(percentShown);
    // Both market drawing lists start on index 1 and are linked, so moving either moves the other.
    EXPECT_EQ(d.M2drawKindComboBox->currentIndex(), 1);
    EXPECT_EQ(d.MdrawKindComboBox->currentIndex(), 1);
    // Either "Market line drawing" list moves the other.
    d.M2drawKindComboBox->setCurrentIndex(0);
    EXPECT_EQ(d.MdrawKindComboBox->currentIndex(), 0);

    // loaded is the record as the dialog read it; saved starts as a copy that SaveToHolder
    // overwrites with the controls' values, so any slot a control changes shows up in the
    // comparisons.
    const TChartsPropertyHolder loaded = record;
    TChartsPropertyHolder saved = record;
    d.SaveToHolder(saved);
    EXPECT_EQ(saved.Integers[MarketClaritySlot], 204) << "round(80 × 255 / 100)";
    // Slot 31 was set to 1 and comes back 0; it is reset to 1 so that the final comparison of
    // Integers leaves it out.
    EXPECT_EQ(saved.Integers[31], 0);
    saved.Integers[31] = 1;
    EXPECT_EQ(saved.Colors, loaded.Colors) << "controls left alone write what they showed";
    // Widths of 0 and 1 both draw one pixel wide; the list writes the first as the second.
    for (const char* width : {"signalLabelsLineWidth", "lastPayLineWidth", "lastPayLineLabelWidth", "minLLineWidth",
                              "minLLineLabelWidth", "maxLLineWidth", "maxLLineLabelWidth", "BSwndArrowWidth"}) {
        // For each width option a stored 0 is written as 1 and other values are kept; the slot is
        // then reset so the final comparison covers only the remaining integers.
        const int slot = DrawingIntSlot(width);
        EXPECT_EQ(saved.Integers[slot], std::max(loaded.Integers[slot], 1)) << width;
        saved.Integers[slot] = loaded.Integers[slot];
    }
    EXPECT_EQ(saved.Integers, loaded.Integers);
    // Only the first CopiedFonts fonts are compared; the font's name is printed to tell a failing
    // font apart.
    for (int i = 0; i < TChartsPropertyHolder::CopiedFonts; ++i)
        EXPECT_EQ(saved.Fonts[i], loaded.Fonts[i]) << "font " << i << " " << saved.Fonts[i].Name;
}

TEST_F(CrtParamsTest, DefaultsModeWritesTheProgramOptions) {
    // The globals are filled from the options and then copied into record, so in defaults mode the
    // dialog edits a snapshot of the program settings.
    Options().ApplyToDrawingGlobals();
    Options().SetBool("VisibleFramesAccounts", true);
    TChartsPropertyHolder record;
    record.CaptureGlobals();
    // Page 2 is passed, yet defaults mode opens on the labels page, hides "Set as default" and the
    // high-low list, and keeps the frames page visible with Accounts first.
    const int result = RunModal([&] { return ShowChartParams(true, 2, &record, nullptr); },
                                [&](QDialog* dialog) {
                                    TCrtParams& d = Dialog(dialog);
                                    EXPECT_EQ(d.PageControl->currentWidget()->objectName(), "LabelsTabSheet");
                                    EXPECT_TRUE(d.Buttons.Default->isHidden());
                                    EXPECT_TRUE(d.HIComboBox->isHidden());
                                    EXPECT_TRUE(d.PageControl->isTabVisible(TCrtParams::FramesPage));
                                    QListWidgetItem* accounts = d.FramesCheckListBox->item(0);
                                    EXPECT_EQ(accounts->text(), "Accounts");
                                    EXPECT_EQ(accounts->checkState(), Qt::Checked);
                                    accounts->setCheckState(Qt::Unchecked);
                                    d.HRbackColorColorBox->PickColor(ToQColor(PickedColor));
                                    d.findChild<QSpinBox*>("HrSizeSpinEdit")->setValue(33);
                                    // OK in defaults mode writes both the options and the global
                                    // arrays: the picked colour to HRulesBackGround and
                                    // ChartObjectColors slot 24, 33 to HrulesSize and
                                    // ChartObjectPenWidths slot 11, and the unchecked Accounts to
                                    // VisibleFramesAccounts.
                                    Click(dialog, "OKButton");
                                });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Options().GetColor("HRulesBackGround"), PickedColor);
    EXPECT_EQ(Options().GetInt("HrulesSize"), 33);
    EXPECT_EQ(ChartObjectColors[HRulesBackGroundSlot], PickedColor);
    EXPECT_EQ(ChartObjectPenWidths[HrulesSizeSlot], 33);
    EXPECT_FALSE(Options().GetBool("VisibleFramesAccounts"));

    // Cancel writes nothing.
    record.CaptureGlobals();
    RunModal([&] { return ShowChartParams(true, 2, &record, nullptr); },
             [&](QDialog* dialog) {
                 Dialog(dialog).HRbackColorColorBox->PickColor(QColor(Qt::green));
                 Click(dialog, "CancelButton");
             });
    EXPECT_EQ(Options().GetColor("HRulesBackGround"), PickedColor);
}

TEST_F(CrtParamsTest, SetAsDefaultMakesTheChartsSettingsTheProgramsAndStaysOpen) {
    TLiveChart chart(10, [](int) { return 1e-4; }, 0);
    Options().ApplyToDrawingGlobals();
    // DefaultSettings starts false so that "Set as default" turning it back on can be seen; 5 is
    // passed as the page to open.
    chart.Body().DefaultSettings = false;
    bool open = false;
    RunModal([&] { return ShowChartParams(false, 5, nullptr, &chart.Body()); },
             [&](QDialog* dialog) {
                 Dialog(dialog).BgColorBox->PickColor(ToQColor(PickedColor));
                 AnswerNext(dialog, [](QDialog* confirm) { Click(confirm, "OkBitBtn"); });
                 // The confirmation is answered with its OK button; accepting copies the chart's
                 // settings, including the picked background, into the global colours and the
                 // options, and the chart follows the program settings again while the dialog
                 // stays open.
                 Click(dialog, "DefaultlayoutBitBtn");
                 open = dialog->isVisible();
                 Click(dialog, "CancelButton");
             });
    EXPECT_TRUE(open);
    EXPECT_EQ(answered, std::vector<std::string>{"You really want to use these properties by default"});
    EXPECT_EQ(ChartObjectColors[BackColorSlot], PickedColor);
    EXPECT_EQ(Options().GetColor("BackColor"), PickedColor);
    EXPECT_TRUE(chart.Body().DefaultSettings);
    EXPECT_EQ(chart.Body().Properties().Colors[BackColorSlot], PickedColor);
}

// The chart in front: its grid tabs are the checked frames, OK brings and takes tabs, and "Set as
// default" makes the checks the frames of every new chart.
TEST_F(CrtParamsTest, OnAChartTheFramesAreTheActiveChartsTabsAndSetAsDefaultStoresThem) {
    TLiveChart chart(
        10, [](int) { return 1e-4; }, 0);
    TGraphBase_Window& window = chart.window;
    // Registering and activating the window makes this chart the one in front, whose grid tabs the
    // frames page shows.
    WindowManager().RegisterWindow(&window);
    WindowManager().ActivateManagedWindow(&window);
    // The chart shows only Order list while the Accounts option is on, so the checks can match
    // only one of the two sources.
    window.AddAddonFrame("Order list");
    Options().SetBool("VisibleFramesAccounts", true);
    const auto checks = [](TCrtParams& d) {
        QStringList checked;
        for (int i = 0; i < d.FramesCheckListBox->count(); ++i)
            if (d.FramesCheckListBox->item(i)->checkState() == Qt::Checked)
                checked << d.FramesCheckListBox->item(i)->data(Qt::UserRole).toString();
        return checked;
    };
    RunModal([&] { return ShowChartParams(false, TCrtParams::FramesPage, nullptr, &chart.Body()); },
             [&](QDialog* dialog) {
                 TCrtParams& d = Dialog(dialog);
                 EXPECT_EQ(d.PageControl->currentIndex(), TCrtParams::FramesPage);
                 EXPECT_TRUE(d.PageControl->isTabVisible(TCrtParams::FramesPage));
                 EXPECT_TRUE(d.findChild<QCheckBox*>("showTFCheckBox")->isVisibleTo(dialog));
                 EXPECT_EQ(checks(d), QStringList{"Order list"}) << "the chart's tabs, not the options";
                 // Item 2 is Open positions; OK adds it as a tab after Order list and leaves the
                 // options alone.
                 d.FramesCheckListBox->item(2)->setCheckState(Qt::Checked);
                 Click(dialog, "OKButton");
             });
    EXPECT_EQ(window.GridTabs().Shown(), (std::vector<std::string>{"Order list", "Open positions"}));
    EXPECT_TRUE(Options().GetBool("VisibleFramesAccounts")) << "OK on a chart leaves the options";

    RunModal([&] { return ShowChartParams(false, TCrtParams::FramesPage, nullptr, &chart.Body()); },
             [&](QDialog* dialog) {
                 TCrtParams& d = Dialog(dialog);
                 // Item 3 is Order list; "Set as default" stores every check as a VisibleFrames
                 // option (the prefix followed by the tab name without spaces) and also applies
                 // the checks to the chart, whose tabs stay changed through the following Cancel.
                 d.FramesCheckListBox->item(3)->setCheckState(Qt::Unchecked);
                 AnswerNext(dialog, [](QDialog* confirm) { Click(confirm, "OkBitBtn"); });
                 Click(dialog, "DefaultlayoutBitBtn");
                 Click(dialog, "CancelButton");
             });
    EXPECT_EQ(window.GridTabs().Shown(), std::vector<std::string>{"Open positions"});
    for (const auto& [option, shown] :
         {std::pair{"VisibleFramesAccounts", false}, std::pair{"VisibleFramesSpreadsheetlong", false},
          std::pair{"VisibleFramesOpenpositions", true}, std::pair{"VisibleFramesOrderlist", false},
          std::pair{"VisibleFramesSummarybyaccounts", false}})
        EXPECT_EQ(Options().GetBool(option), shown) << option;
}

// DrawMarketBandSample draws the sample without blending; MarketBandPreview draws the same look
// with the band blended by Clarity.
TEST(MarketBandSampleTest, TheBandBlendsByClarityAndTheShadowFollowsTheBackground) {
    TMarketBandLook look;
    look.Background = clWhite;
    look.Market = clWhite;
    look.GridVisible = false;
    // With red in TColor's low byte, 0xFFFF is a band of red 255, green 255 and blue 0 over a
    // white background.
    look.Band = 0xFFFF;
    look.Shadow = 100;
    const QImage base = DrawMarketBandSample(look);
    ASSERT_EQ(base.size(), QSize(320, 100));
    struct Case {
        int clarity;
        QRgb white; // what a white pixel of the band becomes
    };
    for (const Case& c : {Case{100, qRgb(255, 255, 255)}, Case{50, qRgb(255, 255, 128)}, Case{0, qRgb(255, 255, 0)}}) {
        look.Clarity = c.clarity;
        const QImage shown = MarketBandPreview(look);
        // k is the clarity scaled to 255 and rounded: 50 gives (12750 + 50) / 100 = 128; each
        // pixel's blue moves from the band's 0 towards the sample's blue by k / 255, so a white
        // pixel's blue is 255 at 100, 128 at 50 and 0 at 0, while red and green stay 255.
        const int k = (c.clarity * 255 + 50) / 100;
        int whites = 0;
        // These pixels lie inside the band; at least 100 must be white in the sample for the
        // white-pixel check to carry weight.
        for (int y = 45; y <= 59; ++y)
            for (int x = 100; x < 290; ++x) { // right of the shaded label
                const QRgb was = base.pixel(x, y), is = shown.pixel(x, y);
                whites += (was & 0xFFFFFF) == 0xFFFFFF;
                if ((was & 0xFFFFFF) == 0xFFFFFF) {
                    ASSERT_EQ(is & 0xFFFFFF, c.white & 0xFFFFFF) << c.clarity << " at " << x << "," << y;
                }
                ASSERT_EQ(qBlue(is), 0 + k * (qBlue(was) - 0) / 255) << c.clarity << " at " << x << "," << y;
            }
        EXPECT_GT(whites, 100);
        EXPECT_EQ(shown.pixel(300, 50), base.pixel(300, 50)) << "the price scale stays";
    }

    // The label's brush: green on a pure red background, red otherwise.
    const auto count = [](const QImage& image, QRgb colour) {
        int n = 0;
        for (int y = 30; y < 60; ++y)
            for (int x = 10; x < 80; ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    };
    look.Clarity = 100;
    EXPECT_GT(count(MarketBandPreview(look), qRgb(255, 0, 0)), 0);
    // 0xFF alone is pure red, so the label's brush switches to green.
    look.Background = 0xFF;
    look.Market = 0xFF;
    EXPECT_GT(count(MarketBandPreview(look), qRgb(0, 128, 0)), 0);
    // No shadow: the rectangle behind the label goes black.
    look.Background = clWhite;
    look.Market = clWhite;
    look.Shadow = 0;
    // With Shadow 0, the preview must have at least 21 more black pixels in the label region than
    // the sample drawn from the same look.
    EXPECT_GT(count(MarketBandPreview(look), qRgb(0, 0, 0)), count(DrawMarketBandSample(look), qRgb(0, 0, 0)) + 20);
}
