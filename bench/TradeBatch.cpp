// A batch of new-trade messages applied through the batch dispatch at 500, 5,000 and 50,000
// messages: the time per message must stay flat (no per-message revaluation of every open
// trade). "message" is the time per message; compare it across the sizes in one run. The
// longest main-thread turn of such a batch arriving from a poll, and the end of a batch with
// that many trades open, are measured beside it.
#include "PairMessages.h"

#include "core/MainThread.h"
#include "market/OpenPositionContainer.h"
#include "market/PAMOpenPositionContainer.h"
#include "server/CommandResult.h"
#include "trading/ServerMsgContainer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace korvane;
using namespace korvane::bench;

namespace {

constexpr int Pairs = 40;

// n trades over every pair and both accounts, each one new.
std::string NewTradeBatch(int n) {
    std::string xml = "<messages last=\"2000\" last_brcast=\"0\">";
    for (int t = 0; t < n; ++t) {
        const std::string id = std::to_string(t + 1);
        xml += "<trade act=\"U\" trade_id=\"T" + id + "\" trade_n=\"" + id + "\" acct_id=\"" +
               (t % 2 ? "2" : "1") + "\" ccy1=\"" + PairCurrency(t % Pairs) +
               "\" ccy2=\"USD\" amount=\"100000\" sb=\"" + (t % 3 ? "B" : "S") +
               "\" open_rate=\"1.2000\" open_time=\"1772618400250\" comm=\"5\" interest=\"0.25\" "
               "owner=\"demo\"/>";
    }
    return xml + "</messages>";
}

} // namespace

static void BM_NewTradeBatch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    LoadSnapshot(Pairs);
    LoadAccounts();
    const std::string batch = NewTradeBatch(n);
    for (auto _ : state) {
        state.PauseTiming();
        OpenPositionContainer().Clear();
        PAMOpenPositionContainer().Clear();
        pugi::xml_document doc;
        doc.load_buffer(batch.data(), batch.size());
        state.ResumeTiming();
        ServerMsgContainer().AfterOpenXML(doc.document_element());
    }
    state.counters["message"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NewTradeBatch)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The end of a batch with n trades open: every trade valued once, the summary and the
// consolidated positions rebuilt. One quote message triggers it, after something the valuation
// reads changed outside its view (which values every trade).
static void BM_BatchEndWithOpenTrades(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    LoadSnapshot(Pairs);
    LoadAccounts();
    PAMOpenPositionContainer().Clear();
    const std::string trades = NewTradeBatch(n);
    pugi::xml_document doc;
    doc.load_buffer(trades.data(), trades.size());
    ServerMsgContainer().AfterOpenXML(doc.document_element());
    const std::string quote =
        "<messages last=\"2001\" last_brcast=\"0\"><pair act=\"U\" instrument_id=\"1\" "
        "datetime=\"1772618400250\" buy_rate=\"1.2003\" sell_rate=\"1.2001\"/></messages>";
    pugi::xml_document quoteDoc;
    quoteDoc.load_buffer(quote.data(), quote.size());
    for (auto _ : state) {
        OpenPositionContainer().ValueAllNext();
        ServerMsgContainer().AfterOpenXML(quoteDoc.document_element());
    }
}
BENCHMARK(BM_BatchEndWithOpenTrades)->Arg(500)->Arg(50000)->Unit(benchmark::kMillisecond);

// A poll's batch of n new trades as the session hands it over: applied in slices, each a turn
// of the main thread. "longest_turn" is the longest time the main thread was held (ms).
static void BM_PollBatchLongestTurn(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    LoadSnapshot(Pairs);
    LoadAccounts();
    const std::string batch = NewTradeBatch(n);
    double longest = 0;
    const auto turn = [&longest](const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        longest = std::max(
            longest,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    };
    for (auto _ : state) {
        state.PauseTiming();
        OpenPositionContainer().Clear();
        PAMOpenPositionContainer().Clear();
        auto result = std::make_shared<TKOCommandResult>();
        result->XmlParsed = static_cast<bool>(result->Document.load_buffer(batch.data(), batch.size()));
        state.ResumeTiming();
        turn([&] { ServerMsgContainer().ProcessCommandResult(result); });
        while (ServerMsgContainer().PendingBatches() > 0)
            turn([] { DrainMainThreadQueue(); });
    }
    state.counters["longest_turn"] = longest;
}
BENCHMARK(BM_PollBatchLongestTurn)->Arg(500)->Arg(50000)->Unit(benchmark::kMillisecond);

namespace {

// A poll's batch as the session hands it over, applied to its end.
void ApplyPoll(const std::string& xml) {
    auto result = std::make_shared<TKOCommandResult>();
    result->XmlParsed = static_cast<bool>(result->Document.load_buffer(xml.data(), xml.size()));
    ServerMsgContainer().ProcessCommandResult(result);
    while (ServerMsgContainer().PendingBatches() > 0)
        DrainMainThreadQueue();
}

void OpenTrades(int open) {
    LoadSnapshot(Pairs);
    LoadAccounts();
    PAMOpenPositionContainer().Clear();
    ApplyPoll(NewTradeBatch(open));
}

// k of the open trades changed: their interest moves by the round.
std::string ChangedTradeBatch(int k, int open, int round) {
    std::string xml = "<messages last=\"5000\" last_brcast=\"0\">";
    for (int i = 0; i < k; ++i) {
        const int t = static_cast<int>((static_cast<int64_t>(i) * 7919) % open);
        const std::string id = std::to_string(t + 1);
        xml += "<trade act=\"U\" trade_id=\"T" + id + "\" trade_n=\"" + id + "\" acct_id=\"" +
               (t % 2 ? "2" : "1") + "\" ccy1=\"" + PairCurrency(t % Pairs) +
               "\" ccy2=\"USD\" amount=\"100000\" sb=\"" + (t % 3 ? "B" : "S") +
               "\" open_rate=\"1.2000\" open_time=\"1772618400250\" comm=\"5\" interest=\"" +
               std::to_string(round % 50) + ".25\" owner=\"demo\"/>";
    }
    return xml + "</messages>";
}

} // namespace

// A poll that brings nothing new (a quote repeating the rates its pair shows) with that many trades
// open; 500 open trades are the reference: the cost must not grow with the open trades.
static void BM_PollNothingNew(benchmark::State& state) {
    OpenTrades(static_cast<int>(state.range(0)));
    const std::string quote =
        "<messages last=\"2001\" last_brcast=\"0\"><pair act=\"U\" instrument_id=\"1\" "
        "datetime=\"1772618400250\" buy_rate=\"1.2003\" sell_rate=\"1.2001\"/></messages>";
    ApplyPoll(quote); // the first one moves the quote
    for (auto _ : state)
        ApplyPoll(quote);
}
BENCHMARK(BM_PollNothingNew)->Arg(500)->Arg(50000)->Unit(benchmark::kMillisecond);

// A poll that changes k of the open trades ({k, open}); "trade" is the time per changed trade,
// which must stay flat in k and in the open trades (500 open trades are the reference).
static void BM_PollChangingTrades(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0)), open = static_cast<int>(state.range(1));
    OpenTrades(open);
    std::vector<std::string> polls;
    for (int round = 0; round < 2; ++round)
        polls.push_back(ChangedTradeBatch(k, open, round));
    size_t next = 0;
    for (auto _ : state)
        ApplyPoll(polls[next++ % polls.size()]);
    state.counters["trade"] =
        benchmark::Counter(static_cast<double>(k) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PollChangingTrades)
    ->Args({10, 500})
    ->Args({100, 500})
    ->Args({10, 50000})
    ->Args({100, 50000})
    ->Args({1000, 50000})
    ->Unit(benchmark::kMillisecond);
