#include "core/ui/DvPageControl.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTabBar>

namespace korvane {

// Drawn over the free part of the tab strip; clicks go through to the control.
class TdvPageControl::Strip : public QWidget {
public:
    explicit Strip(TdvPageControl* owner) : QWidget(owner), owner_(owner) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (owner_->addText_.isEmpty())
            return;
        QPainter painter(this);
        const int r = owner_->StripLeft();
        const int right = width();
        painter.fillRect(QRect(QPoint(r, 0), QPoint(right - 1, owner_->tabHeight_ - 1)), palette().button());
        const QString shown = owner_->ShownText();
        if (shown.isEmpty())
            return;
        const QFontMetrics metrics(font());
        const int left = right - metrics.horizontalAdvance(shown) - 4;
        const int top = owner_->tabHeight_ - metrics.height() - 1;
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(QPoint(left, top + metrics.ascent()), shown);
    }

private:
    TdvPageControl* owner_;
};

TdvPageControl::TdvPageControl(QWidget* parent) : QTabWidget(parent), strip_(new Strip(this)) {
    setDocumentMode(true); // pages reach the control's edges
    MeasureTabHeight();
}

void TdvPageControl::SetAddText(const QString& text) {
    if (text == addText_)
        return;
    addText_ = text;
    strip_->update();
}

void TdvPageControl::SetAddtextShort(const QString& text) {
    if (text == addTextShort_)
        return;
    addTextShort_ = text;
    strip_->update();
}

int TdvPageControl::StripLeft() const {
    const QTabBar* bar = tabBar();
    const int lastRight = count() > 0 ? bar->tabRect(count() - 1).right() : -1;
    return bar->x() + lastRight + 1 + 5;
}

QString TdvPageControl::ShownText() const {
    if (addText_.isEmpty())
        return {};
    const QFontMetrics metrics(strip_->font());
    const int r = StripLeft();
    const int right = width();
    if (r < right - metrics.horizontalAdvance(addText_))
        return addText_;
    if (r < right - metrics.horizontalAdvance(addTextShort_))
        return addTextShort_;
    return {};
}

void TdvPageControl::MeasureTabHeight() {
    const int textHeight = QFontMetrics(QFont()).boundingRect(QStringLiteral("|9")).height();
    tabHeight_ = textHeight > 0 ? textHeight + 8 : 20;
    tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: %1px; }").arg(tabHeight_));
    PlaceStrip();
}

void TdvPageControl::PlaceStrip() {
    strip_->setGeometry(0, 0, width(), tabHeight_);
    strip_->raise();
    strip_->update();
}

void TdvPageControl::changeEvent(QEvent* event) {
    QTabWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        MeasureTabHeight();
}

void TdvPageControl::resizeEvent(QResizeEvent* event) {
    QTabWidget::resizeEvent(event);
    PlaceStrip();
}

void TdvPageControl::tabInserted(int index) {
    QTabWidget::tabInserted(index);
    PlaceStrip();
}

void TdvPageControl::tabRemoved(int index) {
    QTabWidget::tabRemoved(index);
    PlaceStrip();
}

} // namespace korvane
