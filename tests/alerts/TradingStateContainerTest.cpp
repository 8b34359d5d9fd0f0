/*
 * Checks that the trading-state container derives one state per instrument-and-account key from
 * the positions in the shared open-position container, and only when Refresh rebuilds it. A buy
 * alone reads 1, a sell alone 2, and both sides on one key 3. A key without a position reads 0.
 * MakeKey and MakeKeyText build the "instrument/account" text that getAccState looks up.
 */
#include "alerts/TradingStateContainer.h"
#include "market/OpenPositionContainer.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// Adds one open position to the shared container. The side text must parse, because value() on an
// empty optional throws.
void AddPosition(const std::string& tradeId, int32_t instrumentId, const std::string& accountId,
                 const std::string& side) {
    auto trade = std::make_shared<TOpenPositionModel>();
    trade->TradeId = tradeId;
    trade->InstrumentId = instrumentId;
    trade->AccountId = accountId;
    trade->Side = TradeSideOfText(side).value();
    OpenPositionContainer().AddModel(trade);
}

} // namespace

TEST(TradingStateContainer, StatesPerInstrumentAndAccountFromTheOpenPositions) {
    TTradingStateContainer states;
    states.Refresh();
    // Before any position is added, a key reads 0.
    EXPECT_EQ(states.getAccState("5/1001234"), 0);

    AddPosition("T1", 5, "1001234", "B");
    AddPosition("T2", 5, "1001235", "S"); // another account on the same instrument
    AddPosition("T3", 7, "1001234", "S");
    AddPosition("T4", 9, "1001235", "B");
    states.Refresh();
    struct Case {
        const char* Key;
        int State;
    };
    // Per key: a buy gives 1 and a sell gives 2. 9/1001234 stays 0 even though instrument 9 and
    // account 1001234 each appear in other positions.
    for (const Case& c : {Case{"5/1001234", 1}, Case{"5/1001235", 2}, Case{"7/1001234", 2},
                          Case{"9/1001235", 1}, Case{"9/1001234", 0}, Case{"6/1001234", 0}})
        EXPECT_EQ(states.getAccState(c.Key), c.State) << c.Key;

    AddPosition("T5", 5, "1001234", "S");
    EXPECT_EQ(states.getAccState("5/1001234"), 1); // nothing changes before the next rebuild
    states.Refresh();
    // After the rebuild, buy T1 and sell T5 on 5/1001234 together read 3, while the other account
    // on instrument 5 keeps its 2.
    EXPECT_EQ(states.getAccState("5/1001234"), 3);
    EXPECT_EQ(states.getAccState("5/1001235"), 2);

    // Emptying the shared container and rebuilding drops the states back to 0.
    OpenPositionContainer().Clear();
    states.Refresh();
    EXPECT_EQ(states.getAccState("5/1001234"), 0);
}

TEST(TradingStateContainer, KeysAreInstrumentSlashAccount) {
    EXPECT_EQ(TTradingStateContainer::MakeKey(5, 1001234), "5/1001234");
    EXPECT_EQ(TTradingStateContainer::MakeKeyText(12, "77"), "12/77");
}
