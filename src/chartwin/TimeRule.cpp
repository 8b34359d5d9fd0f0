#include "chartwin/TimeRule.h"

#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartBody.h"

#include <QPainter>

namespace korvane {

namespace {
constexpr int RulesForeground = 19; // chart colour "RulesForeingGround"
constexpr int RulesBackground = 20; // chart colour "RulesBackGround"
} // namespace

TTimeRule::TTimeRule(TGrFrameSet& body, QWidget* parent) : QWidget(parent), body_(body) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTimeRule::BuildTimeGrid() {}

void TTimeRule::Repaint() {
    if (width() <= 0 || height() <= 0)
        return;
    if (buffer_.size() != size())
        buffer_ = QImage(size(), QImage::Format_RGB32);
    const TChartsPropertyHolder& p = body_.Properties();
    buffer_.fill(ChartQColor(p.Colors[RulesBackground]));
    QPainter painter(&buffer_);
    painter.setPen(ChartQColor(p.Colors[RulesForeground]));
    painter.drawLine(0, 0, width(), 0);
    painter.end();
    update();
}

void TTimeRule::DrawTimeTicks(TCanvas&, TGrFrame&, int, int) {}

void TTimeRule::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (buffer_.size() != size())
        Repaint();
    painter.drawImage(0, 0, buffer_);
}

void TTimeRule::resizeEvent(QResizeEvent*) { Repaint(); }

} // namespace korvane
