// Building the script editor's completion list with the caret at the end of a 5,000-line script
// against one pass of the language's tokenizer over the same text: the ratio counts.
#include "alerts/ScriptCompletion.h"
#include "TokenizerPass.h"
#include "script/BuiltinCatalogue.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

using namespace korvane;

namespace {

const std::string& LongScript() {
    static const std::string text = [] {
        const char* const pattern[] = {
            "fast%d := mov(CLOSE, 12, E); { the quick average }",
            "slow%d := mov(CLOSE, 26, E);",
            "spread%d := fast%d - slow%d;",
            "signal := IF(cross(fast%d, slow%d), 1.5E3, -1) + ref(HIGH, -2);",
            "label := 'rising';",
        };
        std::string out;
        char line[160];
        for (int i = 0; i < 5000; ++i) {
            std::snprintf(line, sizeof line, pattern[i % 5], i / 50, i / 50, i / 50);
            out += line;
            out += "\r\n";
        }
        return out;
    }();
    return text;
}

void CompletionListAtTheEnd(benchmark::State& state) {
    RegisterBuiltinFunctions();
    const std::string& text = LongScript();
    TScriptTokens tokens; // kept by the editor from one list to the next
    for (auto _ : state)
        benchmark::DoNotOptimize(
            CodeCompletionItems(tokens, text, static_cast<int>(text.size()), FunctionCatalogue()).size());
}
BENCHMARK(CompletionListAtTheEnd)->Unit(benchmark::kMillisecond);

void TokenizeWithParser(benchmark::State& state) {
    TokenizerPasses(state, LongScript());
}
BENCHMARK(TokenizeWithParser)->Unit(benchmark::kMillisecond);

} // namespace
