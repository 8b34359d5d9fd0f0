#include "OrdersFixture.h"
#include "support/DialogTestKit.h"

#include "core/FloatText.h"
#include "core/ui/CurrencyMaskEdit.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/SelfSizingControls.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "orders/AccountAmounts.h"
#include "orders/ui/IndicatorsOrderWin.h"
#include "orders/ui/InputAmountByAccountGrFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace korvane::test {
namespace {

// An indicator of the pane as the chart would describe it.
class PaneIndicatorStub : public IOrderIndicator {
public:
    PaneIndicatorStub(std::string name, std::vector<TIndicatorOutputInfo> outputs,
                      std::optional<double> latest)
        : name_(std::move(name)), outputs_(std::move(outputs)), latest_(latest) {}
    std::string InstanceName() const override { return name_; }
    std::string InstanceId() const override { return name_ + "-instance"; }
    std::string DefinitionId() const override { return name_ + "-definition"; }
    std::string ParamsText() const override { return name_ + "(14)"; }
    std::vector<TIndicatorOutputInfo> Outputs() const override { return outputs_; }
    std::optional<double> LatestValue(int outputIndex) const override {
        asked.push_back(outputIndex);
        return latest_;
    }
    mutable std::vector<int> asked;

private:
    std::string name_;
    std::vector<TIndicatorOutputInfo> outputs_;
    std::optional<double> latest_;
};

// Takes the dialog's orders as the indicator-order list would, and keeps them.
struct IndicatorOrderRecorder : IIndicatorOrderIntake {
    void TakeOrder(const TIndicatorOrderDraft& order, std::optional<double> latestValue) override {
        taken.push_back({order, latestValue});
    }
    std::vector<std::pair<TIndicatorOrderDraft, std::optional<double>>> taken;
};

class IndicatorsOrderWinTest : public OrderEntryTest {
protected:
    void SetUp() override {
        OrderEntryTest::SetUp();
        LoadAccounts("<accounts>" + Account("1", "1001") + Account("2", "1002") + Account("3", "1003") +
                     "</accounts>");
    }
    static std::string Account(const std::string& id, const std::string& number) {
        return "<account acct_id=\"" + id + "\" acct_n=\"" + number +
               "\" balance=\"5000\" owner_name=\"Owner\" used_mrgn=\"0\" base_currency=\"USD\" "
               "trader_name=\"T\"/>";
    }
    TIndicatorOrderOpening Opening(TTradeSide side) const {
        TIndicatorOrderOpening opening;
        opening.InstrumentId = 1; // EUR/USD
        opening.Side = side;
        opening.Decimals = 4;
        opening.PaneId = 46000.25;
        opening.Level = 1.2345;
        opening.Indicators = {&macd, &bands};
        return opening;
    }
    int Run(const TIndicatorOrderOpening& opening, const std::function<void(TIndicatorsOrderWin&)>& drive) {
        TIndicatorsOrderWin dialog(opening, intake);
        return RunModal([&] { return dialog.Execute(); }, [&](QDialog*) { drive(dialog); }, &dialog);
    }
    static QString Label(const QDialog& d, const char* name) {
        auto* label = d.findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Checks the rows of the amount grid with their own amounts and hedge flags.
    static void SetRows(TIndicatorsOrderWin& d, const std::vector<std::tuple<bool, double, bool>>& rows) {
        auto& holders = AccountAmountHolders();
        ASSERT_EQ(holders.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            std::tie(holders[i]->checked, holders[i]->amount, holders[i]->hedge) = rows[i];
        d.InputAmountByAccountGrFrame->Amounts().RecalcTotals();
    }

    PaneIndicatorStub macd{"MACD", {{"MACD", 0, false}, {"Hidden", 1, true}, {"Signal", 2, false}}, 1.23454};
    PaneIndicatorStub bands{"Bands", {}, std::nullopt};
    IndicatorOrderRecorder intake;
    TMessageBoxWatch messages;
};

TEST_F(IndicatorsOrderWinTest, OneOrderPerCheckedAccountWithItsOwnAmountAndHedge) {
    const int result = Run(Opening(TTradeSide::Sell), [&](TIndicatorsOrderWin& d) {
        EXPECT_EQ(d.windowTitle(), "Indicator's Order");
        EXPECT_EQ(d.Rate_Edit->text().toStdString(), Dec("1.2345"));
        EXPECT_EQ(ComboTexts(d.IndicatorComboBox), (QStringList{"MACD", "Bands"}));
        EXPECT_EQ(ComboTexts(d.IndicatorVarComboBox), (QStringList{"MACD", "Signal"}));
        SetRows(d, {{true, 1, false}, {true, 2, false}, {true, 0.5, true}});
        EXPECT_EQ(Label(d, "TotalAmountLabel").toStdString(),
                  Dec("3.5") + "  /  " + Dec("350000.00") + " EUR");
        d.IndicatorVarComboBox->setCurrentIndex(1);
        d.TR_Edit->setText(QStringLiteral("7"));
        ExpectTidy(&d);
        Shot(&d, "indicator-order-three-accounts");
        d.ButtonOK->click();
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(messages.Seen.empty());
    ASSERT_EQ(intake.taken.size(), 3u);
    const std::tuple<std::string, std::string, double, bool> accounts[] = {
        {"1", "1001", 1, false}, {"2", "1002", 2, false}, {"3", "1003", 0.5, true}};
    for (size_t i = 0; i < 3; ++i) {
        const auto& [order, latest] = intake.taken[i];
        EXPECT_EQ(std::tie(order.AccountId, order.AccountN, order.Amount, order.Hedge), accounts[i]);
        EXPECT_DOUBLE_EQ(order.Level, 1.2345);
        EXPECT_EQ(order.InstanceId, "MACD-instance");
        EXPECT_EQ(order.DefinitionId, "MACD-definition");
        EXPECT_EQ(order.OutputName, "Signal");
        EXPECT_EQ(order.IndicatorLabel, "MACD(14)");
        EXPECT_DOUBLE_EQ(order.PaneId, 46000.25);
        EXPECT_EQ(order.InstrumentId, 1);
        EXPECT_EQ(order.TraderRange, 7);
        EXPECT_EQ(order.Decimals, 4);
        EXPECT_EQ(order.Side, TTradeSide::Sell);
        EXPECT_EQ(latest, std::optional<double>(1.23454));
    }
    // The value asked for is the chosen output's, by its place among all outputs.
    EXPECT_EQ(macd.asked, (std::vector<int>{2, 2, 2}));
}

TEST_F(IndicatorsOrderWinTest, AnIndicatorWithoutOutputsCannotBeConfirmed) {
    const int result = Run(Opening(TTradeSide::Buy), [&](TIndicatorsOrderWin& d) {
        d.IndicatorVarComboBox->setCurrentIndex(1);
        d.IndicatorComboBox->setCurrentIndex(1);
        EXPECT_EQ(d.IndicatorVarComboBox->count(), 0);
        EXPECT_FALSE(d.IndicatorVarComboBox->isEnabled());
        EXPECT_FALSE(d.ButtonOK->isEnabled());
        d.IndicatorComboBox->setCurrentIndex(0);
        EXPECT_EQ(d.IndicatorVarComboBox->currentText(), "MACD"); // the first again
        EXPECT_TRUE(d.ButtonOK->isEnabled());
        d.IndicatorComboBox->setCurrentIndex(1);
        SetRows(d, {{true, 1, false}, {false, 1, false}, {false, 1, false}});
        d.ButtonOK->click();
        EXPECT_TRUE(d.isVisible());
        d.ButtonCancel->click();
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_TRUE(intake.taken.empty());
}

TEST_F(IndicatorsOrderWinTest, RefusalsEachShowTheirBoxAndCreateNothing) {
    const std::string badLevel = "You must enter number in rate field!";
    const std::string noAccount = "You must select one or more accounts!";
    struct Case {
        const char* level;
        bool anyChecked;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", true, {badLevel}}, {"", false, {badLevel, noAccount}}, {"1.2", false, {noAccount}}};
    for (const Case& c : cases) {
        messages.Seen.clear();
        const int result = Run(Opening(TTradeSide::Buy), [&](TIndicatorsOrderWin& d) {
            d.Rate_Edit->setText(QString::fromLatin1(c.level));
            SetRows(d, {{c.anyChecked, 1, false}, {false, 1, false}, {false, 1, false}});
            d.ButtonOK->click();
            EXPECT_TRUE(d.isVisible());
            d.ButtonCancel->click();
        });
        EXPECT_EQ(result, mrCancel);
        std::vector<std::string> shown;
        for (const TSeenBox& m : messages.Seen) {
            shown.push_back(m.Text);
            EXPECT_EQ(m.Caption, "Error");
        }
        EXPECT_EQ(shown, c.expected) << "level '" << c.level << "'";
    }
    EXPECT_TRUE(intake.taken.empty());
}

TEST_F(IndicatorsOrderWinTest, ALevelTypedWithTheOtherDecimalMarkIsNoNumber) {
    const char mark = DecimalSeparator();
    const char other = mark == ',' ? '.' : ',';
    Run(Opening(TTradeSide::Buy), [&](TIndicatorsOrderWin& d) {
        d.Rate_Edit->setText(QStringLiteral("1%12").arg(QLatin1Char(mark)));
        EXPECT_TRUE(messages.Seen.empty());
        d.Rate_Edit->setText(QStringLiteral("1%12").arg(QLatin1Char(other)));
        d.ButtonCancel->click();
    });
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(messages.Seen[0].Text, "You must enter number!");
    EXPECT_EQ(messages.Seen[0].Caption, "Error");
    EXPECT_EQ(messages.Seen[0].Icon, QMessageBox::Warning);
}

TEST_F(IndicatorsOrderWinTest, WithoutReferenceRecordItStillOpensAndTotalsShowOnlyLots) {
    CurrencyReferenceRatesContainer().Clear();
    Run(Opening(TTradeSide::Buy), [&](TIndicatorsOrderWin& d) {
        EXPECT_EQ(Label(d, "MsgPanel"), "You will be Buying EUR / Selling USD");
        EXPECT_TRUE(d.chkPAM->isVisible());
        d.chkPAM->click();
        EXPECT_EQ(d.Volume_Edit->text().toStdString(), Dec("1.0"));
        SetRows(d, {{true, 1.5, false}, {false, 1, false}, {false, 1, false}});
        EXPECT_EQ(Label(d, "TotalAmountLabel").toStdString(), Dec("1.5"));
        d.ButtonCancel->click();
    });
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(messages.Seen[0].Text, "Critical error in TProposal_Win.FormShow");
    EXPECT_EQ(messages.Seen[0].Icon, QMessageBox::Warning);
}

TEST_F(IndicatorsOrderWinTest, OneAccountHidesPAM) {
    LoadAccounts("<accounts>" + Account("1", "1001") + "</accounts>");
    Run(Opening(TTradeSide::Buy), [&](TIndicatorsOrderWin& d) {
        EXPECT_FALSE(d.chkPAM->isVisible());
        d.ButtonCancel->click();
    });
}

} // namespace
} // namespace korvane::test
