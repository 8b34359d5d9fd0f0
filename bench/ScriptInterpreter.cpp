// The script interpreter against a plain C++ loop computing the same values and against Lua
// running the same statements bar by bar. Ratios between neighbours are what count.
#include "script/PriceArrays.h"

#include <benchmark/benchmark.h>
#include <lua5.4/lua.hpp>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

using namespace korvane;

namespace {

std::vector<double> MakeCloses(int n) {
    std::vector<double> closes(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        closes[static_cast<size_t>(i)] = 1.1 + 0.01 * std::sin(i * 0.01) + 0.001 * ((i * 7919) % 13);
    return closes;
}

TPriceArrays& Prices(int n) {
    static std::map<int, std::unique_ptr<TPriceArrays>> cache;
    auto& p = cache[n];
    if (!p) {
        p = std::make_unique<TPriceArrays>();
        for (double c : MakeCloses(n))
            p->AddCandle(c, c + 0.001, c - 0.001, c);
    }
    return *p;
}

constexpr int kBars = 100000;

void RunScript(benchmark::State& state, const char* text) {
    TPriceArrays& prices = Prices(kBars);
    TScriptRun run(prices, text);
    for (auto _ : state) {
        run.CalculateAll();
        benchmark::DoNotOptimize(run.Script().StatementValue(0));
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}

void BM_Script_MovS(benchmark::State& s) {
    RunScript(s, "m := mov(C, 20, S);");
}
void BM_Script_MovE(benchmark::State& s) {
    RunScript(s, "m := mov(C, 20, E);");
}
void BM_Script_MovW(benchmark::State& s) {
    RunScript(s, "m := mov(C, 20, W);");
}
void BM_Script_Stdev(benchmark::State& s) {
    RunScript(s, "m := Stdev(C, 20);");
}
void BM_Script_ThreeStatements(benchmark::State& s) {
    RunScript(s, "m := mov(C, 20, E); d := C - m; su := sum(d, 10);");
}

// The same values with plain loops over a vector (the same window sums per bar).
template <class Compute> void RunLoop(benchmark::State& state, Compute compute) {
    const std::vector<double> c = MakeCloses(kBars);
    std::vector<double> out(c.size());
    for (auto _ : state) {
        compute(c, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}

constexpr int P = 20;

void BM_Loop_MovS(benchmark::State& s) {
    RunLoop(s, [](const std::vector<double>& c, std::vector<double>& out) {
        for (size_t i = 0; i < c.size(); ++i) {
            if (i + 1 < P) {
                out[i] = NAN;
                continue;
            }
            double sum = 0;
            for (int k = 0; k < P; ++k)
                sum += c[i - k];
            out[i] = sum / P;
        }
    });
}

void BM_Loop_MovE(benchmark::State& s) {
    RunLoop(s, [](const std::vector<double>& c, std::vector<double>& out) {
        const double k = 2.0 / (P + 1);
        bool seeded = false;
        for (size_t i = 0; i < c.size(); ++i) {
            if (seeded) {
                out[i] = c[i] * k + (1 - k) * out[i - 1];
            } else if (i + 1 >= P) {
                double sum = 0;
                for (int j = 0; j < P; ++j)
                    sum += c[i - j];
                out[i] = sum / P;
                seeded = true;
            }
        }
    });
}

void BM_Loop_MovW(benchmark::State& s) {
    RunLoop(s, [](const std::vector<double>& c, std::vector<double>& out) {
        const double weights = P * (P + 1) / 2.0;
        for (size_t i = P - 1; i < c.size(); ++i) {
            double sum = 0;
            for (int k = 0; k < P; ++k)
                sum += c[i - k] * (P - k);
            out[i] = sum / weights;
        }
    });
}

void BM_Loop_Stdev(benchmark::State& s) {
    RunLoop(s, [](const std::vector<double>& c, std::vector<double>& out) {
        for (size_t i = P - 1; i < c.size(); ++i) {
            double sum = 0;
            for (int k = 0; k < P; ++k)
                sum += c[i - k];
            const double m = sum / P;
            double sq = 0;
            for (int k = 0; k < P; ++k)
                sq += (c[i - k] - m) * (c[i - k] - m);
            out[i] = std::sqrt(sq / P);
        }
    });
}

// Lua runs the three statements once per bar over arrays it keeps itself.
const char* kLuaScript = R"(
local P, N = 20, 10
local k = 2 / (P + 1)
function step(i)
  local c = C[i]
  local m
  if M[i - 1] == nil then
    if i >= P then
      local s = 0
      for j = 0, P - 1 do s = s + C[i - j] end
      m = s / P
    end
  else
    m = c * k + (1 - k) * M[i - 1]
  end
  M[i] = m
  local d = nil
  if m ~= nil then d = c - m end
  D[i] = d
  local s = 0
  for j = 0, N - 1 do
    local v = D[i - j]
    if v ~= nil then s = s + v end
  end
  S[i] = s
end
)";

void BM_Lua_ThreeStatements(benchmark::State& state) {
    const std::vector<double> closes = MakeCloses(kBars);
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_dostring(L, kLuaScript);
    lua_createtable(L, kBars, 0);
    for (int i = 0; i < kBars; ++i) {
        lua_pushnumber(L, closes[static_cast<size_t>(i)]);
        lua_rawseti(L, -2, i + 1);
    }
    lua_setglobal(L, "C");
    for (auto _ : state) {
        for (const char* name : {"M", "D", "S"}) {
            lua_createtable(L, kBars, 0);
            lua_setglobal(L, name);
        }
        for (int i = 1; i <= kBars; ++i) {
            lua_getglobal(L, "step");
            lua_pushinteger(L, i);
            lua_call(L, 1, 0);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBars);
    lua_close(L);
}

// One new bar on a history of n bars, then the incremental run from the bar before it.
void BM_Script_NewBarIncremental(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TPriceArrays prices;
    const std::vector<double> closes = MakeCloses(n + 200000);
    for (int i = 0; i < n; ++i)
        prices.AddCandle(closes[static_cast<size_t>(i)], closes[static_cast<size_t>(i)],
                         closes[static_cast<size_t>(i)], closes[static_cast<size_t>(i)]);
    TScriptRun run(prices, "m := mov(C, 20, E); d := C - m; su := sum(d, 10);");
    run.CalculateAll();
    size_t next = static_cast<size_t>(n);
    for (auto _ : state) {
        const double c = closes[next++ % closes.size()];
        prices.AddCandle(c, c, c, c);
        run.Recalculate(1);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_Loop_MovS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Script_MovS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Loop_MovE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Script_MovE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Loop_MovW)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Script_MovW)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Loop_Stdev)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Script_Stdev)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_ThreeStatements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Script_ThreeStatements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Script_NewBarIncremental)->Arg(1000)->Arg(100000)->Iterations(100000);
