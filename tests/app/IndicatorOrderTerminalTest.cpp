// An indicator order in a logged-in terminal against the simulated server: an output value at its
// level fires it once, sending one market order, and the user's file no longer lists it. Dropping
// an order's line asks for its new level.
#include "TerminalFixture.h"

#include "alerts/IndicatorOrderList.h"
#include "chart/IndicatorEventQueue.h"
#include "chartwin/PaneOrderDrag.h"
#include "core/ui/CurrencyMaskEdit.h"
#include "core/ActivityLogSink.h"
#include "core/Seam.h"
#include "market/AccountContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/UserDataContainer.h"

#include <regex>

using namespace korvane;
using namespace korvane::test;

namespace {

// Keeps the first text of each activity-log message of kind 6 and ignores all others, so the
// firing test can count how many such lines the terminal wrote while the sink was installed.
struct KindSixLines : IActivityLogSink {
    std::vector<std::string> Lines;
    void AddMessage(MessageKind kind, uint8_t, const std::vector<std::string>& texts, TDateTime) override {
        if (kind == 6 && !texts.empty())
            Lines.push_back(texts.front());
    }
};

// Each test gets its own started terminal and composition. OutputValue queues one value for the
// instance, output and definition ids that the first test's order names, so each call is a new
// latest value for that order's output.
class IndicatorOrderTerminal : public Terminal {
protected:
    TTerminalStartup terminal;
    TTerminalComposition composition;

    static int SavedOrders() {
        int saved = 0;
        for (pugi::xml_node n : UserDataContainer().Root().child("Iorders").children())
            saved += n ? 1 : 0;
        return saved;
    }
    static void OutputValue(double value) {
        Seam<IIndicatorEventQueue>()->QueueIndicatorEvents(
            {{"20261216101000001", -1, false, false, 40, value, "Line", "MA"}});
    }
};

} // namespace

TEST_F(IndicatorOrderTerminal, AValueAtTheLevelSendsExactlyOneOrderAndTheFileForgetsIt) {
    StartAndLogInAsDemo(terminal);
    ASSERT_TRUE(PumpUntil([] { return DealingRatesContainer().FindByInstrumentId("2") != nullptr; }));
    ASSERT_GT(AccountContainer().Count(), 0);
    TAccountModel& account = AccountContainer().Items(0);
    account.Ratio = 1.0;

    TIndicatorsEvent order = TIndicatorsEvent::Create();
    order.InstanceId = "20261216101000001";
    order.DefinitionId = "MA";
    order.OutputName = "Line";
    order.IndicatorLabel = "MA(14)";
    order.Level = 117.5;
    order.Decimals = 3;
    order.InstrumentId = 2; // USD/JPY
    order.AccountId = account.acct_id;
    order.AccountN = account.acct_n;
    order.Amount = 1.25;
    order.Side = TTradeSide::Sell;
    TIndicatorsOrderList& orders = composition.Alerts().IndicatorOrders;
    // Passing std::nullopt to PlaceFromDialog must leave the order Listed rather than fired. The
    // caption shows the level with the order's 3 decimals, so 117.5 reads as 117.500.
    ASSERT_EQ(orders.PlaceFromDialog(order, std::nullopt), TIndicatorOrderPlaced::Listed);
    EXPECT_EQ(orders.FindByCreationTime(order.CreationTime)->GetCaption(),
              "1.25 Lot S MA(14):Line 117.500 AC " + account.acct_n);
    ASSERT_TRUE(PumpUntil([] { return SavedOrders() == 1; }));

    auto lines = std::make_shared<KindSixLines>();
    SetActivityLogSink(lines);
    // A sell order at 117.5 already fires on 117.4999. The two values sent after the market order
    // check that a fired order leaves the list and cannot fire again.
    OutputValue(117.4999);
    ASSERT_TRUE(PumpUntil([&] { return !server.RequestsFor("doPlaceEntryOrder").empty(); }));
    OutputValue(116.0); // the order is gone: nothing more is sent
    OutputValue(118.0);
    // The predicate never holds, so this pumps for the whole 300 before checking, which gives any
    // late second request time to arrive.
    PumpUntil([] { return false; }, 300);
    // The sink is detached before the checks so that later log messages cannot change the count of
    // collected lines.
    SetActivityLogSink(nullptr);

    const auto sent = server.RequestsFor("doPlaceEntryOrder");
    ASSERT_EQ(sent.size(), 1u);
    // 1.25 lots must go out as amount=125000 on the USD/JPY pair.
    EXPECT_NE(sent[0].Query.find("ccy1=USD&ccy2=JPY&amount=125000&"), std::string::npos) << sent[0].Query;
    EXPECT_NE(sent[0].Query.find("&sb=S&"), std::string::npos) << sent[0].Query;
    ASSERT_EQ(lines->Lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(
        lines->Lines[0], std::regex(R"(Create initial order USD/JPY SELL Price: \d+\.\d\d Lot:1\.25)")))
        << lines->Lines[0];
    EXPECT_EQ(orders.Count(), 0);
    EXPECT_TRUE(PumpUntil([] { return SavedOrders() == 0; }));
    // The file keeps its hasIorders="1" flag even after its last indicator order is removed.
    EXPECT_NE(ReadFile(UserDataContainer().Path()).find("hasIorders=\"1\""), std::string::npos);
    terminal.Shutdown();
}

// No log-in is needed here: the order goes straight into the list with addEvent, and the drop
// dialog is reached through its seam.
TEST_F(IndicatorOrderTerminal, ADroppedLineAsksForTheLevelAndHandsItToItsOrder) {
    TIndicatorsOrderList& orders = composition.Alerts().IndicatorOrders;
    TIndicatorsEvent order = TIndicatorsEvent::Create();
    order.InstrumentId = 1;
    order.Level = 1.3;
    orders.addEvent(order);
    IOrderLineDropDialogs* dialogs = Seam<IOrderLineDropDialogs>();
    ASSERT_NE(dialogs, nullptr);
    // Typed with a decimal comma; then an order no longer listed, which nothing changes.
    const std::pair<std::string, QString> drops[] = {{order.CreationTime, "0,8765"}, {"gone", "0.5"}};
    // The first drop types a decimal comma for the listed order. The second names an id that is
    // not listed, and its OK must still close the dialog.
    for (const auto& [id, typed] : drops) {
        std::string shown;
        RunModal(
            [&] {
                dialogs->ChangeIndicatorOrderPrice(id, 3, 1.23456, nullptr);
                return 0;
            },
            [&](QDialog* d) {
                auto* edit = d->findChild<TCurrencyMaskEditACT*>(QStringLiteral("RateMaskEdit"));
                ASSERT_NE(edit, nullptr);
                shown = edit->text().toStdString();
                edit->setText(typed);
                Click(d, "OKButton");
            });
        // Price 1.23456 at 3 digits is shown rounded as 1.235.
        EXPECT_EQ(shown, "1.235");
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "OK closed it";
    }
    // The comma entry was read as 0.8765, and the unknown id added no order and changed none.
    ASSERT_EQ(orders.Count(), 1);
    EXPECT_DOUBLE_EQ(orders.FindByCreationTime(order.CreationTime)->Level, 0.8765);
}
