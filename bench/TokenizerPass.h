#pragma once
// The script benchmarks' reference: one pass of the language's tokenizer over a whole script, the
// tokenizer kept from one pass to the next.
#include "script/ScriptTokenizer.h"

#include <benchmark/benchmark.h>

#include <string>

inline void TokenizerPasses(benchmark::State& state, const std::string& text) {
    korvane::TIfScriptParser parser;
    for (auto _ : state) {
        korvane::TokenizeError kind;
        int position = 0;
        benchmark::DoNotOptimize(parser.Tokenize(text, kind, position));
    }
}
