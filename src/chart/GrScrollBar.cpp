#include "chart/GrScrollBar.h"

#include <algorithm>

namespace korvane {

TGrScrollBar::TGrScrollBar(TScrollBarKind kind, bool rightToLeft) : kind_(kind), rightToLeft_(rightToLeft) {
    SetKind(kind);
}

void TGrScrollBar::SetParams(int position, int min, int max) {
    if (max < min)
        throw EScrollBarError("Scrollbar property out of range");
    position = std::clamp(position, min, max);
    if (min != min_ || max != max_) {
        min_ = min;
        max_ = max;
        if (view_)
            view_->ShowRange(min_, max_);
    }
    if (position == position_)
        return;
    position_ = position;
    if (view_) {
        view_->ShowThumb(Mirrored(position_));
        view_->ShowEnabled(true);
    }
    if (OnChange)
        OnChange();
}

void TGrScrollBar::SetPageSize(int n) {
    if (n == pageSize_ || pageSize_ > max_)
        return;
    pageSize_ = n;
    if (view_)
        view_->ShowPageSize(pageSize_);
}

void TGrScrollBar::SetKind(TScrollBarKind kind) {
    kind_ = kind;
    direction_ = kind_ == TScrollBarKind::Horizontal && rightToLeft_ ? -1 : 1;
    ShowAll();
}

void TGrScrollBar::SetView(IScrollBarView* view) {
    view_ = view;
    ShowAll();
}

void TGrScrollBar::ShowAll() {
    if (!view_)
        return;
    view_->ShowRange(min_, max_);
    view_->ShowPageSize(pageSize_);
    view_->ShowThumb(Mirrored(position_));
}

void TGrScrollBar::Scroll(TScrollCode code, int trackPosition) {
    int position = position_;
    switch (code) {
    case TScrollCode::LineUp:
        position -= smallChange_ * direction_;
        break;
    case TScrollCode::LineDown:
        position += smallChange_ * direction_;
        break;
    case TScrollCode::PageUp:
        position -= largeChange_ * direction_;
        break;
    case TScrollCode::PageDown:
        position += largeChange_ * direction_;
        break;
    case TScrollCode::ThumbPosition:
    case TScrollCode::ThumbTrack:
        position = Mirrored(trackPosition);
        break;
    case TScrollCode::Top:
        position = min_;
        break;
    case TScrollCode::Bottom:
        position = max_;
        break;
    case TScrollCode::EndScroll:
        break;
    }
    position = std::clamp(position, min_, max_);
    const int oldPosition = position_;
    if (OnScroll)
        OnScroll(code, position);
    if (OnGrScroll)
        OnGrScroll(code, oldPosition, position);
    SetPosition(position);
}

void TGrScrollBar::MoveQuietly(int position) {
    TChangeEvent detached = std::move(OnChange);
    OnChange = nullptr;
    SetPosition(position); // cannot fail: the range is always valid here
    OnChange = std::move(detached);
}

} // namespace korvane
