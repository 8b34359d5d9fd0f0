// Attaching a trading system through its dialogs, and switching trading under the rule of one
// trading system per instrument and account.
#include "TradingSystemLibraryFixture.h"
#include "alerts/IndicatorOrderList.h"
#include "alerts/TradingSystemHolder.h"
#include "alerts/TradingSystemsOnCharts.h"
#include "alerts/TradingSystemsSet.h"
#include "alerts/ui/AccountChangeDialog.h"
#include "alerts/ui/TradingSystemOffer.h"
#include "core/MessageBox.h"
#include "core/ui/InformationDialog.h"
#include "settings/ProgramOptions.h"
#include "support/DialogTestKit.h"
#include "support/PumpMainThread.h"
#include "support/RecordedNotices.h"

using namespace korvane;
using namespace korvane::test;

namespace {

class TradingSystemStartTest : public TradingSystemLibraryTest {
protected:
    // Message boxes are recorded as "caption: text" instead of being shown. TSWarning is switched
    // off so that an attach skips the disclaimer unless a test turns it back on; TearDown restores
    // the earlier value.
    void SetUp() override {
        TradingSystemLibraryTest::SetUp();
        LoadMarketForInstances();
        SetMessageBoxHandler([this](const std::string& text, const std::string& caption, TMsgDlgType) {
            boxes.push_back(caption + ": " + text);
        });
        // When no program options exist yet, a set is created for the tests.
        options = ProgramOptions() ? ProgramOptions() : CreateProgramOptions(nullptr);
        warnBefore = options->GetBool("TSWarning");
        options->SetBool("TSWarning", false);
    }
    void TearDown() override {
        options->SetBool("TSWarning", warnBefore);
        SetMessageBoxHandler(nullptr);
        set.Clear();
        FreeTicCandleStorage();
        TradingSystemLibraryTest::TearDown();
    }
    // Every call adds a new holder on instrument 5, interval 60, side "B", the same market that
    // Attach uses. Two calls with one account therefore give two instances competing for the same
    // instrument and account.
    TtradingSystemHolder& Instance(int64_t account) {
        TtradingSystemHolder& holder = set.AddHolder(5, 60, *TradingSystemLibrary()->FindByID(HolderSystemId), "B");
        holder.EditedTradingInfo.AccountId = account;
        return holder;
    }
    // Attaches the definition to EUR/USD hourly asks, the answers given to the dialogs in turn.
    std::string Attach(const std::string& definitionId, std::vector<std::function<void(QDialog*)>> answers) {
        // The guard lives until the attach returns, answering each modal dialog that the attach
        // opens with the next function in the list.
        auto answering = AnswerModalsInTurn(std::move(answers));
        // The result is the new instance's id; it is empty when nothing was attached.
        return AttachTradingSystem(set, definitionId, {true, 5, 60, "B"}, nullptr);
    }

    TTradingSystemsSet set;
    std::vector<std::string> boxes;
    TProgramOptions* options = nullptr;
    bool warnBefore = false;
};

} // namespace

TEST_F(TradingSystemStartTest, OneTradingSystemTradesAnInstrumentForAnAccount) {
    TtradingSystemHolder& first = Instance(1001234);
    TtradingSystemHolder& second = Instance(1001234);
    TtradingSystemHolder& other = Instance(1001235);
    // A nonzero last event bar time is set first so the test can show that switching trading on
    // resets it to 0.
    first.SetLastEventBarTime(45000);
    EXPECT_TRUE(set.SetTradingSystemTrading(first, true));
    EXPECT_TRUE(first.IsTrading());
    EXPECT_EQ(first.LastEventBarTime(), 0);

    // The second instance shares the first one's instrument and account, so it is refused with one
    // warning box, while the instance on another account may trade.
    EXPECT_FALSE(set.SetTradingSystemTrading(second, true));
    EXPECT_FALSE(second.IsTrading());
    EXPECT_EQ(boxes,
              std::vector<std::string>{"Warning: Only one trading system can trade with same instrument and account."});
    EXPECT_TRUE(set.SetTradingSystemTrading(other, true));

    // Once the first stops, the second may trade.
    EXPECT_TRUE(set.SetTradingSystemTrading(first, false));
    EXPECT_FALSE(first.IsTrading());
    EXPECT_TRUE(set.SetTradingSystemTrading(second, true));
    // The two trading instances are `other` and `second`.
    EXPECT_EQ(set.TradingCount(), 2);
    // Switching `second` on after `first` stopped raised no new box.
    EXPECT_EQ(boxes.size(), 1u);
}

// Answering the settings dialog with OK attaches an instance with account 1001234 and amount 1.0,
// and it does not trade.
TEST_F(TradingSystemStartTest, AnAttachedSystemRunsWithTheChosenAccountWithoutTrading) {
    const std::string id = Attach(HolderSystemId, {[](QDialog* d) { Click(d, "OKButton"); }});
    ASSERT_FALSE(id.empty());
    auto* instance = dynamic_cast<TtradingSystemHolder*>(set.FindByInstanceId(id));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(set.Count(), 1);
    EXPECT_FALSE(instance->IsTrading());
    EXPECT_EQ(instance->EditedTradingInfo.AccountId, 1001234);
    EXPECT_EQ(instance->EditedTradingInfo.Amount, 1.0);
    EXPECT_EQ(instance->InstrumentId(), 5);
    EXPECT_EQ(instance->Side(), "B");
}

TEST_F(TradingSystemStartTest, NothingIsAttachedWhenTheTraderOrTheScriptSaysNo) {
    // The disclaimer refused: no settings asked.
    options->SetBool("TSWarning", true);
    std::vector<std::string> shown;
    EXPECT_EQ(Attach(HolderSystemId,
                     {[&](QDialog* d) {
                          shown.push_back(d->objectName().toStdString());
                          Click(d, "CancelButton");
                      }}),
              "");
    EXPECT_EQ(shown, std::vector<std::string>{"TIndOwarning"});
    options->SetBool("TSWarning", false);
    // The settings cancelled.
    EXPECT_EQ(Attach(HolderSystemId, {[](QDialog* d) { Click(d, "CancelButton"); }}), "");
    EXPECT_EQ(set.Count(), 0);

    // A script that does not compile: the information window tells the parser's message.
    InformationDialog().hide();
    EXPECT_EQ(Attach(BrokenSystemId, {[](QDialog* d) { Click(d, "OKButton"); }}), "");
    EXPECT_EQ(set.Count(), 0);
    // The window appears asynchronously, so the test pumps events for up to 2000 ms.
    ASSERT_TRUE(PumpUntil([] { return InformationDialog().isVisible(); }, 2000));
    const std::string text = InformationDialog().Text().toStdString();
    // rfind at position 0 tests the prefix. The length check below shows that the quoted parser
    // message is not empty.
    EXPECT_EQ(text.rfind("Error in studies compilation with message \"", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string("Error in studies compilation with message \"\"").size()) << text;
    InformationDialog().hide();
}

TEST_F(TradingSystemStartTest, TheAccountChangeDialogOffersEveryAccount) {
    std::string title, message;
    QStringList accounts;
    TAccountChangeDialog::TResult chosen;
    RunModal(
        [&] {
            // RunModal needs a return value from the lambda; the dialog's result is kept in
            // `chosen` instead.
            chosen = TAccountChangeDialog::Execute("A-9", "Sys1");
            return 0;
        },
        [&](QDialog* d) {
            auto& dialog = *static_cast<TAccountChangeDialog*>(d);
            title = d->windowTitle().toStdString();
            message = dialog.MsgLabel->text().toStdString();
            accounts = ComboTexts(dialog.SAComboBox);
            // Choosing "D1235" yields AccountId "1001235", so the result carries the account id,
            // not the shown text.
            dialog.SAComboBox->setCurrentIndex(1);
            Click(d, "OKButton");
        });
    EXPECT_EQ(title, "Select Account");
    EXPECT_EQ(message, "A-9 is not a valid account for running trading system Sys1. \r\n Please select an available "
                       "account from the list below or press [cancel] to remove the running trading system from "
                       "the chart.");
    EXPECT_EQ(accounts, QStringList({"D1234", "D1235"}));
    EXPECT_TRUE(chosen.Accepted);
    EXPECT_EQ(chosen.AccountId, "1001235");

    // Cancel and the close box refuse.
    for (auto refuse : {std::function<void(QDialog*)>([](QDialog* d) { Click(d, "CancelButton"); }),
                        std::function<void(QDialog*)>([](QDialog* d) { d->close(); })}) {
        RunModal(
            [&] {
                chosen = TAccountChangeDialog::Execute("A-9", "Sys1");
                return 0;
            },
            refuse);
        EXPECT_FALSE(chosen.Accepted);
    }
}

TEST_F(TradingSystemStartTest, ARebuiltChartGetsNewInstancesKeepingTheirTradingInfo) {
    TtradingSystemHolder& old = Instance(1001235);
    old.EditedTradingInfo.Amount = 0.4;
    old.Compile();
    ASSERT_TRUE(set.SetTradingSystemTrading(old, true));
    TIndicatorsOrderList orders;
    TTradingSystemsOnCharts charts(set, orders);
    const IChartTradingSystems::TRebuilt rebuilt =
        charts.RebuildTradingSystemsForChart({old.InstanceId(), "20260101120000099"}, "S", 240, 5);
    ASSERT_EQ(rebuilt.Ids.size(), 2u);
    EXPECT_EQ(rebuilt.Names, std::vector<std::string>({HolderSystemId, "none"}));
    EXPECT_EQ(rebuilt.Ids[1], "none");
    auto* made = dynamic_cast<TtradingSystemHolder*>(set.FindByInstanceId(rebuilt.Ids[0]));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, &old);
    EXPECT_EQ(made->IntervalCode(), 240);
    EXPECT_EQ(made->Side(), "S");
    EXPECT_EQ(made->EditedTradingInfo.AccountId, 1001235);
    // Account and amount carry over from the old instance, but trading does not.
    EXPECT_EQ(made->EditedTradingInfo.Amount, 0.4);
    EXPECT_FALSE(made->IsTrading());
    // The chart window removes the old instance itself.
    EXPECT_EQ(set.Count(), 2);
}

// After the library's definition changed, its instances are made again; a definition that no
// longer compiles leaves the old instance running.
TEST_F(TradingSystemStartTest, ChangedDefinitionsRebuildTheirInstances) {
    std::vector<std::string> notices;
    RecordedNotices recorded(notices);
    TtradingSystemHolder& old = Instance(1001235);
    old.EditedTradingInfo.Amount = 0.4;
    old.Compile();
    // Output 1's trading switch is turned on so the test can check that it survives the rebuild.
    old.TradingOutputs().Output(1).tradingEnabled = true;
    ASSERT_TRUE(set.SetTradingSystemTrading(old, true));
    const std::string id = old.InstanceId();

    // The library is freed and loaded again around the write, so the new script text is read.
    FreeSignalLibraries();
    WriteDefinition(HolderSystemId, "S1", "Buy := H; Sell := L;");
    InitSignalLibraries();
    // The rebuilt instance keeps its instance id, replaces the old one (the count stays 1) and is
    // compiled from the new text.
    EXPECT_TRUE(set.RebuildInstances(HolderSystemId));
    auto* made = dynamic_cast<TtradingSystemHolder*>(set.FindByInstanceId(id));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(set.Count(), 1);
    EXPECT_EQ(made->ScriptText, "Buy := H; Sell := L;");
    EXPECT_EQ(made->EditedTradingInfo.AccountId, 1001235);
    EXPECT_EQ(made->EditedTradingInfo.Amount, 0.4);
    EXPECT_TRUE(made->TradingOutputs().Output(1).tradingEnabled);
    EXPECT_FALSE(made->IsTrading());
    EXPECT_NE(made->Compiled().Script(), nullptr);

    FreeSignalLibraries();
    WriteDefinition(HolderSystemId, "S1", "Buy := (H + ; Sell := L;");
    InitSignalLibraries();
    // The broken script makes the rebuild fail. The same object stays with its old script, and one
    // compilation notice is recorded.
    EXPECT_FALSE(set.RebuildInstances(HolderSystemId));
    EXPECT_EQ(set.FindByInstanceId(id), made);
    EXPECT_EQ(made->ScriptText, "Buy := H; Sell := L;");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].rfind("Error in studies compilation with message \"", 0), 0u) << notices[0];
}
