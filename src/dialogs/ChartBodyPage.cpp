/*
 * Passes each page print to the chart body through a guarded pointer, skipping it once the body is
 * gone or the content rectangle is empty.
 */
#include "dialogs/ChartBodyPage.h"

#include "chartwin/ChartBody.h"

namespace korvane {

void TChartBodyPage::SetBody(TGrFrameSet* body) {
    body_ = body;
}

void TChartBodyPage::PrintToCanvas(QPainter& canvas, const QRect& content, double timeRuleFactor,
                                   double priceScaleFactor) {
    if (body_ && !content.isEmpty())
        body_->PrintToCanvas(canvas, content, timeRuleFactor, priceScaleFactor);
}

} // namespace korvane
