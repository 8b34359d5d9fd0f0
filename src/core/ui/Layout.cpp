#include "core/ui/Layout.h"

#include <algorithm>

namespace korvane {

Tlayout::Tlayout(QObject* owner) : QObject(owner) {}

Tlayout::~Tlayout() {
    if (owningItem_ && owningItem_->NestedLayout() == this)
        owningItem_->SetLayout(nullptr);
}

bool Tlayout::AcceptResize(int& newWidth, int& newHeight) const {
    if (!Host || (Host.Width() == newWidth && Host.Height() == newHeight))
        return false;
    newWidth = std::max(newWidth, 0);
    newHeight = std::max(newHeight, 0);
    Host.Constrain(newWidth, newHeight);
    return true;
}

void Tlayout::CanResize(int&, int&, bool& resize) {
    resize = true;
}

TBaselayoutItem::~TBaselayoutItem() {
    if (layout_ && layout_->OwningItem() == this)
        layout_->SetOwningItem(nullptr);
}

TBaselayoutItem* TBaselayoutItem::SetLayout(Tlayout* layout) {
    layout_ = layout;
    if (layout)
        layout->SetOwningItem(this);
    return this;
}

TBaselayoutItem* TBaselayoutItem::SetControl(const TLayoutControl& control) {
    control_ = control;
    PreferredHeight = control.Height();
    PreferredWidth = control.Width();
    return this;
}

void TBaselayoutItem::ApplyPreferredSize() {
    if (!control_)
        return;
    control_.SetHeight(PreferredHeight);
    control_.SetWidth(PreferredWidth);
}

void TBaselayoutItem::StoreSizes(unsigned char mask, bool store) {
    if (store)
        StoreSize(mask);
    else
        ApplyPreferredSize();
    if (layout_)
        layout_->StoreSizes(mask, store);
}

void TBaselayoutItem::StoreSize(unsigned char mask) {
    if (!control_ || (mask != 0 && (Flags & mask) == 0))
        return;
    PreferredHeight = control_.Height();
    PreferredWidth = control_.Width();
}

void NestedCanResize(Tlayout* layout, int width, int height) {
    if (!layout)
        return;
    bool resize = true;
    layout->CanResize(width, height, resize);
}

} // namespace korvane
