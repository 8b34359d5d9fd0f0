// Message batches parsed with pugixml and applied through the batch dispatch, against pugixml
// parsing the same bytes alone: a batch of 1,000 quotes at 3, 40 and 1,000 pairs loaded, and a
// 100 KB batch of quotes for 50 instruments with trades, orders and accounts at 50 and 1,000
// instruments loaded. The goal is at most three times the parse alone, flat in the pairs loaded.
#include "PairMessages.h"

#include "market/AccountContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListContainer.h"
#include "trading/ServerMsgContainer.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <string>

using namespace korvane;
using namespace korvane::bench;

namespace {

constexpr int BatchSize = 1000;
constexpr size_t MixedBatchBytes = 100 * 1024;
constexpr int QuotedPairs = 50;

// Quotes spread over every loaded pair; every fifth one also moves the day's high and low.
std::string Quote(int instrumentId, int i) {
    const std::string bid = i % 2 ? "1.2001" : "1.2003";
    const std::string ask = i % 2 ? "1.2003" : "1.2005";
    std::string xml = "<pair act=\"U\" instrument_id=\"" + std::to_string(instrumentId) +
                      "\" time=\"20260304100000\" datetime=\"" + std::to_string(QuoteMs + i) +
                      "\" buy_rate=\"" + ask + "\" sell_rate=\"" + bid + "\"";
    if (i % 5 == 0)
        xml += " high_buy_rate=\"1.2110\" low_sell_rate=\"1.1890\"";
    return xml + "/>";
}

std::string QuoteBatch(int pairs) {
    std::string xml = "<messages last=\"2000\" last_brcast=\"0\">";
    for (int i = 0; i < BatchSize; ++i)
        xml += Quote(i % pairs + 1, i);
    return xml + "</messages>";
}

// Rounds of 50 quotes, ten trades, ten stop orders and two accounts, to 100 KB. The same ids
// come back every round, so after the first batch every message is an update.
std::string MixedBatch() {
    std::string xml = "<messages last=\"2000\" last_brcast=\"0\">";
    for (int round = 0; xml.size() < MixedBatchBytes; ++round) {
        for (int p = 0; p < QuotedPairs; ++p)
            xml += Quote(p + 1, round * QuotedPairs + p);
        for (int t = 0; t < 10; ++t) {
            const std::string id = std::to_string(t + 1);
            const std::string account = t % 2 ? "2" : "1";
            const std::string ccy1 = PairCurrency(t);
            xml += "<trade act=\"U\" trade_id=\"T" + id + "\" trade_n=\"" + id + "\" acct_id=\"" + account +
                   "\" ccy1=\"" + ccy1 +
                   "\" ccy2=\"USD\" amount=\"100000\" sb=\"B\" open_rate=\"1.2000\" "
                   "open_time=\"1772618400250\" comm=\"5\" interest=\"0.25\" owner=\"demo\"/>";
            xml += "<order act=\"U\" order_id=\"O" + id + "\" order_n=\"" + id + "\" acct_id=\"" + account +
                   "\" ccy1=\"" + ccy1 +
                   "\" ccy2=\"USD\" amount=\"100000\" sb=\"S\" rate=\"1.1900\" "
                   "time=\"1772618400250\" cond_type=\"S\" trade_id=\"T" +
                   id + "\" duration=\"0\"/>";
        }
        for (const char* account : {"1", "2"})
            xml += std::string("<account act=\"U\" acct_id=\"") + account +
                   "\" balance=\"100000\" used_mrgn=\"2000\" status=\"0\"/>";
    }
    return xml + "</messages>";
}

// No accounts, trades or orders, whichever rows ran before: the refresh after each batch goes
// over all of those, which the mixed rows measure.
void ClearTrading() {
    AccountContainer().Clear();
    CreateOpenPositionContainers();
    CreateOrderListContainers();
    OpenPositionContainer().Clear();
    OrderListContainer().Clear();
}

void SetBytes(benchmark::State& state, const std::string& batch) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(batch.size()));
}

void ParseOnly(benchmark::State& state, const std::string& batch) {
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(batch.data(), batch.size()));
    }
    SetBytes(state, batch);
}

void ParseAndApply(benchmark::State& state, const std::string& batch) {
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(batch.data(), batch.size());
        ServerMsgContainer().AfterOpenXML(doc.document_element());
    }
    SetBytes(state, batch);
}

} // namespace

static void BM_BatchParseOnly(benchmark::State& state) {
    ParseOnly(state, QuoteBatch(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BatchParseOnly)->Arg(3)->Arg(40)->Arg(1000);

static void BM_BatchParseAndApply(benchmark::State& state) {
    const int pairs = static_cast<int>(state.range(0));
    LoadSnapshot(pairs);
    ClearTrading();
    ParseAndApply(state, QuoteBatch(pairs));
}
BENCHMARK(BM_BatchParseAndApply)->Arg(3)->Arg(40)->Arg(1000);

static void BM_MixedBatchParseOnly(benchmark::State& state) {
    ParseOnly(state, MixedBatch());
}
BENCHMARK(BM_MixedBatchParseOnly);

// Quotes, trades, orders and accounts, with 50 or 1,000 instruments loaded.
static void BM_MixedBatchParseAndApply(benchmark::State& state) {
    LoadSnapshot(static_cast<int>(state.range(0)));
    LoadAccounts();
    const std::string batch = MixedBatch();
    ParseAndApply(state, batch);
    // Time per message, to compare across the instruments loaded.
    pugi::xml_document doc;
    doc.load_buffer(batch.data(), batch.size());
    const auto children = doc.document_element().children();
    const double messages = static_cast<double>(std::distance(children.begin(), children.end()));
    state.counters["message"] = benchmark::Counter(messages * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixedBatchParseAndApply)->Arg(50)->Arg(1000);
