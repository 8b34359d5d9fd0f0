/*
 * Builds and keeps the bars of a price chart and the rows of signal views: a base view stores
 * signal rows and copies them to linked mirror views, and the price view turns stored ticks or
 * candles and live ticks into bars. Bars live in items_, kept in axis order and linked through
 * Prev and Next; when graphics are on, each bar has a drawing object in series_, and paint_
 * borrows the visible ones. Point-and-figure, Renko and Kagi charts keep no bars here and are
 * rebuilt by their own builders. History arrives first through AttachToStorage and AddItem, then
 * EndOfData sets Loaded, and only after that are live ticks handled by ProcessNewTick. After an
 * update, AfterUpdate runs the owner's refresh steps and the current, high and low price lines.
 */
#include "chart/CandleView.h"

#include "chart/GridDescriptor.h"
#include "chart/SignalHolder.h"
#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/Seam.h"
#include "core/ServerClock.h"
#include "core/XMLUtils.h"
#include "market/CandleIntervals.h"
#include "market/CandleTickRule.h"
#include "market/DataHolder.h"
#include "market/DealingRatesContainer.h"
#include "market/HiLowContainer.h"
#include "market/InstrumentContainer.h"
#include "market/SettingsContainer.h"
#include "market/TicCandleStorage.h"
#include "script/DataContainers.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <cxxabi.h>
#include <typeinfo>

namespace korvane {

namespace {

// The setting this view waits on, registered in the constructor; only day charts (interval 24) act
// on it, in SettingChanged.
constexpr const char* TradingDayStatus = "TRADING_DAY_STATUS";
// Every log line this file writes uses this level.
constexpr LogLevel ViewLogLevel = LogLevel::Always;

// Options shared by all views, reached through Globals so the static is built on its first use.
struct TViewGlobals {
    // When true, a tick chart (interval 0) accepts a bar with the same time as the newest one;
    // AddCandle otherwise rejects equal times, day charts excepted.
    bool SameSecondTicksKept = true;
};
TViewGlobals& Globals() {
    static TViewGlobals globals;
    return globals;
}

// Demangles the dynamic type name by the Itanium ABI and falls back to the raw typeid name when
// that fails; the demangled buffer is malloc'd, so it is freed with std::free, which does nothing
// on null.
std::string ClassName(const std::exception& e) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : typeid(e).name();
    std::free(name);
    return text;
}

// "<step text><exception class>  <message>" in "DataViews".
} // namespace

// Each step of AfterUpdate, SetCurrentValue, LoadParams and the comment and level rebuilds logs
// its caught exception here and carries on.
void LogViewFailure(const std::string& step, const std::exception& e) {
    WriteLog(step + ClassName(e) + "  " + e.what(), "DataViews", ViewLogLevel, ServerNow());
}

namespace {

// A missing bar prints as "<NULL>" in the bad-timestamp log.
std::string BarTime(const TData* bar) {
    return bar ? FormatDateTime("yyyy.mm.dd hh:nn:ss:zz", bar->Time) : "<NULL>";
}

// Both ends are included; CandlesInTimeRange uses open bounds instead.
bool InRange(double v, double from, double to) {
    return v >= from && v <= to;
}

// Items and their bar objects are kept in axis order (bars join at either end only), so a
// range of axis positions is found by bisection: a refresh costs the visible bars, not the history.
template <class It, class Key> std::pair<It, It> AxisRange(It begin, It end, double from, double to, Key key) {
    // partition_point needs the range ordered by the key, which the axis order gives. Example:
    // keys 1,2,3,4,5 with from 2 and to 4 give first at 2 and last just past 4, so three items.
    const It first = std::partition_point(begin, end, [&](const auto& x) { return key(x) < from; });
    const It last = std::partition_point(first, end, [&](const auto& x) { return key(x) <= to; });
    return {first, last};
}

} // namespace

// Takes effect for all views from their next AddCandle.
void SetSameSecondTicksKept(bool kept) {
    Globals().SameSecondTicksKept = kept;
}

// ---- base view

TBaseGraphicsView::TBaseGraphicsView() = default;

// Unlinks both ways, so that no mirror keeps a pointer to this view and its source drops it from
// its list.
TBaseGraphicsView::~TBaseGraphicsView() {
    for (TBaseGraphicsView* mirror : mirrors_)
        mirror->mirrored_ = nullptr;
    if (mirrored_)
        mirrored_->RemoveMirror(this);
}

// Only as many outputs as all four arrays hold are copied; any further target entries keep their
// old values.
void TBaseGraphicsView::CopyValues(TSignalData& target, const TSignalData& source) {
    const size_t n = std::min({target.Values.size(), source.Values.size(), target.UndefinedFlags.size(),
                               source.UndefinedFlags.size()});
    for (size_t i = 0; i < n; ++i) {
        target.Values[i] = source.Values[i];
        target.UndefinedFlags[i] = source.UndefinedFlags[i];
    }
}

// Drops the rows only; the mirror links stay.
void TBaseGraphicsView::Clear() {
    items_.clear();
}

// Each mirror gets the row through its own AddSignalData, so it passes the row on to its own
// mirrors in turn.
void TBaseGraphicsView::AddSignalData(ISignalDataHolder* holder, const TSignalData& source) {
    AppendSignalData(source, holder);
    for (TBaseGraphicsView* mirror : mirrors_)
        mirror->AddSignalData(mirror->SignalHolder(), source);
}

void TBaseGraphicsView::UpdateSignalData(ISignalDataHolder*, const TSignalData& source) {
    // Searched newest first; the first row with the same axis time and holder is overwritten and
    // handed on to the mirrors. Without a match only a log line is written.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        auto* row = dynamic_cast<TSignalData*>(it->get());
        if (row && row->AxisTime == source.AxisTime && row->Holder == source.Holder) {
            CopyValues(*row, source);
            for (TBaseGraphicsView* mirror : mirrors_)
                mirror->UpdateSignalData(mirror->SignalHolder(), *row);
            return;
        }
    }
    WriteLog("TBaseGraphicsView.UpdateSignalData - SD=nil", "sysw", ViewLogLevel, ServerNow());
}

TSignalData* TBaseGraphicsView::AppendSignalData(const TSignalData& source, ISignalDataHolder* holder) {
    // Sized by the holder's output count, or by the source's value count without a holder;
    // CopyValues then copies what both hold.
    auto row = std::make_unique<TSignalData>(holder ? holder->GetOutputCount() : int(source.Values.size()));
    row->SetHolder(holder);
    CopyValues(*row, source);
    row->Time = source.Time;
    row->AxisTime = source.AxisTime;
    // A fixed 30 minutes as a fraction of a day (30/1440).
    row->Duration = 30.0 / 1440;
    // Rows are doubly linked in the order they are appended.
    if (!items_.empty()) {
        row->Prev = items_.back().get();
        items_.back()->Next = row.get();
    }
    items_.push_back(std::move(row));
    // The row stays owned by items_; the caller gets a borrowed pointer.
    return static_cast<TSignalData*>(items_.back().get());
}

// The link is kept both ways; RemoveMirror and the destructor undo both sides.
void TBaseGraphicsView::AddMirror(TBaseGraphicsView* view) {
    mirrors_.push_back(view);
    view->mirrored_ = this;
}

void TBaseGraphicsView::RemoveMirror(TBaseGraphicsView* view) {
    // Erase-remove drops every occurrence; the back link is cleared only when it still points
    // here.
    mirrors_.erase(std::remove(mirrors_.begin(), mirrors_.end(), view), mirrors_.end());
    if (view->mirrored_ == this)
        view->mirrored_ = nullptr;
}

// Brings a mirror up to date by adding every stored signal row again; items that are not signal
// rows are skipped.
void TBaseGraphicsView::ReplayToMirror(TBaseGraphicsView* view) {
    for (const auto& item : items_)
        if (const auto* row = dynamic_cast<const TSignalData*>(item.get()))
            view->AddSignalData(view->SignalHolder(), *row);
}

// ---- price view

TGraphicsView::TGraphicsView(const TChartObjectContext& context)
    : context_(context), comments_(context), paint_(context), series_(context), levels_(context),
      currentLine_(std::make_unique<TlastPay>(context, 0.0, 0.0)),
      highLine_(std::make_unique<TlastPay>(context, 0.0, 0.0)),
      lowLine_(std::make_unique<TlastPay>(context, 0.0, 0.0)) {
    // Only the high and low lines are switched to CurrentPrice mode; the current line keeps its
    // default.
    highLine_->Mode = lowLine_->Mode = TlastPay::TMode::CurrentPrice;
    // The view starts as a tick view (interval 0).
    SetInterVal(0);
    // The destructor removes this waiter again.
    SettingsContainer().Waiters().AddWaiter(this, TradingDayStatus);
}

TGraphicsView::~TGraphicsView() {
    SettingsContainer().Waiters().RemoveWaiter(this);
    DetachFromStorage();
    paint_.Clear(false); // it only borrows the series objects
}

// Also forgets what the tick rule remembered and sets TickView for interval 0; storage attachment
// is left as it was.
void TGraphicsView::SetInterVal(int32_t code) {
    interval_ = code;
    // Used as the bar duration; a length of exactly 1.0 marks day bars in AddCandle and
    // ProcessNewTick.
    intervalLength_ = GetDateTimeInterval(code, "TGraphicsView.SetInterVal()");
    tickRule_.Forget();
    TickView = code == 0;
}

// Box charts are built by their own builders: AddCandle ignores them and their ticks go to
// BoxChartRate.
bool TGraphicsView::IsBoxChart() const {
    return chartType_ == TChartGraphType::PointAndFigure || chartType_ == TChartGraphType::Renko ||
           chartType_ == TChartGraphType::Kagi;
}

void TGraphicsView::AddItem(const TDataInStorage& item) {
    // With interval 0 the item is a tick, turned into a flat bar at its rate with its tick count
    // as volume.
    if (interval_ == 0) {
        const auto& tick = static_cast<const TTicInStorage&>(item);
        AddCandle(true, tick.Rate, tick.Rate, tick.Rate, tick.Rate, tick.EndTime, tick.EndTime,
                  tick.TickCount);
        return;
    }
    const auto& c = static_cast<const TCandleInStorage&>(item);
    // The same time serves as both the first and the second time of the bar.
    const TDateTime t = StoredCandleTime(c);
    AddCandle(true, c.Open, c.Close, c.High, c.Low, t, t, c.TickCount);
}

void TGraphicsView::LogBadTimestamp(const std::string& reason, const Tcandle* first,
                                    const Tcandle& bar) const {
    // Logs the interval code with the newest bar, the given first bar and the rejected bar.
    const TData* last = items_.empty() ? nullptr : items_.back().get();
    WriteLog(reason + std::to_string(interval_) + " LastD.tick.DateTimeValue =" + BarTime(last) + " " +
                 " FirstD.tick.DateTimeValue =" + BarTime(first) + " " +
                 " C.tick.DateTimeValue =" + BarTime(&bar),
             "BadAddCandleLog", ViewLogLevel, ServerNow());
}

void TGraphicsView::AddCandle(bool created, double open, double close, double high, double low,
                              TDateTime first, TDateTime second, double volume) {
    // Taken again on every call, so it follows the current interval.
    axisStep_ = GetIntervalLength(interval_);
    if (IsBoxChart())
        return;
    // Day bars (length exactly 1.0) take the first time, all others the second.
    auto bar = std::make_unique<Tcandle>(intervalLength_ != 1.0 ? second : first);
    bar->InstrumentId = uint32_t(InstrumentId);
    bar->IntervalCode = uint32_t(interval_);
    bar->FirstFlag = true;
    bar->CreatedFlag = created;
    bar->Open = open;
    bar->Close = close;
    bar->High = high;
    bar->Low = low;
    bar->Volume = volume;
    bar->LastTickTime = first;
    // Ticks have length 0 and get a duration of 1.0.
    bar->Duration = intervalLength_ == 0 ? 1.0 : intervalLength_;

    std::unique_ptr<TGRcandle> object;
    // The bar is owned by items_ and its drawing object by series_; without graphics there is no
    // object.
    if (HasGraphics()) {
        object = std::make_unique<TGRcandle>(context_);
        object->SetData(bar.get());
        object->SetView(this);
        AttachStoredComment(*object);
    }
    Tcandle* raw = bar.get();
    // The first bar sits at FirstAxisTime; every later bar is one axisStep_ from its neighbour.
    if (items_.empty()) {
        raw->AxisTime = FirstAxisTime;
        items_.push_back(std::move(bar));
        raw->CalcHeikinAshi();
        ItemAdded(raw);
        if (object)
            series_.AddUnchecked(object.release());
        return;
    }
    TData* last = items_.back().get();
    // A bar not older than the newest one is appended.
    bool appendable = raw->Time >= last->Time;
    // An equal time is refused except on day charts or for ticks while SameSecondTicksKept.
    // Example: on a 5-minute chart with one bar, an equal time is logged here, then found equal to
    // the oldest bar, logged twice more and dropped.
    if (interval_ != 24 && raw->Time == last->Time && (!Globals().SameSecondTicksKept || interval_ != 0)) {
        LogBadTimestamp(" Try add equal candle: bad timestamp condition: Interval ", nullptr, *raw);
        appendable = false;
    }
    // Heikin-Ashi values are computed after Prev is set, then the view is told of the new item.
    if (appendable) {
        raw->Prev = last;
        last->Next = raw;
        raw->AxisTime = last->AxisTime + axisStep_;
        items_.push_back(std::move(bar));
        raw->CalcHeikinAshi();
        ItemAdded(raw);
        if (object)
            series_.AddUnchecked(object.release()); // kept oldest first: appending stays O(1)
        return;
    }
    // An older bar is accepted only when it is older than the oldest one, and goes one axisStep_
    // before it; otherwise the bar and its object are freed when their unique_ptrs leave scope.
    TData* front = items_.front().get();
    const auto* firstBar = dynamic_cast<const Tcandle*>(front);
    if (raw->Time == front->Time) {
        LogBadTimestamp(" Try insert equal candle: bad timestamp condition: Interval ", firstBar, *raw);
    } else if (front->Time > raw->Time) {
        raw->Next = front;
        front->Prev = raw;
        raw->AxisTime = front->AxisTime - axisStep_;
        // Inserting at the front moves every pointer in the vector; ItemInserted reports index 0.
        items_.insert(items_.begin(), std::move(bar));
        ItemInserted(0, raw);
        if (object)
            series_.InsertFirst(object.release());
        return;
    }
    // Reached for a time between the oldest and newest bars, or one equal to the oldest after the
    // first log.
    LogBadTimestamp(" * Bad timestamp condition: Interval ", firstBar, *raw);
}

// Null when there are no items or the newest is not a Tcandle.
Tcandle* TGraphicsView::GetLastElement() const {
    return items_.empty() ? nullptr : dynamic_cast<Tcandle*>(items_.back().get());
}

// The throw on fewer than two items is what makes RunAlertChecks skip the checks.
TData* TGraphicsView::GetPrevLast() const {
    if (items_.size() < 2)
        throw std::runtime_error("Not prev last element");
    return items_[items_.size() - 2].get();
}

// Begin and EndItemChange wrap the change and Heikin-Ashi is recomputed after it, so a change only
// has to set raw prices; without a bar nothing runs.
void TGraphicsView::ChangeLastBar(const std::function<void(Tcandle&)>& change) {
    Tcandle* last = GetLastElement();
    if (!last)
        return;
    BeginItemChange();
    change(*last);
    last->CalcHeikinAshi();
    LastItemChanged();
    EndItemChange();
}

// The checks are looked up through Seam on each call, and nothing runs without them; newBar is 1
// after a bar was added and 0 after the last one changed.
void TGraphicsView::RunAlertChecks(int newBar, double rate) {
    IViewAlertChecks* checks = Seam<IViewAlertChecks>();
    if (!checks)
        return;
    try {
        // Taken as a Tcandle without a check.
        const double previous = static_cast<const Tcandle&>(*GetPrevLast()).Close;
        const double last = GetLastElement() ? GetLastElement()->Close : rate;
        // The Fibonacci check gets the rate itself in tick view and the last close otherwise.
        checks->CheckFibonacciTools(*this, newBar, previous, TickView ? rate : last, rate);
        checks->CheckDrawingTools(*this, newBar, previous, last, rate);
    } catch (const std::exception&) {
        // fewer than two bars, or a failing check: a rate is never stopped by the alerts
    }
}

void TGraphicsView::ProcessNewTick(int32_t instrumentId, TDateTime time, double rate) {
    // Ticks before EndOfData or for another instrument are ignored.
    if (!Loaded || instrumentId != InstrumentId)
        return;
    if (IsBoxChart()) {
        BoxChartRate();
        return;
    }
    Tcandle* last = GetLastElement();
    // In tick view each tick either overwrites the last bar as a one-tick bar or adds a new one,
    // as the rule decides from the last bar's time.
    if (TickView) {
        if (TCandleTickRule::PlaceTick(last != nullptr, last ? last->Time : 0, time).Step == TTickStep::ReplaceLast)
            ChangeLastBar([rate](Tcandle& c) {
                c.Open = c.Close = c.Low = c.High = rate;
                c.Volume = 1;
            });
        else
            AddCandle(true, rate, rate, rate, rate, time, time, 1);
        RunAlertChecks(1, rate);
        return;
    }
    if (!last)
        return;
    // Stretches the range to the rate, moves the close to it and counts the tick.
    const auto widen = [rate](Tcandle& c) {
        c.Low = std::min(c.Low, rate);
        c.High = std::max(c.High, rate);
        c.Close = rate;
        c.Volume += 1;
    };
    // The day bar's time is its last quote's, which it moves on with.
    const TTickPlace place = tickRule_.PlaceInCandles(interval_, {last->Time, last->Time}, time);
    // On Append, place.Close is the new bar's time.
    switch (place.Step) {
    case TTickStep::JoinLast:
        if (intervalLength_ == 1.0)
            ChangeLastBar([&](Tcandle& c) {
                widen(c);
                c.LastTickTime = time;
                c.SetTime(time);
            });
        else
            ChangeLastBar(widen);
        RunAlertChecks(0, rate);
        break;
    case TTickStep::OutOfOrder:
        // The rate is logged and dropped; the last bar is left unchanged.
        WriteLog(OutOfOrderRateText("TGraphicsView", InstrumentId, interval_, last->Time, time, place.Close),
                 "OutCandles", ViewLogLevel, ServerNow());
        break;
    case TTickStep::Append:
        AddCandle(true, rate, rate, rate, rate, place.Close, place.Close, 1);
        RunAlertChecks(1, rate);
        break;
    default:
        break;
    }
}

// Point-and-figure gets argument 1 here and 0 on a full rebuild.
void TGraphicsView::BoxChartRate() {
    if (chartType_ == TChartGraphType::PointAndFigure)
        BuildPointAndFigure(1);
    else if (chartType_ == TChartGraphType::Renko)
        BuildRenko();
    else
        BuildKagi();
}

// Clears the pending-default flags so that the set parameters are used; a Kagi chart returns here
// without a rebuild or AfterUpdate.
void TGraphicsView::RebuildBoxChart() {
    if (chartType_ == TChartGraphType::PointAndFigure) {
        BoxDefaultsPending = false;
        BuildPointAndFigure(0);
    } else if (chartType_ == TChartGraphType::Renko) {
        RenkoDefaultsPending = false;
        BuildRenko();
    } else {
        return;
    }
    AfterUpdate();
}

// On a day chart a trading-day status of 0 or 2 ends the day: the last bar gets its last tick's
// time back, and a flat bar at its close is added with that time, which the day chart's exemption
// from the equal-time check lets through. An unset status reads as -1 and is ignored.
void TGraphicsView::SettingChanged(const std::string& name) {
    Tcandle* last = GetLastElement();
    if (name != TradingDayStatus || !last || interval_ != 24)
        return;
    const int status = SettingsContainer().GetIntValue(TradingDayStatus, "", -1);
    if (status != 0 && status != 2)
        return;
    last->SetTime(last->LastTickTime);
    const double c = last->Close;
    const TDateTime t = last->Time;
    AddCandle(true, c, c, c, c, t, t, 0);
}

void TGraphicsView::SettingUpdated(const std::string& name) {
    SettingChanged(name);
}

// Only the first call marks the view loaded, applies defaults to box parameters not read by
// LoadParams, builds the box chart and tells the owner; every call ends with AfterUpdate.
void TGraphicsView::EndOfData() {
    if (!Loaded) {
        Loaded = true;
        if (chartType_ == TChartGraphType::PointAndFigure) {
            if (BoxDefaultsPending) {
                SetDefaultBoxSize();
                BoxDefaultsPending = false;
            }
            BuildPointAndFigure(0);
        } else if (chartType_ == TChartGraphType::Renko) {
            if (RenkoDefaultsPending) {
                SetDefaultRenkoBox();
                RenkoDefaultsPending = false;
            }
            BuildRenko();
        } else if (chartType_ == TChartGraphType::Kagi) {
            if (KagiDefaultsPending) {
                SetDefaultKagiReversal();
                KagiDefaultsPending = false;
            }
            BuildKagi();
        }
        if (owner_)
            owner_->DataLoaded(*this);
    }
    AfterUpdate();
}

void TGraphicsView::AfterUpdate() {
    // Each step runs in its own try, so a failing step is logged and the later ones still run.
    const auto step = [](const char* text, const std::function<void()>& work) {
        try {
            work();
        } catch (const std::exception& e) {
            LogViewFailure(text, e);
        }
    };
    step("TGraphicsView.AfterUpdate(); GraphicsScreen.SignalHolders.RefreshHolders(); ", [this] {
        if (owner_)
            owner_->RefreshSignalHolders();
    });
    step("TGraphicsView.AfterUpdate(); if Assigned(GraphicsScreen) then begin", [this] {
        if (owner_)
            owner_->AfterViewUpdate(*this);
    });
    step("TGraphicsView.AfterUpdate(); if GetLastElement<>nil then begin", [this] {
        if (!items_.empty())
            RefreshLastValue();
    });
    step("TGraphicsView.AfterUpdate(); GraphicsScreen.UpDate();", [this] {
        // The screen is updated only with bars, an active view and an owner.
        if (!items_.empty() && Active && owner_)
            owner_->UpDate();
    });
}

std::optional<TGraphicsView::TLastBar> TGraphicsView::LastBar() const {
    if (const Tcandle* last = GetLastElement())
        return TLastBar{last->Close, last->Time};
    return std::nullopt;
}

// LastBar is also empty when the newest item is not a Tcandle.
void TGraphicsView::RefreshLastValue() {
    if (items_.empty())
        return;
    if (const std::optional<TLastBar> last = LastBar())
        SetCurrentValue(last->Close);
}

// The label first shows the given close; with a known instrument it is replaced by the dealing
// rate of the quote side, and the high and low lines are filled from the high-low container.
void TGraphicsView::SetCurrentValue(double value) {
    const TInstrumentModel* instrument = nullptr;
    try {
        currentValue_ = value;
        currentLine_->SetLabelPrice(value);
        instrument = InstrumentContainer().FindById(InstrumentId);
        // An unknown instrument returns here, leaving the dealing-rate and high-low labels as they
        // were.
        if (!instrument)
            return;
        currentLine_->PriceDecimals = instrument->Digits();
    } catch (const std::exception& e) {
        LogViewFailure(
            "TGraphicsView.SetCurrentValue(NValue : double); if Assigned(OnChangeCurrentValue) then begin",
            e);
        return;
    }
    const int digits = instrument->Digits();
    try {
        if (const TDealingRatesModel* rates =
                DealingRatesContainer().FindByCurrencies(instrument->GetCcy1(), instrument->GetCcy2())) {
            sell_ = rates->SellRate;
            buy_ = rates->BuyRate;
            ratesKnown_ = true;
            // The bid side shows the sell rate, the other side the buy rate; ratesKnown_ lets
            // GetPriceRangeIn fall back on them.
            const double price = GetSide() == TQuoteSide::Bid ? sell_ : buy_;
            currentLine_->SetLabelPrice(price);
            currentLine_->LabelText = FormatFixed(price, 15, digits);
        }
    } catch (const std::exception& e) {
        LogViewFailure("TGraphicsView.SetCurrentValue(NValue : double); DRM := "
                       "DealingRatesContainer.GetDealingRatesModelByCCY(IM.Currency1,IM.Currency2);",
                       e);
    }
    try {
        const THiLowModel* period =
            owner_ ? HiLowContainer().GetLastValue(InstrumentId, owner_->HighLowInterval(), GetSide())
                   : nullptr;
        // Both labels are hidden when there is no high-low value for the owner's interval and the
        // side.
        highLine_->LabelHidden = lowLine_->LabelHidden = !period;
        highLowShown_ = period != nullptr;
        if (period) {
            highLine_->SetLabelPrice(period->High);
            highLine_->LabelText = "High " + FormatFixed(period->High, 15, digits);
            lowLine_->SetLabelPrice(period->Low);
            lowLine_->LabelText = "Low " + FormatFixed(period->Low, 15, digits);
        }
    } catch (const std::exception& e) {
        LogViewFailure("TGraphicsView.SetCurrentValue(NValue : double); HLM := "
                       "HiLowContainer.GetLastValue(InstrumentID);",
                       e);
    }
}

// Without a storage the shared one is used; detaching before attaching keeps a repeated call from
// registering twice, and the kept lifetime lets DetachFromStorage skip a storage already gone.
void TGraphicsView::AttachToStorage(TTicCandleStorage* storage) {
    storage_ = storage ? storage : TicCandleStorage();
    if (!storage_)
        return;
    storageLifetime_ = storage_->Lifetime();
    if (interval_ != 0) {
        storage_->DetachCandleView(interval_, InstrumentId, this);
        storage_->AttachCandleView(interval_, InstrumentId, this);
    } else {
        storage_->DetachTickView(InstrumentId, this);
        storage_->AttachTickView(InstrumentId, this);
    }
}

void TGraphicsView::DetachFromStorage() {
    // A storage already gone is only forgotten, not called.
    if (!storage_ || storageLifetime_.expired()) {
        storage_ = nullptr;
        return;
    }
    if (interval_ == 0)
        storage_->DetachTickView(InstrumentId, this);
    else
        storage_->DetachCandleView(interval_, InstrumentId, this);
    storage_ = nullptr;
}

TData* TGraphicsView::FindNearestItem(double axisTime) const {
    // Items are in axis order: the nearest is one of the two around the time; of equally near
    // items the earliest wins. The pointer asks this on every move.
    if (items_.empty())
        return nullptr;
    // Example: axis times 10, 20, 30 and time 24 give 30 first, then 20, being 4 away against 6;
    // time 25 is 5 from both and the earlier, 20, wins; time 35 runs past the end and gets 30.
    auto at = std::lower_bound(items_.begin(), items_.end(), axisTime,
                               [](const auto& item, double t) { return item->AxisTime < t; });
    if (at == items_.end() || (at != items_.begin() && std::fabs((*(at - 1))->AxisTime - axisTime) <=
                                                           std::fabs((*at)->AxisTime - axisTime)))
        --at;
    while (at != items_.begin() && (*(at - 1))->AxisTime == (*at)->AxisTime)
        --at;
    // Only times 1e10 or more away from every item give null.
    return std::fabs((*at)->AxisTime - axisTime) < 1e10 ? at->get() : nullptr;
}

std::optional<double> TGraphicsView::GetLowIn(double from, double to) const {
    // Undefined lows are skipped; a range without any gives none.
    std::optional<double> low;
    const auto [first, last] =
        AxisRange(items_.begin(), items_.end(), from, to, [](const auto& item) { return item->AxisTime; });
    for (auto it = first; it != last; ++it)
        if (const TScriptValue v = (*it)->GetLowValue(); !v.Undefined && (!low || v.Value < *low))
            low = v.Value;
    return low;
}

std::optional<double> TGraphicsView::GetHighIn(double from, double to) const {
    std::optional<double> high;
    const auto [first, last] =
        AxisRange(items_.begin(), items_.end(), from, to, [](const auto& item) { return item->AxisTime; });
    for (auto it = first; it != last; ++it)
        if (const TScriptValue v = (*it)->GetHighValue(); !v.Undefined && (!high || v.Value > *high))
            high = v.Value;
    return high;
}

std::optional<std::pair<double, double>> TGraphicsView::GetPriceRangeIn(double from, double to) const {
    if (items_.empty())
        return std::nullopt;
    // Without bars in the range the dealing rates are used, but only while the current rate line
    // is shown and rates are known.
    std::optional<double> low = GetLowIn(from, to), high = GetHighIn(from, to);
    if (!low || !high) {
        if (!ShowCurrentRateLine || !ratesKnown_)
            return std::nullopt;
        low = std::min({sell_, buy_, low.value_or(sell_)});
        high = std::max({sell_, buy_, high.value_or(sell_)});
    }
    // A flat range is widened by 0.000005 on each side, so 1.2 to 1.2 becomes 1.199995 to
    // 1.200005.
    if (*high - *low < 0.00001)
        return std::pair{*low - 0.000005, *high + 0.000005};
    return std::pair{*low, *high};
}

// Open bounds and a full scan, unlike the bisection of GetLowIn.
std::vector<TData*> TGraphicsView::CandlesInTimeRange(double from, double to) const {
    std::vector<TData*> inside;
    for (const auto& item : items_)
        if (item->AxisTime > from && item->AxisTime < to)
            inside.push_back(item.get());
    return inside;
}

// Both ends are included; removed and kept items both stay in axis order.
std::vector<std::unique_ptr<TData>> TGraphicsView::RemoveRange(double from, double to) {
    std::vector<std::unique_ptr<TData>> removed, kept;
    for (auto& item : items_)
        (InRange(item->AxisTime, from, to) ? removed : kept).push_back(std::move(item));
    items_.swap(kept);
    return removed;
}

void TGraphicsView::AttachStoredComment(TcAncestor& object) {
    if (comments_.Count() == 0)
        return; // no key to format for the bars of a chart without comments
    object.AttachStoredComment(comments_.FindByCommentKey(object.GetCommentKey()));
}

// A failing object is logged and the others still get their comments.
void TGraphicsView::ReattachCandleComments() {
    for (TBg* member : series_.Members()) {
        auto* object = dynamic_cast<TcAncestor*>(member);
        if (!object || !object->Data())
            continue;
        try {
            AttachStoredComment(*object);
        } catch (const std::exception& e) {
            LogViewFailure("TGraphicsView.ReattachCandleComments ", e);
        }
    }
}

// The level lines are rebuilt from the holder's own levels when MyDifferent is set, else from its
// definition copy, or from the holder itself without one; a failing clear is logged and the
// rebuild goes on.
void TGraphicsView::CreateIndicatorLevels() {
    auto* instance = dynamic_cast<TSignalHolder*>(SignalHolder());
    if (!instance)
        return;
    try {
        levels_.Clear(true);
    } catch (const std::exception& e) {
        LogViewFailure("TGraphicsView.CreateIndicatorLevels ", e);
    }
    const TSignal* definition = instance->DefinitionCopy() ? instance->DefinitionCopy() : instance;
    const THRlist& list = instance->MyDifferent ? instance->Levels : definition->Levels;
    const TChartObjectContext context{&levels_.PenDepot(), &levels_.BrushDepot(), levels_.TimeAxis(),
                                      levels_.PriceAxis(),  levels_.Layer(),       context_.Layers};
    for (int i = 0; i < list.Count(); ++i) {
        const ThorizontalLevel& level = list.GetItem(i);
        auto line = NewChartObject<ThorLevel>(context, level.Value, instance, this);
        line->SetOwnLook(true);
        line->Color = static_cast<TColor>(level.Color);
        // Styles out of 0..6 are clamped, so 9 becomes 6.
        line->PenStyle = static_cast<TPenStyle>(std::clamp(level.PenStyle, 0, 6));
        line->LineWidth = level.PenWidth;
        levels_.Add(line.release());
    }
}

// paint_ is refilled with the series objects whose data time is in the closed range; those that
// are TcAncestor also learn their paint group.
void TGraphicsView::CollectVisibleObjects(double from, double to) {
    paint_.Clear(false);
    const std::vector<TBg*>& members = series_.Members();
    // An object without data sorts first and is skipped below.
    const auto [first, last] = AxisRange(members.begin(), members.end(), from, to, [](const TBg* object) {
        return object->GetDataTime().value_or(-std::numeric_limits<double>::infinity());
    });
    for (auto it = first; it != last; ++it) {
        TBg* object = *it;
        const std::optional<TDateTime> t = object->GetDataTime();
        // With an open lower end an object without data can fall inside the bounds, so it is
        // skipped here.
        if (!t || !InRange(*t, from, to))
            continue;
        paint_.AddUnchecked(object);
        if (auto* item = dynamic_cast<TcAncestor*>(object))
            item->SetPaintGroup(&paint_);
    }
}

// Only the current box chart type's parameters are written; other chart types leave an empty
// element.
void TGraphicsView::SaveParams(pugi::xml_node parent) const {
    pugi::xml_node e = parent.append_child("TGraphicsView");
    if (chartType_ == TChartGraphType::PointAndFigure) {
        pugi::xml_node p = e.append_child("BoxX0Param");
        WriteAttr(p, "BoxSize", FloatTextWithPoint(FloatToStr(BoxSize)));
        WriteIntAttr(p, "ReverseAmount", ReversalAmount);
        WriteIntAttr(p, "PriceField", PriceField);
    } else if (chartType_ == TChartGraphType::Renko) {
        pugi::xml_node p = e.append_child("RenkoParam");
        WriteAttr(p, "BoxSize", FloatTextWithPoint(FloatToStr(RenkoBoxSize)));
    } else if (chartType_ == TChartGraphType::Kagi) {
        pugi::xml_node p = e.append_child("KagiParam");
        WriteAttr(p, "ReversalAmount", FloatTextWithPoint(FloatToStr(KagiReversal)));
    }
}

// Nodes of any other name are ignored.
void TGraphicsView::LoadParams(const pugi::xml_node& node) {
    if (std::string_view(node.name()) != "TGraphicsView")
        return;
    // Set before reading so that a missing BoxX0Param makes EndOfData apply the defaults; the
    // Renko and Kagi flags are cleared only when their parameters are found.
    BoxDefaultsPending = true;
    const auto number = [](const pugi::xml_node& e, const char* name) {
        std::string text;
        ReadAttr(e, name, text);
        return StrToFloatAnySep(text);
    };
    try {
        if (const pugi::xml_node p = node.child("BoxX0Param")) {
            BoxSize = number(p, "BoxSize");
            ReversalAmount = ReadIntAttr(p, "ReverseAmount");
            PriceField = ReadIntAttr(p, "PriceField");
            BoxDefaultsPending = false;
        }
        // Renko and Kagi parameters are read back too, so that a loaded chart keeps them.
        if (const pugi::xml_node r = node.child("RenkoParam")) {
            RenkoBoxSize = number(r, "BoxSize");
            RenkoDefaultsPending = false;
        }
        if (const pugi::xml_node k = node.child("KagiParam")) {
            KagiReversal = number(k, "ReversalAmount");
            KagiDefaultsPending = false;
        }
    } catch (const std::exception& e) {
        // the rest stays unread, as it was
        LogViewFailure("TGraphicsView.LoadParams(); ", e);
    }
}

} // namespace korvane
