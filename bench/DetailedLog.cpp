#include "core/DetailedLog.h"
#include "core/Dictionary.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The caller's cost of one log line: format and queue, no file access.
void BM_WriteLogQueuesALine(benchmark::State& state) {
    const std::string home = (std::filesystem::temp_directory_path() / "korvane-bench-log").string();
    setenv("KORVANE_HOME", home.c_str(), 1);
    korvane::SetDetailedLogging(true);
    const korvane::TDateTime t = korvane::Now();
    int64_t n = 0;
    for (auto _ : state) {
        korvane::WriteLog("Request getMessages answered in 42 ms", korvane::LogName::RequestResponse,
                          korvane::LogLevel::Info, t);
        if (++n % 100'000 == 0) {
            state.PauseTiming();
            korvane::SetDetailedLogging(false); // drop instead of writing files
            korvane::FlushDetailedLog();
            korvane::SetDetailedLogging(true);
            state.ResumeTiming();
        }
    }
    korvane::SetDetailedLogging(false);
    korvane::FlushDetailedLog();
    korvane::StopDetailedLogger();
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_WriteLogQueuesALine);

// A window localising itself: a lookup by name in a dictionary of a few thousand terms.
void BM_GetTextInLargeDictionary(benchmark::State& state) {
    korvane::TDictionary d;
    for (int i = 0; i < 5000; ++i)
        d.AddTerm(i, "Term" + std::to_string(i), "Text " + std::to_string(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(d.GetText("Term4999", "default"));
}
BENCHMARK(BM_GetTextInLargeDictionary);

} // namespace
