/*
 * Tests that script functions read market facts through TScriptMarketFacts. SymbolPoint and
 * SymbolDigits, evaluated on a worker thread, see the point size of the currently loaded rates, or
 * 0 when there is no record. AccountState reads from whichever ITradingStateContainer is bound
 * through the seam, and gives 0 when none is bound.
 */
#include "MarketFixture.h"

#include "core/Seam.h"
#include "market/ScriptMarketFacts.h"
#include "market/TradingStateContainer.h"
#include "script/PriceArrays.h"
#include "script/ScriptTradingInfo.h"

#include <gtest/gtest.h>

#include <thread>

using namespace korvane;
using namespace korvane::test;

namespace {

// One bar of "x := <expression>;" computed for an instrument on a thread of its own, as the
// chart calculations run.
double OnWorker(const std::string& expression, int32_t instrumentId) {
    TScriptValue value;
    // The lambda captures value by reference, and join() finishes before it is read, so the result
    // is complete when returned.
    std::thread worker([&] {
        TPriceArrays prices;
        prices.AddCandle(1, 1, 1, 1);
        TScriptRun run(prices, "x := " + expression + ";");
        run.Script().Calculate(0, 0, instrumentId, true, true);
        value = run.ValueAt("x", 0);
    });
    worker.join();
    EXPECT_FALSE(value.Undefined) << expression;
    return value.Value;
}

// Reports state 2 for key "1/7" and 0 for every other key.
struct SellOnly final : ITradingStateContainer {
    void Refresh() override {}
    int getAccState(const std::string& key) override { return key == "1/7" ? 2 : 0; }
};

} // namespace

TEST(ScriptMarketFacts, ScriptsReadPointSizesOfTheLoadedRates) {
    TScriptMarketFacts facts;
    SetScriptTradingInfo(&facts);
    EXPECT_EQ(OnWorker("SymbolPoint()", 1), 0); // nothing loaded yet

    LoadPairs(StandardPairs());
    const struct {
        int32_t id;
        double point, digits;
    } cases[] = {{1, 0.0001, 4}, {2, 0.01, 2}, {99, 0, 0}}; // EUR/USD, USD/JPY, no record
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(OnWorker("SymbolPoint()", c.id), c.point) << c.id;
        EXPECT_EQ(OnWorker("SymbolDigits()", c.id), c.digits) << c.id;
    }

    // A reload replaces the copy; a clear empties it.
    LoadRates("<pairs>" + PairXml({1, 1, "EUR", "USD", "0.001", "1.202", "1.200"}) + "</pairs>");
    // The new point of 0.001 gives 3 digits, and USD/JPY is absent from this load, so it drops to
    // 0.
    EXPECT_EQ(OnWorker("SymbolDigits()", 1), 3);
    EXPECT_EQ(OnWorker("SymbolDigits()", 2), 0);
    CurrencyReferenceRatesContainer().Clear();
    EXPECT_EQ(OnWorker("SymbolPoint()", 1), 0);

    // The script facts pointer and the global containers outlive this test, so they are reset
    // before the local facts go out of scope.
    SetScriptTradingInfo(nullptr);
    InstrumentContainer().Clear();
    DealingRatesContainer().Clear();
}

TEST(ScriptMarketFacts, PositionStatesComeFromTheTradingStateContainer) {
    TScriptMarketFacts facts;
    EXPECT_EQ(facts.AccountState("1/7"), 0); // no container registered
    SellOnly states;
    BindSeam<ITradingStateContainer>(&states);
    EXPECT_EQ(facts.AccountState("1/7"), 2);
    EXPECT_EQ(facts.AccountState("2/7"), 0);
    BindSeam<ITradingStateContainer>(nullptr);
}
