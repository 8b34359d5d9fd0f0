#pragma once
#include "chart/ChartObject.h"

namespace korvane {

class TBaseGraphicsView;

// Converts between real date-times and a chart's gap-free axis positions by interpolating over
// the bars of one price view (read fresh at every call, found by binary search), and tells
// which instrument that view shows. Times inside a calendar gap fall between the two bars in
// proportion; times beyond the data extend the spacing of the outermost two bars. Answers 0 on
// any failure and without bars; never raises. The view is borrowed; main thread only.
class TPrimitivProtertyCorrector : public IPrimitivProtertyCorrector {
public:
    explicit TPrimitivProtertyCorrector(const TBaseGraphicsView* view) : view_(view) {}
    ~TPrimitivProtertyCorrector() override { view_ = nullptr; }

    int32_t GetInstrumentId() const override;
    TPrimitivProtertyCorrector& GetObject() { return *this; }
    TDateTime AxisToTime(double axisValue) const override;
    double TimeToAxis(TDateTime time) const override;

private:
    const TBaseGraphicsView* view_;
};

} // namespace korvane
