// The Fibonacci tools' dialogs as a chart pane opens them: the level slots, what OK writes into
// the tool, what a bad level, Cancel and "Set as default" do, and the defaults mode.
#include "dialogs/DialogsFixture.h"

#include "chart/AngledFibonachi.h"
#include "chart/FibonacciArcFan.h"
#include "chart/FibonachiTools.h"
#include "chart/ObjectGroup.h"
#include "chart/OrtLine.h"
#include "chartwin/LiveChart.h"
#include "chartwin/PaneObjectProperties.h"
#include "core/ui/ColorButton.h"
#include "dialogs/ChartObjectDialogs.h"
#include "dialogs/FibonacciArcFanParams.h"
#include "dialogs/FibonachiParams.h"
#include "settings/Prop.h"
#include "settings/TreePrList.h"
#include "support/ScopedSeam.h"

#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <variant>

using namespace korvane;
using namespace korvane::test;

namespace {

// TColor is an integer too.
struct TKeptColor {
    // Without this wrapper a colour would fall into the int32_t alternative and be put back with
    // SetInt instead of SetColor.
    TColor Value;
};
using TOptionValue = std::variant<int32_t, double, bool, TKeptColor, TFontDesc>;

// Widens the shared fixture to every option key the five Fibonacci tools read, so a test that
// writes defaults leaves the option tree as it found it.
class FibonacciDialogsTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        // Every option of the tools' defaults, put back afterwards.
        for (const char* prefix : {"fibVertical", "fibHorizontal", "fibAngled", "fibArc", "fibFan"}) {
            std::vector<std::string> keys;
            // Each key is a prefix plus a setting name, for example fibFan + Width gives
            // fibFanWidth. Not every tool has every key; Keep skips names the tree lacks.
            for (const char* s : {"Color", "Width", "Style", "Font", "ExtRight", "ExtLeft", "ShowConnector",
                                  "ShowPercent", "ShowPrice", "PercentRight", "PercentLeft", "PriceRight",
                                  "PriceLeft", "ExtPercent", "Alerts", "FullArc", "ExtendRight"})
                keys.push_back(std::string(prefix) + s);
            // Sixteen level slots per tool, each with a Checked key and a Percent key, matching
            // the dialog's 16 level rows.
            for (int n = 0; n < 16; ++n) {
                keys.push_back(std::string(prefix) + "Checked" + std::to_string(n));
                keys.push_back(std::string(prefix) + "Percent" + std::to_string(n));
            }
            for (const std::string& key : keys)
                Keep(key);
        }
        // The fan's alert default is kept under its own name, outside the fibFan prefix; the
        // defaults test reads it back as alertFibFan.
        Keep("alertFibFan");
    }
    void TearDown() override {
        TtreePrList& tree = Options().OptionTree();
        // Each value goes back through the setter that matches the alternative it was kept as, so
        // every key returns with its own type.
        for (const auto& [key, value] : kept_) {
            if (auto* i = std::get_if<int32_t>(&value))
                tree.SetInt(key, *i);
            else if (auto* f = std::get_if<double>(&value))
                tree.SetFloat(key, *f);
            else if (auto* b = std::get_if<bool>(&value))
                tree.SetBool(key, *b);
            else if (auto* c = std::get_if<TKeptColor>(&value))
                tree.SetColor(key, c->Value);
            else
                tree.SetFont(key, std::get<TFontDesc>(value));
        }
        // Drawing globals are refreshed after the tree is restored. The base TearDown then
        // restores its own options and applies them again.
        Options().ApplyToDrawingGlobals();
        DialogsTest::TearDown();
    }
    // Reads the key's type from the property definition at its node. The colour and font
    // definitions are tested before bool, float and int. A missing key, or one with any other
    // definition type, is not kept.
    void Keep(const std::string& key) {
        TtreePrList& tree = Options().OptionTree();
        TtreePrList* node = tree.FindByName(key);
        if (!node)
            return;
        Tprop* p = node->Property();
        if (dynamic_cast<TcolorDef*>(p))
            kept_.emplace_back(key, TKeptColor{tree.GetColor(key)});
        else if (dynamic_cast<TfontDef*>(p))
            kept_.emplace_back(key, tree.GetFont(key));
        else if (dynamic_cast<TboolDef*>(p))
            kept_.emplace_back(key, tree.GetBool(key));
        else if (dynamic_cast<TfloatDef*>(p))
            kept_.emplace_back(key, tree.GetFloat(key));
        else if (dynamic_cast<TintDef*>(p))
            kept_.emplace_back(key, tree.GetInt(key));
    }
    // The tool joins the pane's objects, which free it.
    template <class T> T* OnPane(std::unique_ptr<T> tool) {
        // The pane's object list takes ownership through release, so the raw pointer stays usable
        // while the chart lives.
        T* raw = tool.get();
        chart.Set().UserObjects().Add(tool.release());
        return raw;
    }
    // The pane's "Properties" for the tool, with `drive` working the dialog.
    template <class D> void OpenFromPane(TBg& tool, const std::function<void(D&)>& drive) {
        // ASSERT in a void helper only returns from this function; a tool without a Properties
        // dialog fails the test and skips the dialog.
        ASSERT_TRUE(HasPropertiesDialog(tool));
        // RunModal runs the first function, which opens the pane's Properties command, and hands
        // the modal window it opens to the second.
        RunModal(
            [&] {
                EditObjectProperties(chart.Pane(), tool);
                return 0;
            },
            [&](QDialog* d) {
                // qobject_cast gives null if the pane opened a different dialog class, so the
                // assertion catches the wrong dialog.
                auto* dialog = qobject_cast<D*>(d);
                ASSERT_NE(dialog, nullptr);
                drive(*dialog);
            });
    }

    TLiveChart chart{40, [](int) { return 4e-4; }, 2};
    TChartObjectDialogs dialogs;
    // Holds dialogs as the IPaneLookDialogs seam for the fixture's lifetime.
    ScopedSeam<IPaneLookDialogs> bound{&dialogs};

private:
    // Key and value pairs in the order they were kept; TearDown writes them back in that order.
    std::vector<std::pair<std::string, TOptionValue>> kept_;
};

QString Text(const TFibonacciDialog& d, int slot) {
    return d.LevelEdits[size_t(slot)]->text();
}

std::vector<std::string> Tabs(const QTabWidget* tabs) {
    std::vector<std::string> texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts.push_back(tabs->tabText(i).toStdString());
    return texts;
}

// The flag boxes a trader sees on "Calc properties", in order from the top.
std::vector<std::string> ShownFlags(const TFibonacciDialog& d) {
    std::vector<std::pair<int, std::string>> shown;
    // Only direct children of the Calc properties page count, and only those visible relative to
    // that page. Boxes hidden for this tool kind are left out even while the dialog itself is not
    // yet shown.
    for (const QCheckBox* box : d.ParamsPgControl->widget(1)->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly))
        if (box->isVisibleTo(d.ParamsPgControl->widget(1)))
            shown.emplace_back(box->y(), box->text().toStdString());
    // Sorting on y gives top-to-bottom order; boxes at the same y fall back to text order.
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> texts;
    for (const auto& s : shown)
        texts.push_back(s.second);
    return texts;
}

} // namespace

TEST_F(FibonacciDialogsTest, AHorizontalToolTakesItsLevelsColourAndAlertOnOk) {
    auto* tool = OnPane(NewChartObject<THorizontalFibonachi>(chart.Context(), chart.At(5), 1.2100));
    // The first point is at 1.2100 and the second at 1.2000, a span of -0.01 that sets the level
    // line prices checked below.
    tool->PlaceByMouse(2, chart.At(20), 1.2000);
    OpenFromPane<TFibonachiParams>(*tool, [&](TFibonachiParams& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Horizontal fibonacci properties");
        EXPECT_EQ(Tabs(d.ParamsPgControl),
                  (std::vector<std::string>{"Drawing properties", "Calc properties", "Alerts"}));
        EXPECT_EQ(d.LevelsGroupBox->title().toStdString(), "Line Percentage");
        EXPECT_EQ(ShownFlags(d), (std::vector<std::string>{
                                     "Extend Left", "Extend Right", "Display Underlying Trendline",
                                     "Show Percent Labels (Left)", "Show Price Labels (Left)",
                                     "Show Percent Labels (Right)", "Show Price Labels (Right)"}));
        // Set as default is visible when the dialog edits a tool, unlike in the defaults mode test
        // at the end.
        EXPECT_TRUE(d.Buttons.Default->isVisible());
        // A new tool's levels.
        const char* const texts[] = {"0", "23.6", "38.2", "50", "61.8", "76.4", "100", "123.6", "138.2", "150",
                                     "161.8", "176.4", "200"};
        // A new horizontal tool has 13 slots checked and filled, from 0 to 200. Slots 13 to 15 are
        // unchecked, disabled and empty.
        for (int n = 0; n < 16; ++n) {
            EXPECT_EQ(d.LevelChecks[size_t(n)]->isChecked(), n < 13) << n;
            EXPECT_EQ(d.LevelEdits[size_t(n)]->isEnabled(), n < 13) << n;
            EXPECT_EQ(Text(d, n).toStdString(), n < 13 ? texts[n] : "") << n;
        }
        Shot(&d, "fibonacci-drawing");
        d.ParamsPgControl->setCurrentIndex(1);
        Shot(&d, "fibonacci-calc");
        ExpectTidy(&d);
        // Unchecking slot 3 clears and disables its edit, yet after OK the tool still holds 50 for
        // that slot.
        d.LevelChecks[3]->click();
        EXPECT_TRUE(Text(d, 3).isEmpty());
        EXPECT_FALSE(d.LevelEdits[3]->isEnabled());
        d.LevelEdits[4]->setText("65");
        // Checking slot 14 enables an empty edit, which OK then refuses.
        d.LevelChecks[14]->click();
        EXPECT_TRUE(d.LevelEdits[14]->isEnabled());
        // The empty checked slot is refused, and its edit gets the focus.
        AnswerNext(&d, [](QDialog* box) { box->accept(); });
        Click(&d, "OKButton");
        // The refused OK leaves the dialog open, so the next edits happen in the same session.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.focusWidget(), d.LevelEdits[14]);
        d.LevelEdits[14]->setText("-5"); // no range check
        // RGB 0x20, 0x40, 0x80 is stored with red in the low byte and read back as 0x804020.
        d.ColorBox->PickColor(QColor(0x20, 0x40, 0x80));
        // The Close alert choice is stored as AlertMode 2; elsewhere Intrabar gives 1 and None
        // gives 0.
        d.Alerts.Close->click();
        Click(&d, "OKButton");
    });
    // Only one window was answered: the second OK closed the dialog without a message.
    ASSERT_EQ(answered, std::vector<std::string>{"Wrong value entered"});
    // Accepting the dialog gives the tool a look of its own.
    EXPECT_TRUE(tool->GetOwnLook());
    EXPECT_EQ(tool->Color, TColor(0x804020));
    EXPECT_FALSE(tool->IsLevelChecked(3));
    EXPECT_DOUBLE_EQ(tool->GetLevelValue(3), 50) << "an unchecked slot keeps its percent";
    EXPECT_DOUBLE_EQ(tool->GetLevelValue(4), 65);
    EXPECT_TRUE(tool->IsLevelChecked(14));
    EXPECT_DOUBLE_EQ(tool->GetLevelValue(14), -5);
    EXPECT_EQ(tool->AlertMode, 2);
    // The level line moved to its new percent.
    EXPECT_NEAR(static_cast<TOrtLine*>(tool->GetLevelLine(4))->Price, 1.2000 - 0.65 * (1.2000 - 1.2100), 1e-9);
    // Reopening shows what OK stored: slot 3 unchecked and blank though its 50 is kept, slot 4 at
    // 65, and the Close alert selected.
    OpenFromPane<TFibonachiParams>(*tool, [&](TFibonachiParams& d) {
        EXPECT_FALSE(d.LevelChecks[3]->isChecked());
        EXPECT_TRUE(Text(d, 3).isEmpty());
        EXPECT_EQ(Text(d, 4).toStdString(), "65");
        EXPECT_TRUE(d.Alerts.Close->isChecked());
        d.Alerts.None->click();
        Click(&d, "OKButton");
    });
    EXPECT_EQ(tool->AlertMode, 0);
}

TEST_F(FibonacciDialogsTest, VerticalAndAngledToolsShowTheirOwnBoxes) {
    auto* vertical = OnPane(NewChartObject<TVerticalFibonachi>(chart.Context(), chart.At(3), 1.2));
    vertical->PlaceByMouse(2, chart.At(8), 1.2);
    // ExtendRight is set directly. The vertical dialog shows no extend box, and OK must leave the
    // value untouched.
    vertical->ExtendRight = true;
    OpenFromPane<TFibonachiParams>(*vertical, [&](TFibonachiParams& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Vertical fibonacci properties");
        EXPECT_EQ(Tabs(d.ParamsPgControl), (std::vector<std::string>{"Drawing properties", "Calc properties"}));
        EXPECT_EQ(ShownFlags(d), (std::vector<std::string>{"Display Underlying Trendline", "Show Percent Labels"}));
        // This click turns ShowConnector off, as checked after OK.
        d.ShowConnectorCheckBox->click();
        Click(&d, "OKButton");
    });
    EXPECT_TRUE(vertical->ExtendRight) << "kept though not shown";
    EXPECT_FALSE(vertical->ShowConnector);

    auto* angled = OnPane(NewChartObject<TAngledFibonachi>(chart.Context(), chart.At(10), 1.2050));
    OpenFromPane<TFibonachiParams>(*angled, [&](TFibonachiParams& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Angled fibonacci properties");
        // Three tabs, so the angled tool has an Alerts tab like the horizontal one.
        EXPECT_EQ(d.ParamsPgControl->count(), 3);
        EXPECT_EQ(ShownFlags(d), (std::vector<std::string>{"Extend Left", "Extend Right",
                                                           "Display Underlying Trendline", "Show Percent Labels"}));
        d.ExtendLeftCheckBox->click();
        d.Alerts.Intrabar->click();
        Click(&d, "OKButton");
    });
    EXPECT_TRUE(angled->ExtendLeft);
    EXPECT_EQ(angled->AlertMode, 1);
}

TEST_F(FibonacciDialogsTest, CancelChangesNothing) {
    auto* fan = OnPane(NewChartObject<TFibFans>(chart.Context(), chart.At(2), 1.2000));
    fan->PlaceByMouse(2, chart.At(24), 1.2100);
    const TColor color = fan->Color;
    OpenFromPane<TFibonacciArcFanParams>(*fan, [&](TFibonacciArcFanParams& d) {
        // Colour, a level, a check box and an extend flag are all changed, then Cancel. The fan's
        // colour, first level 38.2, checked slot 2, ExtendRight off and lack of its own look must
        // all survive.
        d.ColorBox->PickColor(QColor(0xFF, 0, 0));
        d.LevelEdits[0]->setText("99");
        d.LevelChecks[2]->click();
        d.ExtendRightCheckBox->click();
        Click(&d, "CancelButton");
    });
    EXPECT_EQ(fan->Color, color);
    EXPECT_DOUBLE_EQ(fan->Levels.Percent[0], 38.2);
    EXPECT_TRUE(fan->Levels.Checked[2]);
    EXPECT_FALSE(fan->ExtendRight);
    EXPECT_FALSE(fan->GetOwnLook());
}

TEST_F(FibonacciDialogsTest, AFanMeasuresItsRaysAgainAndSetsItsAlert) {
    auto* fan = OnPane(NewChartObject<TFibFans>(chart.Context(), chart.At(2), 1.2000));
    // The points span 1.2000 to 1.2100, a price range of 0.01 that the ray lengths below are
    // measured on.
    fan->PlaceByMouse(2, chart.At(24), 1.2100);
    OpenFromPane<TFibonacciArcFanParams>(*fan, [&](TFibonacciArcFanParams& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Fibonacci fan properties");
        EXPECT_EQ(Tabs(d.ParamsPgControl),
                  (std::vector<std::string>{"Drawing properties", "Calc properties", "Alerts"}));
        EXPECT_EQ(ShownFlags(d),
                  (std::vector<std::string>{"Extend right", "Display underline trendline", "Show percent labels"}));
        // A new fan has only its first three slots checked.
        for (int n = 0; n < 16; ++n)
            EXPECT_EQ(d.LevelChecks[size_t(n)]->isChecked(), n < 3) << n;
        EXPECT_EQ(Text(d, 1).toStdString(), "50");
        d.LevelEdits[0]->setText("25");
        d.ExtendRightCheckBox->click();
        d.Alerts.Intrabar->click();
        Click(&d, "OKButton");
    });
    // Ray lengths are measured again from the 0.01 span: 50% gives 0.005, and the new 25% in slot
    // 0 gives 0.0025.
    EXPECT_NEAR(fan->GetLevelLength(1), 0.005, 1e-9);
    EXPECT_NEAR(fan->GetLevelLength(0), 0.0025, 1e-9);
    EXPECT_TRUE(fan->ExtendRight);
    EXPECT_EQ(fan->AlertMode, 1);
    EXPECT_TRUE(fan->GetOwnLook());
}

TEST_F(FibonacciDialogsTest, AnArcRefusesABadLevelWithItsOwnText) {
    auto* arc = OnPane(NewChartObject<TFibonacciArc>(chart.Context(), chart.At(25), 1.2108));
    arc->PlaceByMouse(2, chart.At(39), 1.2062);
    OpenFromPane<TFibonacciArcFanParams>(*arc, [&](TFibonacciArcFanParams& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Fibonacci arc properties");
        // Only two tabs: the arc has no Alerts tab.
        EXPECT_EQ(d.ParamsPgControl->count(), 2);
        EXPECT_EQ(ShownFlags(d),
                  (std::vector<std::string>{"Draw full arc", "Display underline trendline", "Show percent labels"}));
        // 6l.8 does not parse as a number. The arc dialog refuses it with its own message, which
        // ends in an exclamation mark unlike the horizontal and fan ones.
        d.LevelEdits[2]->setText("6l.8");
        AnswerNext(&d, [](QDialog* box) { box->accept(); });
        Click(&d, "OKButton");
        EXPECT_TRUE(d.isVisible());
        d.LevelEdits[2]->setText("80");
        d.FullArcCheckBox->click();
        Click(&d, "OKButton");
    });
    ASSERT_EQ(answered, std::vector<std::string>{"Wrong value entered!"});
    EXPECT_TRUE(arc->FullArc);
    EXPECT_DOUBLE_EQ(arc->Levels.Percent[2], 80);
    // Radii scale with the percents: slot 2 at 80 over slot 1 at 50 gives a ratio of 1.6.
    EXPECT_NEAR(arc->GetRadiusX(2) / arc->GetRadiusX(1), 80.0 / 50, 1e-9) << "the arcs sized again";
}

TEST_F(FibonacciDialogsTest, SetAsDefaultStoresTheDefaultsAndTheToolFollowsThem) {
    auto* fan = OnPane(NewChartObject<TFibFans>(chart.Context(), chart.At(2), 1.2000));
    fan->PlaceByMouse(2, chart.At(24), 1.2100);
    // The fan starts with its own look, which Set as default is expected to take away.
    fan->SetOwnLook(true);
    // Another fan and a trend line with looks of their own on the same chart.
    auto* other = OnPane(NewChartObject<TFibFans>(chart.Context(), chart.At(5), 1.2050));
    other->SetOwnLook(true);
    auto* trend = OnPane(NewChartObject<TPolyLine>(chart.Context(), chart.At(5), 1.2050));
    trend->SetOwnLook(true);
    OpenFromPane<TFibonacciArcFanParams>(*fan, [&](TFibonacciArcFanParams& d) {
        d.LevelEdits[1]->setText("bad");
        // A bad level stops it before the question.
        AnswerNext(&d, [](QDialog* box) { box->accept(); });
        Click(&d, "DefaultlayoutBitBtn");
        d.LevelEdits[1]->setText("55");
        d.LevelChecks[5]->click();
        d.LevelEdits[5]->setText("88");
        d.Alerts.Intrabar->click();
        // Width index 2 is stored as width 3, both in the defaults and on new fans.
        d.WidthsComboBoxEx->setCurrentIndex(2);
        // This time the confirmation is answered through its OkBitBtn, and its text is kept in
        // answered like the error before it.
        AnswerNext(&d, [](QDialog* confirm) { Click(confirm, "OkBitBtn"); });
        Click(&d, "DefaultlayoutBitBtn");
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        // Cancel afterwards does not undo anything: the values below were written by Set as
        // default alone.
        Click(&d, "CancelButton");
    });
    ASSERT_EQ(answered, (std::vector<std::string>{"Wrong value entered",
                                                  "You really want to use these properties by default"}));
    TtreePrList& o = Options().OptionTree();
    EXPECT_DOUBLE_EQ(o.GetFloat("fibFanPercent1"), 55);
    EXPECT_EQ(o.GetInt("fibFanChecked5"), 1);
    EXPECT_DOUBLE_EQ(o.GetFloat("fibFanPercent5"), 88);
    // The Intrabar alert chosen above is stored under alertFibFan as 1.
    EXPECT_EQ(o.GetInt("alertFibFan"), 1);
    EXPECT_EQ(o.GetInt("fibFanWidth"), 3);
    // The fan whose dialog set the defaults no longer has a look of its own.
    EXPECT_FALSE(fan->GetOwnLook());
    // The chart hears of the fans' new defaults: its fans follow them, its trend line keeps its look.
    chart.Body().ApplyClassDefaults("TFibFans");
    EXPECT_FALSE(other->GetOwnLook());
    EXPECT_TRUE(trend->GetOwnLook());
    // ApplyClassDefaults clears the own look only for objects of the named class. TPolyLine leaves
    // the fan alone and clears the trend line's look.
    other->SetOwnLook(true);
    chart.Body().ApplyClassDefaults("TPolyLine");
    EXPECT_TRUE(other->GetOwnLook()) << "a fan is no trend line";
    EXPECT_FALSE(trend->GetOwnLook());
    // A new fan takes them.
    auto next = NewChartObject<TFibFans>(chart.Context(), chart.At(2), 1.2000);
    // Slot 1 at 55, slot 5 checked and width 3 come from the stored defaults, not from the edited
    // fan.
    EXPECT_DOUBLE_EQ(next->Levels.Percent[1], 55);
    EXPECT_TRUE(next->Levels.Checked[5]);
    EXPECT_EQ(next->LineWidth, 3);
}

TEST_F(FibonacciDialogsTest, DefaultsModeWritesTheHorizontalLabelSidesIntoBothKeys) {
    TtreePrList& o = Options().OptionTree();
    // Percent labels are set to the right (PercentLeft false) and price labels to the left. Slot
    // 13 gets 261.8, and applying makes the dialog read these values.
    o.SetBool("fibHorizontalShowPercent", true);
    o.SetBool("fibHorizontalPercentLeft", false);
    o.SetBool("fibHorizontalShowPrice", true);
    o.SetBool("fibHorizontalPriceLeft", true);
    o.SetInt("fibHorizontalChecked13", 1);
    o.SetFloat("fibHorizontalPercent13", 261.8);
    Options().ApplyToDrawingGlobals();
    // The dialog opens in defaults mode for the horizontal tool's class, and its modal result is
    // returned.
    const int result = RunModal(
        [&] { return dialogs.ShowToolDefaults({"ShowFibonachiParams", "THorizontalFibonachi", "B"}); },
        [&](QDialog* d) {
            auto* dialog = qobject_cast<TFibonachiParams*>(d);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->Kind(), 1);
            // In defaults mode the Set as default button is hidden.
            EXPECT_FALSE(dialog->Buttons.Default->isVisible());
            // ShowPercent is true, yet the box starts unchecked, because its state comes from
            // PercentLeft, which is false.
            EXPECT_FALSE(dialog->ShowPercentCheckBox->isChecked()) << "the left key wins";
            EXPECT_TRUE(dialog->ShowPriceCheckBox->isChecked());
            EXPECT_EQ(Text(*dialog, 13).toStdString(), "261.8");
            dialog->ShowPercentCheckBox->click();
            dialog->ShowPriceCheckBox->click();
            dialog->Alerts.Close->click();
            // A chosen label font.
            AnswerNext(dialog, [](QDialog* fonts) {
                auto* f = qobject_cast<QFontDialog*>(fonts);
                ASSERT_NE(f, nullptr);
                QFont font = f->currentFont();
                font.setPointSize(11);
                f->setCurrentFont(font);
                f->accept();
            });
            // SpeedButton3 opens a font dialog, which the handler above answers with size 11, and
            // the sample font follows that choice.
            dialog->SpeedButton3->click();
            EXPECT_EQ(dialog->SampleFont().Size, 11);
            Click(dialog, "OKButton");
        });
    // OK ends the dialog with mrOk.
    EXPECT_EQ(result, mrOk);
    // The checked percent box was written into both ShowPercent and PercentLeft, and the unchecked
    // price box into both price keys.
    EXPECT_TRUE(o.GetBool("fibHorizontalShowPercent"));
    EXPECT_TRUE(o.GetBool("fibHorizontalPercentLeft"));
    EXPECT_FALSE(o.GetBool("fibHorizontalShowPrice"));
    EXPECT_FALSE(o.GetBool("fibHorizontalPriceLeft"));
    // The Close alert is stored as 2 in the horizontal tool's defaults.
    EXPECT_EQ(o.GetInt("fibHorizontalAlerts"), 2);
    EXPECT_EQ(o.GetFont("fibHorizontalFont").Size, 11);
    // A new tool takes the new defaults.
    auto next = NewChartObject<THorizontalFibonachi>(chart.Context(), chart.At(5), 1.21);
    // Slot 13's 261.8 and the size-11 font reach a new tool through the defaults written by OK.
    EXPECT_TRUE(next->IsLevelChecked(13));
    EXPECT_DOUBLE_EQ(next->GetLevelValue(13), 261.8);
    EXPECT_EQ(next->Font.Size, 11);
}
