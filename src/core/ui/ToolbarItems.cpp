#include "core/ui/ToolbarItems.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolBar>

#include <algorithm>
#include <numeric>

namespace korvane {

QSize CompactToolbarItemSize(const TCompactSizeInput& in) {
    int width = 2;
    int height = 2;
    if (in.CaptionShown) {
        if (in.Rotated) {
            width += in.Text.height();
            height += in.Text.width() + 6;
        } else {
            height += in.Text.height();
            width += in.Text.width() + 6;
        }
    }
    if (in.ImageShown) {
        if (in.ImageBesideCaption && !in.Rotated) {
            width += in.Image.width() + 1;
            height = std::max(height, in.Image.height() + 1);
        } else {
            height += in.Image.height();
            width = std::max(width, in.Image.width() + 1);
        }
    }
    if (in.Submenu) {
        if (in.Combo)
            width += 11;
        else if (in.VerticalView)
            height += 8;
        else
            width += 8;
    }
    return {width, height};
}

TTBItemEh::TTBItemEh(const QString& text, QObject* parent) : QWidgetAction(parent) {
    setText(text);
}

void TTBItemEh::SetOptionsEh(TTBItemOptionsEh options) {
    const bool sizeChanged = (options ^ options_) & tboSmallSizeEh;
    options_ = options;
    if (sizeChanged) {
        for (QWidget* view : createdWidgets())
            view->updateGeometry();
        emit changed();
    }
}

QWidget* TTBItemEh::createWidget(QWidget* parent) {
    if (!qobject_cast<QToolBar*>(parent))
        return nullptr;
    return new TTBItemViewerEh(this, parent);
}

TTBItemViewerEh::TTBItemViewerEh(TTBItemEh* item, QWidget* parent) : QToolButton(parent), item_(item) {
    setDefaultAction(item);
    if (auto* bar = qobject_cast<QToolBar*>(parent)) {
        setToolButtonStyle(bar->toolButtonStyle());
        setIconSize(bar->iconSize());
        connect(bar, &QToolBar::toolButtonStyleChanged, this, &QToolButton::setToolButtonStyle);
        connect(bar, &QToolBar::iconSizeChanged, this, &QToolButton::setIconSize);
    }
}

QSize TTBItemViewerEh::sizeHint() const {
    if (!(item_->OptionsEh() & tboSmallSizeEh))
        return QToolButton::sizeHint();
    const auto* bar = qobject_cast<const QToolBar*>(parentWidget());
    TCompactSizeInput in;
    in.CaptionShown = toolButtonStyle() != Qt::ToolButtonIconOnly && !text().isEmpty();
    in.Text = QSize(fontMetrics().horizontalAdvance(text()), fontMetrics().height());
    in.ImageShown = toolButtonStyle() != Qt::ToolButtonTextOnly && !icon().isNull();
    in.Image = iconSize();
    in.ImageBesideCaption = toolButtonStyle() != Qt::ToolButtonTextUnderIcon;
    in.Submenu = menu() != nullptr;
    in.VerticalView = bar && bar->orientation() == Qt::Vertical;
    return CompactToolbarItemSize(in);
}

TTBSubmenuItemEh::TTBSubmenuItemEh(const QString& text, QObject* parent)
    : QAction(text, parent), menu_(std::make_unique<QMenu>()) {
    setMenu(menu_.get());
}

TTBSubmenuItemEh::~TTBSubmenuItemEh() {
    setMenu(static_cast<QMenu*>(nullptr));
}

void TTBSubmenuItemEh::SetOptionsEh(TTBItemOptionsEh options) {
    const bool sizeChanged = (options ^ options_) & tboSmallSizeEh;
    options_ = options;
    menu_->setFont(options & tboSystemFontInPopupEh ? QApplication::font("QMenu") : QFont());
    if (sizeChanged)
        emit changed();
}

void TTBSubmenuItemEh::Popup(const QPoint& screenPos) {
    popupPoint_ = screenPos;
    if (options_ & tboNoPopupWindow)
        trigger();
    else
        menu_->popup(screenPos);
}

TTBItemOptionsEh OptionsEhOf(const QObject* item) {
    if (auto* plain = dynamic_cast<const TTBItemEh*>(item))
        return plain->OptionsEh();
    if (auto* submenu = dynamic_cast<const TTBSubmenuItemEh*>(item))
        return submenu->OptionsEh();
    return 0;
}

TTBGridItemEh::TTBGridItemEh(QObject* parent) : QWidgetAction(parent) {}

TTBGridItemEh::~TTBGridItemEh() {
    for (TTBGridItemViewerEh* viewer : viewers_)
        viewer->Detach();
}

void TTBGridItemEh::Resize(int cols, int rows) {
    cols = std::max(cols, 0);
    rows = std::max(rows, 0);
    QStringList cells;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            cells.append(c < cols_ && r < rows_ ? cells_[r * cols_ + c] : QString());
    cells_ = cells;
    cols_ = cols;
    rows_ = rows;
    widths_.resize(static_cast<size_t>(cols), 0);
}

void TTBGridItemEh::SetColCount(int n) {
    if (n != cols_)
        Resize(n, rows_);
}

void TTBGridItemEh::SetRowCount(int n) {
    if (n != rows_)
        Resize(cols_, n);
}

QString TTBGridItemEh::Cell(int col, int row) const {
    return cells_.value(row * cols_ + col);
}

void TTBGridItemEh::SetCell(int col, int row, const QString& text) {
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_)
        return;
    cells_[row * cols_ + col] = text;
    for (TTBGridItemViewerEh* viewer : viewers_)
        viewer->repaint();
}

int TTBGridItemEh::ColWidth(int col) const {
    return col >= 0 && col < cols_ ? widths_[static_cast<size_t>(col)] : 0;
}

void TTBGridItemEh::SetColWidth(int col, int width) {
    if (col >= 0 && col < cols_)
        widths_[static_cast<size_t>(col)] = width;
}

QWidget* TTBGridItemEh::createWidget(QWidget* parent) {
    return new TTBGridItemViewerEh(this, parent);
}

TTBGridItemViewerEh::TTBGridItemViewerEh(TTBGridItemEh* item, QWidget* parent)
    : QWidget(parent), item_(item) {
    item_->viewers_.push_back(this);
}

TTBGridItemViewerEh::~TTBGridItemViewerEh() {
    if (item_)
        std::erase(item_->viewers_, this);
}

int TTBGridItemViewerEh::RowHeight() const {
    return fontMetrics().boundingRect(QStringLiteral("Wg")).height() + 2;
}

QSize TTBGridItemViewerEh::sizeHint() const {
    if (!item_)
        return {0, 0};
    const int width = std::accumulate(item_->widths_.begin(), item_->widths_.end(), 0);
    return {width, RowHeight() * item_->rows_ + 4};
}

void TTBGridItemViewerEh::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    lastPaint_ = rect();
    painter.fillRect(rect(), palette().color(QPalette::Window)); // the menu's colour
    if (!item_)
        return;
    const int rowHeight = RowHeight();
    QFont bold = font();
    bold.setBold(true);
    int top = 0;
    for (int row = 0; row < item_->rows_; ++row) {
        painter.setFont(row == 0 ? bold : font());
        int left = 0;
        for (int col = 0; col < item_->cols_; ++col) {
            const int width = item_->ColWidth(col);
            const QRect cell(left, top, width, rowHeight);
            const QRect inner = cell.adjusted(2, 0, -2, 0);
            const Qt::Alignment align = Qt::AlignVCenter | (col == 1 ? Qt::AlignRight : Qt::AlignLeft);
            painter.drawText(inner, static_cast<int>(align), item_->Cell(col, row));
            left += width;
        }
        top += rowHeight;
        if (row == 0) {
            // An etched line 1 px below the header, the next row 4 px lower.
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawLine(0, top + 1, width() - 1, top + 1);
            painter.setPen(palette().color(QPalette::Light));
            painter.drawLine(0, top + 2, width() - 1, top + 2);
            painter.setPen(palette().color(QPalette::WindowText));
            top += 4;
        }
    }
}

} // namespace korvane
