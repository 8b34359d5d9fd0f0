// A batch of 1,000 "pair" quote messages parsed with pugixml and applied through the market
// containers, against pugixml parsing the same bytes alone, at 3, 40 and 1,000 pairs loaded.
// The goal is at most three times the parse alone.
#include "PairMessages.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace korvane;
using namespace korvane::bench;

namespace {

constexpr int BatchSize = 1000;

// Quotes spread over every loaded pair; every fifth one also moves the day's high and low.
std::string QuoteBatch(int pairs) {
    std::string xml = "<messages>";
    for (int i = 0; i < BatchSize; ++i) {
        const std::string bid = i % 2 ? "1.2001" : "1.2003";
        const std::string ask = i % 2 ? "1.2003" : "1.2005";
        xml += "<pair act=\"U\" instrument_id=\"" + std::to_string(i % pairs + 1) +
               "\" time=\"20260304100000\" datetime=\"" + std::to_string(QuoteMs + i) + "\" buy_rate=\"" +
               ask + "\" sell_rate=\"" + bid + "\"";
        if (i % 5 == 0)
            xml += " high_buy_rate=\"1.2110\" low_sell_rate=\"1.1890\"";
        xml += "/>";
    }
    return xml + "</messages>";
}

void SetBytes(benchmark::State& state, const std::string& batch) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(batch.size()));
}

} // namespace

static void BM_BatchParseOnly(benchmark::State& state) {
    const std::string batch = QuoteBatch(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(batch.data(), batch.size()));
    }
    SetBytes(state, batch);
}
BENCHMARK(BM_BatchParseOnly)->Arg(3)->Arg(40)->Arg(1000);

static void BM_BatchParseAndApply(benchmark::State& state) {
    const int pairs = static_cast<int>(state.range(0));
    LoadSnapshot(pairs);
    const std::string batch = QuoteBatch(pairs);
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(batch.data(), batch.size());
        for (const pugi::xml_node& node : doc.first_child().children("pair"))
            ApplyPairMessage(ReadPairMessage(node), 46085.5);
    }
    SetBytes(state, batch);
}
BENCHMARK(BM_BatchParseAndApply)->Arg(3)->Arg(40)->Arg(1000);
