// A poll's batch of 50,000 new trades through the real start-up and the composition step, with
// the default desktop's EUR/USD chart open: it is applied in slices and polling goes on.
#include "TerminalFixture.h"

#include "market/OpenPositionContainer.h"
#include "shell/WindowManager.h"

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr int BatchTrades = 50000;

// The trades come with the third poll, spread over a hundred points of EUR/USD.
std::string BigBatchScenario() {
    std::string xml = "<scenario><batch poll=\"3\">";
    for (int t = 0; t < BatchTrades; ++t) {
        const std::string id = std::to_string(900000 + t);
        xml += "<trade act=\"U\" trade_id=\"" + id + "\" trade_n=\"" + id + "\" acct_id=\"" +
               (t % 2 ? "5002" : "5001") + "\" ccy1=\"EUR\" ccy2=\"USD\" amount=\"10000\" sb=\"" +
               (t % 3 ? "B" : "S") + "\" open_rate=\"1.3" + std::to_string(650 + t % 100) +
               "\" open_time=\"1765785600000\" comm=\"0\" interest=\"0\"/>";
    }
    return xml + "</batch></scenario>";
}

class BigTradeBatch : public Terminal {
protected:
    BigTradeBatch() : Terminal(BigBatchScenario()) {}
    TTerminalStartup terminal;
    TTerminalComposition composition;
};

} // namespace

TEST_F(BigTradeBatch, PollingGoesOnAtItsIntervalRightAfterTheBatch) {
    StartAndLogInAsDemo(terminal);
    ASSERT_TRUE(PumpUntil([&] { return WindowManager().WindowCount() == 4; })); // with the EUR/USD chart
    ASSERT_TRUE(PumpUntil([] { return OpenPositionContainer().Count() >= BatchTrades; }, 120000 * Slowdown));
    const size_t polls = server.RequestsFor("getMessages").size();
    EXPECT_TRUE(
        PumpUntil([&] { return server.RequestsFor("getMessages").size() >= polls + 2; }, 15000 * Slowdown))
        << "polls after the batch: " << server.RequestsFor("getMessages").size() - polls;
    terminal.Shutdown();
}
