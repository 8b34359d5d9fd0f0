#include "dialogs/ChartBodyPage.h"

#include "chartwin/ChartBody.h"

#include <QPainter>

namespace korvane {

void TChartBodyPage::SetBody(TGrFrameSet* body) {
    body_ = body;
}

void TChartBodyPage::PrintToCanvas(QPainter& canvas, const QRect& content, double, double) {
    if (!body_ || body_->width() <= 0 || body_->height() <= 0 || content.isEmpty())
        return;
    canvas.save();
    canvas.translate(content.topLeft());
    canvas.scale(double(content.width()) / body_->width(), double(content.height()) / body_->height());
    body_->render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
    canvas.restore();
    canvas.setPen(Qt::black);
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(content.adjusted(0, 0, -1, -1));
}

} // namespace korvane
