#include "core/Seam.h"
#include "script/BuiltinSupport.h"
#include "script/ScriptTradingInfo.h"

#include <cstdio>
#include <string>

namespace korvane {

namespace {

// The decimals of a pip size written with at most four of them, trailing zeros dropped.
int DecimalsOf(double pip) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", pip);
    std::string s = text;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    const size_t dot = s.find('.');
    return dot == std::string::npos ? 0 : static_cast<int>(s.size() - dot - 1);
}

// A fact that cannot be read is 0.
template <class Read> void Fact(TScriptValue& r, Read read) {
    try {
        r = DefinedValue(read());
    } catch (const std::exception&) {
        r = DefinedValue(0);
    }
}

double PointOf(const TargSet& a) {
    if (a.TradingContext)
        return a.TradingContext->GetPoint();
    IScriptTradingInfo* info = Seam<IScriptTradingInfo>();
    return info ? info->PipSize(a.ContextValue) : 0;
}

void AccountStatus(TargSet& a, TScriptValue& r) {
    Fact(r, [&] {
        IScriptTradingInfo* info = Seam<IScriptTradingInfo>();
        return a.TradingContext && info ? info->AccountState(a.TradingContext->GetStateKey()) : 0;
    });
}
void SymbolPoint(TargSet& a, TScriptValue& r) {
    Fact(r, [&] { return PointOf(a); });
}
void SymbolDigits(TargSet& a, TScriptValue& r) {
    Fact(r, [&] { return a.TradingContext ? a.TradingContext->GetDigits() : DecimalsOf(PointOf(a)); });
}
void EventCount(TargSet& a, TScriptValue& r) {
    Fact(r, [&] {
        const std::string& name = a.Args[0].Text;
        return a.TradingContext && !name.empty() ? a.TradingContext->EventCount(name) : 0;
    });
}

} // namespace

std::vector<TBuiltinImpl> TradingInfoBuiltins() {
    return {
        {"AccountStatus", "", AccountStatus, nullptr}, {"SymbolPoint", "", SymbolPoint, nullptr},
        {"SymbolDigits", "", SymbolDigits, nullptr},   {"eventCount", "T", EventCount, nullptr},
        {"evCnt", "T", EventCount, nullptr},
    };
}

} // namespace korvane
