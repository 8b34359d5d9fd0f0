// A full batch of output events (1,025) over 50 running trading systems with three outputs each,
// through the set's trading rules, against looking each event's instance and output up in hash maps.
#include "alerts/TradingSystemsSet.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

using namespace korvane;

namespace {

// Event e goes to instance e % 50, output e % 3 and carries e % 4. BatchSize 1025 is twenty full
// rounds of the 50 instances plus 25 more. For example, e = 53 goes to instance 3, "Exit" (53 % 3
// = 2), value 1 and round 1.
constexpr int Instances = 50;
constexpr int BatchSize = 1025;
const char* const OutputNames[] = {"Buy", "Sell", "Exit"};

class TBenchInstance final : public ITradingInstance {
public:
    // Each instance gets the three outputs, each with trading enabled and an event count of 2.
    // AddOutput's result is taken as a trading-system descriptor so that these fields can be set.
    explicit TBenchInstance(std::string id) : id_(std::move(id)) {
        for (const char* name : OutputNames) {
            auto& out = static_cast<TTradingSystemPointDescriptor&>(outputs_.AddOutput(name));
            out.VarName = name;
            out.tradingEnabled = true;
            out.Action.eventCount = 2;
        }
    }
    const std::string& InstanceId() const override { return id_; }
    int32_t InstrumentId() const override { return 1; }
    int32_t IntervalCode() const override { return 60; }
    const std::string& Side() const override { return side_; }
    std::string Caption() const override { return id_; }
    bool IsTrading() const override { return true; }
    void StopTrading() override {}
    uint8_t GetRealTimeEventKind() const override { return 0; }
    TTradingSystemPointDescriptorList& TradingOutputs() override { return outputs_; }
    // These setters do nothing, so no pass changes what an instance reports and every timed pass
    // starts from the same instance state.
    void IncrementEventCount(const std::string&, int) override {}
    TDateTime LastEventBarTime() const override { return 0; }
    void SetLastEventBarTime(TDateTime) override {}
    int64_t ActiveAccountId() const override { return 1001234; }
    int64_t EditedAccountId() const override { return 1001234; }
    double TradingAmount() const override { return 1; }

private:
    std::string id_;
    std::string side_ = "B";
    TTradingSystemPointDescriptorList outputs_;
};

// Ids differ only in the last five digits (10000 to 10049), so all 50 are distinct and of one
// length.
std::string InstanceIdOf(int i) {
    return "202601011200" + std::to_string(10000 + i);
}

std::vector<TalertEventInfo> Batch() {
    std::vector<TalertEventInfo> batch;
    for (int e = 0; e < BatchSize; ++e)
        batch.push_back({InstanceIdOf(e % Instances), "DEF", OutputNames[e % 3],
                         TalertValue{false, double(e % 4)}, e / Instances, false, false, -1});
    return batch;
}

void BM_ProcessEvents(benchmark::State& state) {
    // Counts the orders instead of sending them.
    struct TCountedOrders final : ITradingSystemOrders {
        int Count = 0;
        // Returns the running count, so Count ends as the number of orders sent over all passes.
        int32_t Send(const ITradingInstance&, const TtradingAction&) override { return ++Count; }
    } counted;
    TTradingSystemsSet set(counted);
    // A reference keeps the total reachable after the loop, so DoNotOptimize sees the orders
    // counted.
    int& orders = counted.Count;
    for (int i = 0; i < Instances; ++i)
        set.AddInstance(std::make_unique<TBenchInstance>(InstanceIdOf(i)));
    const std::vector<TalertEventInfo> batch = Batch();
    for (auto _ : state)
        set.ProcessEvents(batch);
    benchmark::DoNotOptimize(orders);
}
BENCHMARK(BM_ProcessEvents);

// 150 counters, one per instance and output. Each event costs two finds, and its counter is
// incremented when its value is nonzero.
void BM_HashLookups(benchmark::State& state) {
    std::unordered_map<std::string, std::unordered_map<std::string, int>> instances;
    for (int i = 0; i < Instances; ++i)
        for (const char* name : OutputNames)
            instances[InstanceIdOf(i)][name] = 0;
    const std::vector<TalertEventInfo> batch = Batch();
    for (auto _ : state)
        for (const TalertEventInfo& e : batch) {
            auto found = instances.find(e.InstanceId);
            if (found != instances.end()) {
                auto output = found->second.find(e.OutputName);
                if (output != found->second.end())
                    output->second += e.Value.Number != 0;
            }
        }
    benchmark::DoNotOptimize(instances);
}
BENCHMARK(BM_HashLookups);

} // namespace
