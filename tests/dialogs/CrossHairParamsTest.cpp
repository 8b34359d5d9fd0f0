// "Cross Hair": the options it shows, what OK writes and that Cancel writes nothing.
#include "dialogs/DialogsFixture.h"

#include "core/ui/ColorButton.h"
#include "dialogs/CrossHairParams.h"
#include "dialogs/FontSampleRow.h"
#include "settings/TreePrList.h"

#include <QComboBox>
#include <QPushButton>

using namespace korvane;
using namespace korvane::test;

namespace {

// SetUp saves every option the dialog writes, then sets a known start (border style 0, pen style
// 2, vertical line off) so the tests know what the dialog should show; TearDown restores the saved
// values, writing the font through the option tree.
class CrossHairParamsTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        for (const char* name : {"crossPS", "crossLabelBorderStyle"})
            ints_.emplace_back(name, Options().GetInt(name));
        for (const char* name : {"crossH", "crossV", "crossHLabel", "crossVLabel"})
            bools_.emplace_back(name, Options().GetBool(name));
        for (const char* name : {"crossColor", "crossColorLabel", "crossColorBorder"})
            colors_.emplace_back(name, Options().GetColor(name));
        font_ = Options().GetFont("crossLabelFont");
        Options().SetInt("crossLabelBorderStyle", 0);
        Options().SetInt("crossPS", 2);
        Options().SetBool("crossV", false);
    }
    void TearDown() override {
        for (const auto& [name, value] : ints_)
            Options().SetInt(name, value);
        for (const auto& [name, value] : bools_)
            Options().SetBool(name, value);
        for (const auto& [name, value] : colors_)
            Options().SetColor(name, value);
        Options().OptionTree().SetFont("crossLabelFont", font_);
        DialogsTest::TearDown();
    }
    // Returns the dialog's modal result; the opener takes no arguments and reads the options
    // itself.
    int Open(const std::function<void(TCrossHairParams&)>& drive) {
        return RunModal([] { return ShowCrossHairParams(); },
                        [&](QDialog* d) {
                            auto* dialog = qobject_cast<TCrossHairParams*>(d);
                            ASSERT_NE(dialog, nullptr);
                            drive(*dialog);
                        });
    }
    // Every control changed.
    static void ChangeAll(TCrossHairParams& d) {
        // Pen style index 3 is written as 3 and border index 2 as style 3; each Shown box is
        // flipped, so crossH goes from true to false and crossV from false to true.
        d.PsComboBox->setCurrentIndex(3);
        d.BorderWidthComboBox->setCurrentIndex(2);
        for (auto* box : d.Shown)
            box->setChecked(!box->isChecked());
        // Colours are picked as red, green and blue bytes and come back as TColor with red in the
        // low byte: (1, 2, 3) becomes 0x030201.
        d.LineColorBox->PickColor(QColor(0x01, 0x02, 0x03));
        d.FillColorBox->PickColor(QColor(0x04, 0x05, 0x06));
        d.BorderColorBox->PickColor(QColor(0x07, 0x08, 0x09));
        TFontDesc font = d.FontPanel->Font();
        font.Size = 11;
        d.FontPanel->SetFont(font);
    }

private:
    std::vector<std::pair<std::string, int32_t>> ints_;
    std::vector<std::pair<std::string, bool>> bools_;
    std::vector<std::pair<std::string, TColor>> colors_;
    TFontDesc font_;
};

} // namespace

TEST_F(CrossHairParamsTest, ShowsTheOptionsAndOkWritesEveryOne) {
    const int result = Open([](TCrossHairParams& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Cross Hair");
        // Border style 0 is shown as Width1, and OK writes that back as 1, so OK on an untouched
        // dialog still changes this option.
        EXPECT_EQ(d.BorderWidthComboBox->currentText().toStdString(), "Width1") << "border style 0";
        EXPECT_EQ(d.PsComboBox->currentText().toStdString(), "Dot");
        EXPECT_TRUE(d.Shown[0]->isChecked());
        EXPECT_FALSE(d.Shown[1]->isChecked());
        EXPECT_EQ(d.Shown[2]->text().toStdString(), "Display Horizontal Line Label");
        // "Set as default" stays hidden in this dialog.
        EXPECT_FALSE(d.Buttons.Default->isVisible());
        Shot(&d, "crosshair");
        ExpectTidy(&d);
        Click(&d, "OKButton");
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Options().GetInt("crossLabelBorderStyle"), 1) << "Width1 is written back as 1";
    EXPECT_EQ(Options().GetInt("crossPS"), 2);

    Open([](TCrossHairParams& d) {
        ChangeAll(d);
        Click(&d, "OKButton");
    });
    EXPECT_EQ(Options().GetInt("crossPS"), 3);
    EXPECT_EQ(Options().GetInt("crossLabelBorderStyle"), 3);
    EXPECT_FALSE(Options().GetBool("crossH"));
    EXPECT_TRUE(Options().GetBool("crossV"));
    EXPECT_EQ(Options().GetColor("crossColor"), TColor(0x030201));
    EXPECT_EQ(Options().GetColor("crossColorLabel"), TColor(0x060504));
    EXPECT_EQ(Options().GetColor("crossColorBorder"), TColor(0x090807));
    EXPECT_EQ(Options().GetFont("crossLabelFont").Size, 11);
}

TEST_F(CrossHairParamsTest, CancelWritesNothing) {
    // Colour and font are read before opening, since SetUp does not set them to known values.
    const TColor color = Options().GetColor("crossColor");
    const TFontDesc font = Options().GetFont("crossLabelFont");
    const int result = Open([](TCrossHairParams& d) {
        ChangeAll(d);
        Click(&d, "CancelButton");
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(Options().GetInt("crossLabelBorderStyle"), 0);
    EXPECT_EQ(Options().GetInt("crossPS"), 2);
    EXPECT_TRUE(Options().GetBool("crossH"));
    EXPECT_FALSE(Options().GetBool("crossV"));
    EXPECT_EQ(Options().GetColor("crossColor"), color);
    EXPECT_EQ(Options().GetFont("crossLabelFont"), font);
}
