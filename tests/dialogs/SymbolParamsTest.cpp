// "Symbol Properties": from a symbol on a live chart, and over the options with no symbol row.
#include "dialogs/DialogsFixture.h"

#include "chart/ChartSymbols.h"
#include "chartwin/LiveChart.h"
#include "chartwin/PaneLookDialogs.h"
#include "chartwin/PaneObjectProperties.h"
#include "core/ui/ColorButton.h"
#include "dialogs/ChartObjectDialogs.h"
#include "dialogs/SymbolParams.h"
#include "settings/ToolDefaultsDialogs.h"
#include "support/ScopedSeam.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace korvane;
using namespace korvane::test;

namespace {

class SymbolParamsTest : public DialogsTest {
protected:
    // Saves the two symbol options that the tests overwrite. TearDown writes them back before the
    // base TearDown.
    void SetUp() override {
        DialogsTest::SetUp();
        color_ = Options().GetColor("Symbols_Color");
        size_ = Options().GetInt("Symbols_Size");
    }
    void TearDown() override {
        Options().SetColor("Symbols_Color", color_);
        Options().SetInt("Symbols_Size", size_);
        DialogsTest::TearDown();
    }
    void Drive(const std::function<int()>& open, const std::function<void(TSymbolParams&)>& drive) {
        RunModal(open, [&](QDialog* d) {
            auto* dialog = qobject_cast<TSymbolParams*>(d);
            ASSERT_NE(dialog, nullptr);
            drive(*dialog);
        });
    }

    TChartObjectDialogs dialogs;
    ScopedSeam<IPaneLookDialogs> bound{&dialogs};

private:
    TColor color_ = 0;
    int size_ = 0;
};

} // namespace

TEST_F(SymbolParamsTest, OkOnAChartSymbolWritesItCancelChangesNothing) {
    TLiveChart chart(20, [](int) { return 1e-4; }, 0);
    // A symbol at bar 10, price 1.2. Its ownership passes to the chart's user objects, and
    // `symbol` keeps referring to it there.
    auto owned = NewChartObject<TGrSymbol>(chart.Context(), chart.At(10), 1.2);
    TGrSymbol& symbol = *owned;
    symbol.Text = "A";
    chart.Set().UserObjects().Add(owned.release());
    ASSERT_TRUE(HasPropertiesDialog(symbol));
    const TColor before = symbol.Font.Color;
    // Gives 1 when EditObjectProperties returns true and 0 otherwise.
    const auto open = [&] { return EditObjectProperties(chart.Pane(), symbol) ? 1 : 0; };

    // Cancel leaves the colour and size class 1 ("Medium") as they were.
    Drive(open, [](TSymbolParams& d) {
        d.ColorBox->PickColor(QColor(0, 0, 0xFF));
        d.sizeComboBox->setCurrentIndex(2);
        Click(&d, "CancelButton");
    });
    EXPECT_EQ(symbol.Font.Color, before);
    EXPECT_EQ(symbol.SizeClass(), 1);

    Drive(open, [](TSymbolParams& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Symbol Properties");
        EXPECT_EQ(d.sizeComboBox->count(), 3);
        EXPECT_EQ(d.sizeComboBox->currentText().toStdString(), "Medium");
        ASSERT_NE(d.FPanel, nullptr);
        EXPECT_TRUE(d.FPanel->isVisible());
        EXPECT_EQ(d.FPanel->text().toStdString(), "A");
        EXPECT_TRUE(d.Buttons.Default->isVisible());
        EXPECT_NE(d.maximumWidth(), d.minimumWidth()) << "over a symbol it can be resized";
        Shot(&d, "symbol-params");
        // QColor blue is stored as TColor 0xFF0000. Size index 2 gives size class 2, which maps to
        // a font size of 36.
        d.ColorBox->PickColor(QColor(0, 0, 0xFF));
        d.sizeComboBox->setCurrentIndex(2);
        Click(&d, "OKButton");
    });
    EXPECT_EQ(symbol.Font.Color, TColor(0xFF0000));
    EXPECT_EQ(symbol.SizeClass(), 2);
    EXPECT_EQ(symbol.Font.Size, 36);
    EXPECT_EQ(symbol.Text, "A");
    EXPECT_TRUE(symbol.GetOwnLook());

    // "Set as default" writes the options and hands the symbol back to them.
    Drive(open, [&](TSymbolParams& d) {
        // "Set as default" with size index 0, confirmed by OkBitBtn. The options get size 0 and
        // keep the colour 0xFF0000 from the previous OK. The symbol stops using its own look, and
        // the following Cancel does not undo any of this.
        d.sizeComboBox->setCurrentIndex(0);
        AnswerNext(&d, [](QDialog* confirm) { Click(confirm, "OkBitBtn"); });
        Click(&d, "DefaultlayoutBitBtn");
        Click(&d, "CancelButton");
    });
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0], "You really want to use these properties by default");
    EXPECT_EQ(Options().GetInt("Symbols_Size"), 0);
    EXPECT_EQ(Options().GetColor("Symbols_Color"), TColor(0xFF0000));
    EXPECT_FALSE(symbol.GetOwnLook());
}

TEST_F(SymbolParamsTest, DefaultsModeHasNoSymbolRowAFixedSizeAndWritesTheOptions) {
    // Defaults mode is opened through ShowToolDefaults. It has no symbol row, no SymbolButton and
    // no Default button, and its size is fixed.
    Drive([&] { return dialogs.ShowToolDefaults(TToolDefaults{"ShowSymbolParams", "TGrSymbol", ""}); },
          [](TSymbolParams& d) {
              EXPECT_EQ(d.FPanel, nullptr);
              EXPECT_EQ(d.findChild<QPushButton*>("SymbolButton"), nullptr);
              EXPECT_FALSE(d.Buttons.Default->isVisible());
              EXPECT_EQ(d.maximumSize(), d.minimumSize());
              d.sizeComboBox->setCurrentIndex(2);
              d.ColorBox->PickColor(QColor(0, 0x80, 0));
              Click(&d, "OKButton");
          });
    EXPECT_EQ(Options().GetInt("Symbols_Size"), 2);
    EXPECT_EQ(Options().GetColor("Symbols_Color"), TColor(0x008000));
    // A symbol created afterwards takes size class 2 and colour 0x008000 from the options written
    // here.
    auto fresh = NewChartObject<TGrSymbol>(TChartObjectContext{}, 0.0, 0.0);
    EXPECT_EQ(fresh->SizeClass(), 2);
    EXPECT_EQ(fresh->Font.Color, TColor(0x008000));
}
