// The script interpreter against a plain C++ loop computing the same values and against Lua
// running the same statements bar by bar. Ratios between neighbours are what count.
#include "core/DateTime.h"
#include "script/ExprArg.h"
#include "script/PriceArrays.h"

#include <benchmark/benchmark.h>
#include <lua5.4/lua.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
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

// One bar a minute from 2007-09-06 14:30.
TDateTime BarTime(int i) {
    return EncodeDateTime(2007, 9, 6, 14, 30) + i / 1440.0;
}

TPriceArrays& Prices(int n) {
    static std::map<int, std::unique_ptr<TPriceArrays>> cache;
    auto& p = cache[n];
    if (!p) {
        p = std::make_unique<TPriceArrays>();
        const std::vector<double> closes = MakeCloses(n);
        for (int i = 0; i < n; ++i) {
            const double c = closes[static_cast<size_t>(i)];
            p->AddCandle(c, c + 0.001, c - 0.001, c, 0, BarTime(i));
        }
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

// The look-back and oscillator families, each against a plain loop of the same formulas over
// the same bars (high and low one tenth of a pip either side of the close).
struct Bars {
    std::vector<double> h, l, c, t;
};
using FamilyLoop = std::function<void(const Bars&, std::vector<double>&)>;

struct Family {
    const char* name;
    const char* script;
    FamilyLoop loop;
};

double MaxBack(const std::vector<double>& v, size_t i, int n) {
    return *std::max_element(v.begin() + static_cast<long>(i) - n + 1, v.begin() + static_cast<long>(i) + 1);
}
double MinBack(const std::vector<double>& v, size_t i, int n) {
    return *std::min_element(v.begin() + static_cast<long>(i) - n + 1, v.begin() + static_cast<long>(i) + 1);
}
double SumBack(const std::vector<double>& v, size_t i, int n) {
    double sum = 0;
    for (int k = 0; k < n; ++k)
        sum += v[i - static_cast<size_t>(k)];
    return sum;
}

// Exponential average of factor 2 / (n + 1) of v into out, seeded with the simple average.
void EmaInto(const std::vector<double>& v, size_t first, int n, std::vector<double>& out) {
    const double k = 2.0 / (n + 1);
    for (size_t i = first + static_cast<size_t>(n) - 1; i < v.size(); ++i)
        out[i] =
            i == first + static_cast<size_t>(n) - 1 ? SumBack(v, i, n) / n : v[i] * k + (1 - k) * out[i - 1];
}

const std::vector<Family>& Families() {
    static const std::vector<Family> families = {
        {"Extremes", "s1 := HHV(C, 20); s2 := LLV(C, 20); s3 := HHVBars(C, 20); s4 := AroonUP(C, 20);",
         [](const Bars& b, std::vector<double>& out) {
             for (size_t i = 20; i < b.c.size(); ++i) {
                 const double m = MaxBack(b.c, i, 20);
                 int bars = 0, aroon = 0;
                 while (b.c[i - static_cast<size_t>(bars)] != m)
                     ++bars;
                 for (int k = 1; k <= 20; ++k)
                     if (b.c[i - static_cast<size_t>(k)] == m) {
                         aroon = k;
                         break;
                     }
                 out[i] = m + MinBack(b.c, i, 20) + bars + (20 - aroon) * 100.0 / 20;
             }
         }},
        {"HighestSince", "s1 := highest(C); s2 := highestsince(1, C > 1.1, C);",
         [](const Bars& b, std::vector<double>& out) {
             double high = b.c[0], since = NAN;
             for (size_t i = 0; i < b.c.size(); ++i) {
                 high = std::max(high, b.c[i]);
                 since = i > 0 && b.c[i] > 1.1 ? b.c[i] : std::max(since, b.c[i]);
                 out[i] = high + since;
             }
         }},
        {"CrossBarsSince", "s1 := cross(C, 1.1); s2 := BarsSince(C > 1.1);",
         [](const Bars& b, std::vector<double>& out) {
             long last = -1;
             for (size_t i = 1; i < b.c.size(); ++i) {
                 bool cross = false;
                 if (b.c[i] > 1.1)
                     for (size_t k = i; k-- > 0;)
                         if (std::fabs(b.c[k] - 1.1) > 1e-16) {
                             cross = b.c[k] < 1.1;
                             break;
                         }
                 if (b.c[i] > 1.1)
                     last = static_cast<long>(i);
                 out[i] = cross + (last < 0 ? NAN : static_cast<double>(static_cast<long>(i) - last));
             }
         }},
        {"ValueWhen", "s1 := ValueWhen(1, C > 1.1, C);",
         [](const Bars& b, std::vector<double>& out) {
             double value = NAN;
             for (size_t i = 0; i < b.c.size(); ++i) {
                 if (b.c[i] > 1.1)
                     value = b.c[i];
                 out[i] = value;
             }
         }},
        {"SignalFilters",
         "s1 := SignalFlag(C > 1.105, C < 1.095); s2 := SignalRemove(C > 1.105, C < 1.095); "
         "s3 := SignalHold(C > 1.105, 5); s4 := SignalRemoveSpan(C > 1.1, 5);",
         [](const Bars& b, std::vector<double>& out) {
             bool flag = false, removeFlag = false, pass = true;
             long lastTrue = -100;
             int countdown = 0;
             for (size_t i = 0; i < b.c.size(); ++i) {
                 const bool on = b.c[i] > 1.105, off = b.c[i]<1.095, x = b.c[i]> 1.1;
                 flag = flag ? !off : on && !off;
                 double removed = 0;
                 if (!removeFlag && on) {
                     removed = 1;
                     removeFlag = true;
                 } else if (removeFlag && off) {
                     removeFlag = false;
                 }
                 if (on)
                     lastTrue = static_cast<long>(i);
                 const double hold = static_cast<long>(i) - lastTrue <= 5 ? 1 : on;
                 if (x && countdown == 0) {
                     pass = true;
                     countdown = 5;
                 }
                 double span = x;
                 if (countdown != 0) {
                     if (pass)
                         pass = false;
                     else {
                         span = 0;
                         --countdown;
                     }
                 }
                 out[i] = flag + removed + hold + span;
             }
         }},
        {"RSI", "s1 := RSI(14);",
         [](const Bars& b, std::vector<double>& out) {
             double up = 0, down = 0;
             for (size_t i = 1; i < b.c.size(); ++i) {
                 const double d = b.c[i] - b.c[i - 1];
                 if (i <= 14) {
                     up += std::max(d, 0.0) / 14;
                     down += std::max(-d, 0.0) / 14;
                 } else {
                     up = std::max(d, 0.0) / 14 + (1 - 1.0 / 14) * up;
                     down = std::max(-d, 0.0) / 14 + (1 - 1.0 / 14) * down;
                 }
                 out[i] = i < 14 || down == 0 ? NAN : 100 - 100 / (up / down + 1);
             }
         }},
        {"StochWillr", "s1 := stoch(14, 3); s2 := willr(14);",
         [](const Bars& b, std::vector<double>& out) {
             std::vector<double> cl(b.c.size()), hl(b.c.size());
             for (size_t i = 13; i < b.c.size(); ++i) {
                 const double ll = MinBack(b.l, i, 14), hh = MaxBack(b.h, i, 14);
                 cl[i] = b.c[i] - ll;
                 hl[i] = hh - ll;
                 const double k = i >= 15 ? SumBack(cl, i, 3) / SumBack(hl, i, 3) * 100 : NAN;
                 out[i] = k + (hh - b.c[i]) / (hh - ll) * -100;
             }
         }},
        {"CCI", "s1 := CCI(20);",
         [](const Bars& b, std::vector<double>& out) {
             std::vector<double> tp(b.c.size());
             for (size_t i = 0; i < b.c.size(); ++i) {
                 tp[i] = (b.h[i] + b.l[i] + b.c[i]) / 3;
                 if (i < 19)
                     continue;
                 const double m = SumBack(tp, i, 20) / 20;
                 double d = 0;
                 for (size_t k = i - 19; k <= i; ++k)
                     d += std::fabs(tp[k] - m);
                 out[i] = (tp[i] - m) / (d / 20 * 0.015);
             }
         }},
        {"ATR", "s1 := atr(14);",
         [](const Bars& b, std::vector<double>& out) {
             std::vector<double> tr(b.c.size());
             for (size_t i = 1; i < b.c.size(); ++i)
                 tr[i] = std::max(b.h[i], b.c[i - 1]) - std::min(b.l[i], b.c[i - 1]);
             EmaInto(tr, 1, 27, out);
         }},
        {"Ult", "s1 := Ult(7, 14, 28);",
         [](const Bars& b, std::vector<double>& out) {
             std::vector<double> bp(b.c.size()), tr(b.c.size());
             for (size_t i = 1; i < b.c.size(); ++i) {
                 bp[i] = b.c[i] - std::min(b.l[i], b.c[i - 1]);
                 tr[i] = std::max(b.h[i], b.c[i - 1]) - std::min(b.l[i], b.c[i - 1]);
                 if (i >= 28)
                     out[i] = 100 *
                              (4 * SumBack(bp, i, 7) / SumBack(tr, i, 7) +
                               2 * SumBack(bp, i, 14) / SumBack(tr, i, 14) +
                               SumBack(bp, i, 28) / SumBack(tr, i, 28)) /
                              7;
             }
         }},
        {"StochMomentumVhf", "s1 := StochMomentum(14, 3, 3); s2 := Vhf(C, 28);",
         [](const Bars& b, std::vector<double>& out) {
             const size_t n = b.c.size();
             std::vector<double> top(n), bot(n), t1(n), t2(n), b1(n), b2(n), change(n);
             for (size_t i = 13; i < n; ++i) {
                 const double hh = MaxBack(b.h, i, 14), ll = MinBack(b.l, i, 14);
                 top[i] = b.c[i] - (hh + ll) * 0.5;
                 bot[i] = hh - ll;
             }
             EmaInto(top, 13, 3, t1);
             EmaInto(t1, 15, 3, t2);
             EmaInto(bot, 13, 3, b1);
             EmaInto(b1, 15, 3, b2);
             for (size_t i = 1; i < n; ++i) {
                 change[i] = std::fabs(b.c[i] - b.c[i - 1]);
                 if (i >= 28)
                     out[i] = t2[i] / (0.5 * b2[i]) * 100 +
                              std::fabs(MaxBack(b.c, i, 28) - MinBack(b.c, i, 28)) / SumBack(change, i, 28);
             }
         }},
        {"SAR", "s1 := SAR(0.02, 0.2);",
         [](const Bars& b, std::vector<double>& out) {
             int trend = 0; // 0 warming up
             double af = 0.02, hh = b.h[0], ll = b.l[0], sum = 0;
             for (size_t i = 0; i < b.c.size(); ++i) {
                 sum += b.c[i] - (i >= 13 ? b.c[i - 13] : 0);
                 const double h = b.h[i], l = b.l[i];
                 if (trend == 0) {
                     out[i] = NAN;
                     if (i >= 12) {
                         const bool falling = sum / 13 >= b.c[i];
                         out[i] = falling ? hh : ll;
                         trend = falling ? -1 : 1;
                         hh = h;
                         ll = l;
                     } else {
                         hh = std::max(hh, h);
                         ll = std::min(ll, l);
                     }
                     continue;
                 }
                 const double previous = out[i - 1];
                 double e = trend < 0 ? ll : hh, a = af;
                 if (trend < 0 ? l < e : h > e) {
                     e = trend < 0 ? l : h;
                     a = std::min(a + 0.02, 0.2);
                 }
                 double sar = previous + (e - previous) * a;
                 if (trend < 0 ? h > previous : l < previous) {
                     out[i] = trend < 0 ? ll : hh;
                     trend = -trend;
                     af = 0.02;
                     hh = h;
                     ll = l;
                     continue;
                 }
                 if (trend < 0)
                     sar = std::max(sar, std::max(b.h[i - 1], h));
                 else
                     sar = std::min(sar, std::min(b.l[i - 1], l));
                 af = a;
                 hh = std::max(hh, h);
                 ll = std::min(ll, l);
                 out[i] = sar;
             }
         }},
        {"Patterns", "s1 := rally() + reaction() + inside() + outside() + GapUp() + GapDown();",
         [](const Bars& b, std::vector<double>& out) {
             double ref[4][2];
             for (auto& r : ref) {
                 r[0] = b.l[0];
                 r[1] = b.h[0];
             }
             for (size_t i = 1; i < b.c.size(); ++i) {
                 double total = (b.h[i - 1] < b.l[i]) + (b.l[i - 1] > b.h[i]);
                 for (int k = 0; k < 4; ++k) {
                     const bool up = b.h[i] > ref[k][1], down = b.l[i] < ref[k][0];
                     const bool kinds[] = {up && !down, !up && down, !up && !down, up && down};
                     total += kinds[k];
                     if (kinds[0] || kinds[1]) {
                         ref[k][0] = b.l[i];
                         ref[k][1] = b.h[i];
                     }
                 }
                 out[i] = total;
             }
         }},
        {"MamaFama", "s1 := Mama(C, 0.5, 0.05); s2 := Fama(C, 0.5, 0.05);",
         [](const Bars& b, std::vector<double>& out) {
             const size_t n = b.c.size();
             static std::vector<double> smooth, detrender, q1, i1, i2, q2, re, im, period, smoothPeriod,
                 phase, mama, fama;
             for (auto* v : {&smooth, &detrender, &q1, &i1, &i2, &q2, &re, &im, &period, &smoothPeriod,
                             &phase, &mama, &fama})
                 v->assign(n, 0);
             auto hilbert = [](const std::vector<double>& x, size_t i) {
                 return 0.0962 * x[i] + 0.5769 * x[i - 2] - 0.5769 * x[i - 4] - 0.0962 * x[i - 6];
             };
             const double deg = 180 / std::acos(-1.0);
             for (size_t i = 6; i < n; ++i) {
                 smooth[i] = (4 * b.c[i] + 3 * b.c[i - 1] + 2 * b.c[i - 2] + b.c[i - 3]) / 10;
                 const double g = 0.075 * period[i - 1] + 0.54;
                 detrender[i] = hilbert(smooth, i) * g;
                 q1[i] = hilbert(detrender, i) * g;
                 i1[i] = detrender[i - 3];
                 const double jI = hilbert(i1, i) * g, jQ = hilbert(q1, i) * g;
                 i2[i] = 0.2 * (i1[i] - jQ) + 0.8 * i2[i - 1];
                 q2[i] = 0.2 * (q1[i] + jI) + 0.8 * q2[i - 1];
                 re[i] = 0.2 * (i2[i] * i2[i - 1] + q2[i] * q2[i - 1]) + 0.8 * re[i - 1];
                 im[i] = 0.2 * (i2[i] * q2[i - 1] - q2[i] * i2[i - 1]) + 0.8 * im[i - 1];
                 double p = im[i] != 0 && re[i] != 0 ? 360 / (std::atan(im[i] / re[i]) * deg) : 0;
                 p = std::clamp(std::max(std::min(p, 1.5 * period[i - 1]), 0.67 * period[i - 1]), 6.0, 50.0);
                 period[i] = 0.2 * p + 0.8 * period[i - 1];
                 smoothPeriod[i] = 0.33 * period[i] + 0.67 * smoothPeriod[i - 1];
                 phase[i] = i1[i] != 0 ? std::atan(q1[i] / i1[i]) * deg : 0;
                 const double alpha = std::max(0.5 / std::max(phase[i - 1] - phase[i], 1.0), 0.05);
                 mama[i] = i == 7 ? SumBack(b.c, i, 8) / 8 : alpha * b.c[i] + (1 - alpha) * mama[i - 1];
                 fama[i] = i == 12 ? SumBack(b.c, i, 13) / 13
                                   : 0.5 * alpha * mama[i] + (1 - 0.5 * alpha) * fama[i - 1];
                 out[i] = mama[i] + fama[i];
             }
         }},
        {"Calendar", "s1 := Hour() + Minute() + Month() + DayOfMonth() + DayOfWeek();",
         [](const Bars& b, std::vector<double>& out) {
             for (size_t i = 0; i < b.c.size(); ++i)
                 out[i] = TKODateTime(b.t[i]).Hour + TKODateTime(b.t[i]).Minute + TKODateTime(b.t[i]).Month +
                          TKODateTime(b.t[i]).Day + TKODateTime(b.t[i]).DayOfWeek;
         }},
    };
    return families;
}

void FamilyLoopBench(benchmark::State& state, const Family& family) {
    Bars b;
    b.c = MakeCloses(kBars);
    for (size_t i = 0; i < b.c.size(); ++i) {
        b.h.push_back(b.c[i] + 0.001);
        b.l.push_back(b.c[i] - 0.001);
        b.t.push_back(BarTime(static_cast<int>(i)));
    }
    std::vector<double> out(b.c.size(), NAN);
    for (auto _ : state) {
        family.loop(b, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}

// One new bar of a family on a history of n bars: the same cost for any n.
void FamilyNewBar(benchmark::State& state, const Family& family, int n) {
    TPriceArrays prices;
    const std::vector<double> closes = MakeCloses(n + 200000);
    for (int i = 0; i < n; ++i) {
        const double c = closes[static_cast<size_t>(i)];
        prices.AddCandle(c, c + 0.001, c - 0.001, c, 0, BarTime(i));
    }
    TScriptRun run(prices, family.script);
    run.CalculateAll();
    size_t next = static_cast<size_t>(n);
    for (auto _ : state) {
        const double c = closes[next % closes.size()];
        prices.AddCandle(c, c + 0.001, c - 0.001, c, 0, BarTime(static_cast<int>(next++)));
        run.Recalculate(1);
    }
    state.SetItemsProcessed(state.iterations());
}

const bool kFamiliesRegistered = [] {
    for (const Family& f : Families()) {
        const std::string name = f.name;
        benchmark::RegisterBenchmark(("BM_Loop_" + name).c_str(), FamilyLoopBench, f)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Script_" + name).c_str(), [&f](benchmark::State& s) {
            RunScript(s, f.script);
        })->Unit(benchmark::kMillisecond);
        for (int n : {1000, 100000, 1000000})
            benchmark::RegisterBenchmark(("BM_NewBar_" + name + "/" + std::to_string(n)).c_str(),
                                         FamilyNewBar, f, n)
                ->Iterations(20000);
    }
    return true;
}();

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
