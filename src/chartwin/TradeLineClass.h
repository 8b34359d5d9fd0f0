#pragma once
#include <optional>

namespace korvane {

class TBg;

// The trade-line classes the chart's popups and commands tell apart, by exact class (a
// subclass is not its parent here).
enum class TTradeLineClass { None, Summary, PAMPosition, Position, PAMOrder, Order, Alert, IndicatorOrder };
TTradeLineClass TradeLineClassOf(const TBg& object);

// The price a trade line stands for: its model's open rate or rate, an alert's or indicator
// order's level; none without a model or for other objects.
std::optional<double> TradeLinePrice(const TBg& line);

} // namespace korvane
