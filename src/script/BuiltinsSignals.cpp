#include "script/BuiltinSupport.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvane {

namespace {

// The filters carry their flag or countdown from bar to bar in a state series, so a new bar
// costs the same on any length of chart and results depend only on the data.

bool FlagBefore(TargSet& a, IdataStream* flag) {
    return IsTrue(StateBefore(flag, a.Bar));
}

void SignalFlag(TargSet& a, TScriptValue& r) {
    IdataStream* state = StateSeries(a, "flag");
    const bool on = IsTrue(a.Args[0].Stream->GetCurrent()), off = IsTrue(a.Args[1].Stream->GetCurrent());
    bool flag = FlagBefore(a, state);
    flag = flag ? !off : on && !off;
    StoreState(state, a.Bar, DefinedValue(flag));
    r = DefinedValue(flag);
}

void SignalRemove(TargSet& a, TScriptValue& r) {
    IdataStream* state = StateSeries(a, "flag");
    bool flag = FlagBefore(a, state);
    r = DefinedValue(0);
    if (!flag && IsTrue(a.Args[0].Stream->GetCurrent())) {
        r = DefinedValue(1);
        flag = true;
    } else if (flag && IsTrue(a.Args[1].Stream->GetCurrent())) {
        flag = false;
    }
    StoreState(state, a.Bar, DefinedValue(flag));
}

void PrepareFlag(TFExprNode& node) {
    DeclareState(node, "flag");
}

// Defined and not 0 in one comparison (NaN is not above 0), so the column loops need no branch.
bool True(double v) {
    return std::fabs(v) > 0;
}

// ---- Flags of 64 bars in one word ----
// The column forms run the bars before their state tails a word at a time: bit k of word w
// stands for bar 64 * w + k.

constexpr int kWord = 64;

using Bits = std::vector<uint64_t>;

// The bits below bit k (k from 0 to 64).
uint64_t Below(int k) {
    return k >= kWord ? ~uint64_t{0} : (uint64_t{1} << k) - 1;
}

// The bits of word w's bars that are below n.
uint64_t Valid(size_t w, int n) {
    return Below(std::min(kWord, n - static_cast<int>(w) * kWord));
}


// True(x[i]) for bars 0 .. n - 1.
Bits TrueBits(const double* x, int n) {
    Bits bits(static_cast<size_t>((n + kWord - 1) / kWord));
    int i = 0;
#if defined(__SSE2__)
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff)), zero = _mm_setzero_pd();
    for (; i + kWord <= n; i += kWord) {
        uint64_t word = 0;
#pragma GCC unroll 32
        for (int k = 0; k < kWord; k += 2) {
            const __m128d v = _mm_and_pd(_mm_loadu_pd(x + i + k), magnitude);
            word |= static_cast<uint64_t>(_mm_movemask_pd(_mm_cmplt_pd(zero, v))) << k; // 0 < |x|
        }
        bits[static_cast<size_t>(i / kWord)] = word;
    }
#endif
    for (; i < n; ++i)
        bits[static_cast<size_t>(i / kWord)] |= static_cast<uint64_t>(True(x[i])) << (i % kWord);
    return bits;
}


// TrueBits of a column, made once for the calls of a calculation that read it: the filters often
// read the same comparisons.
Bits SharedTrueBits(const TColumnCall& c, const double* x, int n) {
    if (n <= 0)
        return {}; // no words: nothing to copy, and an empty vector's data may be null
    static const char* const name = "true bits";
    const TColumnKey key{name, {x}, {static_cast<double>(n)}};
    const size_t bytes = static_cast<size_t>((n + kWord - 1) / kWord) * sizeof(uint64_t);
    if (const std::vector<const double*>* shared = c.Shared(key)) {
        Bits bits(bytes / sizeof(uint64_t));
        std::memcpy(bits.data(), shared->front(), bytes);
        return bits;
    }
    Bits bits = TrueBits(x, n);
    // A column of bars holds the words of its bars many times over.
    if (double* kept = c.Scratch()) {
        std::memcpy(kept, bits.data(), bytes);
        c.Share(key, {kept});
    }
    return bits;
}

// out[i] = the bit of bar i ? value : x[i] (0 without x), for bars 0 .. n - 1.
void Select(const Bits& bits, const double* x, double value, double* out, int n) {
    int i = 0;
#if defined(__SSE2__)
    // The lane masks of four bars by their four bits: a word goes in 16 loads and stores of pairs.
    struct Masks {
        alignas(16) uint64_t lanes[16][4];
    };
    static constexpr Masks masks = [] {
        Masks m{};
        for (int b = 0; b < 16; ++b)
            for (int k = 0; k < 4; ++k)
                m.lanes[b][k] = (b >> k) & 1 ? ~uint64_t{0} : 0;
        return m;
    }();
    const __m128d v = _mm_set1_pd(value);
    const auto words = [&](auto withX) {
        for (; i + kWord <= n; i += kWord) {
            const uint64_t word = bits[static_cast<size_t>(i / kWord)];
#pragma GCC unroll 16
            for (int k = 0; k < kWord; k += 4) {
                const double* m = reinterpret_cast<const double*>(masks.lanes[(word >> k) & 15]);
                for (int h = 0; h < 4; h += 2) {
                    const __m128d on = _mm_load_pd(m + h);
                    __m128d r = _mm_and_pd(on, v);
                    if constexpr (decltype(withX)::value)
                        r = _mm_or_pd(r, _mm_andnot_pd(on, _mm_loadu_pd(x + i + k + h)));
                    _mm_storeu_pd(out + i + k + h, r);
                }
            }
        }
    };
    if (x)
        words(std::true_type{});
    else
        words(std::false_type{});
#endif
    for (; i < n; ++i)
        out[i] = (bits[static_cast<size_t>(i / kWord)] >> (i % kWord)) & 1 ? value : (x ? x[i] : 0.0);
}

// A latch over one word: flag = set | (keep & flag before), for each bar (set within keep), from
// the flag before the word in carry, left there for the bar n - 1 of the word. An addition
// carries exactly so: a bit of set starts a carry and bits of keep pass it on.
uint64_t Latch(uint64_t set, uint64_t keep, uint64_t& carry, int n) {
    uint64_t partial, sum;
    const bool out1 = __builtin_add_overflow(set, keep, &partial);
    const bool out2 = __builtin_add_overflow(partial, carry, &sum);
    const uint64_t carried = sum ^ set ^ keep; // bit k: the carry into bit k
    const uint64_t flags = (carried >> 1) | (static_cast<uint64_t>(out1 | out2) << (kWord - 1));
    carry = (flags >> (n - 1)) & 1;
    return flags;
}

double NumberOf(const TScriptValue& v) {
    return v.Undefined ? kNoValue : v.Value;
}

TScriptValue ValueOfNumber(double v) {
    return std::isnan(v) ? UndefinedValue() : DefinedValue(v);
}

// SignalHold: 1 on a true bar and the PERIOD bars after it; the state keeps the latest true bar.
struct Hold {
    static constexpr const char* kState = "lastTrue";
    double last = kNoValue;

    void Load(double stored) { last = stored; }
    double Stored() const { return last; }
    // Without branches, as the other steps: true bars come at random.
    double Step(double x, int bar, int hold) {
        last = True(x) ? bar : last;
        return (hold > 0) & (bar - last <= hold) ? 1 : x; // false while last is undefined
    }
    // Bars 0 .. n - 1 a word at a time for a PERIOD within a word: 1 where a true bar is at most
    // PERIOD bars back. The bars done: none for another PERIOD.
    int Run(const TColumnCall& c, const double* x, double* out, int n, int hold) {
        if (hold <= 0 || hold >= kWord)
            return 0;
        const Bits trues = SharedTrueBits(c, x, n);
        Bits held(trues.size());
        for (size_t w = 0; w < trues.size(); ++w) {
            uint64_t any = trues[w];
            for (int k = 1; k <= hold; ++k)
                any |= trues[w] << k | (w > 0 ? trues[w - 1] >> (kWord - k) : 0);
            held[w] = any;
            if (trues[w])
                last =
                    static_cast<double>(static_cast<int>(w) * kWord + kWord - 1 - __builtin_clzll(trues[w]));
        }
        Select(held, x, 1, out, n);
        return n;
    }
};

// SignalRemoveSpan: passes a true bar, then gives 0 for PERIOD bars. The state holds
// countdown * 2 + pass mark.
struct Span {
    static constexpr const char* kState = "span";
    int countdown = 0; // at most a period, which Periods keeps within an int
    bool pass = true;

    void Load(double stored) {
        countdown = std::isnan(stored) ? 0 : static_cast<int>(std::floor(stored / 2));
        pass = std::isnan(stored) || std::fmod(stored, 2) != 0;
    }
    double Stored() const { return countdown * 2.0 + pass; }
    double Step(double x, int, int span) {
        if (span <= 0)
            return x;
        if (True(x) && countdown == 0) {
            pass = true;
            countdown = span;
        }
        if (countdown == 0)
            return x;
        if (pass) {
            pass = false;
            return x;
        }
        --countdown;
        return 0;
    }
    // Bars 0 .. n - 1 from the start a word at a time: each true bar that finds the countdown out
    // is found in its word and marks the PERIOD bars after it removed. The bars done: none for a
    // PERIOD that removes nothing.
    int Run(const TColumnCall& c, const double* x, double* out, int n, int span) {
        if (span <= 0)
            return 0;
        const Bits trues = SharedTrueBits(c, x, n);
        Bits removed(trues.size());
        int64_t next = 0;                           // the first bar not removed
        const int step = std::min(span, kWord) + 1; // from a true bar to the next that may pass
        for (size_t w = 0; w < trues.size(); ++w) {
            const int64_t first = static_cast<int64_t>(w) * kWord;
            if (next >= first + kWord) {
                removed[w] = ~uint64_t{0};
                continue;
            }
            // Bars before next, removed by a true bar of an earlier word.
            uint64_t gone = Below(static_cast<int>(std::max<int64_t>(next - first, 0)));
            uint64_t found = trues[w] & ~gone;
            int bar = -1;
            // One true bar to the next is a short chain of steps: the bits removed are set beside it.
            while (found) {
                bar = __builtin_ctzll(found);
                const int end = bar + step;
                if (end >= kWord)
                    break;
                gone |= Below(end) & ~Below(bar + 1);
                found &= ~uint64_t{0} << end;
            }
            if (bar >= 0) {
                next = first + bar + 1 + span;
                if (next >= first + kWord)
                    gone |= ~Below(bar + 1);
            }
            removed[w] = gone;
        }
        pass = next == 0; // no true bar yet
        countdown = static_cast<int>(std::max<int64_t>(next - n, 0));
        Select(removed, x, 0.0, out, n);
        return n;
    }
};

// One bar of a filter over a series and a PERIOD, going on from the state of the bar before.
template <class Filter> void PeriodFilter(TargSet& a, TScriptValue& r) {
    IdataStream* state = StateSeries(a, Filter::kState);
    Filter f;
    f.Load(NumberOf(StateBefore(state, a.Bar)));
    r = ValueOfNumber(
        f.Step(NumberOf(a.Args[0].Stream->GetCurrent()), a.Bar, Periods(a.Args[1].Value.Value)));
    StoreState(state, a.Bar, ValueOfNumber(f.Stored()));
}

// The same steps over every bar.
template <class Filter> bool PeriodFilterColumns(const TColumnCall& c) {
    double period;
    const TStateTail state = c.Tail(Filter::kState);
    if (!c.Constant(1, period) || !state)
        return false;
    c.Finite = true;
    const int p = Periods(period);
    const double* x = c.Arg(0);
    Filter f;
    // The bars before the state's tail go a word at a time when the filter can.
    const int tail = std::min(state.From, c.To + 1);
    int i = f.Run(c, x, c.Out, tail, p);
    for (; i < tail; ++i)
        c.Out[i] = f.Step(x[i], i, p);
    for (; i <= c.To; ++i) {
        c.Out[i] = f.Step(x[i], i, p);
        state.Put(i, f.Stored());
    }
    return true;
}

template <class Filter> void PreparePeriodFilter(TFExprNode& node) {
    DeclareState(node, Filter::kState);
}

// ---- Column forms of the flags: the same steps over every bar ----

bool SignalFlagColumns(const TColumnCall& c) {
    const double *on = c.Arg(0), *off = c.Arg(1);
    const TStateTail state = c.Tail("flag");
    if (!state)
        return false;
    c.Finite = true;
    // The bars before the tail a word at a time: set by on and not off, kept while not off.
    const int tail = std::min(state.From, c.To + 1);
    const Bits ons = SharedTrueBits(c, on, tail), offs = SharedTrueBits(c, off, tail);
    Bits flags(ons.size());
    uint64_t carry = 0;
    for (size_t w = 0; w < flags.size(); ++w) {
        const uint64_t keep = ~offs[w] & Valid(w, tail);
        flags[w] = Latch(ons[w] & keep, keep, carry, std::min(kWord, tail - static_cast<int>(w) * kWord));
    }
    Select(flags, nullptr, 1, c.Out, tail);
    bool flag = carry;
    for (int i = tail; i <= c.To; ++i) {
        flag = (!True(off[i])) & (flag | True(on[i]));
        c.Out[i] = flag;
        state.Put(i, flag);
    }
    return true;
}

bool SignalRemoveColumns(const TColumnCall& c) {
    const double *on = c.Arg(0), *off = c.Arg(1);
    const TStateTail state = c.Tail("flag");
    if (!state)
        return false;
    c.Finite = true;
    bool flag = false;
    const auto step = [&flag](bool isOn, bool isOff) {
        // Without branches: the flags change at random bars.
        const bool rises = !flag & isOn;
        flag = rises | (flag & !isOff);
        return rises;
    };
    // The bars before the tail a word at a time. Where no bar is both on and off, the flag is a
    // latch set by on and cleared by off, and it rises where on finds it clear.
    const int tail = std::min(state.From, c.To + 1);
    const Bits ons = SharedTrueBits(c, on, tail), offs = SharedTrueBits(c, off, tail);
    Bits rises(ons.size());
    for (size_t w = 0; w < rises.size(); ++w) {
        const int n = std::min(kWord, tail - static_cast<int>(w) * kWord);
        if ((ons[w] & offs[w]) == 0) {
            const uint64_t before = flag;
            uint64_t carry = before;
            const uint64_t flags = Latch(ons[w], (ons[w] | ~offs[w]) & Valid(w, tail), carry, n);
            rises[w] = ons[w] & ~(flags << 1 | before);
            flag = carry;
            continue;
        }
        for (int k = 0; k < n; ++k)
            rises[w] |= static_cast<uint64_t>(step((ons[w] >> k) & 1, (offs[w] >> k) & 1)) << k;
    }
    Select(rises, nullptr, 1, c.Out, tail);
    for (int i = tail; i <= c.To; ++i) {
        c.Out[i] = step(True(on[i]), True(off[i]));
        state.Put(i, flag);
    }
    return true;
}

} // namespace

std::vector<TBuiltinImpl> SignalBuiltins() {
    return {
        // Each reads its series at the current bar only.
        {"SignalFlag", "SS", SignalFlag, PrepareFlag, SignalFlagColumns, true},
        {"SignalRemove", "SS", SignalRemove, PrepareFlag, SignalRemoveColumns, true},
        {"SignalHold", "SV", PeriodFilter<Hold>, PreparePeriodFilter<Hold>, PeriodFilterColumns<Hold>, true},
        {"SignalRemoveSpan", "SV", PeriodFilter<Span>, PreparePeriodFilter<Span>, PeriodFilterColumns<Span>,
         true},
    };
}

} // namespace korvane
