#include "chart/BoxChartView.h"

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
    : TGraphicsView(context), storage_(storage) {}

TBoxChartView::~TBoxChartView() {
    if (holder_)
        holder_->Listeners().RemoveWaiter(this);
}

void TBoxChartView::Notify(void* sender, int32_t) {
    if (sender != holder_ || !holder_)
        return;
    if (ChartType() == TChartGraphType::PointAndFigure)
        BuildPointAndFigure(holder_->Count());
    else if (ChartType() == TChartGraphType::Renko)
        BuildRenko();
    else if (ChartType() == TChartGraphType::Kagi)
        BuildKagi();
}

TDataHolder* TBoxChartView::BindHolder(bool leaveOld) {
    TDataHolder* holder = storage_.GetHolder(InstrumentId, Interval(), GetSide());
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
    if constexpr (std::is_same_v<Item, TBoxX0Column>) {
        auto object = std::make_unique<TPointFigure>(Context());
        object->SetData(&raw);
        object->SetView(this);
        SeriesGroup().AddUnchecked(object.release());
    }
    return raw;
}

void TBoxChartView::DropItemsFrom(size_t index) {
    if (index < items_.size() && index > 0)
        items_[index - 1]->Next = nullptr;
    while (items_.size() > index) {
        TData* item = items_.back().get();
        for (TBg* object : std::vector<TBg*>(SeriesGroup().Members()))
            if (auto* series = dynamic_cast<TcAncestor*>(object); series && series->Data() == item) {
                PaintGroup().Remove(object, false);
                SeriesGroup().Remove(object, true);
            }
        items_.pop_back();
    }
}

void TBoxChartView::BuildPointAndFigure(int) {
    if (!BindHolder(true) || holder_->Count() == 0)
        return;
    for (const auto& item : items_)
        if (auto* column = dynamic_cast<TBoxX0Column*>(item.get()))
            column->Stale = true;
        else
            throw std::runtime_error("NOT in: if Tobject(ValuesList[i]) is TBoxX0Column then");
    const double d = IntervalLength() == 0 ? 1.0 : IntervalLength();
    const double s = BoxSize;
    const auto& candles = holder_->Candles();

    TBoxX0Column* column = &ItemAt<TBoxX0Column>(0);
    column->ClearDetails();
    column->Rising = true;
    column->BoxSize = s;
    column->BoxCount = 1;
    column->Time = candles.front().EndTime;
    column->Duration = d;
    column->FirstPrice = column->LastPrice = std::trunc(BoxPrice(0) / s) * s;
    column->AxisTime = FirstAxisTime;
    column->AddDetail(column->FirstPrice, candles.front().EndTime);
    size_t count = 1;

    for (int i = 0; i < int(candles.size()); ++i) {
        const double p = BoxPrice(i);
        const TDateTime t = candles[size_t(i)].EndTime;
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
            next.AxisTime = column->AxisTime + GetIntervalLength(Interval());
            next.Time = t;
            next.Duration = d;
            next.BoxSize = s;
            next.FirstPrice = column->LastPrice + (next.Rising ? s : -s);
            const int n = int(std::trunc(move / s));
            next.LastPrice = next.FirstPrice + (next.Rising ? n - 1 : n + 1) * s;
            next.BoxCount = std::abs(n);
            for (int k = 0; k < std::abs(n); ++k)
                next.AddDetail(next.FirstPrice + (next.Rising ? k : -k) * s, t);
            column = &next;
        }
    }
}

void TBoxChartView::BuildRenko() {
    if (!BindHolder(true) || holder_->Count() == 0)
        return;
    const double d = IntervalLength() == 0 ? 1.0 : IntervalLength();
    const double b = RenkoBoxSize;
    const auto& candles = holder_->Candles();
    double top = candles.front().Close, bottom = top, x = FirstAxisTime;
    size_t index = 0;
    for (size_t c = 1; c < candles.size() && b > 0; ++c) {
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
    }
    if (index == 0)
        return;
    items_[index - 1]->Next = nullptr;
    DropItemsFrom(index);
}

void TBoxChartView::BuildKagi() {
    if (!BindHolder(true) || holder_->Count() < 2)
        return;
    const double d = IntervalLength() == 0 ? 1.0 : IntervalLength();
    const double step = GetIntervalLength(Interval());
    const auto& candles = holder_->Candles();
    double x = FirstAxisTime;
    TKagi* seg = &ItemAt<TKagi>(0);
    seg->ClearDetails();
    const double c0 = candles[0].Close, c1 = candles[1].Close;
    seg->Rising = c1 > c0;
    seg->Low = std::min(c0, c1);
    seg->High = std::max(c0, c1);
    seg->Thickness = seg->Rising ? 0 : 2;
    seg->SwitchPrice = 0;
    seg->Time = candles[0].EndTime;
    seg->Duration = d;
    seg->AxisTime = x;
    seg->AddDetail(c0, candles[0].EndTime);
    seg->AddDetail(c1, candles[1].EndTime);
    size_t count = 1;
    x += step;
    TKagi* prev = nullptr;
    for (size_t i = 1; i < candles.size(); ++i) {
        const double c = candles[i].Close;
        const TDateTime t = candles[i].EndTime;
        if (!seg->Rising && c <= seg->Low) {
            seg->Low = c;
            seg->AddDetail(c, t);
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
    }
    seg->Next = nullptr;
    DropItemsFrom(count);
}

double TBoxChartView::DefaultStep() const {
    if (!holder_ || holder_->Count() == 0)
        return 0;
    const auto& candles = holder_->Candles();
    const size_t counted = std::min<size_t>(10, candles.size() - 1) + 1;
    double highs = 0, lows = 0;
    for (size_t i = 0; i < counted; ++i) {
        highs += candles[i].High;
        lows += candles[i].Low;
    }
    const double s = std::fabs(highs - lows) / double(counted) / 2;
    try {
        const double pips = RoundToPipsById(InstrumentId, s);
        return std::isfinite(pips) ? pips : 0.01;
    } catch (const std::exception&) {
        return 0.01; // no instrument to measure pips by
    }
}

void TBoxChartView::SetDefaultBoxSize() {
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
