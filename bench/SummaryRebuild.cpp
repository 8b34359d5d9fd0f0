// The positions summary rebuilt from 500 open trades over 60 pairs, with and without its
// margin-call step. The step looks up the open amount of every line's instrument and side; it
// must stay a small part of the rebuild (the rebuild with it at most twice the one without, in
// the same run), so the open amounts are summed once per rebuild, not once per line.
#include "PairMessages.h"

#include "grids/SummaryPositions.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace korvane;
using namespace korvane::bench;

namespace {

constexpr int Pairs = 60;
constexpr int Trades = 500;

void LoadTrades() {
    std::string xml = "<trades>";
    for (int t = 0; t < Trades; ++t) {
        const std::string id = std::to_string(t + 1);
        xml += "<trade trade_id=\"T" + id + "\" trade_n=\"" + id + "\" acct_id=\"" + (t % 2 ? "2" : "1") +
               "\" ccy1=\"" + PairCurrency(t % Pairs) + "\" ccy2=\"USD\" amount=\"100000\" sb=\"" +
               ((t / Pairs) % 3 ? "B" : "S") +
               "\" open_rate=\"1.2000\" open_time=\"1772618400250\" comm=\"5\" "
               "interest=\"0.25\"/>";
    }
    pugi::xml_document doc;
    doc.load_string((xml + "</trades>").c_str());
    OpenPositionContainer().OpenFromXML(doc.document_element());
}

void Rebuild(benchmark::State& state, bool marginCall) {
    LoadSnapshot(Pairs);
    LoadAccounts();
    LoadTrades();
    TSummaryPosInfoList infos;
    TSummaryPosList list;
    for (auto _ : state) {
        list.Build(SummaryTrades(false), infos, {false, marginCall});
        benchmark::DoNotOptimize(list.Count());
    }
    state.counters["lines"] = list.Count();
}

} // namespace

static void BM_SummaryRebuild(benchmark::State& state) {
    Rebuild(state, true);
}
static void BM_SummaryRebuildWithoutMarginCall(benchmark::State& state) {
    Rebuild(state, false);
}
BENCHMARK(BM_SummaryRebuild);
BENCHMARK(BM_SummaryRebuildWithoutMarginCall);
