// The constants editor in trading mode: the instrument, interval and side rows before the
// parameters.
#include "TradingDialogsFixture.h"

#include "alerts/ui/ConstantsFrame.h"
#include "script/SignalProperty.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

using namespace korvane;
using namespace korvane::test;

namespace {

// A side code passed to SetMarket and the text the Bid/Ask row must show for it.
struct MarketRowsCase {
    std::string side;
    const char* shown;
};

// A single bounded integer parameter (default 14, bounds 1..100), so exactly one value row follows
// the three market rows.
TSignalPropertyList PeriodOnly() {
    TSignalPropertyList parameters;
    auto period = std::make_unique<TBoundIntegerSP>(14, 1, 100);
    period->Name = "Period";
    period->DisplayName = "Period";
    parameters.Add(std::move(period));
    return parameters;
}

} // namespace

TEST_F(TradingDialogsTest, FixedInstrumentRowsShowTheChartsMarketReadOnlyAndReadItBack) {
    // Side code "S" is shown as BID and "B" as ASK.
    for (const MarketRowsCase c : {MarketRowsCase{"S", "BID"}, MarketRowsCase{"B", "ASK"}}) {
        TSignalCalcPropFrameNEW frame(nullptr);
        frame.SetTradingMode();
        // A fixed market of GBP/USD (instrument 3) with interval code 60, which the Interval row
        // shows as "1 hour".
        frame.SetMarket(true, 3, 60, c.side);
        // The market rows are filled before the parameters are set, so they come first and the
        // tree has 4 rows.
        frame.FillInstrumentRows();
        TSignalPropertyList parameters = PeriodOnly();
        frame.SetProperties(&parameters);
        QTreeWidget* tree = frame.VST;
        ASSERT_EQ(tree->topLevelItemCount(), 4);
        const char* names[] = {"Instrument", "Interval", "Bid/Ask", "Period"};
        const char* values[] = {"GBP/USD", "1 hour", c.shown, "14"};
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(tree->topLevelItem(r)->text(0).toStdString(), names[r]);
            EXPECT_EQ(tree->topLevelItem(r)->text(1).toStdString(), values[r]) << c.side;
            EXPECT_EQ(frame.RowKind(r),
                      r < 3 ? TSignalCalcPropFrameNEW::ReadOnlyRow : TSignalCalcPropFrameNEW::ValueRow);
        }
        // Editing a read-only row opens no editor.
        frame.EditRow(2);
        EXPECT_FALSE(frame.Editing());
        // Reading back a fixed market answers exactly the instrument, interval and side passed to
        // SetMarket.
        frame.ReadInstrumentRows();
        EXPECT_EQ(frame.InstrumentId(), 3);
        EXPECT_EQ(frame.IntervalCode(), 60);
        EXPECT_EQ(frame.Side(), c.side);
    }
}

TEST_F(TradingDialogsTest, WithoutAFixedInstrumentTheRowsArePickedFromTheirLists) {
    TSignalCalcPropFrameNEW frame(nullptr);
    frame.SetTradingMode();
    // With an unfixed market, the given 3, 60 and "B" are not shown; the rows start from their
    // presets and are chosen from lists.
    frame.SetMarket(false, 3, 60, "B");
    frame.FillInstrumentRows();
    TSignalPropertyList parameters = PeriodOnly();
    frame.SetProperties(&parameters);
    // Presets: the first instrument, ticks, BID.
    EXPECT_EQ(frame.VST->topLevelItem(0)->text(1), "EUR/USD");
    EXPECT_EQ(frame.VST->topLevelItem(1)->text(1), "ticks");
    EXPECT_EQ(frame.VST->topLevelItem(2)->text(1), "BID");
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(frame.RowKind(r), TSignalCalcPropFrameNEW::ListRow);

    frame.EditRow(1);
    auto* intervals = qobject_cast<QComboBox*>(frame.Editor());
    ASSERT_NE(intervals, nullptr);
    // There are 13 interval choices. Picking index 9, "4H", reads back as code 240.
    ASSERT_EQ(intervals->count(), 13);
    EXPECT_EQ(intervals->itemText(0), "ticks");
    EXPECT_EQ(intervals->itemText(9), "4H");
    EXPECT_EQ(intervals->itemText(12), "1 month");
    intervals->setCurrentIndex(9);
    ASSERT_TRUE(frame.EndEdit());
    frame.EditRow(0);
    // USD/JPY is instrument 2 in the base fixture's pairs.
    qobject_cast<QComboBox*>(frame.Editor())->setCurrentText("USD/JPY");
    ASSERT_TRUE(frame.EndEdit());
    frame.EditRow(2);
    qobject_cast<QComboBox*>(frame.Editor())->setCurrentText("ASK");
    ASSERT_TRUE(frame.EndEdit());
    frame.EditRow(3);
    qobject_cast<QLineEdit*>(frame.Editor())->setText("21");
    ASSERT_TRUE(frame.EndEdit());

    // EndEdit keeps the edited text in the frame only; ReadInstrumentRows is what writes the
    // parameter.
    EXPECT_EQ(parameters.GetItem(0)->GetAsString(), "14"); // nothing is written before reading back
    frame.ReadInstrumentRows();
    EXPECT_EQ(frame.InstrumentId(), 2);
    EXPECT_EQ(frame.IntervalCode(), 240);
    // The ASK chosen in the list reads back as side code "B".
    EXPECT_EQ(frame.Side(), "B");
    EXPECT_EQ(parameters.GetItem(0)->GetAsString(), "21");
}
