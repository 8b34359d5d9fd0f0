#pragma once
#include <functional>
#include <stdexcept>

namespace korvane {

// Raised by TGrScrollBar::SetParams for a maximum below the minimum.
class EScrollBarError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TScrollBarKind { Horizontal, Vertical };
enum class TScrollCode {
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    ThumbPosition,
    ThumbTrack,
    Top,
    Bottom,
    EndScroll
};

// What shows a scroll bar on screen; the widget of a chart window implements it. Positions
// arrive already mirrored for a right-to-left bar.
class IScrollBarView {
public:
    virtual ~IScrollBarView() = default;
    virtual void ShowRange(int min, int max) = 0;
    virtual void ShowThumb(int position) = 0;
    virtual void ShowPageSize(int pageSize) = 0;
    virtual void ShowEnabled(bool enabled) = 0;
};

// The scroll bar of chart windows: position, range, steps and page size, and an extra event
// that reports the position before a scroll with the new one. The axes set its range to
// 0..32000 and detach OnChange while they move it themselves, so that only the user's
// scrolling repositions the chart. Main thread.
class TGrScrollBar {
public:
    using TChangeEvent = std::function<void()>;
    using TScrollEvent = std::function<void(TScrollCode code, int& position)>;
    using TGrScrollEvent = std::function<void(TScrollCode code, int oldPosition, int& position)>;

    explicit TGrScrollBar(TScrollBarKind kind = TScrollBarKind::Horizontal, bool rightToLeft = false);

    TScrollBarKind Kind() const { return kind_; }
    int Position() const { return position_; }
    int Min() const { return min_; }
    int Max() const { return max_; }
    int SmallChange() const { return smallChange_; }
    int LargeChange() const { return largeChange_; }
    int PageSize() const { return pageSize_; }
    // -1 for a horizontal bar in right-to-left reading order, else +1.
    int Direction() const { return direction_; }

    // EScrollBarError "Scrollbar property out of range" when max < min; the position is
    // clamped into [min, max]; a changed position raises OnChange.
    void SetParams(int position, int min, int max);
    void SetPosition(int position) { SetParams(position, min_, max_); }
    void SetMin(int min) { SetParams(position_, min, max_); }
    void SetMax(int max) { SetParams(position_, min_, max); }
    void SetSmallChange(int n) { smallChange_ = n; }
    void SetLargeChange(int n) { largeChange_ = n; }
    // Ignored when unchanged or while the page size exceeds the maximum.
    void SetPageSize(int n);
    void SetKind(TScrollBarKind kind);
    void SetView(IScrollBarView* view);

    // One scroll notification: the new position (trackPosition for the thumb codes, as the
    // window reports it), clamped, offered to OnScroll and OnGrScroll, then applied.
    void Scroll(TScrollCode code, int trackPosition = 0);

    // Moves the bar with OnChange detached.
    void MoveQuietly(int position);

    TChangeEvent OnChange;
    TScrollEvent OnScroll;
    TGrScrollEvent OnGrScroll;

private:
    int Mirrored(int position) const { return direction_ < 0 ? max_ - position : position; }
    void ShowAll();

    TScrollBarKind kind_;
    bool rightToLeft_;
    int direction_ = 1;
    int position_ = 0, min_ = 0, max_ = 100;
    int smallChange_ = 1, largeChange_ = 1, pageSize_ = 0;
    IScrollBarView* view_ = nullptr;
};

} // namespace korvane
