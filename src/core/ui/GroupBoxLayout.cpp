#include "core/ui/GroupBoxLayout.h"

#include <QFontMetrics>
#include <QGroupBox>

#include <algorithm>

namespace korvane {

TGroupBoxlayout::TGroupBoxlayout(QObject* owner)
    : Tlayout(owner), item_(std::make_unique<TgroupBoxlayoutItem>()) {}
TGroupBoxlayout::~TGroupBoxlayout() = default;

void TGroupBoxlayout::SetGroupBox(QGroupBox* groupBox) {
    Host = groupBox;
}

int TGroupBoxlayout::CaptionHeight() const {
    return QFontMetrics(Font).height();
}

void TGroupBoxlayout::DoLayout() {
    const TLayoutControl& inner = item_->Control();
    if (!Host || !inner)
        return;
    TResizeHandlerPause pause(Host);
    if (Tlayout* nested = item_->NestedLayout())
        nested->DoLayout();
    const int caption = CaptionHeight();
    const int w = inner.Width();
    const int h = inner.Height();
    inner.SetTop(caption + 1);
    inner.SetLeft(2);
    Host.SetWidth(w + 5);
    Host.SetHeight(h + caption + 5);
}

void TGroupBoxlayout::CanResize(int& newWidth, int& newHeight, bool&) {
    if (!AcceptResize(newWidth, newHeight))
        return;
    TResizeHandlerPause pause(Host);
    const int caption = CaptionHeight();
    const int w = newWidth - 5;
    const int h = newHeight - caption - 5;
    NestedCanResize(item_->NestedLayout(), w, h);
    if (const TLayoutControl& inner = item_->Control()) {
        inner.SetWidth(w);
        inner.SetHeight(h);
        inner.SetTop(caption + 1);
        inner.SetLeft(2);
    }
}

void TGroupBoxlayout::StoreSizes(unsigned char mask, bool store) {
    item_->StoreSizes(mask, store);
}

} // namespace korvane
