// One quote update (bid then ask) applied to a dealing-rate model with ten listeners.
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <array>
#include <string>

using namespace korvane;

namespace {

struct CountingWaiter : IEventWaiter {
    int64_t calls = 0;
    void Notify(void*, int32_t) override { ++calls; }
};

const char* const Pairs = R"(<pairs>
  <pair instrument_id="1" sort_order="1" ccy1="EUR" ccy2="USD" point_size=".0001" buy_rate="1.2002"
        sell_rate="1.2000" datetime="1772618400250"/>
  <pair instrument_id="2" sort_order="2" ccy1="USD" ccy2="JPY" point_size="0.01" buy_rate="110.27"
        sell_rate="110.25" datetime="1772618400250"/>
  <pair instrument_id="3" sort_order="3" ccy1="GBP" ccy2="USD" point_size="0.0001" buy_rate="1.5002"
        sell_rate="1.5000" datetime="1772618400250"/>
</pairs>)";

} // namespace

static void BM_ApplyQuoteBothSides(benchmark::State& state) {
    pugi::xml_document doc;
    doc.load_string(Pairs);
    InstrumentContainer().OpenFromXML(doc.first_child());
    TDealingRatesContainer& rates = DealingRatesContainer();
    rates.OpenFromPairXML(doc.first_child());
    std::array<CountingWaiter, 10> waiters;
    TDealingRatesModel& model = *rates.FindByCurrencies("EUR", "USD");
    for (auto& w : waiters)
        model.Waiters().AddWaiter(&w);
    // Alternate between two quotes so every update is a real move.
    const std::string bids[2] = {"1.2001", "1.2003"};
    const std::string asks[2] = {"1.2003", "1.2005"};
    const std::string time = "20260304100001";
    int i = 0;
    for (auto _ : state) {
        rates.FindOffer("EUR", "USD", "S")->ApplyRate(bids[i], time, 46085.5);
        rates.FindOffer("EUR", "USD", "B")->ApplyRate(asks[i], time, 46085.5);
        i ^= 1;
    }
    benchmark::DoNotOptimize(waiters[0].calls);
}
BENCHMARK(BM_ApplyQuoteBothSides);
