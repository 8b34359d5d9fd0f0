#include "core/ui/LayoutControl.h"

#include "core/ui/Layout.h"

#include <QEvent>
#include <QGroupBox>
#include <QResizeEvent>
#include <QWidget>

namespace korvane {

namespace {

TCanResizeHook* PendingHook(const QWidget* w) {
    TCanResizeHook* hook = TCanResizeHook::Of(w);
    return hook && hook->PendingSize().isValid() ? hook : nullptr;
}

QSize WidgetSize(const QWidget* w) {
    if (TCanResizeHook* hook = PendingHook(w))
        return hook->PendingSize();
    return w->size();
}

void ResizeWidget(QWidget* w, int width, int height) {
    if (TCanResizeHook* hook = PendingHook(w)) {
        // The widget already has its new size; only the layouts' view of it changes.
        hook->SetPendingSize(QSize(width, height));
        return;
    }
    w->resize(width, height);
}

// The client area is the contents rect, except in a group box, whose layout keeps clear of the
// caption and frame itself.
QMargins ClientMargins(const QWidget* w) {
    return qobject_cast<const QGroupBox*>(w) ? QMargins() : w->contentsMargins();
}

// Children are placed relative to the parent's client area.
QPoint ClientOrigin(const QWidget* w) {
    const QWidget* parent = w->isWindow() ? nullptr : w->parentWidget();
    return parent ? QPoint(ClientMargins(parent).left(), ClientMargins(parent).top()) : QPoint();
}

int Unbounded(int max) {
    return max >= QWIDGETSIZE_MAX ? 0 : max;
}

} // namespace

int TLayoutControl::Left() const {
    if (layout_)
        return layout_->Left;
    return widget_ ? widget_->x() - ClientOrigin(widget_).x() : 0;
}

int TLayoutControl::Top() const {
    if (layout_)
        return layout_->Top;
    return widget_ ? widget_->y() - ClientOrigin(widget_).y() : 0;
}

int TLayoutControl::Width() const {
    if (layout_)
        return layout_->Width;
    return widget_ ? WidgetSize(widget_).width() : 0;
}

int TLayoutControl::Height() const {
    if (layout_)
        return layout_->Height;
    return widget_ ? WidgetSize(widget_).height() : 0;
}

int TLayoutControl::ClientWidth() const {
    if (!widget_)
        return Width();
    const QMargins m = ClientMargins(widget_);
    return Width() - m.left() - m.right();
}

int TLayoutControl::ClientHeight() const {
    if (!widget_)
        return Height();
    const QMargins m = ClientMargins(widget_);
    return Height() - m.top() - m.bottom();
}

void TLayoutControl::SetLeft(int v) const {
    if (layout_)
        layout_->Left = v;
    else if (widget_)
        widget_->move(v + ClientOrigin(widget_).x(), widget_->y());
}

void TLayoutControl::SetTop(int v) const {
    if (layout_)
        layout_->Top = v;
    else if (widget_)
        widget_->move(widget_->x(), v + ClientOrigin(widget_).y());
}

void TLayoutControl::SetWidth(int v) const {
    if (layout_)
        layout_->Width = v;
    else if (widget_)
        ResizeWidget(widget_, v, Height());
}

void TLayoutControl::SetHeight(int v) const {
    if (layout_)
        layout_->Height = v;
    else if (widget_)
        ResizeWidget(widget_, Width(), v);
}

void TLayoutControl::SetClientWidth(int v) const {
    if (!widget_) {
        SetWidth(v);
        return;
    }
    const QMargins m = ClientMargins(widget_);
    SetWidth(v + m.left() + m.right());
}

void TLayoutControl::SetClientHeight(int v) const {
    if (!widget_) {
        SetHeight(v);
        return;
    }
    const QMargins m = ClientMargins(widget_);
    SetHeight(v + m.top() + m.bottom());
}

int TLayoutControl::MinWidth() const {
    return widget_ ? widget_->minimumWidth() : 0;
}
int TLayoutControl::MaxWidth() const {
    return widget_ ? Unbounded(widget_->maximumWidth()) : 0;
}
int TLayoutControl::MinHeight() const {
    return widget_ ? widget_->minimumHeight() : 0;
}
int TLayoutControl::MaxHeight() const {
    return widget_ ? Unbounded(widget_->maximumHeight()) : 0;
}

void TLayoutControl::Constrain(int& w, int& h) const {
    if (MaxWidth() > 0 && w > MaxWidth())
        w = MaxWidth();
    else if (MinWidth() > 0 && w < MinWidth())
        w = MinWidth();
    if (MaxHeight() > 0 && h > MaxHeight())
        h = MaxHeight();
    else if (MinHeight() > 0 && h < MinHeight())
        h = MinHeight();
}

TCanResizeHook::TCanResizeHook(QWidget* widget) : QObject(widget) {
    widget->installEventFilter(this);
}

void TCanResizeHook::Attach(QWidget* widget, Tlayout* layout) {
    if (!widget)
        return;
    TCanResizeHook* hook = Of(widget);
    if (!hook)
        hook = new TCanResizeHook(widget);
    hook->layout_ = layout;
}

void TCanResizeHook::Detach(QWidget* widget) {
    if (TCanResizeHook* hook = widget ? Of(widget) : nullptr)
        hook->layout_ = nullptr;
}

Tlayout* TCanResizeHook::Handler() const {
    return layout_;
}
void TCanResizeHook::SetHandler(Tlayout* layout) {
    layout_ = layout;
}

TCanResizeHook* TCanResizeHook::Of(const QWidget* widget) {
    return widget->findChild<TCanResizeHook*>(QString(), Qt::FindDirectChildrenOnly);
}

bool TCanResizeHook::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Resize || !layout_ || pending_.isValid())
        return QObject::eventFilter(watched, event);
    auto* e = static_cast<QResizeEvent*>(event);
    if (!e->oldSize().isValid() || e->oldSize() == e->size())
        return QObject::eventFilter(watched, event);
    int w = e->size().width();
    int h = e->size().height();
    bool resize = true;
    pending_ = e->oldSize();
    layout_->CanResize(w, h, resize);
    pending_ = QSize();
    return QObject::eventFilter(watched, event);
}

TResizeHandlerPause::TResizeHandlerPause(const TLayoutControl& c) {
    if (QWidget* w = c.Widget()) {
        hook_ = TCanResizeHook::Of(w);
        if (hook_) {
            saved_ = hook_->Handler();
            hook_->SetHandler(nullptr);
        }
    }
}

TResizeHandlerPause::~TResizeHandlerPause() {
    if (hook_)
        hook_->SetHandler(saved_);
}

} // namespace korvane
