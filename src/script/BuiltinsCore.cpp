#include "script/BuiltinSupport.h"
#include "script/ExprTree.h"

namespace korvane {

void DeclareState(TFExprNode& node, const char* name) {
    if (!node.StateTable)
        node.StateTable = std::make_unique<TVarSet>();
    node.StateTable->AddDataArray(name, node.CreateHistoryFromFactory());
}

const std::vector<TBuiltinImpl>& BuiltinImplementations() {
    static const std::vector<TBuiltinImpl> list = [] {
        std::vector<TBuiltinImpl> all;
        for (auto family :
             {MathBuiltins, AverageBuiltins, ReferenceBuiltins, ExtremeBuiltins, SignalBuiltins,
              OscillatorBuiltins, PatternBuiltins, AdaptiveBuiltins, CalendarBuiltins, TradingInfoBuiltins}) {
            const auto part = family();
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }();
    return list;
}

} // namespace korvane
