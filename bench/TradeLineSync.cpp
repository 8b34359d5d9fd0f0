// A price pane's trade-line pass over 1,000 trades and 1,000 orders when nothing changed (every
// line is kept), against a plain loop that looks each model up in a hash set of them.
#include "chart/Layers.h"
#include "chart/ObjectGroup.h"
#include "chartwin/TradeObjectSync.h"
#include "market/OrderListModel.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_set>

using namespace korvane;

namespace {

constexpr int Count = 1000;

TTradeLineModels Models() {
    TTradeLineModels models;
    for (int i = 0; i < Count; ++i) {
        auto trade = std::make_shared<TOpenPositionModel>();
        trade->TradeId = "T" + std::to_string(i);
        trade->OpenRateValue = 1.1 + i * 0.0001;
        models.Positions.push_back(trade);
        auto order = std::make_shared<TOrderListModel>();
        order->SetOrderId("O" + std::to_string(i));
        // Half are stops on the trades, half entry orders.
        order->SetCondType(i % 2 ? "S" : "ES");
        order->SetTradeId(i % 2 ? trade->TradeId : "");
        order->SetRate(1.0 + i * 0.0001);
        models.Orders.push_back(order);
    }
    return models;
}

void UnchangedPass(benchmark::State& state) {
    TLayerSet layers;
    const TChartObjectContext context{nullptr, nullptr, nullptr, nullptr, &layers.GetLayer("Default"),
                                      &layers};
    Tgroup objects(context);
    const TTradeLineModels models = Models();
    SyncTradeLines(objects, context, models, nullptr);
    for (auto _ : state) {
        SyncTradeLines(objects, context, models, nullptr);
        benchmark::DoNotOptimize(objects.Count());
    }
    objects.Clear(true);
}
BENCHMARK(UnchangedPass);

void HashSetLookups(benchmark::State& state) {
    const TTradeLineModels models = Models();
    for (auto _ : state) {
        std::unordered_set<const void*> set;
        for (const auto& m : models.Positions)
            set.insert(m.get());
        for (const auto& m : models.Orders)
            set.insert(m.get());
        int found = 0;
        for (const auto& m : models.Positions)
            found += int(set.count(m.get()));
        for (const auto& m : models.Orders)
            found += int(set.count(m.get()));
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(HashSetLookups);

} // namespace
