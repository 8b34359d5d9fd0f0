/*
 * Keeps per-id look records for trade lines in the chart model, so that a line rebuilt for the
 * same trade or order gets back its colours, label place and comment. TradeLineLookSlot picks the
 * model list and numeric id for a line from its most-derived class. ApplyTradeLineLook copies a
 * record onto a line, and StoreTradeLineLook copies a line into a record. KeepCommentOfFreedLine
 * must run before a line is freed, so that its comment survives in the record. DateToAxisTime maps
 * a date-time onto the bars' axis time, and UpdateTradeLineStartTimes caches that value per open
 * time across many lines.
 */
#include "chartwin/TradeLineLooks.h"

#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/ObjectGroup.h"
#include "chart/OrderLooks.h"
#include "chart/PositionLines.h"
#include "core/DateTime.h"
#include "script/ScriptValue.h"
#include "core/NumberText.h"
#include "script/DataContainers.h"

#include <cmath>
#include <typeinfo>
#include <unordered_map>

namespace korvane {

namespace {

// The id text must parse as an integer; an id like "A12" yields no slot, so that line keeps no
// record at all.
std::optional<TTradeLineLookSlot> Slot(TOrderPropertyList& list, const std::string& id) {
    int32_t value = 0;
    if (!TryParseInt(id, value))
        return std::nullopt;
    return TTradeLineLookSlot{&list, value};
}

// Compares the formatted text down to the minute, so seconds are ignored: 10:15:05 and 10:15:59
// count as the same minute.
bool SameMinute(double a, double b) {
    return FormatDateTime("yyyymmddhhnn", a) == FormatDateTime("yyyymmddhhnn", b);
}

} // namespace

std::optional<TTradeLineLookSlot> TradeLineLookSlot(TGraphicsScreen& model, const TBg& line) {
    // Subclasses first: a summary is a position, a consolidated position too.
    if (const auto* summary = dynamic_cast<const TsummaryPosition*>(&line)) {
        const TSummaryOpenPositionModel* m = summary->GetSummaryModel();
        return m ? Slot(model.SumPositionLooks, m->TradeId) : std::nullopt;
    }
    if (const auto* pam = dynamic_cast<const TPAMPosition*>(&line)) {
        // A consolidated position is remembered under its first trade's id; a group with no first
        // trade gets no slot.
        const TOpenPositionPtr first = pam->GetPAMModel() ? pam->GetPAMModel()->FirstTrade() : nullptr;
        return first ? Slot(model.PAMPositionLooks, first->TradeId) : std::nullopt;
    }
    if (const auto* position = dynamic_cast<const TPosition*>(&line)) {
        const TOpenPositionPtr& m = position->GetPositionModel();
        return m ? Slot(model.OpenPositionLooks, m->TradeId) : std::nullopt;
    }
    if (const auto* pamOrder = dynamic_cast<const TPAMOrder*>(&line)) {
        const TPAMOrderListPtr& m = pamOrder->GetPAMModel();
        return m ? Slot(model.PAMOrderLooks, m->OrderId()) : std::nullopt;
    }
    if (const auto* order = dynamic_cast<const Torder*>(&line)) {
        const IOrderListModelPtr& m = order->GetModel();
        // The exact-type test keeps Torder subclasses not matched above out of the plain order
        // list.
        return m && typeid(line) == typeid(Torder) ? Slot(model.OrderLooks, m->OrderId()) : std::nullopt;
    }
    return std::nullopt;
}

void ApplyTradeLineLook(TGraphicsScreen& model, TBg& object) {
    const std::optional<TTradeLineLookSlot> slot = TradeLineLookSlot(model, object);
    auto* line = dynamic_cast<Torder*>(&object);
    if (!slot || !line)
        return;
    // Without a record the line falls back to its class look, and any label or comment state from
    // before is left as the line has it.
    TOrderPropertyModel* record = slot->List->FindUsed(slot->Id);
    if (!record) {
        line->SetOwnLook(false); // nobody changed it: the class looks, the label in its place
        return;
    }
    TOrderPropertyModel& look = *record;
    T_o_Label& label = line->Label();
    // The label's place is copied whatever OwnLook says, so a hand-placed label survives even on a
    // line with default colours.
    label.Rect = look.LabelRect;
    label.DefaultPlace = look.DefaultRect;
    label.PriceValue = look.LabelValue;
    label.PixelShift = look.LabelShift;
    // A record never styled holds no colours worth showing: the line keeps its class defaults.
    line->SetOwnLook(look.OwnLook);
    if (look.OwnLook) {
        line->Color = look.LineColor;
        line->LabelColor = look.LabelBackground;
        line->LineWidth = look.LineWidth;
        line->TextColor = look.LabelTextColor;
        line->Font = look.Font;
        // Only position lines have the separate down-label colours.
        if (dynamic_cast<TPosition*>(line)) {
            line->LabelDownColor = look.LabelDownColor;
            line->LabelDownBkColor = look.LabelDownBackground;
        }
    }
    // TakeComment hands ownership from the record to the line; the axes are reset so the comment
    // draws in this line's coordinates.
    if (std::unique_ptr<TBg> comment = look.TakeComment()) {
        comment->SetAxes(line->TimeAxis(), line->PriceAxis());
        line->SetComment(std::move(comment));
    }
}

void StoreTradeLineLook(TGraphicsScreen& model, const TBg& object) {
    const std::optional<TTradeLineLookSlot> slot = TradeLineLookSlot(model, object);
    const auto* line = dynamic_cast<const Torder*>(&object);
    if (!slot || !line)
        return;
    // Label is reached through a non-const line, but it is only read here.
    const T_o_Label& label = const_cast<Torder*>(line)->Label();
    // Only a line the trader changed gets a record: thousands of trades' lines need none.
    TOrderPropertyModel* record = slot->List->FindUsed(slot->Id);
    if (!record && !line->GetOwnLook() && label.DefaultPlace && !line->GetComment())
        return;
    // An existing record is always rewritten, even when the line is back to defaults, so a reset
    // replaces the stored look.
    TOrderPropertyModel& look = record ? *record : slot->List->GetOrAdd(slot->Id);
    look.LabelRect = label.Rect;
    look.DefaultRect = label.DefaultPlace;
    look.LabelValue = label.PriceValue;
    look.LabelShift = label.PixelShift;
    look.LineColor = line->Color;
    look.LabelBackground = line->LabelColor;
    look.LineWidth = line->LineWidth;
    look.LabelTextColor = line->TextColor;
    look.Font = line->Font;
    look.OwnLook = line->GetOwnLook();
    if (dynamic_cast<const TPosition*>(line)) {
        look.LabelDownColor = line->LabelDownColor;
        look.LabelDownBackground = line->LabelDownBkColor;
    }
    // The record only refers to the comment the line still holds; ownership moves to the record
    // only in KeepCommentOfFreedLine.
    look.ReferComment(line->GetComment());
}

void StoreTradeLineLooks(TGraphicsScreen& model, const Tgroup& objects) {
    for (TBg* object : objects.Members())
        StoreTradeLineLook(model, *object);
}

// bar(0) is the newest bar, and each step pairs bar i with the older bar i+1. With d=100, a=50,
// dNext=90, aNext=40 and x=95, the result is 50 - 10*5/10 = 45. There is no break on a match, so
// when several pairs hold x, the older one wins.
double DateToAxisTime(const TBaseGraphicsView& view, double x) {
    // The bars newest first, as the walk below reads them.
    const int n = view.CandleCount();
    auto bar = [&](int i) -> const TData& { return *view.GetCandle(n - 1 - i); };
    double r = 0;
    for (int i = 0; i < n; ++i) {
        const double d = bar(i).Time, a = bar(i).AxisTime;
        if (i + 1 < n) {
            const double dNext = bar(i + 1).Time, aNext = bar(i + 1).AxisTime;
            if (dNext <= x && x <= d)
                r = std::abs(d - dNext) > ArgEpsilon ? a - (a - aNext) * (d - x) / (d - dNext) : a;
        } else if (SameMinute(x, d)) {
            r = a;
            break;
        }
    }
    // 0 doubles as "not found", so the newest-bar fallback runs only when no pair and no
    // oldest-minute match set r.
    if (r == 0 && n > 0 && (x > bar(0).Time || SameMinute(x, bar(0).Time)))
        r = bar(0).AxisTime;
    return r;
}

void UpdateTradeLineStartTimes(Tgroup& objects, const TBaseGraphicsView& view) {
    UpdateTradeLineStartTimes(objects.MembersOfClass<Torder>(), view);
}

// The cache is keyed by the exact double value; try_emplace inserts a placeholder, and only a new
// key triggers the bar walk.
void UpdateTradeLineStartTimes(const std::vector<Torder*>& lines, const TBaseGraphicsView& view) {
    // Each look-up walks the bars; thousands of trades share a few open times.
    std::unordered_map<double, double> columns;
    const auto startTime = [&](double openTime) {
        const auto [at, added] = columns.try_emplace(openTime, 0.0);
        if (added)
            at->second = DateToAxisTime(view, openTime);
        return at->second;
    };
    for (Torder* line : lines) {
        // Summaries are tested before plain positions because a summary is also a position.
        if (const auto* summary = dynamic_cast<TsummaryPosition*>(line)) {
            if (const TSummaryOpenPositionModel* m = summary->GetSummaryModel())
                line->StartTime = startTime(m->OpenTimeValue);
        } else if (const auto* position = dynamic_cast<TPosition*>(line)) {
            if (const TOpenPositionPtr& m = position->GetPositionModel())
                line->StartTime = startTime(m->OpenTimeValue);
        } else if (const auto* pamOrder = dynamic_cast<TPAMOrder*>(line)) {
            if (const TPAMOrderListPtr& m = pamOrder->GetPAMModel())
                line->StartTime = startTime(m->Time());
        } else if (const IOrderListModelPtr& m = line->GetModel()) {
            line->StartTime = startTime(m->Time());
        }
    }
}

// Without a slot, the comment is dropped together with the line.
void KeepCommentOfFreedLine(TGraphicsScreen& model, TBg& line) {
    const std::optional<TTradeLineLookSlot> slot = TradeLineLookSlot(model, line);
    if (!slot) {
        line.SetComment(nullptr);
        return;
    }
    // A released comment moves into the record, which is made if needed. Without one, a record
    // that only refers to a comment is cleared, so that it never points at this line's comment
    // after the line is freed.
    if (std::unique_ptr<TBg> comment = line.ReleaseComment())
        slot->List->GetOrAdd(slot->Id).AdoptComment(std::move(comment));
    else if (TOrderPropertyModel* record = slot->List->FindUsed(slot->Id); record && !record->OwnsComment())
        record->ReferComment(nullptr);
}

} // namespace korvane
