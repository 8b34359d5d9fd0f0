// The tick and candle storage: one live quote into all holders of an instrument, and loading the
// largest cache file and history reply, each beside its reference (a plain loop of the same
// updates, pugixml parsing the same bytes alone). Live heap bytes per stored candle are reported
// as "bytes_per_candle".
#include "core/DateTime.h"
#include "market/CandleIntervals.h"
#include "market/HistoryCache.h"
#include "market/TicCandleStorage.h"
#include "platform/FileStamp.h"

#include "LiveHolders.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

// Live heap bytes, for the memory per candle.
static std::atomic<int64_t> LiveBytes{0};

void* operator new(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    LiveBytes += static_cast<int64_t>(malloc_usable_size(p));
    return p;
}
void operator delete(void* p) noexcept {
    if (p)
        LiveBytes -= static_cast<int64_t>(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    operator delete(p);
}

using namespace korvane;

namespace {

constexpr int Instrument = 1;
constexpr int CacheCandles = 4999; // the most a cache file holds: "CndlPodval" 5000 less the forming one
constexpr int ReplyCandles = 65535;

// A history document of `count` one-minute candles in the simple form, oldest first.
std::string MinuteCandles(int count, const std::string& root) {
    std::string xml = root + "\n";
    const TDateTime first = EncodeDateTime(2026, 3, 1);
    for (int i = 0; i < count; ++i) {
        const TDateTime start = first + i / 1440.0;
        const std::string p = std::to_string(1.2 + (i % 97) / 10000.0).substr(0, 6);
        xml += "<Candle open=\"" + p + "\" last=\"" + p + "\" min=\"" + p + "\" max=\"" + p +
               "\" starttime=\"" + FormatDateTime("yyyy-mm-dd hh:nn:ss", start) + "\" endtime=\"" +
               FormatDateTime("yyyy-mm-dd hh:nn:ss", start + 1 / 1440.0) + "\" vol=\"" +
               std::to_string(i % 50 + 1) + "\"/>\n";
    }
    return xml + "</Candles>\n";
}

// Both sides of one interval merged from `root`, as a finished load leaves them.
void MergeBothSides(TTicCandleStorage& storage, const pugi::xml_node& root, int maximum) {
    storage.GetHolder(Instrument, 1, TQuoteSide::Bid)->AfterOpenXMLBothSides(root, maximum);
}

} // namespace

static void BM_TickIntoStorage(benchmark::State& state) {
    TTicCandleStorage storage;
    TDateTime now = EncodeDateTime(2026, 3, 4, 10, 0);
    PrepareLiveHolders(storage, Instrument, now);
    double rate = 1.2;
    for (auto _ : state) {
        now += 0.25 / 86400; // four quotes a second
        rate += rate < 1.3 ? 0.0001 : -0.05;
        storage.ProcessNewTick(Instrument, TQuoteSide::Bid, now, rate);
        storage.ProcessNewTick(Instrument, TQuoteSide::Ask, now, rate + 0.0002);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TickIntoStorage);

// Reference: the same 26 candle updates written as a plain loop over plain records.
static void BM_TickPlainLoopReference(benchmark::State& state) {
    struct Plain {
        double open = 1.2, close = 1.2, low = 1.2, high = 1.2;
        int count = 1;
    };
    Plain candles[2][IntervalCount];
    double rate = 1.2;
    for (auto _ : state) {
        rate += rate < 1.3 ? 0.0001 : -0.05;
        for (auto& side : candles)
            for (Plain& c : side) {
                c.low = std::min(c.low, rate);
                c.high = std::max(c.high, rate);
                c.close = rate;
                ++c.count;
            }
        benchmark::DoNotOptimize(candles);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TickPlainLoopReference);

static void BM_LoadLargestCacheFile(benchmark::State& state) {
    const std::string file = (std::filesystem::temp_directory_path() / "korvane_bench_cache.xml").string();
    WriteFileAtomic(file, MinuteCandles(CacheCandles, "<Candles interval=\"1\" symbol=\"1\">"));
    // The last load's storage stays until the next is done, as a running terminal keeps loaded
    // holders: freeing all of it each time let the C library give the heap back and fault it in
    // again on the next load (the reference peaks lower and escapes that), which swung the
    // ratio with whatever ran before.
    std::unique_ptr<TTicCandleStorage> previous;
    for (auto _ : state) {
        auto storage = std::make_unique<TTicCandleStorage>();
        auto doc = LoadHistoryCache(file);
        MergeBothSides(*storage, doc->document_element(), CacheCandles + 1);
        benchmark::DoNotOptimize(storage->FindHolder(Instrument, 1, TQuoteSide::Ask)->Count());
        doc.reset(); // a finished load lets its document go
        previous = std::move(storage);
    }
    std::filesystem::remove(file);
    state.SetItemsProcessed(state.iterations() * CacheCandles);
}
BENCHMARK(BM_LoadLargestCacheFile)->Unit(benchmark::kMillisecond);

// Reference: reading the same file and parsing it with pugixml alone.
static void BM_LoadLargestCacheFilePugixmlReference(benchmark::State& state) {
    const std::string file =
        (std::filesystem::temp_directory_path() / "korvane_bench_cache_ref.xml").string();
    WriteFileAtomic(file, MinuteCandles(CacheCandles, "<Candles interval=\"1\" symbol=\"1\">"));
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(file.c_str()));
    }
    std::filesystem::remove(file);
    state.SetItemsProcessed(state.iterations() * CacheCandles);
}
BENCHMARK(BM_LoadLargestCacheFilePugixmlReference)->Unit(benchmark::kMillisecond);

static void BM_HistoryReply(benchmark::State& state) {
    const std::string reply = MinuteCandles(ReplyCandles, "<Candles>");
    for (auto _ : state) {
        TTicCandleStorage storage;
        pugi::xml_document doc;
        doc.load_buffer(reply.data(), reply.size());
        MergeBothSides(storage, doc.document_element(), ReplyCandles);
        benchmark::DoNotOptimize(storage.FindHolder(Instrument, 1, TQuoteSide::Ask)->Count());
    }
    // Memory of what stays once the load is done and the reply is gone.
    TTicCandleStorage storage;
    storage.GetHolder(Instrument, 1, TQuoteSide::Bid);
    const int64_t before = LiveBytes;
    {
        pugi::xml_document doc;
        doc.load_buffer(reply.data(), reply.size());
        MergeBothSides(storage, doc.document_element(), ReplyCandles);
        storage.FindHolder(Instrument, 1, TQuoteSide::Bid)->LoadCompleted();
    }
    const int stored = 2 * storage.FindHolder(Instrument, 1, TQuoteSide::Bid)->Count();
    state.counters["bytes_per_candle"] = static_cast<double>(LiveBytes - before) / stored;
    state.SetItemsProcessed(state.iterations() * ReplyCandles);
}
BENCHMARK(BM_HistoryReply)->Unit(benchmark::kMillisecond);

// Reference: pugixml parsing the same reply alone.
static void BM_HistoryReplyPugixmlReference(benchmark::State& state) {
    const std::string reply = MinuteCandles(ReplyCandles, "<Candles>");
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(reply.data(), reply.size()));
    }
    state.SetItemsProcessed(state.iterations() * ReplyCandles);
}
BENCHMARK(BM_HistoryReplyPugixmlReference)->Unit(benchmark::kMillisecond);
