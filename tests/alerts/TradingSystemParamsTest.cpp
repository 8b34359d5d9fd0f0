// The trading-system parameters dialog: constants with the market, the account and amount, and
// each trading output's action.
#include "TradingDialogsFixture.h"

#include "alerts/TradingInstance.h"
#include "alerts/TradingSystem.h"
#include "alerts/ui/ConstantsFrame.h"
#include "alerts/ui/TradingSystemParams.h"
#include "core/ui/CurrencyMaskEdit.h"
#include "support/DialogTestKit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

using namespace korvane;
using namespace korvane::test;

namespace {

// A running instance as the dialog sees it: a system that may be trading.
class TTradingCopy final : public TSignal, public ITradingInstance {
public:
    // TSignal holds Outputs through a base-list pointer, and TradingOutputs casts it back, so it
    // must be created as the trading list here.
    TTradingCopy() { Outputs = std::make_unique<TTradingSystemPointDescriptorList>(); }
    const std::string& InstanceId() const override { return id_; }
    int32_t InstrumentId() const override { return 1; }
    int32_t IntervalCode() const override { return 60; }
    const std::string& Side() const override { return side_; }
    std::string Caption() const override { return SigName; }
    // Reads the public Trading flag, which the last test flips to see whether the OK button
    // follows it.
    bool IsTrading() const override { return Trading; }
    void StopTrading() override { Trading = false; }
    uint8_t GetRealTimeEventKind() const override { return 1; }
    TTradingSystemPointDescriptorList& TradingOutputs() override {
        return static_cast<TTradingSystemPointDescriptorList&>(*Outputs);
    }
    void IncrementEventCount(const std::string&, int) override {}
    TDateTime LastEventBarTime() const override { return 0; }
    void SetLastEventBarTime(TDateTime) override {}
    int64_t ActiveAccountId() const override { return 1001; }
    int64_t EditedAccountId() const override { return 1001; }
    double TradingAmount() const override { return 1; }

    bool Trading = false;

private:
    std::string id_ = "20070906153012123";
    std::string side_ = "S";
};

// "Sys1" with the trading outputs "Buy" and "Sell" and the alert-only "Exit", and a parameter
// "Period" 14 in 1..100; on EUR/USD 1 hour bid.
class TradingParamsTest : public TradingDialogsTest {
protected:
    // The same outputs and parameter are built on both the plain system and the instance, so
    // either one can be shown. Exit is added second with trading off, so the dialog lists Buy and
    // Sell only and Output(s, 2) is Sell.
    TradingParamsTest() {
        for (TSignal* s : {static_cast<TSignal*>(&system), static_cast<TSignal*>(&instance)}) {
            s->SigName = "Sys1";
            auto& outputs = static_cast<TTradingSystemPointDescriptorList&>(*s->Outputs);
            AddOutput(outputs, "Buy", true);
            AddOutput(outputs, "Exit", false);
            AddOutput(outputs, "Sell", true);
            auto period = std::make_unique<TBoundIntegerSP>(14, 1, 100);
            period->Name = "Period";
            period->DisplayName = "Period";
            s->Parameters.Add(std::move(period));
        }
        // info starts on account 1001 with amount 2.5. The dialog shows these first, and OK writes
        // the chosen account and amount back into info.
        info.AccountId = 1001;
        info.AccountNumber = "A-1001";
        info.Amount = 2.5;
    }
    // drive is given the open dialog. The result is captured by reference, so it can be returned
    // once the modal call ends.
    TTradingSystemParamsResult Show(TSignal& s, const std::function<void(QDialog*)>& drive) {
        TTradingSystemParamsResult result;
        RunModal(
            [&] {
                result = ShowTradingSystemParams(market, s.Parameters, s, nullptr, info);
                return result.ModalResult;
            },
            drive);
        return result;
    }
    static TTradingSystemPointDescriptor& Output(TSignal& s, int i) {
        return static_cast<TTradingSystemPointDescriptorList&>(*s.Outputs).Output(i);
    }

    TtradingSystem system;
    TTradingCopy instance;
    TTradingSystemMarket market{true, 1, 60, "S"};
    TTradingInfo info;
};

} // namespace

// After picking the second account the edit shows its amount, 1.5, and 0.5 is then typed. OK
// writes 1002, A-1002 and 0.5 into info. It also gives all three outputs, Exit included, the full
// account list, with only 1002 enabled and 0.5 throughout.
TEST_F(TradingParamsTest, OkGivesEveryOutputTheAccountListWithTheChosenAccountOn) {
    std::string title;
    const TTradingSystemParamsResult result = Show(system, [&](QDialog* d) {
        auto& dialog = *static_cast<TTradingSysytemParams*>(d);
        title = d->windowTitle().toStdString();
        EXPECT_EQ(ListTexts(dialog.TradingVariables), QStringList({"Buy", "Sell"}));
        EXPECT_EQ(ComboTexts(dialog.AccountComboBox), QStringList({"A-1001", "A-1002", "A-1003"}));
        EXPECT_EQ(dialog.AmountEdit->Value(), 2.5);
        dialog.ParamsPages->setCurrentIndex(0);
        Shot(d, "ts-params-system");
        dialog.ParamsPages->setCurrentIndex(1);
        Shot(d, "ts-params-trading");
        dialog.AccountComboBox->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt raises only for a user's pick, so the
        // signal is emitted here by hand.
        dialog.AccountComboBox->activated(1);
        EXPECT_EQ(dialog.AmountEdit->Value(), 1.5);
        dialog.AmountEdit->SetValue(0.5);
        Click(d, "OKButton");
    });
    EXPECT_EQ(title, "Trading System Properties : Sys1");
    ASSERT_EQ(result.ModalResult, mrOk);
    EXPECT_TRUE(result.Changed);
    EXPECT_EQ(info.AccountId, 1002);
    EXPECT_EQ(info.AccountNumber, "A-1002");
    EXPECT_EQ(info.Amount, 0.5);
    for (int i = 0; i < 3; ++i) {
        const TtradingAction& action = Output(system, i).Action;
        EXPECT_EQ(action.amount, 0.5);
        ASSERT_EQ(action.AccountCount(), 3);
        const char* ids[] = {"1001", "1002", "1003"};
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(action.Accounts()[a].acctID, ids[a]);
            EXPECT_EQ(action.Accounts()[a].enabled, a == 1);
            EXPECT_EQ(action.Accounts()[a].amount, 0.5);
        }
    }
}

// With no account, OK shows a box that is answered, and the dialog stays open. A zero amount logs
// an error message and also keeps it open. Cancel then leaves the outputs without accounts.
TEST_F(TradingParamsTest, WithoutAnAccountOrAmountOkStaysOpen) {
    std::vector<std::string> answered;
    bool openAfterNoAccount = false;
    bool openAfterNoAmount = false;
    const TTradingSystemParamsResult result = Show(system, [&](QDialog* d) {
        auto& dialog = *static_cast<TTradingSysytemParams*>(d);
        dialog.AccountComboBox->setCurrentIndex(-1);
        AnswerNextModal(d, answered, [](QDialog* box) { box->accept(); });
        Click(d, "OKButton");
        openAfterNoAccount = d->isVisible();
        dialog.AccountComboBox->setCurrentIndex(0);
        dialog.AmountEdit->setText("0");
        Click(d, "OKButton");
        openAfterNoAmount = d->isVisible();
        Click(d, "CancelButton");
    });
    EXPECT_EQ(answered, std::vector<std::string>{"Account not selected."});
    EXPECT_EQ(messages, std::vector<std::string>{"Error: You must enter number in Amount field!"});
    EXPECT_TRUE(openAfterNoAccount);
    EXPECT_TRUE(openAfterNoAmount);
    EXPECT_EQ(result.ModalResult, mrCancel);
    EXPECT_EQ(Output(system, 0).Action.AccountCount(), 0);
}

// The first account's amount shows with one decimal and the third's, 0.75, with two, so the
// decimals change with the chosen account.
TEST_F(TradingParamsTest, AnotherAccountShowsItsAmountWithItsLotDecimals) {
    Show(system, [&](QDialog* d) {
        auto& dialog = *static_cast<TTradingSysytemParams*>(d);
        EXPECT_EQ(dialog.AmountEdit->AfterPoint(), 1);
        dialog.AccountComboBox->setCurrentIndex(2);
        dialog.AccountComboBox->activated(2);
        EXPECT_EQ(dialog.AmountEdit->AfterPoint(), 2);
        EXPECT_EQ(dialog.AmountEdit->text().toStdString(), Dec("0.75"));
        Click(d, "CancelButton");
    });
}

// Trader range and hedge belong to the selected output. Switching to row 1, Sell, shows its own 3
// and unchecked, and switching back shows 5 and checked again. Buy keeps its event count of 2
// while Sell gets 7.
TEST_F(TradingParamsTest, EachOutputKeepsItsOwnTypedValues) {
    Show(system, [&](QDialog* d) {
        auto& dialog = *static_cast<TTradingSysytemParams*>(d);
        EXPECT_EQ(dialog.TradersRange->maximum(), 99);
        EXPECT_EQ(dialog.EachTickCount->minimum(), 1);
        dialog.TradersRange->setValue(5);
        dialog.HedgeCheckBox->setChecked(true);
        dialog.TradingVariables->setCurrentRow(1);
        EXPECT_EQ(dialog.TradersRange->value(), 3);
        EXPECT_FALSE(dialog.HedgeCheckBox->isChecked());
        dialog.EachTickCount->setValue(7);
        dialog.TradingVariables->setCurrentRow(0);
        EXPECT_EQ(dialog.TradersRange->value(), 5);
        EXPECT_TRUE(dialog.HedgeCheckBox->isChecked());
        Click(d, "OKButton");
    });
    EXPECT_EQ(Output(system, 0).Action.traderRange, 5);
    EXPECT_TRUE(Output(system, 0).Action.hedge);
    EXPECT_EQ(Output(system, 0).Action.eventCount, 2);
    EXPECT_EQ(Output(system, 2).Action.eventCount, 7);
    EXPECT_FALSE(Output(system, 2).Action.hedge);
}

// A second OK with nothing altered still returns mrOk but reports Changed false. Row 3 edits
// Period: an edit that is ended and then cancelled leaves 14, while OK with the edit still open
// keeps 30.
TEST_F(TradingParamsTest, ASecondOkWithoutChangeChangesNothingAndCancelKeepsTheConstants) {
    auto ok = [](QDialog* d) { Click(d, "OKButton"); };
    EXPECT_TRUE(Show(system, ok).Changed);
    const TTradingSystemParamsResult again = Show(system, ok);
    EXPECT_EQ(again.ModalResult, mrOk);
    EXPECT_FALSE(again.Changed);

    const TTradingSystemParamsResult cancelled = Show(system, [](QDialog* d) {
        auto& dialog = *static_cast<TTradingSysytemParams*>(d);
        dialog.SignalCalcPropFrame->EditRow(3);
        qobject_cast<QLineEdit*>(dialog.SignalCalcPropFrame->Editor())->setText("30");
        ASSERT_TRUE(dialog.SignalCalcPropFrame->EndEdit());
        Click(d, "CancelButton");
    });
    EXPECT_EQ(cancelled.ModalResult, mrCancel);
    EXPECT_EQ(system.Parameters.GetItem(0)->GetAsString(), "14");

    const TTradingSystemParamsResult period = Show(system, [](QDialog* d) {
        auto& dialog = *static_cast<TTradingSysytemParams*>(d);
        dialog.SignalCalcPropFrame->EditRow(3);
        qobject_cast<QLineEdit*>(dialog.SignalCalcPropFrame->Editor())->setText("30");
        Click(d, "OKButton");
    });
    EXPECT_TRUE(period.Changed);
    EXPECT_EQ(system.Parameters.GetItem(0)->GetAsString(), "30");
    // Editing a constant leaves the market's instrument and side as they were.
    EXPECT_EQ(market.InstrumentId, 1);
    EXPECT_EQ(market.Side, "S");
}

// While the instance is trading, OK is disabled and only Cancel closes the dialog. Once Trading is
// false, OK is enabled again.
TEST_F(TradingParamsTest, ATradingInstanceCanBeLookedAtButNotChanged) {
    instance.Trading = true;
    bool okEnabled = true;
    const TTradingSystemParamsResult result = Show(instance, [&](QDialog* d) {
        okEnabled = static_cast<TTradingSysytemParams*>(d)->OKButton->isEnabled();
        Click(d, "CancelButton");
    });
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(result.ModalResult, mrCancel);
    instance.Trading = false;
    Show(instance, [&](QDialog* d) {
        okEnabled = static_cast<TTradingSysytemParams*>(d)->OKButton->isEnabled();
        Click(d, "CancelButton");
    });
    EXPECT_TRUE(okEnabled);
}

// With no output trading, the trading list is empty, yet OK still gives all three outputs the
// three accounts, the first enabled with 2.5.
TEST_F(TradingParamsTest, WithoutTradingOutputsOkStillGivesEveryOutputTheAccount) {
    for (int i = 0; i < 3; ++i)
        Output(system, i).tradingEnabled = false;
    int listed = -1;
    Show(system, [&](QDialog* d) {
        listed = static_cast<TTradingSysytemParams*>(d)->TradingVariables->count();
        Click(d, "OKButton");
    });
    EXPECT_EQ(listed, 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Output(system, i).Action.AccountCount(), 3);
        EXPECT_TRUE(Output(system, i).Action.Accounts()[0].enabled);
        EXPECT_EQ(Output(system, i).Action.Accounts()[0].amount, 2.5);
    }
}
