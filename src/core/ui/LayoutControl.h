#pragma once
#include <QObject>
#include <QPointer>
#include <QSize>

class QWidget;

namespace korvane {

class Tlayout;

// One rectangle the layouts read and move: a widget or a layout object used as a size holder.
// Width/Height are the outer size; ClientWidth/ClientHeight the area inside the widget's contents
// margins, where children's Left/Top are measured from. Constraints read 0 for "none".
// Main thread only; a null handle reads 0 and ignores writes.
class TLayoutControl {
public:
    TLayoutControl() = default;
    TLayoutControl(std::nullptr_t) {}
    TLayoutControl(QWidget* widget) : widget_(widget) {}
    TLayoutControl(Tlayout* layout) : layout_(layout) {}

    explicit operator bool() const { return widget_ || layout_; }
    bool operator==(const TLayoutControl& o) const { return widget_ == o.widget_ && layout_ == o.layout_; }
    QWidget* Widget() const { return widget_; }
    Tlayout* Layout() const { return layout_; }

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    int ClientWidth() const;
    int ClientHeight() const;
    void SetLeft(int v) const;
    void SetTop(int v) const;
    void SetWidth(int v) const;
    void SetHeight(int v) const;
    void SetClientWidth(int v) const;
    void SetClientHeight(int v) const;

    int MinWidth() const;
    int MaxWidth() const;
    int MinHeight() const;
    int MaxHeight() const;
    // Clamps a proposed size to the constraints: maximum first, then minimum.
    void Constrain(int& w, int& h) const;

private:
    QWidget* widget_ = nullptr;
    Tlayout* layout_ = nullptr;
};

// A form's resize handler ("OnCanResize"): forwards each new size of the widget to its top
// layout. Qt resizes first and reports afterwards, so while the layout runs the widget shows the
// layouts its previous bounds (and any size the layout gives it stays there, the caller's resize
// wins). Owned by the widget; main thread.
class TCanResizeHook : public QObject {
    Q_OBJECT
public:
    // Installs (or re-targets) the handler of the widget.
    static void Attach(QWidget* widget, Tlayout* layout);
    // Clears the handler; the layouts pause it this way while they work.
    static void Detach(QWidget* widget);
    static TCanResizeHook* Of(const QWidget* widget);

    Tlayout* Handler() const;
    void SetHandler(Tlayout* layout);

    // The size layouts see while a resize is being handed to them (invalid otherwise).
    QSize PendingSize() const { return pending_; }
    void SetPendingSize(QSize s) { pending_ = s; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TCanResizeHook(QWidget* widget);
    QPointer<Tlayout> layout_;
    QSize pending_;
};

// Saves and clears a control's resize handler for a scope, then puts it back.
class TResizeHandlerPause {
public:
    explicit TResizeHandlerPause(const TLayoutControl& c);
    ~TResizeHandlerPause();
    TResizeHandlerPause(const TResizeHandlerPause&) = delete;
    TResizeHandlerPause& operator=(const TResizeHandlerPause&) = delete;

private:
    TCanResizeHook* hook_ = nullptr;
    QPointer<Tlayout> saved_;
};

} // namespace korvane
