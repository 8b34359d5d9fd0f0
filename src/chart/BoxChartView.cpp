/*
 * Builds point-and-figure, Renko and Kagi series from the candles of a data holder, which the view
 * binds from the candle storage for its instrument, interval and side. Each build fills items_, a
 * list linked through Next/Prev in which every item has a graphic object in the series group;
 * ItemAt reuses or appends items. After the second-to-last candle, a checkpoint records the build
 * state. A live update can then resume from that checkpoint, replaying only the still-changing
 * last candle, as long as the candles up to the checkpoint are unchanged (CanExtend). Default box
 * sizes come from the mean candle range, rounded to pips.
 */
#include "chart/BoxChartView.h"

#include "chart/BoxItems.h"
#include "chart/PointFigure.h"
#include "market/CandleIntervals.h"
#include "market/DataHolder.h"
#include "market/RateFormat.h"
#include "market/TicCandleStorage.h"
#include "script/DataContainers.h"

#include <cmath>
#include <stdexcept>

namespace korvane {

TBoxChartView::TBoxChartView(const TChartObjectContext& context, TTicCandleStorage& storage)
    : TBoxChartView(context, &storage) {}

// A null storage makes each bind look up TicCandleStorage() again.
TBoxChartView::TBoxChartView(const TChartObjectContext& context, TTicCandleStorage* storage)
    : TGraphicsView(context), storage_(storage) {}

TBoxChartView::~TBoxChartView() {
    // Stops listening so that the holder no longer notifies this view.
    if (holder_)
        holder_->Listeners().RemoveWaiter(this);
}

void TBoxChartView::Notify(void* sender, int32_t eventCode) {
    // Only events from the bound holder count.
    if (sender != holder_ || !holder_)
        return;
    // The storage lets its holders go (a new login): the next build binds the new one.
    if (eventCode == WaiterReleased) {
        holder_ = nullptr;
        checkpoint_.Valid = false;
        return;
    }
    // A live rate changes the last candle or adds one: the chart goes on from its checkpoint.
    if (ChartType() == TChartGraphType::PointAndFigure)
        BuildPnF(true);
    else if (ChartType() == TChartGraphType::Renko)
        BuildRenkoFrom(true);
    else if (ChartType() == TChartGraphType::Kagi)
        BuildKagiFrom(true);
}

// The checkpoint still holds only when the holder has at least as many candles, the first end time
// is unchanged, and the last final candle has the same end time and OHLC. Any other change to the
// history forces a full build.
bool TBoxChartView::CanExtend() const {
    if (!checkpoint_.Valid || !holder_ || holder_->Count() < int(checkpoint_.Candles))
        return false;
    const auto& candles = holder_->Candles();
    const TCandleInStorage& lastFinal = candles[checkpoint_.Candles - 1];
    return candles.front().EndTime == checkpoint_.FirstEnd && lastFinal.EndTime == checkpoint_.LastFinalEnd &&
           lastFinal.Close == checkpoint_.LastFinalClose && lastFinal.Open == checkpoint_.LastFinalOpen &&
           lastFinal.High == checkpoint_.LastFinalHigh && lastFinal.Low == checkpoint_.LastFinalLow;
}

// Records the state after candle candles-1, which must be at least 1: the item count and a copy of
// the current column or Kagi segment. Renko and Kagi builds add their running values after this
// call.
void TBoxChartView::MarkCheckpoint(size_t candles, size_t count, TData& current) {
    const TCandleInStorage& lastFinal = holder_->Candles()[candles - 1];
    checkpoint_.Valid = true;
    checkpoint_.Candles = candles;
    checkpoint_.FirstEnd = holder_->Candles().front().EndTime;
    checkpoint_.LastFinalEnd = lastFinal.EndTime;
    checkpoint_.LastFinalClose = lastFinal.Close;
    checkpoint_.LastFinalOpen = lastFinal.Open;
    checkpoint_.LastFinalHigh = lastFinal.High;
    checkpoint_.LastFinalLow = lastFinal.Low;
    checkpoint_.Count = count;
    // A Renko brick matches neither cast, so only the count is kept for it.
    if (auto* column = dynamic_cast<TBoxX0Column*>(&current))
        checkpoint_.Column = *column;
    else if (auto* segment = dynamic_cast<TKagi*>(&current))
        checkpoint_.Segment = *segment;
}

// Copies the saved state into a list item, keeping the item's own links.
template <class Item> void RestoreInto(Item& item, const Item& saved) {
    // The links are saved because the assignment would overwrite them with the saved copy's links.
    TData* next = item.Next;
    TData* prev = item.Prev;
    item = saved;
    item.Next = next;
    item.Prev = prev;
}

// Rebinds to the holder the storage gives now and moves the listener to it. With leaveOld false,
// the previous holder keeps this view as a listener.
TDataHolder* TBoxChartView::BindHolder(bool leaveOld) {
    TTicCandleStorage* storage = storage_ ? storage_ : TicCandleStorage();
    TDataHolder* holder = storage ? storage->GetHolder(InstrumentId, Interval(), GetSide()) : nullptr;
    if (holder != holder_) {
        if (holder_ && leaveOld)
            holder_->Listeners().RemoveWaiter(this);
        holder_ = holder;
        if (holder_)
            holder_->Listeners().AddWaiter(this);
    }
    return holder_;
}

double TBoxChartView::BoxPrice(int index) const {
    if (!holder_ || index < 0 || index >= holder_->Count())
        return 0;
    const TCandleInStorage& c = holder_->Candles()[size_t(index)];
    // PriceField picks the candle price: 0 close, 1 open, 2 low, 3 high; any other value gives 0.
    switch (PriceField) {
    case 0:
        return c.Close;
    case 1:
        return c.Open;
    case 2:
        return c.Low;
    case 3:
        return c.High;
    default:
        return 0;
    }
}

// An index inside the list must already hold an Item of this kind. A new index appends an item
// linked to the previous last item and creates its graphic object, which the series group keeps
// once released.
template <class Item> Item& TBoxChartView::ItemAt(size_t index) {
    if (index < items_.size()) {
        auto* item = dynamic_cast<Item*>(items_[index].get());
        if (!item)
            throw std::runtime_error("NOT in: if Tobject(ValuesList[i]) is TBoxX0Column then");
        return *item;
    }
    auto item = std::make_unique<Item>();
    Item& raw = *item;
    if (!items_.empty()) {
        raw.Prev = items_.back().get();
        items_.back()->Next = &raw;
    }
    items_.push_back(std::move(item));
    std::unique_ptr<TcAncestor> object;
    if constexpr (std::is_same_v<Item, TBoxX0Column>)
        object = std::make_unique<TPointFigure>(Context());
    else if constexpr (std::is_same_v<Item, TRenko>)
        object = std::make_unique<TGrRenko>(Context());
    else
        object = std::make_unique<TGrKagi>(Context());
    object->SetData(&raw);
    object->SetView(this);
    // Renko and Kagi items point back to their graphic; point-and-figure columns do not.
    if constexpr (std::is_same_v<Item, TRenko>)
        raw.Graphic = static_cast<TGrRenko*>(object.get());
    if constexpr (std::is_same_v<Item, TKagi>)
        raw.Graphic = static_cast<TGrKagi*>(object.get());
    SeriesGroup().AddUnchecked(object.release());
    return raw;
}

template <class Item> void TBoxChartView::DropItemsOfAnotherKind() {
    // A chart that changed its type starts over with items of its own kind.
    if (!items_.empty() && !dynamic_cast<Item*>(items_.front().get())) {
        DropItemsFrom(0);
        checkpoint_.Valid = false;
    }
}

// Cuts the list at index. The new last item loses its Next link, listeners get the removed items
// through ItemsRemoved, and each removed item's graphic leaves the paint and series groups before
// the item is freed, last item first.
void TBoxChartView::DropItemsFrom(size_t index) {
    if (index > 0 && index <= items_.size())
        items_[index - 1]->Next = nullptr;
    if (index < items_.size()) {
        std::vector<const TData*> gone;
        for (size_t i = index; i < items_.size(); ++i)
            gone.push_back(items_[i].get());
        ItemsRemoved(gone);
    }
    while (items_.size() > index) {
        TData* item = items_.back().get();
        // A copy is iterated because the removals change the group's members.
        for (TBg* object : std::vector<TBg*>(SeriesGroup().Members()))
            if (auto* series = dynamic_cast<TcAncestor*>(object); series && series->Data() == item) {
                PaintGroup().Remove(object, false);
                SeriesGroup().Remove(object, true);
            }
        items_.pop_back();
    }
}

void TBoxChartView::BuildPointAndFigure(int startIndex) {
    // Any non-zero start index asks for an extension from the checkpoint.
    BuildPnF(startIndex != 0);
}

void TBoxChartView::BoxChartRate() {
    // A rate pushed to the chart is handled like a change notice from the holder.
    Notify(holder_, WaiterItemChanged);
}

std::optional<TGraphicsView::TLastBar> TBoxChartView::LastBar() const {
    // The candle chart's own last bar comes first; otherwise the holder's last stored candle is
    // used.
    if (std::optional<TLastBar> candle = TGraphicsView::LastBar())
        return candle;
    if (!holder_ || holder_->Count() == 0)
        return std::nullopt;
    // The time a candle chart gives the same stored candle.
    const TCandleInStorage& last = holder_->Candles().back();
    return TLastBar{last.Close, StoredCandleTime(last)};
}

// A price that runs more than one box in the column's direction extends the column; one that goes
// back more than ReversalAmount boxes starts an opposite column. For example, with box 1 and
// reversal 3, a rising column at 10 grows to 11 on 11.5. A following 7.5 then opens a falling
// column 10, 9, 8.
void TBoxChartView::BuildPnF(bool extend) {
    if (!BindHolder(true) || holder_->Count() == 0)
        return;
    extend = extend && CanExtend();
    // A zero interval length becomes 1 for item durations.
    const double d = IntervalLength() == 0 ? 1.0 : IntervalLength();
    const double s = BoxSize;
    const auto& candles = holder_->Candles();
    TBoxX0Column* column = nullptr;
    size_t count = 0, from = 0;
    if (extend) {
        count = checkpoint_.Count;
        // Columns past the checkpoint are marked Stale; this build drops no items, so surplus
        // columns stay in the list.
        for (size_t i = count; i < items_.size(); ++i)
            static_cast<TBoxX0Column&>(*items_[i]).Stale = true;
        column = &ItemAt<TBoxX0Column>(count - 1);
        RestoreInto(*column, checkpoint_.Column);
        from = checkpoint_.Candles;
    } else {
        // A full build marks every existing item Stale and requires every item to be a column.
        for (const auto& item : items_)
            if (auto* c = dynamic_cast<TBoxX0Column*>(item.get()))
                c->Stale = true;
            else
                throw std::runtime_error("NOT in: if Tobject(ValuesList[i]) is TBoxX0Column then");
        column = &ItemAt<TBoxX0Column>(0);
        column->ClearDetails();
        column->Rising = true;
        column->BoxSize = s;
        column->BoxCount = 1;
        column->Time = candles.front().EndTime;
        column->Duration = d;
        // The first price is truncated to a box multiple; for example, 12.7 with box 0.5 gives
        // 12.5.
        column->FirstPrice = column->LastPrice = std::trunc(BoxPrice(0) / s) * s;
        column->AxisTime = FirstAxisTime;
        column->AddDetail(column->FirstPrice, candles.front().EndTime);
        count = 1;
    }
    if (!extend)
        checkpoint_.Valid = false; // an extension keeps it until a newer candle is final
    for (size_t i = from; i < candles.size(); ++i) {
        const double p = BoxPrice(int(i));
        const TDateTime t = candles[i].EndTime;
        const double move = p - column->LastPrice;
        const double along = column->Rising ? move : -move;
        if (along > s) {
            const int n = int(std::trunc(move / s));
            for (int k = 1; k <= std::abs(n); ++k)
                column->AddDetail(column->LastPrice + (column->Rising ? k : -k) * s, t);
            column->LastPrice += n * s;
            column->BoxCount += std::abs(n);
        } else if (along < -(ReversalAmount * s)) {
            TBoxX0Column& next = ItemAt<TBoxX0Column>(count++);
            next.ClearDetails();
            next.Rising = !column->Rising;
            next.Stale = false;
            // Each new column sits one interval further along the axis.
            next.AxisTime = column->AxisTime + GetIntervalLength(Interval());
            next.Time = t;
            next.Duration = d;
            next.BoxSize = s;
            next.FirstPrice = column->LastPrice + (next.Rising ? s : -s);
            const int n = int(std::trunc(move / s));
            // n keeps the sign of the move, so the reversal column covers |n| boxes starting one
            // box from the old column's end.
            next.LastPrice = next.FirstPrice + (next.Rising ? n - 1 : n + 1) * s;
            next.BoxCount = std::abs(n);
            for (int k = 0; k < std::abs(n); ++k)
                next.AddDetail(next.FirstPrice + (next.Rising ? k : -k) * s, t);
            column = &next;
        }
        // The state after the second-to-last candle is saved, so every extension replays the
        // still-forming last candle.
        if (i + 2 == candles.size())
            MarkCheckpoint(i + 1, count, *column);
    }
}

void TBoxChartView::BuildRenko() {
    BuildRenkoFrom(false);
}

// Renko bricks of RenkoBoxSize start from the first close. A close more than a box above the top
// adds trunc((close - top)/b) rising bricks, and one below the bottom adds falling bricks in the
// same way. For example, with b=1 and first close 10, a close of 12.5 adds bricks 10–11 and 11–12,
// leaving top 12 and bottom 11.
void TBoxChartView::BuildRenkoFrom(bool extend) {
    if (!BindHolder(true) || holder_->Count() == 0)
        return;
    extend = extend && CanExtend();
    // A chart that switched type drops the items of the other kind and its checkpoint.
    DropItemsOfAnotherKind<TRenko>();
    const double d = IntervalLength() == 0 ? 1.0 : IntervalLength();
    const double b = RenkoBoxSize;
    const auto& candles = holder_->Candles();
    double top = candles.front().Close, bottom = top, x = FirstAxisTime;
    size_t index = 0, from = 1;
    if (extend) {
        top = checkpoint_.Top;
        bottom = checkpoint_.Bottom;
        x = checkpoint_.X;
        index = checkpoint_.Count;
        from = checkpoint_.Candles;
    }
    if (!extend)
        checkpoint_.Valid = false; // an extension keeps it until a newer candle is final
    // A box size that is zero or negative builds nothing.
    for (size_t c = from; c < candles.size() && b > 0; ++c) {
        const double close = candles[c].Close;
        int k = 0;
        bool falling = false;
        if (close > top + b) {
            k = int(std::trunc((close - top) / b));
        } else if (close < bottom - b) {
            k = int(std::trunc((bottom - close) / b));
            falling = true;
        }
        for (int j = 0; j < k; ++j) {
            TRenko& brick = ItemAt<TRenko>(index);
            brick.Falling = falling;
            brick.High = falling ? bottom : top + b;
            brick.Low = falling ? bottom - b : top;
            brick.Time = candles[c].EndTime;
            brick.Duration = d;
            brick.AxisTime = x;
            brick.Index = int32_t(index);
            x += GetIntervalLength(Interval());
            top = brick.High;
            bottom = brick.Low;
            ++index;
        }
        // The checkpoint also needs at least one brick, and it keeps the running top, bottom and
        // axis position.
        if (c + 2 == candles.size() && index > 0) {
            MarkCheckpoint(c + 1, index, *items_[index - 1]);
            checkpoint_.Top = top;
            checkpoint_.Bottom = bottom;
            checkpoint_.X = x;
        }
    }
    // Without bricks the list is left as it was.
    if (index == 0)
        return;
    // Bricks beyond index from an earlier, longer build are dropped.
    DropItemsFrom(index);
}

void TBoxChartView::BuildKagi() {
    BuildKagiFrom(false);
}

// The first Kagi segment joins the first two closes. A close beyond the segment's extreme in its
// direction extends it; a move back by at least KagiReversal starts an opposite segment. For
// example, with a rising segment at high 20 and a reversal of 2, a close of 18 starts a falling
// segment from 20 to 18, while 19 does neither.
void TBoxChartView::BuildKagiFrom(bool extend) {
    // Kagi needs at least two candles.
    if (!BindHolder(true) || holder_->Count() < 2)
        return;
    extend = extend && CanExtend();
    DropItemsOfAnotherKind<TKagi>();
    const double d = IntervalLength() == 0 ? 1.0 : IntervalLength();
    const double step = GetIntervalLength(Interval());
    const auto& candles = holder_->Candles();
    double x = FirstAxisTime;
    TKagi* seg = nullptr;
    TKagi* prev = nullptr;
    size_t count = 1, from = 1;
    if (extend) {
        count = checkpoint_.Count;
        seg = &ItemAt<TKagi>(count - 1);
        RestoreInto(*seg, checkpoint_.Segment);
        prev = count >= 2 ? &ItemAt<TKagi>(count - 2) : nullptr;
        x = checkpoint_.X;
        from = checkpoint_.Candles;
    } else {
        seg = &ItemAt<TKagi>(0);
        seg->ClearDetails();
        const double c0 = candles[0].Close, c1 = candles[1].Close;
        seg->Rising = c1 > c0;
        seg->Low = std::min(c0, c1);
        seg->High = std::max(c0, c1);
        // A rising first segment takes thickness 0; a falling or flat one takes 2.
        seg->Thickness = seg->Rising ? 0 : 2;
        seg->SwitchPrice = 0;
        seg->Time = candles[0].EndTime;
        seg->Duration = d;
        seg->AxisTime = x;
        seg->AddDetail(c0, candles[0].EndTime);
        seg->AddDetail(c1, candles[1].EndTime);
        x += step;
    }
    if (!extend)
        checkpoint_.Valid = false; // an extension keeps it until a newer candle is final
    for (size_t i = from; i < candles.size(); ++i) {
        const double c = candles[i].Close;
        const TDateTime t = candles[i].EndTime;
        if (!seg->Rising && c <= seg->Low) {
            seg->Low = c;
            seg->AddDetail(c, t);
            // A thickness of 0 or 2 becomes 1 when the segment passes the previous segment's
            // extreme, and SwitchPrice records the price crossed.
            if (prev && seg->Thickness == 0 && seg->Low < prev->Low) {
                seg->Thickness = 1;
                seg->SwitchPrice = prev->Low;
            }
        } else if (seg->Rising && c >= seg->High) {
            seg->High = c;
            seg->AddDetail(c, t);
            if (prev && seg->Thickness == 2 && seg->High > prev->High) {
                seg->Thickness = 1;
                seg->SwitchPrice = prev->High;
            }
        } else if ((!seg->Rising && c - seg->Low >= KagiReversal) ||
                   (seg->Rising && seg->High - c >= KagiReversal)) {
            TKagi& next = ItemAt<TKagi>(count++);
            next.ClearDetails();
            next.Rising = !seg->Rising;
            next.SwitchPrice = 0;
            if (next.Rising) {
                // Thickness 1 turns into 2 for a rising segment and 0 for a falling one; 0 and 2
                // carry over.
                next.Thickness = seg->Thickness == 1 ? 2 : seg->Thickness;
                next.Low = seg->Low;
                next.High = c;
            } else {
                next.Thickness = seg->Thickness == 1 ? 0 : seg->Thickness;
                next.High = seg->High;
                next.Low = c;
            }
            next.Time = t;
            next.Duration = d;
            next.AxisTime = x;
            next.AddDetail(c, t);
            x += step;
            // The new segment may already cross the old segment's extreme at its first close.
            if (next.Rising && next.Thickness == 2 && next.High > seg->High) {
                next.Thickness = 1;
                next.SwitchPrice = seg->High;
            } else if (!next.Rising && next.Thickness == 0 && next.Low < seg->Low) {
                next.Thickness = 1;
                next.SwitchPrice = seg->Low;
            }
            prev = seg;
            seg = &next;
        }
        // The checkpoint also keeps the axis position for the next segment.
        if (i + 2 == candles.size()) {
            MarkCheckpoint(i + 1, count, *seg);
            checkpoint_.X = x;
        }
    }
    // Segments beyond count from an earlier build are dropped.
    DropItemsFrom(count);
}

double TBoxChartView::DefaultStep() const {
    if (!holder_ || holder_->Count() == 0)
        return 0;
    const auto& candles = holder_->Candles();
    // Up to eleven candles are used. For example, three candles with ranges 2, 4 and 6 give 12/3/2
    // = 2 before rounding to pips.
    const size_t counted = std::min<size_t>(10, candles.size() - 1) + 1;
    double highs = 0, lows = 0;
    for (size_t i = 0; i < counted; ++i) {
        highs += candles[i].High;
        lows += candles[i].Low;
    }
    const double s = std::fabs(highs - lows) / double(counted) / 2;
    try {
        const double pips = RoundToPipsById(InstrumentId, s);
        // A non-finite rounding result gives 0.01.
        return std::isfinite(pips) ? pips : 0.01;
    } catch (const std::exception&) {
        return 0.01; // no instrument to measure pips by
    }
}

void TBoxChartView::SetDefaultBoxSize() {
    // BoxSize changes only with a bound holder that has candles.
    if (BindHolder(false) && holder_->Count() > 0)
        BoxSize = DefaultStep();
}

void TBoxChartView::SetDefaultRenkoBox() {
    if (BindHolder(false) && holder_->Count() > 0)
        RenkoBoxSize = DefaultStep();
}

void TBoxChartView::SetDefaultKagiReversal() {
    if (BindHolder(false) && holder_->Count() > 0)
        KagiReversal = DefaultStep();
}

} // namespace korvane
