#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace korvane {

class TBg;
class TBaseGraphicsView;
class TGraphicsScreen;
class Tgroup;
class TOrderPropertyList;
class Torder;

// The looks a chart keeps per trade and order id, so that a line keeps its look, label place
// and comment across the rebuilds of the trade lines. Main thread.

// The id a trade line is remembered under and the chart model's list of its kind: positions by
// trade id, consolidated positions by their first trade's, summaries by their trade id, orders
// by order id, consolidated orders by their first order's. None for other objects, a line
// without a model, or an id that is not a whole number.
struct TTradeLineLookSlot {
    TOrderPropertyList* List = nullptr;
    int32_t Id = 0;
};
std::optional<TTradeLineLookSlot> TradeLineLookSlot(TGraphicsScreen& model, const TBg& line);

// The record of the line's id onto the line: the label's place always; the colours, width and
// font only with its own look, else the class defaults (which a line without a record keeps). A
// comment kept in the record goes to the line. Nothing for objects without a slot.
void ApplyTradeLineLook(TGraphicsScreen& model, TBg& line);
// The line's look into the record of its id; a record is made only for a line the trader changed
// (its own look, a label placed by hand, a comment).
void StoreTradeLineLook(TGraphicsScreen& model, const TBg& line);
// Every trade line of the group into its record.
void StoreTradeLineLooks(TGraphicsScreen& model, const Tgroup& objects);
// Before a trade line is freed: its comment moves into its record, which owns it until a line of
// that id takes it back (a record must never keep a freed line's comment).
void KeepCommentOfFreedLine(TGraphicsScreen& model, TBg& line);

// The axis time a date-time has on the view's bars: interpolated between the two bars around it,
// the newest bar's from its minute on, the oldest bar's within its minute, 0 before the data.
double DateToAxisTime(const TBaseGraphicsView& view, double dateTime);
// Position and order lines start at the axis time of their trade's or order's time.
void UpdateTradeLineStartTimes(Tgroup& objects, const TBaseGraphicsView& view);
// The same for the lines given.
void UpdateTradeLineStartTimes(const std::vector<Torder*>& lines, const TBaseGraphicsView& view);

} // namespace korvane
