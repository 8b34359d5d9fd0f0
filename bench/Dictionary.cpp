// One dictionary lookup by term name among 5,000 terms, beside a plain hash map from name to text
// looked up the same way (the text copied out, as GetText gives it).
#include "core/Dictionary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <unordered_map>

using namespace korvane;

namespace {

constexpr int TermCount = 5000;

// Names shaped like the program's terms: a window or class name, then what the text is for.
std::vector<std::string> TermNames() {
    std::vector<std::string> names;
    for (int i = 0; i < TermCount; ++i)
        names.push_back("TMessagesWindowColumn" + std::to_string(i) + "Caption");
    return names;
}

// The names in the order the lookups take them: shuffled, so no lookup follows the list.
std::vector<std::string> LookupOrder(std::vector<std::string> names) {
    std::shuffle(names.begin(), names.end(), std::mt19937(7));
    return names;
}

} // namespace

static void BM_DictionaryGetText(benchmark::State& state) {
    const std::vector<std::string> names = TermNames();
    TDictionary dictionary;
    for (int i = 0; i < TermCount; ++i)
        dictionary.AddTerm(i, names[i], "Text of term " + std::to_string(i));
    const std::vector<std::string> order = LookupOrder(names);
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dictionary.GetText(order[next], "default"));
        next = next + 1 == order.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_DictionaryGetText);

static void BM_DictionaryGetTextReference(benchmark::State& state) {
    const std::vector<std::string> names = TermNames();
    std::unordered_map<std::string, std::string> texts;
    for (int i = 0; i < TermCount; ++i)
        texts.emplace(names[i], "Text of term " + std::to_string(i));
    const std::vector<std::string> order = LookupOrder(names);
    size_t next = 0;
    for (auto _ : state) {
        const auto it = texts.find(order[next]);
        benchmark::DoNotOptimize(it == texts.end() ? std::string("default") : it->second);
        next = next + 1 == order.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_DictionaryGetTextReference);
