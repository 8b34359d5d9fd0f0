// Highlighting a long script line by line against tokenizing the same text once with the
// language's tokenizer: the ratio counts.
#include "TokenizerPass.h"
#include "alerts/ExprHighlighter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace korvane;

namespace {

const std::vector<std::string>& ScriptLines() {
    static const std::vector<std::string> lines = [] {
        const char* const pattern[] = {
            "fast := mov(CLOSE, 12, E); // the quick average",
            "slow := mov(CLOSE, 26, E);",
            "{ a comment over",
            "  two lines }",
            "signal := IF(cross(fast, slow), 1.5E3, -1) + ref(HIGH, -2);",
            "label := 'rising';",
        };
        std::vector<std::string> out;
        for (int i = 0; i < 10000; ++i)
            out.push_back(pattern[i % 6]);
        return out;
    }();
    return lines;
}

void HighlightLines(benchmark::State& state) {
    const auto& lines = ScriptLines();
    TExprHighlighter highlighter;
    for (auto _ : state) {
        highlighter.ResetRange();
        int tokens = 0;
        for (size_t i = 0; i < lines.size(); ++i)
            for (highlighter.SetLine(lines[i], static_cast<int>(i)); !highlighter.AtEndOfLine();
                 highlighter.Next())
                ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
}
BENCHMARK(HighlightLines)->Unit(benchmark::kMillisecond);

void TokenizeWithParser(benchmark::State& state) {
    std::string text;
    for (const std::string& line : ScriptLines())
        text += line + "\r\n";
    TokenizerPasses(state, text);
}
BENCHMARK(TokenizeWithParser)->Unit(benchmark::kMillisecond);

} // namespace
