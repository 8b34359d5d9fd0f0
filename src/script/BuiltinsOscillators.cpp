#include "script/BuiltinSupport.h"

namespace korvane {

namespace {

// The oscillators keep their intermediate series in state series: each bar costs one pass
// over its windows.

Window At(IdataStream* s, int k) {
    return s ? WindowOf(s->GetRelative(k)) : std::nullopt;
}

Window MaxOf(IdataStream* s, int n) {
    return s ? MaxOf(*s, n) : std::nullopt;
}
Window MinOf(IdataStream* s, int n) {
    return s ? MinOf(*s, n) : std::nullopt;
}

Window SumOf(IdataStream* s, int n) {
    const Window mean = s ? SMA(*s, n) : std::nullopt;
    return mean ? Window(*mean * n) : std::nullopt;
}

Window Sub(const Window& x, const Window& y) {
    return x && y ? Window(*x - *y) : std::nullopt;
}

TScriptValue Value(const Window& w) {
    return w ? DefinedValue(*w) : UndefinedValue();
}

// Appends this bar's value to a state series and answers the series, standing on it.
IdataStream* Store(TargSet& a, const char* name, const Window& w) {
    IdataStream* s = StateSeries(a, name);
    StoreState(s, a.Bar, Value(w));
    return s;
}

// Wilder's smoothing (factor 1 / n) seeded with the simple average of n values.
Window Wilder(IdataStream* s, int n, const TScriptValue& previous) {
    return s ? EmaStep(*s, n, previous, 1.0 / n) : std::nullopt;
}

// Exponential average of a state series into another one.
IdataStream* StoreEma(TargSet& a, const char* name, IdataStream* s, int n) {
    IdataStream* own = StateSeries(a, name);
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
    return Periods(v.Value);
}

void Rsi(TargSet& a, TScriptValue& r) {
    const TScriptValue periods = a.Args[0].Value;
    const int n = periods.Undefined ? 0 : Rounded(periods);
    const Prices p = PricesAtBar(a);
    const Window d = Sub(At(p.close, 0), At(p.close, 1));
    IdataStream* top = Store(a, "Top", d ? Window(std::max(*d, 0.0)) : std::nullopt);
    IdataStream* bot = Store(a, "Bot", d ? Window(std::max(-*d, 0.0)) : std::nullopt);
    if (n < 1) {
        Store(a, "TopWilders", std::nullopt);
        Store(a, "BotWilders", std::nullopt);
        r = UndefinedValue();
        return;
    }
    const Window up = Wilder(top, n, StateBefore(StateSeries(a, "TopWilders"), a.Bar));
    const Window down = Wilder(bot, n, StateBefore(StateSeries(a, "BotWilders"), a.Bar));
    Store(a, "TopWilders", up);
    Store(a, "BotWilders", down);
    // No losses at all: the ratio has no value, and neither has the index.
    const Window rs = Divide(up, down);
    SetWindow(r, rs ? Window(100 - 100 / (*rs + 1)) : std::nullopt);
}
void PrepareRsi(TFExprNode& node) {
    for (const char* name : {"Top", "TopWilders", "Bot", "BotWilders"})
        DeclareState(node, name);
}

void Stoch(TargSet& a, TScriptValue& r) {
    const TScriptValue first = a.Args[0].Value, second = a.Args[1].Value;
    const bool valid = !first.Undefined && !second.Undefined && Rounded(first) >= 0 && Rounded(second) >= 0;
    const Prices p = PricesAtBar(a);
    const int k = valid ? Rounded(first) : 0;
    const Window ll = valid ? MinOf(p.low, k) : std::nullopt, hh = valid ? MaxOf(p.high, k) : std::nullopt;
    IdataStream* cl = Store(a, "CL", Sub(At(p.close, 0), ll));
    IdataStream* hl = Store(a, "HL", Sub(hh, ll));
    const Window ratio =
        valid ? Divide(SumOf(cl, Rounded(second)), SumOf(hl, Rounded(second))) : std::nullopt;
    SetWindow(r, ratio ? Window(*ratio * 100) : std::nullopt);
}
void PrepareStoch(TFExprNode& node) {
    DeclareState(node, "CL");
    DeclareState(node, "HL");
}

void StochMomentum(TargSet& a, TScriptValue& r) {
    const int p = Rounded(a.Args[0].Value), s = Rounded(a.Args[1].Value), t = Rounded(a.Args[2].Value);
    const bool valid = p >= 1 && s >= 1 && t >= 1;
    const Prices prices = PricesAtBar(a);
    const Window hh = valid ? MaxOf(prices.high, p) : std::nullopt;
    const Window ll = valid ? MinOf(prices.low, p) : std::nullopt;
    const Window mid = hh && ll ? Window((*hh + *ll) * 0.5) : std::nullopt;
    IdataStream* top = Store(a, "Top", Sub(At(prices.close, 0), mid));
    IdataStream* top2 = StoreEma(a, "TopEma2", StoreEma(a, "TopEma1", top, std::max(s, 1)), std::max(t, 1));
    IdataStream* bot = Store(a, "Bot", Sub(hh, ll));
    IdataStream* bot2 = StoreEma(a, "BotEma2", StoreEma(a, "BotEma1", bot, std::max(s, 1)), std::max(t, 1));
    const Window b = At(bot2, 0);
    const Window ratio = valid ? Divide(At(top2, 0), b ? Window(0.5 * *b) : std::nullopt) : std::nullopt;
    SetWindow(r, ratio ? Window(*ratio * 100) : std::nullopt);
}
void PrepareStochMomentum(TFExprNode& node) {
    for (const char* name : {"Top", "TopEma1", "TopEma2", "Bot", "BotEma1", "BotEma2"})
        DeclareState(node, name);
}

void Willr(TargSet& a, TScriptValue& r) {
    const int n = Rounded(a.Args[0].Value);
    r = UndefinedValue();
    if (n < 1)
        return;
    const Prices p = PricesAtBar(a);
    const Window hh = MaxOf(p.high, n), ll = MinOf(p.low, n);
    const Window ratio = Divide(Sub(hh, At(p.close, 0)), Sub(hh, ll));
    SetWindow(r, ratio ? Window(*ratio * -100) : std::nullopt);
}

void Ult(TargSet& a, TScriptValue& r) {
    const int c1 = Rounded(a.Args[0].Value), c2 = Rounded(a.Args[1].Value), c3 = Rounded(a.Args[2].Value);
    const Prices p = PricesAtBar(a);
    const Window h = At(p.high, 0), l = At(p.low, 0), c = At(p.close, 0), c1Back = At(p.close, 1);
    const bool all = h && l && c && c1Back;
    IdataStream* bp = Store(a, "BP", all ? Window(*c - std::min(*l, *c1Back)) : std::nullopt);
    IdataStream* tr =
        Store(a, "TR", all ? Window(std::max({*h - *l, *h - *c1Back, *c1Back - *l})) : std::nullopt);
    r = UndefinedValue();
    if (c1 < 1 || c2 < 1 || c3 < 1)
        return;
    const Window x = Divide(SumOf(bp, c1), SumOf(tr, c1)), y = Divide(SumOf(bp, c2), SumOf(tr, c2)),
                 z = Divide(SumOf(bp, c3), SumOf(tr, c3));
    SetWindow(r, x && y && z ? Window(100 * (4 * *x + 2 * *y + *z) / 7) : std::nullopt);
}
void PrepareUlt(TFExprNode& node) {
    DeclareState(node, "BP");
    DeclareState(node, "TR");
}

// A flat window has no mean deviation to divide by: undefined, as any division by ~0.
Window CciCore(IdataStream* s, int n) {
    if (!s || n < 1 || s->GetCurrent().Undefined)
        return std::nullopt;
    const Window m = SMA(*s, n);
    if (!m)
        return std::nullopt;
    double deviation = 0;
    for (int k = 0; k < n; ++k)
        deviation += std::fabs(s->GetRelative(k).Value - *m);
    return Divide(s->GetCurrent().Value - *m, deviation / n * 0.015);
}

void CciTypical(TargSet& a, TScriptValue& r) {
    const Prices p = PricesAtBar(a);
    const Window h = At(p.high, 0), l = At(p.low, 0), c = At(p.close, 0);
    IdataStream* tp = Store(a, "TypicalPriceStream", h && l && c ? Window((*h + *l + *c) / 3) : std::nullopt);
    const TScriptValue periods = a.Args[0].Value;
    SetWindow(r, periods.Undefined ? std::nullopt : CciCore(tp, Rounded(periods)));
}
void PrepareCci(TFExprNode& node) {
    DeclareState(node, "TypicalPriceStream");
}

void Cci(TargSet& a, TScriptValue& r) {
    const TScriptValue periods = a.Args[1].Value;
    SetWindow(r, periods.Undefined ? std::nullopt : CciCore(a.Args[0].Stream, Rounded(periods)));
}

// Average true range: factor 1 / PERIODS, seeded over 2 * PERIODS - 1 true ranges.
void Atr(TargSet& a, TScriptValue& r) {
    const Prices p = PricesAtBar(a);
    const Window h = At(p.high, 0), l = At(p.low, 0), c1 = At(p.close, 1);
    const bool all = h && l && At(p.close, 0) && c1;
    IdataStream* tr = Store(a, "#TR", all ? Window(std::max(*h, *c1) - std::min(*l, *c1)) : std::nullopt);
    const TScriptValue periods = a.Args[0].Value;
    r = UndefinedValue();
    if (!all || periods.Undefined || !tr)
        return;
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
    IdataStream* change = Store(a, "Abs", [&]() -> Window {
        const Window d = Sub(At(s, 0), At(s, 1));
        return d ? Window(std::fabs(*d)) : std::nullopt;
    }());
    if (n < 1) {
        r = UndefinedValue();
        return;
    }
    const Window range = Sub(MaxOf(s, n), MinOf(s, n));
    SetWindow(r, Divide(range ? Window(std::fabs(*range)) : std::nullopt, SumOf(change, n)));
}
void PrepareVhf(TFExprNode& node) {
    DeclareState(node, "Abs");
}

} // namespace

std::vector<TBuiltinImpl> OscillatorBuiltins() {
    return {
        {"RSI", "V", Rsi, PrepareRsi},
        {"stoch", "VV", Stoch, PrepareStoch},
        {"StochMomentum", "VVV", StochMomentum, PrepareStochMomentum},
        {"willr", "V", Willr, nullptr},
        {"Ult", "VVV", Ult, PrepareUlt},
        {"CCI", "V", CciTypical, PrepareCci},
        {"CCI", "SV", Cci, nullptr},
        {"atr", "V", Atr, PrepareAtr},
        {"Vhf", "SV", Vhf, PrepareVhf},
    };
}

} // namespace korvane
