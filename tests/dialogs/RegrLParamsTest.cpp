// "Regression line properties" and the channels' sources: what they offer on which pane, what
// they write into the line or the defaults, and what they refuse.
#include "dialogs/DialogsFixture.h"

#include "chart/CandleView.h"
#include "chart/DeviationChannels.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/RegrLine.h"
#include "chart/SignalHolder.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/IndicatorViews.h"
#include "core/ui/ColorButton.h"
#include "dialogs/ChannelParams.h"
#include "dialogs/RegrLParams.h"
#include "market/MarketFixture.h"
#include "script/BuiltinCatalogue.h"
#include "script/SignalList.h"
#include "settings/TreePrList.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

using namespace korvane;
using namespace korvane::test;

namespace {

// An indicator with two outputs, the bar's close and open.
void RegisterTwoOutputIndicator() {
    // Built-ins and libraries are set up before the lookup. The ID guard keeps repeated SetUps
    // from adding a second "{CloseOpen}".
    RegisterBuiltinFunctions();
    InitSignalLibraries();
    if (IndicatorLibrary()->FindByID("{CloseOpen}"))
        return;
    auto d = TSignal::CreateUser();
    d->ID = "{CloseOpen}";
    d->SigName = "CO";
    d->ScriptText = "c1 := C; o1 := O;";
    // The outputs are listed in the order added, and the combo names them SigName::VarName, here
    // "CO::c1" and "CO::o1".
    d->Outputs->AddOutput("").VarName = "c1";
    d->Outputs->AddOutput("").VarName = "o1";
    IndicatorLibrary()->Add(std::move(d));
}

// "MACD" with the outputs "MACD" and "Signal", shown on the price pane.
void RegisterPricePaneIndicator() {
    // This relies on the libraries set up earlier by RegisterTwoOutputIndicator in the derived
    // fixture's SetUp.
    if (IndicatorLibrary()->FindByID("{MacdLike}"))
        return;
    auto d = TSignal::CreateUser();
    d->ID = "{MacdLike}";
    d->SigName = "MACD";
    d->ScriptText = "m := C - O; s := O;";
    d->Outputs->AddOutput("").VarName = "MACD";
    d->Outputs->AddOutput("").VarName = "Signal";
    IndicatorLibrary()->Add(std::move(d));
}

// The combo's item texts are copied in order so that a whole list can be compared at once.
QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// A chart with its price pane and an indicator pane showing the two outputs.
class RegrLParamsTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        LoadPairs(StandardPairs());
        RegisterTwoOutputIndicator();
        // The chart gets a price pane plus one indicator pane. The holder's frame ID 46000.5 later
        // picks that pane out again.
        window.InitChart(1, 5, TQuoteSide::Bid, 0);
        TGraphicsScreen& model = *window.ChartModel();
        instance = model.SignalHolders.AddSignalHolder(true, "{CloseOpen}", model.ActiveDataSource());
        ASSERT_NE(instance, nullptr);
        instance->SignalValueType = panekind::Indicator;
        instance->FrameUniqueID = 46000.5;
        TGrFrameSet& body = *window.Body();
        // This creates a pane for the holder, which is why exactly two panes are asserted.
        PlaceIndicatorInstances(body, model, window.LayerContainer());
        ASSERT_EQ(body.GetPaneCount(), 2);
        indicatorPane = body.GetPane(body.IndexOfPaneById(46000.5));
        pricePane = body.GetPricePane();
    }
    // The line is built on the pane's time axis and on the price axis of its first graphics set;
    // the other context members stay null.
    std::unique_ptr<TRegrLine> Line(TGrFrame& pane) {
        TChartObjectContext context{nullptr, nullptr, pane.TimeAxis(), &pane.FirstGraphicsSet()->PriceAxis(),
                                    nullptr, nullptr};
        return NewChartObject<TRegrLine>(context, 0.0, 1.2);
    }
    // Opens the dialog on the line and lets `drive` work it.
    int Open(bool defaults, TGrFrame* pane, TRegrLine* line, const std::function<void(TRegrLParams&)>& drive) {
        return RunModal([&] { return ShowRegrLineParams(defaults, pane, line, &Options().OptionTree()); },
                        [&](QDialog* d) {
                            auto* dialog = qobject_cast<TRegrLParams*>(d);
                            ASSERT_NE(dialog, nullptr);
                            drive(*dialog);
                        });
    }

    TGraphBase_Window window;
    TSignalHolder* instance = nullptr;
    TGrFrame* indicatorPane = nullptr;
    TGrFrame* pricePane = nullptr;
};

} // namespace

// There are eight fields and no outputs, so FirstOutputIndex 8 lies past LastOutputIndex 7 and the
// output range is empty. The stored field differs from the combo index: haLow is index 6 here but
// field 8, as in the channels' ten-field list. That list has Typical and Median at 4 and 5, which
// this list leaves out.
TEST_F(RegrLParamsTest, DefaultsModeOffersTheEightPricesAndStoresTheChosenOne) {
    auto scratch = NewChartObject<TRegrLine>(TChartObjectContext{}, 0.0, 0.0);
    const int result = Open(true, nullptr, scratch.get(), [&](TRegrLParams& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Regression line properties");
        EXPECT_EQ(Items(d.PriceComboBox), (QStringList{"Close", "Open", "Low", "High", "haClose", "haOpen",
                                                       "haLow", "haHigh"}));
        EXPECT_EQ(d.FirstOutputIndex(), 8);
        EXPECT_EQ(d.LastOutputIndex(), 7) << "no outputs";
        EXPECT_FALSE(d.Buttons.Default->isVisible());
        EXPECT_EQ(d.ParamsPgControl->tabText(0).toStdString(), "Drawing properties");
        EXPECT_EQ(d.ParamsPgControl->tabText(1).toStdString(), "Calc properties");
        Shot(&d, "regression-line-drawing");
        d.ParamsPgControl->setCurrentIndex(1);
        Shot(&d, "regression-line-calc");
        d.PriceComboBox->setCurrentIndex(6); // haLow
        // Width index 2 is stored as 3, one more than the index.
        d.WidthsComboBoxEx->setCurrentIndex(2);
        d.ColorBox->PickColor(QColor(0x20, 0x40, 0x80));
        Click(&d, "OKButton");
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Options().GetInt("RLPriceField"), 8);
    EXPECT_EQ(Options().GetInt("RLWidth"), 3);
    // QColor(0x20, 0x40, 0x80) is stored as TColor 0x804020, with red in the lowest byte and blue
    // in the highest.
    EXPECT_EQ(Options().GetColor("RLColor"), TColor(0x804020));
    // The drawing values follow, so a new line takes them.
    auto next = NewChartObject<TRegrLine>(TChartObjectContext{}, 0.0, 0.0);
    // A line created after OK reads the new defaults when it is constructed.
    EXPECT_EQ(next->RegressionKind, 8);
    EXPECT_EQ(next->LineWidth, 3);
    Open(true, nullptr, next.get(), [](TRegrLParams& d) {
        EXPECT_EQ(d.PriceComboBox->currentText().toStdString(), "haLow");
        Click(&d, "CancelButton");
    });
}

// An indicator pane offers only its outputs, at indices 0 and 1. Choosing one stores kind 100, the
// output's VarName and the holder's TimeID.
TEST_F(RegrLParamsTest, AnIndicatorPaneOffersOnlyItsOutputsAndBindsTheLineToOne) {
    auto line = Line(*indicatorPane);
    Open(false, indicatorPane, line.get(), [&](TRegrLParams& d) {
        EXPECT_EQ(Items(d.PriceComboBox), (QStringList{"CO::c1", "CO::o1"}));
        EXPECT_EQ(d.FirstOutputIndex(), 0);
        EXPECT_EQ(d.LastOutputIndex(), 1);
        // The Default button appears outside defaults mode.
        EXPECT_TRUE(d.Buttons.Default->isVisible());
        d.PriceComboBox->setCurrentIndex(1);
        Click(&d, "OKButton");
    });
    EXPECT_EQ(line->RegressionKind, 100);
    EXPECT_EQ(line->SignalName, "o1");
    EXPECT_EQ(line->SignalInstanceId, instance->TimeID);
    // On reopening, the combo selects the item whose output matches the stored SignalName.
    Open(false, indicatorPane, line.get(), [](TRegrLParams& d) {
        EXPECT_EQ(d.PriceComboBox->currentIndex(), 1);
        Click(&d, "CancelButton");
    });

    // Bound to an output no longer on the pane: nothing is chosen, and OK keeps the binding.
    line->SignalName = "gone";
    // An unknown name selects nothing, so OK has no item to take and leaves the kind and the name
    // as they were.
    Open(false, indicatorPane, line.get(), [](TRegrLParams& d) {
        EXPECT_EQ(d.PriceComboBox->currentIndex(), -1);
        Click(&d, "OKButton");
    });
    EXPECT_EQ(line->RegressionKind, 100);
    EXPECT_EQ(line->SignalName, "gone");
}

// The holder lives on the indicator pane, so the price pane lists only the eight fields. The
// stored "c1" binding then matches no item.
TEST_F(RegrLParamsTest, APricePaneLineTakesTheChosenPriceAndLooseningItsBinding) {
    auto line = Line(*pricePane);
    line->RegressionKind = 100;
    line->SignalName = "c1";
    line->SignalInstanceId = instance->TimeID;
    Open(false, pricePane, line.get(), [&](TRegrLParams& d) {
        EXPECT_EQ(d.PriceComboBox->count(), 8) << "the indicator lives on another pane";
        EXPECT_EQ(d.PriceComboBox->currentIndex(), -1);
        d.PriceComboBox->setCurrentIndex(6);
        EXPECT_EQ(d.PriceComboBox->toolTip().toStdString(), "haLow");
        Click(&d, "OKButton");
    });
    // Index 6 becomes field 8, haLow, and choosing a field clears both parts of the output
    // binding.
    EXPECT_EQ(line->RegressionKind, 8);
    EXPECT_TRUE(line->SignalName.empty());
    EXPECT_TRUE(line->SignalInstanceId.empty());
}

// A width of 7 has no item, so nothing is selected. The style list is enabled only at index 0,
// width 1.
TEST_F(RegrLParamsTest, OnlyTheFirstWidthKeepsTheStyleListAndNoWidthIsRefused) {
    auto line = Line(*pricePane);
    line->LineWidth = 7; // beyond the list: nothing selected
    line->PenStyle = TPenStyle::Dot;
    const int result = Open(false, pricePane, line.get(), [&](TRegrLParams& d) {
        EXPECT_EQ(d.WidthsComboBoxEx->currentIndex(), -1);
        EXPECT_FALSE(d.PSComboBoxEx->isEnabled());
        d.WidthsComboBoxEx->setCurrentIndex(0);
        EXPECT_TRUE(d.PSComboBoxEx->isEnabled());
        d.WidthsComboBoxEx->setCurrentIndex(3);
        EXPECT_FALSE(d.PSComboBoxEx->isEnabled());
        d.WidthsComboBoxEx->setCurrentIndex(-1);
        AnswerNext(&d, [](QDialog* box) { box->accept(); });
        Click(&d, "OKButton");
        EXPECT_TRUE(d.isVisible()) << "OK without a width keeps the dialog open";
        d.WidthsComboBoxEx->setCurrentIndex(1);
        Click(&d, "OKButton");
    });
    EXPECT_EQ(result, mrOk);
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0], "Line width mast be in 0..10");
    // Index 1 becomes width 2. The dotted style stays although its list was disabled.
    EXPECT_EQ(line->LineWidth, 2);
    EXPECT_EQ(line->PenStyle, TPenStyle::Dot);

    // Cancel leaves without a width and without a message.
    answered.clear();
    line->LineWidth = 7;
    // Cancel skips the width check, so a width with no item gives no message.
    EXPECT_EQ(Open(false, pricePane, line.get(), [](TRegrLParams& d) { Click(&d, "CancelButton"); }), mrCancel);
    EXPECT_TRUE(answered.empty());
    EXPECT_EQ(line->LineWidth, 7);
}

// Set as default writes the dialog's current values into the defaults before Cancel. The colour,
// the width of 2 and field 3 (High) are stored, and field 3 keeps the same number as its index.
// The line loses its own look and shows the defaults.
TEST_F(RegrLParamsTest, CancelKeepsTheLineButNotWhatSetAsDefaultDid) {
    auto line = Line(*pricePane);
    line->SetOwnLook(true);
    line->LineWidth = 2;
    line->Color = TColor(0x0000FF);
    line->RegressionKind = 1;
    const int result = Open(false, pricePane, line.get(), [&](TRegrLParams& d) {
        d.ColorBox->PickColor(QColor(0, 0x80, 0));
        d.PriceComboBox->setCurrentIndex(3);
        // The confirmation box is answered with its OK button, and its question is the one text
        // recorded.
        AnswerNext(&d, [](QDialog* confirm) { Click(confirm, "OkBitBtn"); });
        Click(&d, "DefaultlayoutBitBtn");
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        Click(&d, "CancelButton");
    });
    EXPECT_EQ(result, mrCancel);
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0], "You really want to use these properties by default");
    EXPECT_EQ(Options().GetColor("RLColor"), TColor(0x008000));
    EXPECT_EQ(Options().GetInt("RLWidth"), 2);
    EXPECT_EQ(Options().GetInt("RLPriceField"), 3);
    // The line follows the defaults now: what it shows is theirs.
    EXPECT_FALSE(line->GetOwnLook());
    EXPECT_EQ(line->Color, TColor(0x008000));
    EXPECT_EQ(line->RegressionKind, 3);

    // A plain Cancel changes nothing.
    line->SetOwnLook(true);
    line->Color = TColor(0x0000FF);
    Open(false, pricePane, line.get(), [](TRegrLParams& d) {
        d.ColorBox->PickColor(QColor(0xFF, 0, 0));
        d.WidthsComboBoxEx->setCurrentIndex(4);
        Click(&d, "CancelButton");
    });
    EXPECT_EQ(line->Color, TColor(0x0000FF));
    EXPECT_EQ(line->LineWidth, 2);
    EXPECT_TRUE(line->GetOwnLook());
}

// The channels take their source as the line does, with all ten price fields.
class ChannelSourceTest : public RegrLParamsTest {
protected:
    // A second indicator is placed on the price pane itself, so that pane has outputs to offer
    // after its fields.
    void SetUp() override {
        RegrLParamsTest::SetUp();
        RegisterPricePaneIndicator();
        TGraphicsScreen& model = *window.ChartModel();
        macd = model.SignalHolders.AddSignalHolder(true, "{MacdLike}", model.ActiveDataSource());
        ASSERT_NE(macd, nullptr);
        macd->FrameUniqueID = pricePane->UniqueID();
        AddIndicatorView(model, *pricePane->FirstGraphicsSet(), *macd);
    }
    std::unique_ptr<TStandardDeviationChannel> Channel(TGrFrame& pane) {
        TChartObjectContext context{nullptr, nullptr, pane.TimeAxis(), &pane.FirstGraphicsSet()->PriceAxis(),
                                    nullptr, nullptr};
        return NewChartObject<TStandardDeviationChannel>(context, 0.0, 1.2);
    }
    int OpenChannel(TGrFrame& pane, TBaseDeviationChannel& channel, const std::function<void(TChannelParams&)>& drive) {
        return RunModal([&] { return ShowStdDevChannelsParams(false, &pane, &channel, &Options().OptionTree()); },
                        [&](QDialog* d) {
                            auto* dialog = qobject_cast<TChannelParams*>(d);
                            ASSERT_NE(dialog, nullptr);
                            drive(*dialog);
                        });
    }

    TSignalHolder* macd = nullptr;
};

// The ten fields take indices 0 to 9, and the price pane's outputs follow from 10. Index 11 binds
// the channel to "Signal" on the holder for "{MacdLike}".
TEST_F(ChannelSourceTest, APricePaneListsTheTenFieldsThenItsIndicatorsOutputs) {
    auto channel = Channel(*pricePane);
    OpenChannel(*pricePane, *channel, [](TChannelParams& d) {
        EXPECT_EQ(Items(d.PriceComboBox), (QStringList{"Close", "Open", "Low", "High", "Typical", "Median", "haClose",
                                                       "haOpen", "haLow", "haHigh", "MACD::MACD", "MACD::Signal"}));
        EXPECT_EQ(d.FirstOutputIndex(), 10);
        EXPECT_EQ(d.LastOutputIndex(), 11);
        d.PriceComboBox->setCurrentIndex(11);
        EXPECT_EQ(d.PriceComboBox->toolTip().toStdString(), "MACD::Signal");
        Click(&d, "OKButton");
    });
    EXPECT_EQ(channel->RegressionKind, 100);
    EXPECT_EQ(channel->SignalName, "Signal");
    EXPECT_EQ(channel->SignalInstanceId, macd->TimeID);
}

// On an indicator pane, the stored field number is used as an output index: field 1 selects the
// second output, "CO::o1". OK then turns it into a real binding.
TEST_F(ChannelSourceTest, OnAnIndicatorPaneTheStoredFieldPicksAnOutputWhichOkBinds) {
    auto channel = Channel(*indicatorPane);
    channel->RegressionKind = 1;
    OpenChannel(*indicatorPane, *channel, [](TChannelParams& d) {
        EXPECT_EQ(Items(d.PriceComboBox), (QStringList{"CO::c1", "CO::o1"}));
        EXPECT_EQ(d.PriceComboBox->currentIndex(), 1);
        EXPECT_EQ(d.PriceComboBox->toolTip().toStdString(), "CO::o1");
        Click(&d, "OKButton");
    });
    EXPECT_EQ(channel->RegressionKind, 100);
    EXPECT_EQ(channel->SignalName, "o1");
    EXPECT_EQ(channel->SignalInstanceId, instance->TimeID);

    // A field past the outputs selects nothing, and OK keeps the channel's source.
    channel->RegressionKind = 5;
    channel->SignalName.clear();
    OpenChannel(*indicatorPane, *channel, [](TChannelParams& d) {
        EXPECT_EQ(d.PriceComboBox->currentIndex(), -1);
        Click(&d, "OKButton");
    });
    EXPECT_EQ(channel->RegressionKind, 5);
}
