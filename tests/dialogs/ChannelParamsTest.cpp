// The regression channels' properties: opened from a channel on a live chart, what OK writes
// into it, the units check of every close, and the defaults of each family.
#include "dialogs/DialogsFixture.h"

#include "chart/CandleView.h"
#include "chart/DeviationChannels.h"
#include "chartwin/LiveChart.h"
#include "chartwin/PaneObjectProperties.h"
#include "core/ui/ColorButton.h"
#include "dialogs/ChannelParams.h"
#include "dialogs/ChartObjectDialogs.h"
#include "settings/ToolDefaultsDialogs.h"
#include "settings/TreePrList.h"
#include "support/ScopedSeam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace korvane;
using namespace korvane::test;

namespace {

// Option key prefixes of the three families, in the same order as AlertKeys: index 0 standard
// deviation, 1 standard error, 2 Raff regression.
const char* const Prefixes[] = {"stdDevChannels", "stdErrChannels", "raffRegrChannels"};
const char* const AlertKeys[] = {"alertStdDevChannel", "alertStdErrChannel", "alertRalfRegrChannel"};

class ChannelParamsTest : public DialogsTest {
protected:
    // Saves every option the dialogs may write so that TearDown can put it back and each test
    // starts from the same defaults; only the first two families have a Units key.
    void SetUp() override {
        DialogsTest::SetUp();
        for (int f = 0; f < 3; ++f) {
            const std::string p = Prefixes[f];
            for (const char* suffix : {"Width", "Style", "ExtendRight", "ExtendLeft", "PriceField"})
                ints_.emplace_back(p + suffix, Options().GetInt(p + suffix));
            ints_.emplace_back(AlertKeys[f], Options().GetInt(AlertKeys[f]));
            colors_.emplace_back(p + "Color", Options().GetColor(p + "Color"));
            if (f < 2)
                floats_.emplace_back(p + "Units", Options().GetFloat(p + "Units"));
        }
    }
    // Writes each saved value back; the floats go through the option tree.
    void TearDown() override {
        for (const auto& [name, value] : ints_)
            Options().SetInt(name, value);
        for (const auto& [name, value] : colors_)
            Options().SetColor(name, value);
        for (const auto& [name, value] : floats_)
            Options().OptionTree().SetFloat(name, value);
        DialogsTest::TearDown();
    }

    // A channel fitted over bars 10..30 of the chart's price pane, one of the pane's objects.
    template <class T> T& AddChannel(TLiveChart& chart) {
        // Collects only the candles of the view's paint group, so the fit range 10..30 counts bars
        // and nothing else.
        std::vector<TBg*> bars;
        for (TBg* item : chart.View().PaintGroup().Members())
            if (item->Kind() == TChartObjectKind::Candle)
                bars.push_back(item);
        // release() hands the object to the chart's user objects, and the returned reference
        // points at that object.
        auto owned = NewChartObject<T>(chart.Context(), 0.0, 0.0);
        T& channel = *owned;
        channel.SetDataRange(10, 30, &bars);
        channel.SaveRangeTimes();
        chart.Set().UserObjects().Add(owned.release());
        return channel;
    }

    // The pane's "Properties" on the object, with `drive` working the dialog.
    void OpenFromPane(TLiveChart& chart, TBg& object, const std::function<void(TChannelParams&)>& drive) {
        // The bool from EditObjectProperties becomes 1 or 0 for RunModal; the tests read the
        // channel and options instead of this result.
        ASSERT_TRUE(HasPropertiesDialog(object));
        RunModal([&] { return EditObjectProperties(chart.Pane(), object) ? 1 : 0; },
                 [&](QDialog* d) {
                     auto* dialog = qobject_cast<TChannelParams*>(d);
                     ASSERT_NE(dialog, nullptr);
                     drive(*dialog);
                 });
    }

    // Opens the defaults dialog by its show name and class name, with the third field empty, and
    // returns its result code.
    int OpenDefaults(const char* show, const char* className, const std::function<void(TChannelParams&)>& drive) {
        return RunModal([&] { return dialogs.ShowToolDefaults(TToolDefaults{show, className, ""}); },
                        [&](QDialog* d) {
                            auto* dialog = qobject_cast<TChannelParams*>(d);
                            ASSERT_NE(dialog, nullptr);
                            drive(*dialog);
                        });
    }

    TChartObjectDialogs dialogs;
    // Installs dialogs through the IObjectPropertiesDialogs seam so that the pane's Properties
    // reaches this TChartObjectDialogs.
    ScopedSeam<IObjectPropertiesDialogs> bound{&dialogs};

private:
    std::vector<std::pair<std::string, int32_t>> ints_;
    std::vector<std::pair<std::string, TColor>> colors_;
    std::vector<std::pair<std::string, double>> floats_;
};

// 40 bars built from a per-index function that alternates -1e-4 on even and 3e-4 on odd indices.
TLiveChart Chart() {
    return TLiveChart(40, [](int i) { return i % 2 ? 3e-4 : -1e-4; }, 2);
}

} // namespace

// Price field 5, units 2, extend right and alert 2 are chosen; after OK the channel carries them,
// owns its look, and its half width changes because it was fitted again.
TEST_F(ChannelParamsTest, OkOnAChartChannelWritesItAndTheChannelIsFittedAgain) {
    TLiveChart chart = Chart();
    auto& channel = AddChannel<TStandardDeviationChannel>(chart);
    ASSERT_TRUE(channel.Valid());
    const double halfWidth = channel.HalfWidth();
    OpenFromPane(chart, channel, [&](TChannelParams& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Standard deviation channels properties");
        ASSERT_EQ(d.ParamsPgControl->count(), 3);
        EXPECT_EQ(d.ParamsPgControl->tabText(1).toStdString(), "Calc properties");
        EXPECT_EQ(d.ParamsPgControl->tabText(2).toStdString(), "Alerts");
        ASSERT_EQ(d.PriceComboBox->count(), 10);
        EXPECT_EQ(d.PriceComboBox->itemText(4).toStdString(), "Typical");
        EXPECT_EQ(d.PriceComboBox->itemText(9).toStdString(), "haHigh");
        EXPECT_EQ(d.UnitsEdit->text().toStdString(), "1");
        EXPECT_TRUE(d.AlertButtons[0]->isChecked());
        EXPECT_TRUE(d.Buttons.Default->isVisible());
        d.ParamsPgControl->setCurrentIndex(1);
        Shot(&d, "stddev-channel-calc");
        EXPECT_LT(d.height(), 300) << "laid out at its measured size";
        d.PriceComboBox->setCurrentIndex(5); // Median
        d.UnitsEdit->setText("2");
        d.ExtendRightCheckBox->setChecked(true);
        d.AlertButtons[2]->setChecked(true);
        // QColor(0x10,0x20,0x30) is stored as TColor 0x302010: red in the low byte, blue in the
        // high one.
        d.ColorBox->PickColor(QColor(0x10, 0x20, 0x30));
        Click(&d, "OKButton");
    });
    EXPECT_EQ(channel.RegressionKind, 5);
    EXPECT_DOUBLE_EQ(channel.Units, 2.0);
    EXPECT_FALSE(channel.Ray0);
    EXPECT_TRUE(channel.Ray1);
    EXPECT_EQ(channel.AlertMode, 2);
    EXPECT_EQ(channel.Color, TColor(0x302010));
    EXPECT_TRUE(channel.GetOwnLook());
    EXPECT_TRUE(channel.Valid());
    EXPECT_NE(channel.HalfWidth(), halfWidth) << "fitted again on the median at twice the deviation";
}

// Units 0.01 and 100 are the accepted bounds; 0.009, 100.5, "x" and empty text are refused
// whichever way the dialog is left, even by Cancel or the close box. A refusal shows one message,
// keeps the dialog open and puts focus back on UnitsEdit, and after mending to 3 the same way out
// closes it.
TEST_F(ChannelParamsTest, UnitsOutsideTheRangeKeepTheDialogOpenWhicheverWayItIsLeft) {
    TLiveChart chart = Chart();
    auto& channel = AddChannel<TStandardErrorChannel>(chart);
    channel.Units = 1.5;
    enum TWayOut { Ok, Cancel, CloseBox };
    const struct {
        const char* text;
        bool accepted;
        TWayOut way;
    } cases[] = {{"0.01", true, Ok},          {"100", true, Cancel},     {"0.009", false, Ok},
                 {"100.5", false, CloseBox}, {"x", false, Cancel},      {"", false, Ok}};
    for (const auto& c : cases) {
        answered.clear();
        OpenFromPane(chart, channel, [&](TChannelParams& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "Standard error channels properties");
            d.UnitsEdit->setText(QString::fromLatin1(c.text));
            const auto leave = [&] {
                if (c.way == Ok)
                    Click(&d, "OKButton");
                else if (c.way == Cancel)
                    Click(&d, "CancelButton");
                else
                    d.close();
            };
            if (!c.accepted) {
                // Moving focus away first lets the focus check prove that the refusal moved it
                // back.
                d.WidthsComboBoxEx->setFocus();
                AnswerNext(&d, [](QDialog* box) { box->accept(); });
                leave();
                ASSERT_TRUE(d.isVisible()) << c.text;
                EXPECT_EQ(d.focusWidget(), d.UnitsEdit) << c.text;
                d.UnitsEdit->setText("3"); // mended
            }
            leave();
            EXPECT_FALSE(d.isVisible()) << c.text;
        });
        if (c.accepted) {
            EXPECT_TRUE(answered.empty()) << c.text;
        } else {
            ASSERT_EQ(answered.size(), 1u) << c.text;
            EXPECT_EQ(answered[0], "Please enter a number between 0.01 and 100");
        }
        // Only OK writes units: Cancel and the close box keep 1.5, an accepted OK stores the typed
        // number, and a refused OK stores the mended 3.
        const double expected = c.way != Ok ? 1.5 : c.accepted ? std::stod(c.text) : 3.0;
        EXPECT_DOUBLE_EQ(channel.Units, expected) << c.text;
        channel.Units = 1.5;
    }
}

// Units 0 is refused before any question is asked; with 2.5 the confirm box is answered through
// its OkBitBtn, which writes the standard deviation family's keys and clears the channel's own
// look while the dialog stays open.
TEST_F(ChannelParamsTest, SetAsDefaultChecksUnitsAsksThenWritesTheFamilysKeys) {
    TLiveChart chart = Chart();
    auto& channel = AddChannel<TStandardDeviationChannel>(chart);
    channel.SetOwnLook(true);
    OpenFromPane(chart, channel, [&](TChannelParams& d) {
        d.UnitsEdit->setText("0");
        AnswerNext(&d, [](QDialog* box) { box->accept(); });
        Click(&d, "DefaultlayoutBitBtn"); // refused: no question asked
        d.UnitsEdit->setText("2.5");
        d.ExtendLeftCheckBox->setChecked(true);
        d.PriceComboBox->setCurrentIndex(8);
        d.WidthsComboBoxEx->setCurrentIndex(2);
        d.AlertButtons[1]->setChecked(true);
        AnswerNext(&d, [](QDialog* confirm) { Click(confirm, "OkBitBtn"); });
        Click(&d, "DefaultlayoutBitBtn");
        EXPECT_TRUE(d.isVisible());
        Click(&d, "CancelButton");
    });
    ASSERT_EQ(answered.size(), 2u);
    EXPECT_EQ(answered[0], "Please enter a number between 0.01 and 100");
    EXPECT_EQ(answered[1], "Do you really want to use these properties by default");
    EXPECT_DOUBLE_EQ(Options().GetFloat("stdDevChannelsUnits"), 2.5);
    EXPECT_EQ(Options().GetInt("stdDevChannelsExtendLeft"), 1);
    EXPECT_EQ(Options().GetInt("stdDevChannelsPriceField"), 8);
    // Width combo index 2 is stored as width 3.
    EXPECT_EQ(Options().GetInt("stdDevChannelsWidth"), 3);
    EXPECT_EQ(Options().GetInt("alertStdDevChannel"), 1);
    EXPECT_FALSE(channel.GetOwnLook()) << "the channel follows the new defaults";
    EXPECT_EQ(Options().GetInt("stdErrChannelsWidth"), 1) << "another family's keys stay";
}

// In defaults mode the price list holds just its 10 price fields, so the first output index comes
// right after them, and Set as default is hidden. OK writes the family's keys, which a channel
// made afterwards takes up.
TEST_F(ChannelParamsTest, DefaultsModeOffersThePriceFieldsOnlyAndRaffHasNoUnits) {
    const int result = OpenDefaults("ShowStdErrChannelsParams", "TStandardErrorChannel", [](TChannelParams& d) {
        EXPECT_EQ(d.PriceComboBox->count(), 10);
        EXPECT_EQ(d.FirstOutputIndex(), 10);
        EXPECT_FALSE(d.Buttons.Default->isVisible());
        d.PriceComboBox->setCurrentIndex(8); // haLow
        d.UnitsEdit->setText("4");
        Click(&d, "OKButton");
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Options().GetInt("stdErrChannelsPriceField"), 8);
    EXPECT_DOUBLE_EQ(Options().GetFloat("stdErrChannelsUnits"), 4.0);
    auto fresh = NewChartObject<TStandardErrorChannel>(TChartObjectContext{}, 0.0, 0.0);
    EXPECT_EQ(fresh->RegressionKind, 8);
    EXPECT_DOUBLE_EQ(fresh->Units, 4.0);

    OpenDefaults("ShowRaffRegrChannelsParams", "TRaffRegressionChannel", [](TChannelParams& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Raff regression channels properties");
        // The Raff family has no units field at all, neither as a member nor as a child widget.
        EXPECT_EQ(d.UnitsEdit, nullptr);
        EXPECT_EQ(d.findChild<QLineEdit*>("UnitsEdit"), nullptr);
        d.ExtendRightCheckBox->setChecked(true);
        Click(&d, "CancelButton");
    });
    EXPECT_EQ(Options().GetInt("raffRegrChannelsExtendRight"), 0) << "Cancel wrote nothing";
}
