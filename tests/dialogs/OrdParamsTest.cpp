// The trading lines' look dialog: rows and captions by the line's class, which options each class
// and order kind writes, what an order line of its own kind writes, and the width check of OK.
#include "dialogs/DialogsFixture.h"

#include "chart/LabeledLines.h"
#include "chart/PositionLines.h"
#include "core/ui/ColorButton.h"
#include "dialogs/ChartObjectDialogs.h"
#include "dialogs/FontSampleRow.h"
#include "dialogs/OrdParams.h"
#include "market/OrderListModel.h"
#include "settings/TreePrList.h"

#include <QComboBox>
#include <QPushButton>

using namespace korvane;
using namespace korvane::test;

namespace {

// The five look options of a class or order kind, and a position's two loss colours.
struct TLineKeys {
    // Down and DownBorder stay null for the kinds that have no loss colours. SetUp and
    // ExpectRestyled skip null names.
    const char *Color, *Width, *Label, *Font, *Border, *Down = nullptr, *DownBorder = nullptr;
};

// Entry orders, and by the defaults test any order kind letter other than S or T, use these keys.
const TLineKeys EntryKeys{"OrderColor", "EntrOrderLineWidth", "EntrOrderTxtBkClr", "EntrOrderFont",
                          "EntrOrderLBcolor"};
const TLineKeys StopKeys{"oStop_Color", "oStop_LineWidth", "oStop_TxtBkClr", "oStop_Font", "oStop_LBcolor"};
const TLineKeys PriceChangedKeys{"oPricechanged_Color", "oPricechanged_LineWidth", "oPricechanged_TxtBkClr",
                                 "oPricechanged_Font", "oPricechanged_Lbcolor"};
// Only this set fills in the two loss-colour keys.
const TLineKeys PamKeys{"pamColor", "pamLineWidth",      "pamTxtBkClr",      "pamFont",
                        "pamTxtLBcolor", "pammyLBdownColor", "pammyLBdownBColor"};

class OrdParamsTest : public DialogsTest {
protected:
    // Colours, widths and fonts of all four key sets are saved, so any kind or class a test writes
    // can be put back.
    void SetUp() override {
        DialogsTest::SetUp();
        for (const TLineKeys& k : {EntryKeys, StopKeys, PriceChangedKeys, PamKeys}) {
            for (const char* name : {k.Color, k.Label, k.Border, k.Down, k.DownBorder})
                if (name)
                    colors_.emplace_back(name, Options().GetColor(name));
            ints_.emplace_back(k.Width, Options().GetInt(k.Width));
            fonts_.emplace_back(k.Font, Options().GetFont(k.Font));
        }
    }
    void TearDown() override {
        RestoreOptions();
        DialogsTest::TearDown();
    }
    // Also called between the cases of a test. Without it, a case that writes the same keys as the
    // case before it would pass on the earlier writes.
    void RestoreOptions() {
        for (const auto& [name, value] : colors_)
            Options().SetColor(name, value);
        for (const auto& [name, value] : ints_)
            Options().SetInt(name, value);
        for (const auto& [name, value] : fonts_)
            Options().OptionTree().SetFont(name, value);
        Options().ApplyToDrawingGlobals();
    }

    // Opens the "ShowOrdParams" defaults with a class name and detail. It asserts that the modal
    // really is a TOrdParams before driving it.
    int OpenDefaults(const char* className, const char* detail, const std::function<void(TOrdParams&)>& drive) {
        return RunModal([&] { return dialogs.ShowToolDefaults(TToolDefaults{"ShowOrdParams", className, detail}); },
                        [&](QDialog* d) {
                            auto* dialog = qobject_cast<TOrdParams*>(d);
                            ASSERT_NE(dialog, nullptr);
                            drive(*dialog);
                        });
    }
    // Opens the dialog on an existing line. kind is the order-kind string handed to ShowOrdParams.
    int OpenOn(TBg& line, const std::string& kind, const std::function<void(TOrdParams&)>& drive) {
        return RunModal([&] { return ShowOrdParams(false, nullptr, kind, &line, &Options().OptionTree()); },
                        [&](QDialog* d) {
                            auto* dialog = qobject_cast<TOrdParams*>(d);
                            ASSERT_NE(dialog, nullptr);
                            drive(*dialog);
                        });
    }
    // Returns "(none)" when the label is missing or hidden within the dialog, so the expected rows
    // can name the absent down row plainly.
    static std::string LabelText(const TOrdParams& d, const char* name) {
        const auto* label = d.findChild<QLabel*>(QLatin1String(name));
        return label && label->isVisibleTo(&d) ? label->text().toStdString() : std::string("(none)");
    }
    // Distinct colours in every box, width 3 and a 9-point font.
    static void Restyle(TOrdParams& d) {
        d.ColorBox->PickColor(QColor(0x11, 0, 0));
        d.LCColorBox->PickColor(QColor(0x22, 0, 0));
        d.LBcolorColorBox->PickColor(QColor(0x33, 0, 0));
        // The loss-colour boxes are null for classes without a down row, so they are set only when
        // present.
        if (d.LBdownColorBox) {
            d.LBdownColorBox->PickColor(QColor(0x44, 0, 0));
            d.LBdownBColorBox->PickColor(QColor(0x55, 0, 0));
        }
        // Index 2 is width 3, the value ExpectRestyled checks.
        d.WidthsComboBoxEx->setCurrentIndex(2);
        TFontDesc font = d.FPanel->Font();
        font.Size = 9;
        d.FPanel->SetFont(font);
    }
    void ExpectRestyled(const TLineKeys& k) {
        // A red component of 0x11 reads back as TColor(0x11): red sits in the low byte of the
        // stored value.
        EXPECT_EQ(Options().GetColor(k.Color), TColor(0x11)) << k.Color;
        EXPECT_EQ(Options().GetColor(k.Label), TColor(0x22)) << k.Label;
        EXPECT_EQ(Options().GetColor(k.Border), TColor(0x33)) << k.Border;
        EXPECT_EQ(Options().GetInt(k.Width), 3) << k.Width;
        EXPECT_EQ(Options().GetFont(k.Font).Size, 9) << k.Font;
        if (k.Down) {
            EXPECT_EQ(Options().GetColor(k.Down), TColor(0x44));
            EXPECT_EQ(Options().GetColor(k.DownBorder), TColor(0x55));
        }
    }

    TChartObjectDialogs dialogs;
    std::vector<std::pair<std::string, TColor>> colors_;
    std::vector<std::pair<std::string, int32_t>> ints_;
    std::vector<std::pair<std::string, TFontDesc>> fonts_;
};

} // namespace

TEST_F(OrdParamsTest, EachClassShowsItsCaptionAndOnlyPositionsTheLossColours) {
    const struct {
        const char *className, *caption, *labelRow, *downRow;
    } cases[] = {
        {"TsummaryPosition", "Summary Position property", "Up Color", "Down Color"},
        {"TPAMPosition", "Consolidated Position property", "Up Color", "Down Color"},
        {"TPosition", "Position property", "Up Color", "Down Color"},
        {"TGrAlert", "Alert property", "Label Color", "(none)"},
        {"Torder", "Order property", "Label Color", "(none)"},
        {"TGrIndicatorOrder", "Order property", "Label Color", "(none)"},
    };
    for (const auto& c : cases) {
        const int result = OpenDefaults(c.className, "E", [&](TOrdParams& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), c.caption);
            EXPECT_EQ(LabelText(d, "labelcolorLabel"), c.labelRow) << c.className;
            EXPECT_EQ(LabelText(d, "LBdownColorLabel"), c.downRow) << c.className;
            // The loss-colour box exists exactly when the class shows a down row.
            EXPECT_EQ(d.LBdownColorBox != nullptr, std::string(c.downRow) != "(none)");
            EXPECT_FALSE(d.Buttons.Default->isVisible()) << "defaults mode";
            for (const TColorButton* box : d.findChildren<TColorButton*>())
                EXPECT_LE(box->width(), 50) << "the grid never widens a colour button";
            if (std::string(c.className) == "TPAMPosition")
                Shot(&d, "consolidated-position-look");
            Click(&d, "CancelButton");
        });
        // Cancel in defaults mode ends the modal with mrCancel.
        EXPECT_EQ(result, mrCancel) << c.className;
    }
}

TEST_F(OrdParamsTest, OkInDefaultsModeWritesTheKeysOfTheClassOrOrderKind) {
    const struct {
        const char *className, *detail;
        const TLineKeys& keys;
    } cases[] = {
        {"Torder", "E", EntryKeys},
        {"Torder", "Q", EntryKeys}, // any other letter: the entry orders'
        {"Torder", "S", StopKeys},
        {"Torder", "T", PriceChangedKeys}, // its border option is spelt "Lbcolor"
        {"TPAMPosition", "", PamKeys},
    };
    for (const auto& c : cases) {
        const int result = OpenDefaults(c.className, c.detail, [&](TOrdParams& d) {
            Restyle(d);
            Click(&d, "OKButton");
        });
        EXPECT_EQ(result, mrOk) << c.detail;
        ExpectRestyled(c.keys);
        // E and Q both write EntryKeys, so restoring between cases is what makes the Q case prove
        // anything.
        RestoreOptions();
    }
}

TEST_F(OrdParamsTest, AnOrderLineOfItsOwnKindSetsThatKindsDefaults) {
    auto order = std::make_shared<TOrderListModel>();
    // The order's model says S while the dialog is opened with kind E. The expectations show that
    // the model's kind decides which defaults are written.
    order->SetCondType("S");
    auto line = NewChartObject<Torder>(TChartObjectContext{}, 0.0, 1.1);
    line->SetModel(order);
    line->SetOwnLook(true);
    const TColor entryColor = Options().GetColor("OrderColor");
    OpenOn(*line, "E", [&](TOrdParams& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Order property");
        EXPECT_TRUE(d.Buttons.Default->isVisible());
        Restyle(d);
        // The set-as-default confirmation is accepted. The stop keys receive Restyle's values
        // while the entry colour keeps its saved value.
        AnswerNext(&d, [](QDialog* confirm) { Click(confirm, "OkBitBtn"); });
        Click(&d, "DefaultlayoutBitBtn");
        EXPECT_TRUE(d.isVisible());
        // Cancel after a confirmed set-as-default does not undo the written defaults.
        Click(&d, "CancelButton");
    });
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0], "You really want to use these properties by default");
    ExpectRestyled(StopKeys);
    EXPECT_EQ(Options().GetColor("OrderColor"), entryColor);
    EXPECT_FALSE(line->GetOwnLook());
    // The line drops its own look and shows the stop kind's new colour 0x11.
    EXPECT_EQ(line->Color, TColor(0x11)) << "the line follows its kind's new defaults";
}

TEST_F(OrdParamsTest, AWidthBeyondTheListRefusesOkOnlyAndOkWritesThePosition) {
    auto line = NewChartObject<TPosition>(TChartObjectContext{}, 0.0, 1.1);
    // Width 7 has no entry, so the dialog opens with no width selected.
    line->LineWidth = 7;
    const TColor positionColor = Options().GetColor("PositionColor");
    // Cancel closes without checking the width and without any message.
    EXPECT_EQ(OpenOn(*line, "", [&](TOrdParams& d) { Click(&d, "CancelButton"); }), mrCancel);
    EXPECT_TRUE(answered.empty()) << "Cancel closes silently";
    const int result = OpenOn(*line, "", [&](TOrdParams& d) {
        EXPECT_EQ(d.WidthsComboBoxEx->currentIndex(), -1);
        Restyle(d);
        // The selection is cleared again after Restyle so that OK meets an empty width. The
        // refusal keeps the dialog open.
        d.WidthsComboBoxEx->setCurrentIndex(-1);
        AnswerNext(&d, [](QDialog* box) { box->accept(); });
        Click(&d, "OKButton");
        ASSERT_TRUE(d.isVisible());
        // Index 4 is width 5. This second OK closes the dialog and writes every field to the line.
        d.WidthsComboBoxEx->setCurrentIndex(4);
        Click(&d, "OKButton");
    });
    EXPECT_EQ(result, mrOk);
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0], "Line width mast be in 0..10");
    EXPECT_EQ(line->LineWidth, 5);
    EXPECT_EQ(line->Color, TColor(0x11));
    EXPECT_EQ(line->TextColor, TColor(0x22));
    EXPECT_EQ(line->LabelColor, TColor(0x33));
    EXPECT_EQ(line->LabelDownColor, TColor(0x44));
    EXPECT_EQ(line->LabelDownBkColor, TColor(0x55));
    EXPECT_EQ(line->Font.Size, 9);
    // OK on a line writes only the line, so the position colour option keeps its saved value.
    EXPECT_EQ(Options().GetColor("PositionColor"), positionColor) << "OK on a line writes no option";
}
