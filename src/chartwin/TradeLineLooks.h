#pragma once
#include "chart/ChartObject.h"

#include <optional>

namespace korvane {

class TGraphicsScreen;
class TOrderPropertyModel;
class Tgroup;
class TlabeledOrtLine;

// The trade-line classes the chart's popups and commands tell apart, by exact class (a
// subclass is not its parent here).
enum class TTradeLineClass { None, Summary, PAMPosition, Position, PAMOrder, Order, Alert, IndicatorOrder };
TTradeLineClass TradeLineClassOf(const TBg& object);

// The price a trade line stands for: its model's open rate or rate, an alert's or indicator
// order's level; none without a model or for other objects.
std::optional<double> TradeLinePrice(const TBg& line);

// The look a trader gave a trade line is kept per trade or order id in the chart model, apart
// from the line, which the pane rebuilds whenever trades and orders change. Main thread.

// The record of that line in the list of its kind; created when `create`. Null for lines that
// are no trade lines, without a model or with an id that is not a whole number.
TOrderPropertyModel* TradeLineLookRecord(TGraphicsScreen& model, const TBg& line, bool create);

// Line to record: label place, colours, width, font, own-look flag and a reference to its comment.
void StoreTradeLineLook(TlabeledOrtLine& line, TOrderPropertyModel& record);
// Every trade line of the group stores its look.
void StoreTradeLineLooks(const Tgroup& objects, TGraphicsScreen& model);
// Record to line; a comment the record holds goes to the line, bound to the line's axes and
// the "Comments" layer of `context`.
void ApplyTradeLineLook(TlabeledOrtLine& line, TOrderPropertyModel& record,
                        const TChartObjectContext& context);
// Before a trade line is freed: its comment moves into its record, which owns it until a line of
// that id takes it back (a record must not keep a freed line's comment).
void KeepCommentOfFreedLine(TGraphicsScreen& model, TBg& line);

} // namespace korvane
