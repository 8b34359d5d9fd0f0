// The Sell/Buy rate box of a price pane: created with the pane, painted over the chart, filled
// by the window with the instrument's live rates.
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"

namespace korvane {

namespace {
constexpr int BSwndVisible = 29;

int DirectionOfMark(int32_t mark) {
    return mark > 0 ? 0 : mark < 0 ? 1 : 2;
}
} // namespace

void TGrFrame::AddRateBox() {
    if (rateBoxes_.FindByName("BuySell"))
        return;
    auto box = std::make_unique<TchartWND>("BuySell", TchartWND::DefaultLeft, TchartWND::DefaultTop,
                                           TchartWND::DefaultRight - TchartWND::DefaultLeft,
                                           TchartWND::DefaultBottom - TchartWND::DefaultTop, this);
    box->DefaultPosition = true;
    rateBoxes_.Add(std::move(box));
}

void TGrFrame::PaintRateBoxes(TCanvas& canvas) {
    if (GetChartInt(BSwndVisible) == 0)
        return;
    rateBoxes_.Paint(canvas, TPenMode::Copy, canvas.Surface());
}

void TGraphBase_Window::FillRateBoxes() {
    if (!body_)
        return;
    const TInstrumentModel* instrument = InstrumentContainer().FindById(instrumentId_);
    const TDealingRatesModel* rates = DealingRatesContainer().FindByCurrencies(cur1_, cur2_);
    for (int i = 0; i < body_->GetPaneCount(); ++i) {
        TGrFrame* pane = body_->GetPane(i);
        for (int b = 0; b < pane->RateBoxes().Count(); ++b) {
            TchartWND& box = pane->RateBoxes().Item(b);
            box.Shown = rates != nullptr && instrument != nullptr;
            if (!box.Shown)
                continue;
            box.Title = instrument->Name();
            box.Digits = instrument->Digits();
            box.SellRate = rates->SellRate;
            box.BuyRate = rates->BuyRate;
            box.SellDirection = DirectionOfMark(rates->SellDirection);
            box.BuyDirection = DirectionOfMark(rates->BuyDirection);
        }
    }
}

} // namespace korvane
