#include "script/BuiltinSupport.h"

namespace korvane {

namespace {

// The bar against the reference range: a comparison with an undefined side counts as equal.
struct Day {
    bool rally, reaction, inside, outside;
};

int Compare(const TScriptValue& a, const TScriptValue& b) {
    int result = 0;
    ValueCompare(a, b, result);
    return result;
}

Day Classify(const TScriptValue& low, const TScriptValue& high, const TScriptValue& refLow,
             const TScriptValue& refHigh) {
    const int cl = Compare(low, refLow), ch = Compare(high, refHigh);
    return {ch > 0 && cl >= 0, ch <= 0 && cl < 0, ch <= 0 && cl >= 0, ch > 0 && cl < 0};
}

struct Reference {
    IdataStream *low, *high;
};

TScriptValue Current(IdataStream* s) {
    return s ? s->GetCurrent() : UndefinedValue();
}

// Classifies the bar and moves the reference to it on a rally or reaction day; empty when
// there was no reference yet (the bar becomes it).
std::optional<Day> Step(TargSet& a, const char* lowName, const char* highName, bool needsBoth) {
    const Reference ref{StateSeries(a, lowName), StateSeries(a, highName)};
    const TScriptValue low = Current(DataArrayAtBar(a, "LOW")), high = Current(DataArrayAtBar(a, "HIGH"));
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
    const TScriptValue previous = before ? before->GetRelative(1) : UndefinedValue(), current = Current(now);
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

// The column forms: Step over every bar, the day kind picked by a member. The reference of
// the bar before stays at hand and a new bar reads only it: the states are kept as tails.
template <bool Day::*Kind>
bool DayColumns(const TColumnCall& c, const char* lowName, const char* highName, bool needsBoth) {
    const double *low = c.Array("LOW"), *high = c.Array("HIGH");
    const TStateTail refLow = c.Tail(lowName), refHigh = c.Tail(highName);
    if (!low || !high || !refLow || !refHigh)
        return false;
    c.Finite = true;
    double lowBefore = kNoValue, highBefore = kNoValue;
    // Without branches: the kinds of day follow the data. A comparison with NaN is false, so an
    // undefined side counts as equal, as in Classify.
    for (int i = 0; i <= c.To; ++i) {
        const double l = low[i], h = high[i];
        const bool none = needsBoth ? (lowBefore != lowBefore) | (highBefore != highBefore) : i == 0;
        const bool up = h > highBefore, down = l < lowBefore;
        const Day day{bool(up & !down), bool(!up & down), bool(!up & !down), bool(up & down)};
        const bool move = none | (up != down); // no reference yet, a rally or a reaction
        c.Out[i] = none ? kNoValue : day.*Kind;
        lowBefore = move ? l : lowBefore;
        highBefore = move ? h : highBefore;
        refLow.Put(i, lowBefore);
        refHigh.Put(i, highBefore);
    }
    return true;
}
bool RallyColumns(const TColumnCall& c) {
    return DayColumns<&Day::rally>(c, "RallyLow", "RallyHigh", true);
}
bool ReactionColumns(const TColumnCall& c) {
    return DayColumns<&Day::reaction>(c, "ReactLow", "ReactHigh", true);
}
bool InsideColumns(const TColumnCall& c) {
    return DayColumns<&Day::inside>(c, "InsideLow", "InsideHigh", false);
}
bool OutsideColumns(const TColumnCall& c) {
    return DayColumns<&Day::outside>(c, "OutsideLow", "OutsideHigh", false);
}

bool GapColumns(const TColumnCall& c, bool up) {
    const double *before = c.Array(up ? "HIGH" : "LOW"), *now = c.Array(up ? "LOW" : "HIGH");
    if (!before || !now)
        return false;
    c.Finite = true;
    c.Out[0] = kNoValue;
    for (int i = 1; i <= c.To; ++i)
        c.Out[i] = std::isnan(before[i - 1]) || std::isnan(now[i])
                       ? kNoValue
                       : (up ? before[i - 1] < now[i] : before[i - 1] > now[i]);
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
