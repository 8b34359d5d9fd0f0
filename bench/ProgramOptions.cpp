// Building the options catalogue, loading a full options file and one drawing-tables refresh:
// every lookup walks the tree by name, so these show what that costs.
#include "settings/ProgramOptions.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

using namespace korvane;

namespace {
std::string TempFile() {
    return (std::filesystem::temp_directory_path() /
            ("korvane-bench-options-" + std::to_string(getpid()) + ".xml"))
        .string();
}
} // namespace

static void BM_BuildCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        TProgramOptions options(nullptr);
        benchmark::DoNotOptimize(&options);
    }
}
BENCHMARK(BM_BuildCatalogue)->Unit(benchmark::kMillisecond);

static void BM_LoadOptionsFile(benchmark::State& state) {
    const std::string file = TempFile();
    TProgramOptions options(nullptr);
    options.SaveToFile(file);
    for (auto _ : state)
        benchmark::DoNotOptimize(options.LoadFromFile(file, false));
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadOptionsFile)->Unit(benchmark::kMillisecond);

static void BM_ApplyToDrawingGlobals(benchmark::State& state) {
    TProgramOptions options(nullptr);
    for (auto _ : state)
        options.ApplyToDrawingGlobals();
}
BENCHMARK(BM_ApplyToDrawingGlobals)->Unit(benchmark::kMillisecond);
