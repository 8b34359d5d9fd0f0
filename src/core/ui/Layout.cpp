#include "core/ui/Layout.h"

#include <algorithm>

namespace korvane {

Tlayout::Tlayout(QObject* owner) : QObject(owner) {}

Tlayout::~Tlayout() {
    if (m_owningItem && m_owningItem->NestedLayout() == this)
        m_owningItem->SetLayout(nullptr);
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
    if (m_layout && m_layout->OwningItem() == this)
        m_layout->SetOwningItem(nullptr);
}

TBaselayoutItem* TBaselayoutItem::SetLayout(Tlayout* layout) {
    m_layout = layout;
    if (layout)
        layout->SetOwningItem(this);
    return this;
}

TBaselayoutItem* TBaselayoutItem::SetControl(const TLayoutControl& control) {
    m_control = control;
    PreferredHeight = control.Height();
    PreferredWidth = control.Width();
    return this;
}

void TBaselayoutItem::ApplyPreferredSize() {
    if (!m_control)
        return;
    m_control.SetHeight(PreferredHeight);
    m_control.SetWidth(PreferredWidth);
}

void TBaselayoutItem::StoreSizes(unsigned char mask, bool store) {
    if (store)
        StoreSize(mask);
    else
        ApplyPreferredSize();
    if (m_layout)
        m_layout->StoreSizes(mask, store);
}

void TBaselayoutItem::StoreSize(unsigned char mask) {
    if (!m_control || (mask != 0 && (Flags & mask) == 0))
        return;
    PreferredHeight = m_control.Height();
    PreferredWidth = m_control.Width();
}

void NestedCanResize(Tlayout* layout, int width, int height) {
    if (!layout)
        return;
    bool resize = true;
    layout->CanResize(width, height, resize);
}

} // namespace korvane
