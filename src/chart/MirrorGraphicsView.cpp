#include "chart/MirrorGraphicsView.h"

#include "chart/GrSignal.h"
#include "chart/GraphicsScreen.h"
#include "chart/PriceView.h"
#include "core/ChartUpdateFlags.h"
#include "core/KOInternalMessageHolder.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

// Two axis positions this close are one bar: the offset's sum may miss the chart's own by rounding.
constexpr double SameBar = 1e-6;

} // namespace

TMirrorGraphicsView::TMirrorGraphicsView(const TChartObjectContext& context, TGraphicsScreen& chart,
                                         std::unique_ptr<TSHforIF> instance)
    : TGraphicsView(context), chart_(chart), instance_(std::move(instance)) {
    InstrumentId = chart.InstrumentId();
    SetInterVal(chart.Interval());
    SetName(instance_->ID);
    SetSignalHolder(instance_.get());
    InstanceId = instance_->MirroredInstanceId();
}

void TMirrorGraphicsView::MirrorFrom(TBaseGraphicsView& source) {
    if (TBaseGraphicsView* old = MirroredView())
        old->RemoveMirror(this);
    replaying_ = true;
    source.ReplayToMirror(this);
    replaying_ = false;
    source.AddMirror(this);
    RefreshChart();
}

void TMirrorGraphicsView::Rebuild() {
    ClearRows();
    axisOffset_.reset();
    if (TBaseGraphicsView* source = MirroredView())
        MirrorFrom(*source);
}

void TMirrorGraphicsView::CopyValues(TSignalData& target, const TSignalData& source) {
    const auto* to = dynamic_cast<const TSignalHolder*>(target.GetHolder());
    const auto* from = dynamic_cast<const TSignalHolder*>(source.GetHolder());
    if (!to || !from) {
        TBaseGraphicsView::CopyValues(target, source);
        return;
    }
    const int targets = std::min(to->GetOutputCount(), static_cast<int>(target.Values.size()));
    const int sources = std::min(from->GetOutputCount(), static_cast<int>(source.Values.size()));
    for (int t = 0; t < targets; ++t) {
        const std::string name = to->GetOutputVarName(t);
        for (int s = 0; s < sources; ++s)
            if (from->GetOutputVarName(s) == name) {
                target.Values[size_t(t)] = source.Values[size_t(s)];
                target.UndefinedFlags[size_t(t)] = source.UndefinedFlags[size_t(s)];
                break;
            }
    }
}

std::optional<double> TMirrorGraphicsView::ChartAxisTime(const TSignalData& source) {
    const TSSGraphicsView* bars = chart_.CandleView();
    if (!bars)
        return std::nullopt;
    if (!axisOffset_) {
        // Bars are in time order: the first of that time.
        int low = 0, high = bars->CandleCount();
        while (low < high) {
            const int middle = (low + high) / 2;
            if (bars->GetCandle(middle)->Time < source.Time)
                low = middle + 1;
            else
                high = middle;
        }
        if (low == bars->CandleCount() || bars->GetCandle(low)->Time != source.Time)
            return std::nullopt;
        axisOffset_ = bars->GetCandle(low)->AxisTime - source.AxisTime;
    }
    const double axisTime = source.AxisTime + *axisOffset_;
    const TData* bar = bars->FindNearestItem(axisTime);
    return bar && std::abs(bar->AxisTime - axisTime) < SameBar ? bar->AxisTime : axisTime;
}

void TMirrorGraphicsView::AddSignalData(ISignalDataHolder*, const TSignalData& source) {
    const std::optional<double> axisTime = ChartAxisTime(source);
    if (!axisTime)
        return; // the chart does not have that bar
    if (CandleCount() > 0 && GetCandle(CandleCount() - 1)->AxisTime > *axisTime - SameBar)
        ClearRows(); // the system computes from its first bar again
    TSignalData* row = AppendSignalData(source, instance_.get());
    row->AxisTime = *axisTime;
    AddItemGraphic(*row);
    RefreshChart();
}

void TMirrorGraphicsView::UpdateSignalData(ISignalDataHolder* holder, const TSignalData& source) {
    const std::optional<double> axisTime = ChartAxisTime(source);
    if (!axisTime)
        return;
    if (CandleCount() == 0 || GetCandle(CandleCount() - 1)->AxisTime < *axisTime - SameBar) {
        AddSignalData(holder, source); // skipped when it came, the chart has its bar now
        return;
    }
    MirrorItem(source, *axisTime);
}

void TMirrorGraphicsView::MirrorItem(const TSignalData& source, double axisTime) {
    // Rows shifted forward share their bar's time: the axis position tells them apart.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (auto* row = dynamic_cast<TSignalData*>(it->get());
            row && std::abs(row->AxisTime - axisTime) < SameBar) {
            CopyValues(*row, source);
            RefreshChart();
            return;
        }
}

void TMirrorGraphicsView::AddItemGraphic(TSignalData& row) {
    AddSignalGraphic(SeriesGroup(), *this, row);
}

void TMirrorGraphicsView::ClearRows() {
    PaintGroup().Clear(false);
    SeriesGroup().Clear(true);
    TBaseGraphicsView::Clear();
}

void TMirrorGraphicsView::RefreshChart() const {
    if (!replaying_)
        KOInternalMessageHolder().PostToBoundTag(InstrumentId, Interval(), chartflag::IndicatorData);
}

} // namespace korvane
