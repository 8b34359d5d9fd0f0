/*
 * Implements the oscillator builtins in two forms, which OscillatorBuiltins registers together.
 * The per-bar routines run once per bar on Window optionals. They append intermediate values to
 * named state series declared by the Prepare hooks and read them back on later bars through
 * StateBefore or the window helpers. The column routines fill bars 0 to To in one pass over raw
 * double arrays, using kNoValue for a missing value and filling the same state series. They return
 * false when a period is not a defined constant or a column or scratch array is unavailable.
 */
#include "script/BuiltinSupport.h"
#include "script/ColumnLanes.h"

namespace korvane {

namespace {

// The oscillators keep their intermediate series in state series: each bar costs one pass
// over its windows.

Window WindowAt(IdataStream* s, int k) {
    // Value k bars back from the stream's current position; a missing stream gives an empty
    // Window.
    return s ? WindowOf(s->GetRelative(k)) : std::nullopt;
}

Window MaxOf(IdataStream* s, int n) {
    return s ? MaxOf(*s, n) : std::nullopt;
}
Window MinOf(IdataStream* s, int n) {
    return s ? MinOf(*s, n) : std::nullopt;
}

// The sum is recovered as the SMA times n, so it is empty whenever the SMA is.
Window SumOf(IdataStream* s, int n) {
    const Window mean = s ? SMA(*s, n) : std::nullopt;
    return mean ? Window(*mean * n) : std::nullopt;
}

Window WindowSub(const Window& x, const Window& y) {
    return x && y ? Window(*x - *y) : std::nullopt;
}

TScriptValue Value(const Window& w) {
    return w ? DefinedValue(*w) : UndefinedValue();
}

// Appends this bar's value to a state series and answers the series, standing on it.
IdataStream* Store(TargSet& a, const char* name, const Window& w) {
    // Each routine calls this once per bar for each of its states, even on paths that return
    // early, so the series holds an entry at every bar.
    IdataStream* s = StateSeries(a, name);
    StoreState(s, a.Bar, Value(w));
    return s;
}

// Wilder's smoothing (factor 1 / n) seeded with the simple average of n values.
Window Wilder(IdataStream* s, int n, const TScriptValue& previous) {
    // previous is the average stored at the bar before; a missing stream gives an empty Window.
    return s ? EmaStep(*s, n, previous, 1.0 / n) : std::nullopt;
}

// Exponential average of a state series into another one.
IdataStream* StoreEma(TargSet& a, const char* name, IdataStream* s, int n) {
    IdataStream* own = StateSeries(a, name);
    // Reads its own value at the previous bar before appending, so a chain such as s into own must
    // be stored in order within the bar.
    const Window w = s ? EmaStep(*s, n, StateBefore(own, a.Bar)) : std::nullopt;
    StoreState(own, a.Bar, Value(w));
    return own;
}

struct Prices {
    IdataStream *high, *low, *close;
};
Prices PricesAtBar(const TargSet& a) {
    return {DataArrayAtBar(a, "HIGH"), DataArrayAtBar(a, "LOW"), DataArrayAtBar(a, "CLOSE")};
}

int Rounded(const TScriptValue& v) {
    // Period arguments are rounded by Periods; the Undefined flag is not looked at here.
    return Periods(v.Value);
}

void Rsi(TargSet& a, TScriptValue& r) {
    const TScriptValue periods = a.Args[0].Value;
    // An undefined period becomes 0, which the n < 1 branch turns into an undefined result.
    const int n = periods.Undefined ? 0 : Rounded(periods);
    const Prices p = PricesAtBar(a);
    // Close-to-close change; empty on the first bar or when either close is missing.
    const Window d = WindowSub(WindowAt(p.close, 0), WindowAt(p.close, 1));
    // Gain and loss are stored on every bar, before the period check, so later bars can seed their
    // averages from them.
    IdataStream* top = Store(a, "Top", d ? Window(std::max(*d, 0.0)) : std::nullopt);
    IdataStream* bot = Store(a, "Bot", d ? Window(std::max(-*d, 0.0)) : std::nullopt);
    if (n < 1) {
        // The smoothed states still get an empty entry for this bar, which keeps both series
        // aligned with the bar.
        Store(a, "TopWilders", std::nullopt);
        Store(a, "BotWilders", std::nullopt);
        r = UndefinedValue();
        return;
    }
    // Each average continues from its own stored value at the previous bar.
    const Window up = Wilder(top, n, StateBefore(StateSeries(a, "TopWilders"), a.Bar));
    const Window down = Wilder(bot, n, StateBefore(StateSeries(a, "BotWilders"), a.Bar));
    Store(a, "TopWilders", up);
    Store(a, "BotWilders", down);
    // No losses at all: the ratio has no value, and neither has the index.
    const Window rs = Divide(up, down);
    // With up 2 and down 1, RS is 2 and the index is 100 - 100 / 3 = 66.7.
    SetWindow(r, rs ? Window(100 - 100 / (*rs + 1)) : std::nullopt);
}
void PrepareRsi(TFExprNode& node) {
    // Declares the four state series Rsi writes; the names must match the Store calls.
    for (const char* name : {"Top", "TopWilders", "Bot", "BotWilders"})
        DeclareState(node, name);
}

void Stoch(TargSet& a, TScriptValue& r) {
    const TScriptValue first = a.Args[0].Value, second = a.Args[1].Value;
    // Both periods must be defined and non-negative. Otherwise the result is undefined, but CL and
    // HL still get empty entries.
    const bool valid = !first.Undefined && !second.Undefined && Rounded(first) >= 0 && Rounded(second) >= 0;
    const Prices p = PricesAtBar(a);
    const int k = valid ? Rounded(first) : 0;
    const Window ll = valid ? MinOf(p.low, k) : std::nullopt, hh = valid ? MaxOf(p.high, k) : std::nullopt;
    IdataStream* cl = Store(a, "CL", WindowSub(WindowAt(p.close, 0), ll));
    IdataStream* hl = Store(a, "HL", WindowSub(hh, ll));
    // The sum of (close - lowest low) over the sum of (highest high - lowest low) across the
    // second period, times 100.
    const Window ratio =
        valid ? Divide(SumOf(cl, Rounded(second)), SumOf(hl, Rounded(second))) : std::nullopt;
    SetWindow(r, ratio ? Window(*ratio * 100) : std::nullopt);
}
void PrepareStoch(TFExprNode& node) {
    DeclareState(node, "CL");
    DeclareState(node, "HL");
}

void StochMomentum(TargSet& a, TScriptValue& r) {
    // The three periods are rounded without a definedness check.
    const int p = Rounded(a.Args[0].Value), s = Rounded(a.Args[1].Value), t = Rounded(a.Args[2].Value);
    const bool valid = p >= 1 && s >= 1 && t >= 1;
    const Prices prices = PricesAtBar(a);
    const Window hh = valid ? MaxOf(prices.high, p) : std::nullopt;
    const Window ll = valid ? MinOf(prices.low, p) : std::nullopt;
    // Midpoint of the period's range; close minus it forms the numerator series.
    const Window mid = hh && ll ? Window((*hh + *ll) * 0.5) : std::nullopt;
    IdataStream* top = Store(a, "Top", WindowSub(WindowAt(prices.close, 0), mid));
    // Double smoothing: Top goes through an EMA of s into TopEma1, then through an EMA of t into
    // TopEma2. The max(…, 1) keeps the periods usable when they are invalid, so the states are
    // still written.
    IdataStream* top2 = StoreEma(a, "TopEma2", StoreEma(a, "TopEma1", top, std::max(s, 1)), std::max(t, 1));
    IdataStream* bot = Store(a, "Bot", WindowSub(hh, ll));
    IdataStream* bot2 = StoreEma(a, "BotEma2", StoreEma(a, "BotEma1", bot, std::max(s, 1)), std::max(t, 1));
    const Window b = WindowAt(bot2, 0);
    const Window ratio =
        valid ? Divide(WindowAt(top2, 0), b ? Window(0.5 * *b) : std::nullopt) : std::nullopt;
    SetWindow(r, ratio ? Window(*ratio * 100) : std::nullopt);
}
void PrepareStochMomentum(TFExprNode& node) {
    for (const char* name : {"Top", "TopEma1", "TopEma2", "Bot", "BotEma1", "BotEma2"})
        DeclareState(node, name);
}

void Willr(TargSet& a, TScriptValue& r) {
    const int n = Rounded(a.Args[0].Value);
    // The result is set undefined first, so the early return leaves it undefined.
    r = UndefinedValue();
    if (n < 1)
        return;
    const Prices p = PricesAtBar(a);
    const Window hh = MaxOf(p.high, n), ll = MinOf(p.low, n);
    // (highest - close) / (highest - lowest) * -100: high 10, low 0 and close 8 give 2 / 10 * -100
    // = -20.
    const Window ratio = Divide(WindowSub(hh, WindowAt(p.close, 0)), WindowSub(hh, ll));
    SetWindow(r, ratio ? Window(*ratio * -100) : std::nullopt);
}

void Ult(TargSet& a, TScriptValue& r) {
    const int c1 = Rounded(a.Args[0].Value), c2 = Rounded(a.Args[1].Value), c3 = Rounded(a.Args[2].Value);
    const Prices p = PricesAtBar(a);
    const Window h = WindowAt(p.high, 0), l = WindowAt(p.low, 0), c = WindowAt(p.close, 0),
                 c1Back = WindowAt(p.close, 1);
    const bool all = h && l && c && c1Back;
    // Buying pressure: close minus the lower of the low and the previous close.
    IdataStream* bp = Store(a, "BP", all ? Window(*c - std::min(*l, *c1Back)) : std::nullopt);
    // True range as the largest of the three spans between high, low and previous close.
    IdataStream* tr =
        Store(a, "TR", all ? Window(std::max({*h - *l, *h - *c1Back, *c1Back - *l})) : std::nullopt);
    r = UndefinedValue();
    if (c1 < 1 || c2 < 1 || c3 < 1)
        return;
    const Window x = Divide(SumOf(bp, c1), SumOf(tr, c1)), y = Divide(SumOf(bp, c2), SumOf(tr, c2)),
                 z = Divide(SumOf(bp, c3), SumOf(tr, c3));
    // The 4:2:1 weighted ratios are divided by 7, the sum of the weights.
    SetWindow(r, x && y && z ? Window(100 * (4 * *x + 2 * *y + *z) / 7) : std::nullopt);
}
void PrepareUlt(TFExprNode& node) {
    DeclareState(node, "BP");
    DeclareState(node, "TR");
}

// The index from the window's average and its summed absolute deviations from it. A window of
// equal values, or one whose mean deviation is only rounding against its average, has no
// deviation to divide by: undefined, as any division by ~0.
double CciIndex(double current, double mean, double deviations, int n, bool flat) {
    // Mean absolute deviation. The index is (current - mean) / (0.015 * mean deviation).
    const double d = deviations / n;
    // Flat windows give kNoValue, and NegligibleSpread decides the rounding case.
    if (flat || NegligibleSpread(d, mean))
        return kNoValue;
    return ColumnDivide(current - mean, d * 0.015);
}

Window CciCore(IdataStream* s, int n) {
    // Needs a stream, n >= 1 and a defined current value.
    if (!s || n < 1 || s->GetCurrent().Undefined)
        return std::nullopt;
    const Window m = SMA(*s, n);
    if (!m)
        return std::nullopt;
    const double current = s->GetCurrent().Value;
    double deviation = 0;
    bool flat = true;
    for (int k = 0; k < n; ++k) {
        // The n values are read back from the current bar, the same window the SMA covers.
        const double v = s->GetRelative(k).Value;
        deviation += std::fabs(v - *m);
        // flat stays true only if every value in the window equals the current one.
        flat = flat && v == current;
    }
    const double index = CciIndex(current, *m, deviation, n, flat);
    // A NaN index becomes an empty Window.
    return std::isnan(index) ? std::nullopt : Window(index);
}

void CciTypical(TargSet& a, TScriptValue& r) {
    const Prices p = PricesAtBar(a);
    const Window h = WindowAt(p.high, 0), l = WindowAt(p.low, 0), c = WindowAt(p.close, 0);
    // The typical price is stored on every bar so CciCore can average over it.
    IdataStream* tp = Store(a, "TypicalPriceStream", h && l && c ? Window((*h + *l + *c) / 3) : std::nullopt);
    const TScriptValue periods = a.Args[0].Value;
    SetWindow(r, periods.Undefined ? std::nullopt : CciCore(tp, Rounded(periods)));
}
void PrepareCci(TFExprNode& node) {
    DeclareState(node, "TypicalPriceStream");
}

void Cci(TargSet& a, TScriptValue& r) {
    const TScriptValue periods = a.Args[1].Value;
    // The two-argument CCI works on the given series directly and declares no state.
    SetWindow(r, periods.Undefined ? std::nullopt : CciCore(a.Args[0].Stream, Rounded(periods)));
}

// Average true range: factor 1 / PERIODS, seeded over 2 * PERIODS - 1 true ranges.
void Atr(TargSet& a, TScriptValue& r) {
    const Prices p = PricesAtBar(a);
    const Window h = WindowAt(p.high, 0), l = WindowAt(p.low, 0), c1 = WindowAt(p.close, 1);
    const bool all = h && l && WindowAt(p.close, 0) && c1;
    // True range: the high and the low, each widened to the previous close.
    IdataStream* tr = Store(a, "#TR", all ? Window(std::max(*h, *c1) - std::min(*l, *c1)) : std::nullopt);
    const TScriptValue periods = a.Args[0].Value;
    r = UndefinedValue();
    // The bar's true range and the period must both be defined; otherwise the result is undefined.
    if (!all || periods.Undefined || !tr)
        return;
    // For example, periods 14 gives n = 27, and a period below 1 gives n < 1 and no value.
    const int n = 2 * Rounded(periods) - 1;
    if (n >= 1)
        SetWindow(r, EmaStep(*tr, n, StateBefore(a.OwnResults, a.Bar)));
}
void PrepareAtr(TFExprNode& node) {
    DeclareState(node, "#TR");
}

void Vhf(TargSet& a, TScriptValue& r) {
    IdataStream* s = a.Args[0].Stream;
    const int n = Rounded(a.Args[1].Value);
    // The absolute bar-to-bar change of the series, stored on every bar.
    IdataStream* change = Store(a, "Abs", [&]() -> Window {
        const Window d = WindowSub(WindowAt(s, 0), WindowAt(s, 1));
        return d ? Window(std::fabs(*d)) : std::nullopt;
    }());
    if (n < 1) {
        r = UndefinedValue();
        return;
    }
    const Window range = WindowSub(MaxOf(s, n), MinOf(s, n));
    // The absolute range over n bars divided by the sum of the absolute changes across the same n
    // bars.
    SetWindow(r, Divide(range ? Window(std::fabs(*range)) : std::nullopt, SumOf(change, n)));
}
void PrepareVhf(TFExprNode& node) {
    DeclareState(node, "Abs");
}

// ---- Column forms: the same steps over every bar, the state series filled as they go ----

struct PriceColumns {
    // Each pointer is null when the call cannot supply that array.
    const double *high, *low, *close;
    explicit PriceColumns(const TColumnCall& c)
        : high(c.Array("HIGH")), low(c.Array("LOW")), close(c.Array("CLOSE")) {}
    bool All() const { return high && low && close; }
};

double Before(const double* x, int i) {
    // Value of the bar before i; kNoValue at bar 0, as an empty WindowAt(…, 1) is per bar.
    return i > 0 ? x[i - 1] : kNoValue;
}

// A period argument as the per-bar computations round it; false when not a defined constant.
bool PeriodArg(const TColumnCall& c, int k, int& n) {
    double v;
    // Only a constant argument can be applied to every bar at once.
    if (!c.Constant(k, v))
        return false;
    n = Periods(v);
    return true;
}

// The gains and losses stay at hand; a new bar reads the averages of the bar before and, to
// seed them again after an undefined one, the gains and losses of the bars back to its period:
// all are kept as tails.
bool RsiColumns(const TColumnCall& c) {
    int n;
    const PriceColumns p(c);
    if (!PeriodArg(c, 0, n) || !p.close)
        return false;
    // Gains and losses are kept back to n - 1 bars, at least one, for reseeding; the averages keep
    // the default tail.
    const int reach = std::max(n - 1, 1);
    const TStateTail top = c.Tail("Top", reach), bot = c.Tail("Bot", reach), topW = c.Tail("TopWilders"),
                     botW = c.Tail("BotWilders");
    if (!top || !bot || !topW || !botW)
        return false;
    const double* close = p.close;
    // Gain (side 1) or loss (side -1) of bar j, as the per-bar step stores it.
    const auto change = [close](int j, double side) {
        // Bar 0 has no previous close, so its change is kNoValue.
        const double d = close[j] - Before(close, j);
        return Defined(d) ? std::max(side * d, 0.0) : kNoValue;
    };
    // EmaStep: seeded with the simple average, added newest first as SMA does.
    const double k = 1.0 / n;
    const auto wilder = [&](int i, double x, double previous, double side) {
        // With a previous average this is one Wilder step: gain 4, previous 2 and n 2 give 4 * 0.5
        // + 0.5 * 2 = 3. An undefined input breaks the chain.
        if (!std::isnan(previous))
            return std::isnan(x) ? kNoValue : x * k + (1 - k) * previous;
        // Without a previous average, it reseeds from the last n changes once n bars exist; an
        // undefined change among them carries NaN into the sum.
        if (i - n + 1 < 0)
            return kNoValue;
        double sum = 0;
        for (int j = 0; j < n; ++j)
            sum += change(i - j, side);
        return sum / n;
    };
    // The states are not written out whole: an infinity among them is looked for here, and
    // sends the statement to the per-bar path as a stored one would.
    double largest = 0;
    const auto keep = [&largest](double v) {
        const double a = std::fabs(v);
        largest = a > largest ? a : largest; // NaN passes
    };
    double up = kNoValue, down = kNoValue; // the averages of the bar before
    for (int i = 0; i <= c.To; ++i) {
        const double gain = change(i, 1), loss = change(i, -1);
        keep(gain);
        keep(loss);
        top.Put(i, gain);
        bot.Put(i, loss);
        // A period below 1 still records gains and losses, but no averages or result.
        if (n < 1) {
            topW.Put(i, kNoValue);
            botW.Put(i, kNoValue);
            c.Out[i] = kNoValue;
            continue;
        }
        up = wilder(i, gain, up, 1);
        down = wilder(i, loss, down, -1);
        keep(up);
        keep(down);
        topW.Put(i, up);
        botW.Put(i, down);
        // ColumnDivide stands in for the per-bar Divide.
        const double rs = ColumnDivide(up, down);
        c.Out[i] = 100 - 100 / (rs + 1);
    }
    // False when any gain, loss or average was infinite.
    return largest != HUGE_VAL;
}

// The highest of high and the lowest of low over n bars into two scratch columns; NaN
// throughout when n < 1.
bool ColumnWindowExtremes(const TColumnCall& c, const double* high, const double* low, int n, double*& hh,
                          double*& ll) {
    // Two scratch columns; false when either is unavailable.
    hh = c.Scratch();
    ll = c.Scratch();
    if (!hh || !ll)
        return false;
    if (n < 1) {
        std::fill_n(hh, c.To + 1, kNoValue);
        std::fill_n(ll, c.To + 1, kNoValue);
        return true;
    }
    // true selects the maximum and false the minimum.
    ColumnExtremes(high, c.To, n, true, hh);
    ColumnExtremes(low, c.To, n, false, ll);
    return true;
}

bool StochColumns(const TColumnCall& c) {
    int k, slowing;
    const PriceColumns p(c);
    double *cl = c.State("CL"), *hl = c.State("HL");
    if (!PeriodArg(c, 0, k) || !PeriodArg(c, 1, slowing) || !p.All() || !cl || !hl)
        return false;
    const bool valid = k >= 0 && slowing >= 0;
    double *hh, *ll; // a period of 0 looks at the bar alone
    // Invalid periods give NaN extremes, so CL and HL are filled with NaN.
    if (!ColumnWindowExtremes(c, p.high, p.low, valid ? std::max(k, 1) : 0, hh, ll))
        return false;
    for (int i = 0; i <= c.To; ++i) {
        cl[i] = p.close[i] - ll[i];
        hl[i] = hh[i] - ll[i];
        // The ratio of the per-bar Stoch, with ColumnSumOf over slowing bars.
        c.Out[i] =
            valid ? ColumnDivide(ColumnSumOf(cl, i, slowing), ColumnSumOf(hl, i, slowing)) * 100 : kNoValue;
    }
    return true;
}

bool WillrColumns(const TColumnCall& c) {
    int n;
    const PriceColumns p(c);
    if (!PeriodArg(c, 0, n) || !p.All())
        return false;
    if (n < 1) {
        // A period below 1 gives no value on any bar.
        std::fill_n(c.Out, c.To + 1, kNoValue);
        return true;
    }
    double *hh, *ll;
    if (!ColumnWindowExtremes(c, p.high, p.low, n, hh, ll))
        return false;
    for (int i = 0; i <= c.To; ++i) {
        const double h = hh[i], l = ll[i];
        // Same formula as the per-bar Willr.
        c.Out[i] = ColumnDivide(h - p.close[i], h - l) * -100;
    }
    return true;
}

// Ult of one bar from its buying pressures and true ranges.
double UltAt(const double* bp, const double* tr, int i, const int (&periods)[3]) {
    double ratio[3];
    for (int w = 0; w < 3; ++w)
        ratio[w] = ColumnDivide(ColumnSumOf(bp, i, periods[w]), ColumnSumOf(tr, i, periods[w]));
    return 100 * (4 * ratio[0] + 2 * ratio[1] + ratio[2]) / 7;
}

// ColumnDivide lane by lane.
Lanes DivideLanes(Lanes a, Lanes b) {
    // Applies ColumnDivide's ArgEpsilon test to a pair of lanes.
    return Abs(b) > Lanes{ArgEpsilon, ArgEpsilon} ? a / b : Lanes{kNoValue, kNoValue};
}

// Ult of bars i .. i + 2 * G - 1, two in each group of lanes, every window at hand. Each window
// is added newest first as SumOf does, so a shorter window's sum is a partial sum of a longer
// one's: one pass over the longest gives all three. The groups' sums are independent chains.
template <int G>
void UltLanes(const double* bp, const double* tr, int i, const int (&periods)[3], const int (&order)[3],
              double* out) {
    // Lane pair g covers bars i + 2g and i + 2g + 1, and the offset -k reads k bars back for both
    // of them.
    Lanes b[G], t[G], ratio[G][3];
    for (int g = 0; g < G; ++g)
        b[g] = t[g] = Lanes{0, 0};
    int k = 0;
    // Windows come in ascending length, and k carries on from the last one, so after n terms b and
    // t hold that window's sums.
    for (const int w : order) {
        const int n = periods[w];
        for (; k < n; ++k)
            for (int g = 0; g < G; ++g) {
                b[g] += LoadLanes(bp + i + 2 * g - k);
                t[g] += LoadLanes(tr + i + 2 * g - k);
            }
        const double d = n;
        for (int g = 0; g < G; ++g)
            ratio[g][w] = DivideLanes(b[g] / d * d, t[g] / d * d);
    }
    for (int g = 0; g < G; ++g)
        StoreLanes(out + i + 2 * g, 100 * (4 * ratio[g][0] + 2 * ratio[g][1] + ratio[g][2]) / 7);
}

bool UltColumns(const TColumnCall& c) {
    int periods[3];
    const PriceColumns p(c);
    double *bp = c.State("BP"), *tr = c.State("TR");
    if (!PeriodArg(c, 0, periods[0]) || !PeriodArg(c, 1, periods[1]) || !PeriodArg(c, 2, periods[2]) ||
        !p.All() || !bp || !tr)
        return false;
    // BP and TR are filled for every bar first, because the lane code reads windows back from each
    // bar.
    for (int i = 0; i <= c.To; ++i) {
        const double h = p.high[i], l = p.low[i], cl = p.close[i], back = Before(p.close, i);
        const bool all = Defined(h) && Defined(l) && Defined(cl) && Defined(back);
        bp[i] = all ? cl - std::min(l, back) : kNoValue;
        tr[i] = all ? std::max({h - l, h - back, back - l}) : kNoValue;
    }
    int order[3] = {0, 1, 2};
    // order lists the period indices from shortest to longest, for UltLanes.
    std::sort(std::begin(order), std::end(order), [&](int x, int y) { return periods[x] < periods[y]; });
    // Before the longest window is full (or with a period below 1) no bar has a value.
    const int first = periods[order[0]] < 1 ? c.To + 1 : std::min(periods[order[2]] - 1, c.To + 1);
    std::fill_n(c.Out, first, kNoValue);
    int i = first;
    // Four bars at a time while four remain, then two, then a last single bar through UltAt.
    for (; i + 3 <= c.To; i += 4)
        UltLanes<2>(bp, tr, i, periods, order, c.Out);
    for (; i + 1 <= c.To; i += 2)
        UltLanes<1>(bp, tr, i, periods, order, c.Out);
    if (i <= c.To)
        c.Out[i] = UltAt(bp, tr, i, periods);
    return true;
}

double CciCoreAt(const double* s, int i, int n) {
    if (n < 1 || std::isnan(s[i]))
        return kNoValue;
    // NaN when the window's mean cannot be formed.
    const double m = ColumnSMA(s, i, n);
    if (std::isnan(m))
        return kNoValue;
    double deviation = 0;
    bool flat = true;
    for (int k = 0; k < n; ++k) {
        deviation += std::fabs(s[i - k] - m);
        // flat compares each value with the current bar, as in CciCore.
        flat = flat && s[i - k] == s[i];
    }
    return CciIndex(s[i], m, deviation, n, flat);
}

bool CciTypicalColumns(const TColumnCall& c) {
    int n;
    const PriceColumns p(c);
    double* tp = c.State("TypicalPriceStream");
    if (!PeriodArg(c, 0, n) || !p.All() || !tp)
        return false;
    for (int i = 0; i <= c.To; ++i) {
        // There is no undefined check: a NaN price makes tp NaN, and CciCoreAt then gives
        // kNoValue.
        tp[i] = (p.high[i] + p.low[i] + p.close[i]) / 3;
        c.Out[i] = CciCoreAt(tp, i, n);
    }
    return true;
}

bool CciColumns(const TColumnCall& c) {
    int n;
    if (!PeriodArg(c, 1, n))
        return false;
    for (int i = 0; i <= c.To; ++i)
        c.Out[i] = CciCoreAt(c.Arg(0), i, n);
    return true;
}

bool AtrColumns(const TColumnCall& c) {
    int periods;
    const PriceColumns p(c);
    double* tr = c.State("#TR");
    if (!PeriodArg(c, 0, periods) || !p.All() || !tr)
        return false;
    // The same 2 * periods - 1 conversion as Atr.
    const int n = 2 * periods - 1;
    for (int i = 0; i <= c.To; ++i) {
        const double h = p.high[i], l = p.low[i], back = Before(p.close, i);
        const bool all = Defined(h) && Defined(l) && Defined(p.close[i]) && Defined(back);
        tr[i] = all ? std::max(h, back) - std::min(l, back) : kNoValue;
        // Seeds from its own output at the previous bar, as Atr reads its own previous result.
        c.Out[i] = all && n >= 1 ? ColumnEmaStep(tr, i, n, Before(c.Out, i)) : kNoValue;
    }
    return true;
}

// An exponential average of x into out, bar i (EmaStep from out's previous bar).
void EmaColumnAt(const double* x, double* out, int i, int n) {
    // Reads out at bar i - 1, so bar i - 1 must be written first.
    out[i] = ColumnEmaStep(x, i, n, Before(out, i));
}

bool StochMomentumColumns(const TColumnCall& c) {
    int periods, smooth, twice;
    const PriceColumns p(c);
    double *top = c.State("Top"), *top1 = c.State("TopEma1"), *top2 = c.State("TopEma2"),
           *bot = c.State("Bot"), *bot1 = c.State("BotEma1"), *bot2 = c.State("BotEma2");
    if (!PeriodArg(c, 0, periods) || !PeriodArg(c, 1, smooth) || !PeriodArg(c, 2, twice) || !p.All() ||
        !top || !top1 || !top2 || !bot || !bot1 || !bot2)
        return false;
    const bool valid = periods >= 1 && smooth >= 1 && twice >= 1;
    double *hh, *ll;
    // Invalid periods give NaN extremes.
    if (!ColumnWindowExtremes(c, p.high, p.low, valid ? periods : 0, hh, ll))
        return false;
    // The smoothing periods are at least 1, as in the per-bar StochMomentum.
    const int s = std::max(smooth, 1), t = std::max(twice, 1);
    for (int i = 0; i <= c.To; ++i) {
        const double h = hh[i], l = ll[i];
        top[i] = p.close[i] - (h + l) * 0.5;
        // Each EMA reads the previous stage at bar i, so the stages must run in this order within
        // the bar.
        EmaColumnAt(top, top1, i, s);
        EmaColumnAt(top1, top2, i, t);
        bot[i] = h - l;
        EmaColumnAt(bot, bot1, i, s);
        EmaColumnAt(bot1, bot2, i, t);
        // Same ratio as the per-bar StochMomentum; invalid periods give kNoValue.
        c.Out[i] = valid ? ColumnDivide(top2[i], 0.5 * bot2[i]) * 100 : kNoValue;
    }
    return true;
}

bool VhfColumns(const TColumnCall& c) {
    int n;
    const double* x = c.Arg(0);
    double* change = c.State("Abs");
    if (!PeriodArg(c, 1, n) || !change)
        return false;
    double *hh, *ll;
    // The one series serves as both the high and the low input.
    if (!ColumnWindowExtremes(c, x, x, n, hh, ll))
        return false;
    for (int i = 0; i <= c.To; ++i) {
        // Bar 0 has no previous value, so its change is NaN.
        change[i] = std::fabs(x[i] - Before(x, i));
        c.Out[i] = n < 1 ? kNoValue : ColumnDivide(std::fabs(hh[i] - ll[i]), ColumnSumOf(change, i, n));
    }
    return true;
}

} // namespace

std::vector<TBuiltinImpl> OscillatorBuiltins() {
    // Each row holds the name, the signature, the per-bar routine, the Prepare hook that declares
    // its states and the column routine. CCI has two rows: V uses the typical price and SV a given
    // series.
    return {
        {"RSI", "V", Rsi, PrepareRsi, RsiColumns},
        {"stoch", "VV", Stoch, PrepareStoch, StochColumns},
        {"StochMomentum", "VVV", StochMomentum, PrepareStochMomentum, StochMomentumColumns},
        {"willr", "V", Willr, nullptr, WillrColumns},
        {"Ult", "VVV", Ult, PrepareUlt, UltColumns},
        {"CCI", "V", CciTypical, PrepareCci, CciTypicalColumns},
        {"CCI", "SV", Cci, nullptr, CciColumns},
        {"atr", "V", Atr, PrepareAtr, AtrColumns},
        {"Vhf", "SV", Vhf, PrepareVhf, VhfColumns},
    };
}

} // namespace korvane
