// The options object's heavy operations, each beside a reference run in the same program:
// building the catalogue (reference: the same names and plain properties put into a vector
// and a hash map), loading a full options file (reference: pugixml loading the same file) and
// one drawing-tables refresh.
#include "settings/ProgramOptions.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>
#include <unordered_map>

using namespace korvane;

namespace {

std::string TempFile() {
    return (std::filesystem::temp_directory_path() /
            ("korvane-bench-options-" + std::to_string(getpid()) + ".xml"))
        .string();
}

void CollectNames(const TtreePrList& node, std::vector<std::string>& names) {
    for (const auto& child : node.Children()) {
        names.push_back(child->Name());
        CollectNames(*child, names);
    }
}

// A full options file with every option, removed when the benchmark ends.
struct OptionsFile {
    std::string path = TempFile();
    OptionsFile() { TProgramOptions(nullptr).SaveToFile(path); }
    ~OptionsFile() { std::filesystem::remove(path); }
};

} // namespace

static void BM_BuildCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        TProgramOptions options(nullptr);
        benchmark::DoNotOptimize(&options);
    }
}
BENCHMARK(BM_BuildCatalogue)->Unit(benchmark::kMillisecond);

static void BM_BuildCatalogueReference(benchmark::State& state) {
    std::vector<std::string> names;
    CollectNames(TProgramOptions(nullptr).OptionTree(), names);
    for (auto _ : state) {
        std::vector<std::unique_ptr<Tprop>> props;
        std::unordered_map<std::string, Tprop*> byName;
        for (const auto& name : names) {
            props.push_back(std::make_unique<TintDef>(0, 0, 1));
            byName.emplace(name, props.back().get());
        }
        benchmark::DoNotOptimize(byName);
    }
    state.counters["options"] = static_cast<double>(names.size());
}
BENCHMARK(BM_BuildCatalogueReference)->Unit(benchmark::kMillisecond);

static void BM_LoadOptionsFile(benchmark::State& state) {
    const OptionsFile file;
    TProgramOptions options(nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(options.LoadFromFile(file.path, false));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file.path));
}
BENCHMARK(BM_LoadOptionsFile)->Unit(benchmark::kMillisecond);

static void BM_LoadOptionsFileReference(benchmark::State& state) {
    const OptionsFile file;
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(file.path.c_str()));
    }
}
BENCHMARK(BM_LoadOptionsFileReference)->Unit(benchmark::kMillisecond);

static void BM_ApplyToDrawingGlobals(benchmark::State& state) {
    TProgramOptions options(nullptr);
    for (auto _ : state)
        options.ApplyToDrawingGlobals();
}
BENCHMARK(BM_ApplyToDrawingGlobals)->Unit(benchmark::kMillisecond);

static void BM_FindEveryOption(benchmark::State& state) {
    TProgramOptions options(nullptr);
    std::vector<std::string> names;
    CollectNames(options.OptionTree(), names);
    for (auto _ : state)
        for (const auto& name : names)
            benchmark::DoNotOptimize(options.OptionTree().FindByName(name));
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_FindEveryOption)->Unit(benchmark::kMicrosecond);
