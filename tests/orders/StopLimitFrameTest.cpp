#include "market/AccountsFixture.h"
#include "support/DialogTestKit.h"

#include "core/ui/CurrencyMaskEdit.h"
#include "core/ui/SelfSizingControls.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "orders/ui/StopLimitFrame.h"

#include <QLabel>
#include <QLineEdit>

using namespace korvane;
using namespace korvane::test;

namespace {

class StopLimitFrame : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        LoadPairs("<pairs>" + PairXml({1, 1, "EUR", "USD", "0.0001", "1.2003", "1.2000"}) + "</pairs>");
        LoadSettings(R"(<settings><setting name="STOP_RATE_FROM_MARKET" type="1" system_id="0" value="10"/>)"
                     "</settings>");
        LoadAccounts("<accounts>" + AccountXml("1", "10000") + "</accounts>");
        frame.SetOrderKind("ES", "S", TQuoteSide::Ask);
        frame.SetModels(DealingRatesContainer().FindByCurrencies("EUR", "USD"),
                        CurrencyReferenceRatesContainer().FindByCurrencies("EUR", "USD"),
                        InstrumentContainer().FindByCurrencies("EUR", "USD"));
        frame.SetOrderRate("1.2000");
        frame.SetActive(true);
        frame.show();
    }
    static bool IsRed(const QLineEdit* e) { return e->palette().color(QPalette::Text) == QColor(Qt::red); }
    TSetStopLimitFrame frame;
};

} // namespace

TEST_F(StopLimitFrame, StopOfBuyEntryIsBelowTheSpreadAndDistance) {
    EXPECT_EQ(frame.Direction_Label->text().toStdString(), "<");
    EXPECT_EQ(frame.InfoLabel->text().toStdString(), Dec("1.1987"));
    EXPECT_EQ(frame.ValueAmountMaskEdit->text().toStdString(), Dec("1.1986"));
    EXPECT_TRUE(frame.Valid());

    frame.ValueAmountMaskEdit->setText(QString::fromStdString(Dec("1.1987"))); // on the boundary
    EXPECT_TRUE(IsRed(frame.ValueAmountMaskEdit));
    EXPECT_FALSE(frame.Valid());
    frame.ValueAmountMaskEdit->setText(QString::fromStdString(Dec("1.1986")));
    EXPECT_FALSE(IsRed(frame.ValueAmountMaskEdit));
    EXPECT_TRUE(frame.Valid());
}

TEST_F(StopLimitFrame, PLRowsNeedOneAmountAndStopPLIsALoss) {
    frame.SetAmount(-1); // several accounts checked in the host
    EXPECT_FALSE(frame.MoneyEdit->isEnabled());
    EXPECT_TRUE(frame.MoneyEdit->text().isEmpty());

    frame.SetAccount("1");
    frame.SetAmount(100000);
    EXPECT_TRUE(frame.MoneyEdit->isEnabled());
    // 1.2000 down to 1.1986 on one lot: 14 pips lost, 140 USD.
    EXPECT_EQ(frame.MoneyEdit->text().toStdString(), Dec("-14.0"));
    EXPECT_EQ(frame.GroosPLEdit->text().toStdString(), Dec("-140.00"));

    frame.MoneyEdit->setText("20");
    EXPECT_EQ(frame.MoneyEdit->text().toStdString(), "-20");
    EXPECT_EQ(frame.ValueAmountMaskEdit->text().toStdString(), Dec("1.1980"));
    frame.adjustSize();
    Shot(&frame, "stop-frame");
}

TEST_F(StopLimitFrame, RangeStaysWithinZeroTo99) {
    std::string message;
    RunModal(
        [&] {
            frame.TR_Edit->setText("150");
            return 0;
        },
        [&](QDialog* box) {
            auto* label = box->findChild<TlayoutLabel*>(QStringLiteral("MsgLabel"));
            message = label ? label->text().toStdString() : "";
            box->reject();
        });
    EXPECT_EQ(message, "Range allow only values from 0 to 99.");
    EXPECT_EQ(frame.TR_Edit->text().toStdString(), "99");
}
