// One two-sided quote message applied to the market containers, with ten listeners on the
// pair's rate model, at 3, 200 and 1,000 pairs loaded: the time should not grow with the
// number of pairs. The reference does the work no lookup can avoid (parse both rates, format
// the four texts and the two times, tell the ten listeners twice) in a plain loop.
#include "PairMessages.h"

#include "core/FloatText.h"
#include "trading/ServerMessages.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

using namespace korvane;
using namespace korvane::bench;

namespace {

struct CountingWaiter : IEventWaiter {
    int64_t calls = 0;
    void Notify(void*, int32_t) override { ++calls; }
};

// Alternate between two quotes so every update is a real move.
constexpr std::array<const char*, 2> Bids = {"1.2001", "1.2003"};
constexpr std::array<const char*, 2> Asks = {"1.2003", "1.2005"};
const std::string DateTimeText = std::to_string(QuoteMs);

} // namespace

static void BM_ApplyQuoteBothSides(benchmark::State& state) {
    const int pairs = static_cast<int>(state.range(0));
    LoadSnapshot(pairs);
    // A pair in the middle of the lists: no lookup gets it first by luck.
    const int target = pairs / 2;
    const std::string id = std::to_string(target + 1);
    TDealingRatesModel& model = *DealingRatesContainer().FindByCurrencies(PairCurrency(target), "USD");
    std::array<CountingWaiter, 10> waiters;
    for (auto& w : waiters)
        model.Waiters().AddWaiter(&w);
    pugi::xml_document doc;
    auto root = doc.append_child("messages");
    for (size_t i = 0; i < 2; ++i) {
        auto pair = root.append_child("pair");
        pair.append_attribute("act") = "U";
        pair.append_attribute("instrument_id") = id.c_str();
        pair.append_attribute("datetime") = DateTimeText.c_str();
        pair.append_attribute("buy_rate") = Asks[i];
        pair.append_attribute("sell_rate") = Bids[i];
    }
    const std::array<pugi::xml_node, 2> messages = {root.first_child(), root.last_child()};
    size_t i = 0;
    for (auto _ : state) {
        TPairSrvmsg(messages[i], 46085.5).Apply();
        i ^= 1;
    }
    for (auto& w : waiters)
        model.Waiters().RemoveWaiter(&w);
    if (waiters[0].calls != 2 * static_cast<int64_t>(state.iterations()))
        state.SkipWithError("the quote did not reach the listeners");
}
BENCHMARK(BM_ApplyQuoteBothSides)->Arg(3)->Arg(200)->Arg(1000);

static void BM_QuoteReference(benchmark::State& state) {
    TEventWaiterList listeners;
    std::array<CountingWaiter, 10> waiters;
    for (auto& w : waiters)
        listeners.AddWaiter(&w);
    size_t i = 0;
    for (auto _ : state) {
        double bid = 0, ask = 0;
        int64_t ms = 0;
        TryRateTextToFloat(Bids[i], bid);
        TryRateTextToFloat(Asks[i], ask);
        TryParseInt(DateTimeText, ms);
        const TDateTime time = ServerTimeToDateTime(ms);
        benchmark::DoNotOptimize(FormatDateTime("hh:nn:ss", time));
        benchmark::DoNotOptimize(FormatDateTime("yyyymmddhhnnss", time));
        for (const double rate : {bid, ask}) {
            benchmark::DoNotOptimize(FormatFixed(rate, 12, 4));
            benchmark::DoNotOptimize(FormatFixed(rate, 12, 4));
            listeners.NotifyAll(nullptr, WaiterItemChanged);
        }
        i ^= 1;
    }
    for (auto& w : waiters)
        listeners.RemoveWaiter(&w);
}
BENCHMARK(BM_QuoteReference);
