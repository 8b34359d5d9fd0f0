#include "chart/MinMaxContainer.h"

#include "chart/GridDescriptor.h"
#include "chart/VGridDescr.h"

#include <algorithm>

namespace korvane {

TGrMinMaxContainer::TGrMinMaxContainer() {
    pool_.reserve(InitialPool);
    for (int i = 0; i < InitialPool; ++i)
        pool_.push_back(std::make_unique<TGrMinMaxModel>());
}

TGrMinMaxContainer::~TGrMinMaxContainer() {
    FreePool();
}

void TGrMinMaxContainer::FreePool() {
    records_.clear();
    pool_.clear();
}

TGrMinMaxModel* TGrMinMaxContainer::Acquire() {
    TGrMinMaxModel* model = nullptr;
    // Records are taken from the pool's front in order, so a free one usually sits right after
    // the last handed out; the record check keeps it right when a caller mixed the order.
    for (size_t i = records_.size(); i < pool_.size() && !model; ++i)
        if (std::find(records_.begin(), records_.end(), pool_[i].get()) == records_.end())
            model = pool_[i].get();
    for (size_t i = 0; i < pool_.size() && !model; ++i)
        if (std::find(records_.begin(), records_.end(), pool_[i].get()) == records_.end())
            model = pool_[i].get();
    if (!model) {
        pool_.push_back(std::make_unique<TGrMinMaxModel>());
        model = pool_.back().get();
    }
    model->StartFound = false;
    model->EndFound = false;
    return model;
}

void TGrMinMaxContainer::AddPeriods(const THiLowList& periods) {
    for (const THiLowModel* period : periods) {
        if (!period)
            continue;
        TGrMinMaxModel* model = Acquire();
        model->High = period->GetHigh();
        model->Low = period->GetLow();
        model->StartTime = period->StartTime;
        model->EndTime = period->EndTime;
        records_.push_back(model);
    }
    Sort();
    ClearFlags();
}

TGrMinMaxModel& TGrMinMaxContainer::AddRecord(double high, double low) {
    TGrMinMaxModel* model = Acquire();
    model->High = high;
    model->Low = low;
    records_.push_back(model);
    ClearFlags();
    return *model;
}

void TGrMinMaxContainer::ClearFlags() {
    for (TGrMinMaxModel* r : records_)
        r->StartFound = r->EndFound = false;
}

void TGrMinMaxContainer::Sort() {
    std::stable_sort(records_.begin(), records_.end(), [](const TGrMinMaxModel* a, const TGrMinMaxModel* b) {
        return a->EndTime < b->EndTime;
    });
}

void TGrMinMaxContainer::DropOffScreen() {
    if (records_.size() == 1)
        return;
    std::erase_if(records_, [](const TGrMinMaxModel* r) { return !r->StartFound && !r->EndFound; });
}

std::optional<double> TGrMinMaxContainer::MaxHigh() const {
    if (records_.empty())
        return std::nullopt;
    double best = records_.front()->High;
    for (const TGrMinMaxModel* r : records_)
        best = std::max(best, r->High);
    return best;
}

std::optional<double> TGrMinMaxContainer::MinLow() const {
    if (records_.empty())
        return std::nullopt;
    double best = records_.front()->Low;
    for (const TGrMinMaxModel* r : records_)
        best = std::min(best, r->Low);
    return best;
}

void TGrMinMaxContainer::Paint(TCanvas& canvas, const TRect& rect, const TVGridDescr& priceAxis,
                               const TGridDescriptor& timeAxis, TColor color) const {
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    canvas.SetPen(TPen{color, TPenStyle::Solid, 1, TPenMode::Copy});
    canvas.SetBrush(TBrush{color, TBrushStyle::Solid, {}});
    for (size_t i = 0; i < records_.size(); ++i) {
        const TGrMinMaxModel& r = *records_[i];
        const int left = i == 0 ? 0 : timeAxis.ValueToPixel(r.StartX);
        const int right = i + 1 == records_.size() ? rect.Right : timeAxis.ValueToPixel(r.EndX);
        canvas.FillRect(TRect{left, priceAxis.ValueToPixel(r.High), right, priceAxis.ValueToPixel(r.Low)});
    }
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
}

} // namespace korvane
