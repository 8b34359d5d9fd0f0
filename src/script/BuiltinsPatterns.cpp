#include "script/BuiltinSupport.h"

namespace korvane {

namespace {

// The bar against the reference range: a comparison with an undefined side counts as equal.
struct Day {
    bool rally, reaction, inside, outside;
};

int CompareValues(const TScriptValue& a, const TScriptValue& b) {
    int result = 0;
    ValueCompare(a, b, result);
    return result;
}

Day Classify(const TScriptValue& low, const TScriptValue& high, const TScriptValue& refLow,
             const TScriptValue& refHigh) {
    const int cl = CompareValues(low, refLow), ch = CompareValues(high, refHigh);
    return {ch > 0 && cl >= 0, ch <= 0 && cl < 0, ch <= 0 && cl >= 0, ch > 0 && cl < 0};
}

struct Reference {
    IdataStream *low, *high;
};

TScriptValue CurrentValue(IdataStream* s) {
    return s ? s->GetCurrent() : UndefinedValue();
}

// Classifies the bar and moves the reference to it on a rally or reaction day; empty when
// there was no reference yet (the bar becomes it).
std::optional<Day> Step(TargSet& a, const char* lowName, const char* highName, bool needsBoth) {
    const Reference ref{StateSeries(a, lowName), StateSeries(a, highName)};
    const TScriptValue low = CurrentValue(DataArrayAtBar(a, "LOW")),
                       high = CurrentValue(DataArrayAtBar(a, "HIGH"));
    const TScriptValue refLow = StateBefore(ref.low, a.Bar), refHigh = StateBefore(ref.high, a.Bar);
    const bool none = needsBoth ? refLow.Undefined || refHigh.Undefined : a.Bar == 0;
    std::optional<Day> day;
    if (!none)
        day = Classify(low, high, refLow, refHigh);
    const bool move = !day || day->rally || day->reaction;
    StoreState(ref.low, a.Bar, move ? low : refLow);
    StoreState(ref.high, a.Bar, move ? high : refHigh);
    return day;
}

void Rally(TargSet& a, TScriptValue& r) {
    const auto day = Step(a, "RallyLow", "RallyHigh", true);
    r = day ? DefinedValue(day->rally) : UndefinedValue();
}
void Reaction(TargSet& a, TScriptValue& r) {
    const auto day = Step(a, "ReactLow", "ReactHigh", true);
    r = day ? DefinedValue(day->reaction) : UndefinedValue();
}

// An inside (outside) range opens on an inside (outside) day and lasts until a day of another
// kind. The four kinds share out every bar, so the range is open exactly on the days of its kind.
void Range(TargSet& a, TScriptValue& r, const char* lowName, const char* highName, bool inside) {
    const auto day = Step(a, lowName, highName, false);
    if (!day) {
        r = UndefinedValue();
        return;
    }
    r = DefinedValue(inside ? day->inside : day->outside);
}
void Inside(TargSet& a, TScriptValue& r) {
    Range(a, r, "InsideLow", "InsideHigh", true);
}
void Outside(TargSet& a, TScriptValue& r) {
    Range(a, r, "OutsideLow", "OutsideHigh", false);
}

void PrepareRally(TFExprNode& node) {
    DeclareState(node, "RallyLow");
    DeclareState(node, "RallyHigh");
}
void PrepareReaction(TFExprNode& node) {
    DeclareState(node, "ReactLow");
    DeclareState(node, "ReactHigh");
}
void PrepareInside(TFExprNode& node) {
    DeclareState(node, "InsideLow");
    DeclareState(node, "InsideHigh");
}
void PrepareOutside(TFExprNode& node) {
    DeclareState(node, "OutsideLow");
    DeclareState(node, "OutsideHigh");
}

// 1 when the bar opens a gap away from the previous one (up: its low above the previous high).
void Gap(TargSet& a, TScriptValue& r, bool up) {
    IdataStream* before = DataArrayAtBar(a, up ? "HIGH" : "LOW");
    IdataStream* now = DataArrayAtBar(a, up ? "LOW" : "HIGH");
    const TScriptValue previous = before ? before->GetRelative(1) : UndefinedValue(),
                       current = CurrentValue(now);
    if (previous.Undefined || current.Undefined)
        r = UndefinedValue();
    else
        r = DefinedValue(up ? previous.Value < current.Value : previous.Value > current.Value);
}
void GapUp(TargSet& a, TScriptValue& r) {
    Gap(a, r, true);
}
void GapDown(TargSet& a, TScriptValue& r) {
    Gap(a, r, false);
}

// The column forms: Step over every bar, the day kind picked by its code (up + 2 * down: 0 inside,
// 1 rally, 2 reaction, 3 outside). The reference of the bar before stays at hand and a new bar
// reads only it: the states are kept as tails.
constexpr double kInside = 0, kRally = 1, kReaction = 2, kOutside = 3;

// The reference's tail from the day codes: it moves on bar 0 and on every rally and reaction.
void RefTail(const TColumnCall& c, const double* codes, const double* low, const double* high,
             const TStateTail& refLow, const TStateTail& refHigh) {
    const int from = std::min(refLow.From, refHigh.From);
    int moved = from;
    while (moved > 0 && codes[moved] != kRally && codes[moved] != kReaction)
        --moved;
    for (int i = from; i <= c.To; ++i) {
        if (codes[i] == kRally || codes[i] == kReaction)
            moved = i;
        refLow.Put(i, low[moved]);
        refHigh.Put(i, high[moved]);
    }
}

bool DayColumns(const TColumnCall& c, const char* lowName, const char* highName, bool needsBoth,
                double kind) {
    const double *low = c.Array("LOW"), *high = c.Array("HIGH");
    const TStateTail refLow = c.Tail(lowName), refHigh = c.Tail(highName);
    if (!low || !high || !refLow || !refHigh)
        return false;
    c.Finite = true;
    // Without an undefined price the reference is defined from bar 0 on, so the four kinds walk
    // the same references: the first call gives its day codes to the others.
    const TColumnKey key{"day codes", {low, high}, {}};
    if (const std::vector<const double*>* shared = c.Shared(key)) {
        const double* codes = (*shared)[0];
        c.Out[0] = kNoValue;
        for (int i = 1; i <= c.To; ++i)
            c.Out[i] = codes[i] == kind;
        RefTail(c, codes, low, high, refLow, refHigh);
        return true;
    }
    double* codes = AnyUndefined(low, c.To + 1) || AnyUndefined(high, c.To + 1) ? nullptr : c.Scratch();
    double lowBefore = kNoValue, highBefore = kNoValue;
    const int tailFrom = std::min({refLow.From, refHigh.From, c.To + 1});
    // A comparison with NaN is false, so an undefined side counts as equal, as in Classify.
    const auto step = [&](int i) {
        const double l = low[i], h = high[i];
        const bool none = needsBoth ? (lowBefore != lowBefore) | (highBefore != highBefore) : i == 0;
        const bool up = h > highBefore, down = l < lowBefore;
        const int code = up + 2 * down;
        const bool move = none | (up != down); // no reference yet, a rally or a reaction
        c.Out[i] = none ? kNoValue : code == kind;
        if (codes)
            codes[i] = none ? kNoValue : code;
        lowBefore = move ? l : lowBefore;
        highBefore = move ? h : highBefore;
    };
    for (int i = 0; i < tailFrom; ++i)
        step(i);
    for (int i = tailFrom; i <= c.To; ++i) {
        step(i);
        refLow.Put(i, lowBefore);
        refHigh.Put(i, highBefore);
    }
    if (codes)
        c.Share(key, {codes});
    return true;
}
bool RallyColumns(const TColumnCall& c) {
    return DayColumns(c, "RallyLow", "RallyHigh", true, kRally);
}
bool ReactionColumns(const TColumnCall& c) {
    return DayColumns(c, "ReactLow", "ReactHigh", true, kReaction);
}
bool InsideColumns(const TColumnCall& c) {
    return DayColumns(c, "InsideLow", "InsideHigh", false, kInside);
}
bool OutsideColumns(const TColumnCall& c) {
    return DayColumns(c, "OutsideLow", "OutsideHigh", false, kOutside);
}

bool GapColumns(const TColumnCall& c, bool up) {
    const double *before = c.Array(up ? "HIGH" : "LOW"), *now = c.Array(up ? "LOW" : "HIGH");
    if (!before || !now)
        return false;
    c.Finite = true;
    c.Out[0] = kNoValue;
    // A select, not a branch, so that the loop runs in vector instructions.
    for (int i = 1; i <= c.To; ++i) {
        const double b = before[i - 1], n = now[i];
        const double gap = up ? b < n : b > n;
        c.Out[i] = (b != b) | (n != n) ? kNoValue : gap;
    }
    return true;
}
bool GapUpColumns(const TColumnCall& c) {
    return GapColumns(c, true);
}
bool GapDownColumns(const TColumnCall& c) {
    return GapColumns(c, false);
}

} // namespace

std::vector<TBuiltinImpl> PatternBuiltins() {
    return {
        {"rally", "", Rally, PrepareRally, RallyColumns},
        {"reaction", "", Reaction, PrepareReaction, ReactionColumns},
        {"inside", "", Inside, PrepareInside, InsideColumns},
        {"outside", "", Outside, PrepareOutside, OutsideColumns},
        {"GapUp", "", GapUp, nullptr, GapUpColumns},
        {"GapDown", "", GapDown, nullptr, GapDownColumns},
    };
}

} // namespace korvane
