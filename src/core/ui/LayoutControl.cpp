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
    if (m_layout)
        return m_layout->Left;
    return m_widget ? m_widget->x() - ClientOrigin(m_widget).x() : 0;
}

int TLayoutControl::Top() const {
    if (m_layout)
        return m_layout->Top;
    return m_widget ? m_widget->y() - ClientOrigin(m_widget).y() : 0;
}

int TLayoutControl::Width() const {
    if (m_layout)
        return m_layout->Width;
    return m_widget ? WidgetSize(m_widget).width() : 0;
}

int TLayoutControl::Height() const {
    if (m_layout)
        return m_layout->Height;
    return m_widget ? WidgetSize(m_widget).height() : 0;
}

int TLayoutControl::ClientWidth() const {
    if (!m_widget)
        return Width();
    const QMargins m = ClientMargins(m_widget);
    return Width() - m.left() - m.right();
}

int TLayoutControl::ClientHeight() const {
    if (!m_widget)
        return Height();
    const QMargins m = ClientMargins(m_widget);
    return Height() - m.top() - m.bottom();
}

void TLayoutControl::SetLeft(int v) const {
    if (m_layout)
        m_layout->Left = v;
    else if (m_widget)
        m_widget->move(v + ClientOrigin(m_widget).x(), m_widget->y());
}

void TLayoutControl::SetTop(int v) const {
    if (m_layout)
        m_layout->Top = v;
    else if (m_widget)
        m_widget->move(m_widget->x(), v + ClientOrigin(m_widget).y());
}

void TLayoutControl::SetWidth(int v) const {
    if (m_layout)
        m_layout->Width = v;
    else if (m_widget)
        ResizeWidget(m_widget, v, Height());
}

void TLayoutControl::SetHeight(int v) const {
    if (m_layout)
        m_layout->Height = v;
    else if (m_widget)
        ResizeWidget(m_widget, Width(), v);
}

void TLayoutControl::SetClientWidth(int v) const {
    if (!m_widget) {
        SetWidth(v);
        return;
    }
    const QMargins m = ClientMargins(m_widget);
    SetWidth(v + m.left() + m.right());
}

void TLayoutControl::SetClientHeight(int v) const {
    if (!m_widget) {
        SetHeight(v);
        return;
    }
    const QMargins m = ClientMargins(m_widget);
    SetHeight(v + m.top() + m.bottom());
}

int TLayoutControl::MinWidth() const {
    return m_widget ? m_widget->minimumWidth() : 0;
}
int TLayoutControl::MaxWidth() const {
    return m_widget ? Unbounded(m_widget->maximumWidth()) : 0;
}
int TLayoutControl::MinHeight() const {
    return m_widget ? m_widget->minimumHeight() : 0;
}
int TLayoutControl::MaxHeight() const {
    return m_widget ? Unbounded(m_widget->maximumHeight()) : 0;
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
    hook->m_layout = layout;
}

void TCanResizeHook::Detach(QWidget* widget) {
    if (TCanResizeHook* hook = widget ? Of(widget) : nullptr)
        hook->m_layout = nullptr;
}

Tlayout* TCanResizeHook::Handler() const {
    return m_layout;
}
void TCanResizeHook::SetHandler(Tlayout* layout) {
    m_layout = layout;
}

TCanResizeHook* TCanResizeHook::Of(const QWidget* widget) {
    return widget->findChild<TCanResizeHook*>(QString(), Qt::FindDirectChildrenOnly);
}

bool TCanResizeHook::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Resize || !m_layout || m_pending.isValid())
        return QObject::eventFilter(watched, event);
    auto* e = static_cast<QResizeEvent*>(event);
    if (!e->oldSize().isValid() || e->oldSize() == e->size())
        return QObject::eventFilter(watched, event);
    int w = e->size().width();
    int h = e->size().height();
    bool resize = true;
    m_pending = e->oldSize();
    m_layout->CanResize(w, h, resize);
    m_pending = QSize();
    return QObject::eventFilter(watched, event);
}

TResizeHandlerPause::TResizeHandlerPause(const TLayoutControl& c) {
    if (QWidget* w = c.Widget()) {
        m_hook = TCanResizeHook::Of(w);
        if (m_hook) {
            m_saved = m_hook->Handler();
            m_hook->SetHandler(nullptr);
        }
    }
}

TResizeHandlerPause::~TResizeHandlerPause() {
    if (m_hook)
        m_hook->SetHandler(m_saved);
}

} // namespace korvane
