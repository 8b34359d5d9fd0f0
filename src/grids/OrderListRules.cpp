#include "grids/OrderListRules.h"

namespace korvane {

bool OrderRowShown(const std::string& t, bool showStopLimitOrders) {
    if (t == "ES" || t == "EL" || t == "I" || t == "M" || t == "R" || t == "C")
        return true;
    return (t == "S" || t == "L") && showStopLimitOrders;
}

std::string DurationText(const std::string& duration) {
    return duration == "0" ? "GTC" : "DAY";
}

TOrderMenuState OrderMenuState(bool hasRows, const std::string& t) {
    TOrderMenuState s{hasRows, hasRows, hasRows, hasRows, hasRows};
    if (t.empty())
        return s;
    s.Remove = true;
    const bool protective = t == "S" || t == "L" || t == "R" || t == "T" || t == "I";
    s.Stop = s.Limit = !protective;
    const bool requoted = t == "R" || t == "T";
    s.PlaceOrder = requoted;
    s.Change = !requoted;
    if (t == "C" || t == "I" || t == "M")
        s.PlaceOrder = s.Change = s.Stop = s.Limit = false;
    return s;
}

} // namespace korvane
