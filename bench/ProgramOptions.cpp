// The options object's heavy operations, each beside a reference run in the same program:
// building the catalogue (reference: the same names and plain properties put into a vector
// and a hash map), loading a full options file (reference: pugixml loading the same file),
// writing every option to the registry stand-in (reference: one atomic write of the same
// registry file), a lookup of every option and one drawing-tables refresh.
#include "settings/ProgramOptions.h"
#include "platform/FileStamp.h"
#include "platform/Registry.h"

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

static void BM_OptionsToRegistry(benchmark::State& state) {
    const std::string file = TempFile() + ".reg";
    TProgramOptions options(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(file);
        TRegistryStore store(file);
        TRegistry reg(store);
        reg.OpenKey(std::string(KorvaneRegistryRoot) + "\\GraphOptions", true);
        state.ResumeTiming();
        options.SaveToRegistry(reg);
    }
    state.counters["values"] = static_cast<double>(
        TRegistryStore(file).ValueNames({"Software", "Morvex", "Korvane", "GraphOptions"}).size());
    std::filesystem::remove(file);
}
BENCHMARK(BM_OptionsToRegistry)->Unit(benchmark::kMillisecond);

static void BM_OptionsToRegistryReference(benchmark::State& state) {
    const std::string file = TempFile() + ".reg";
    {
        TProgramOptions options(nullptr);
        TRegistryStore store(file);
        TRegistry reg(store);
        reg.OpenKey(std::string(KorvaneRegistryRoot) + "\\GraphOptions", true);
        options.SaveToRegistry(reg);
    }
    std::string bytes;
    ReadWholeFile(file, bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteFileAtomic(file, bytes));
    state.counters["bytes"] = static_cast<double>(bytes.size());
    std::filesystem::remove(file);
}
BENCHMARK(BM_OptionsToRegistryReference)->Unit(benchmark::kMillisecond);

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
