#include "core/ui/BorderLayout.h"

#include <algorithm>

namespace korvane {

TborderLayout::TborderLayout(QObject* owner) : Tlayout(owner) {
    for (int i = 0; i < 5; ++i)
        items_[i] = std::make_unique<TborderlayoutItem>(i);
}

TborderLayout::~TborderLayout() = default;

TborderlayoutItem* TborderLayout::Region(int region) const {
    return region >= 0 && region < 5 ? items_[region].get() : nullptr;
}

void TborderLayout::SetRegionControl(const TLayoutControl& control, int region) {
    if (TborderlayoutItem* item = Region(region))
        item->SetControl(control);
}

void TborderLayout::SetRegion(int region, const TLayoutControl& control, Tlayout* inner) {
    if (TborderlayoutItem* item = Region(region)) {
        item->SetControl(control);
        item->SetLayout(inner);
    }
}

void TborderLayout::DoLayout() {
    if (!Host)
        return;
    TResizeHandlerPause pause(Host);
    LayoutNested(items_);
    auto w = [this](int r) { return items_[r]->Control().Width(); };
    auto h = [this](int r) { return items_[r]->Control().Height(); };
    const int width =
        std::max({w(TopRegion), w(BottomRegion), w(LeftRegion) + w(RightRegion) + w(CentreRegion)});
    const int height =
        h(TopRegion) + h(BottomRegion) + std::max({h(LeftRegion), h(RightRegion), h(CentreRegion)});
    Host.SetClientWidth(width);
    Host.SetClientHeight(height);
    PlaceRegions(Host.ClientWidth(), Host.ClientHeight());
}

void TborderLayout::PlaceRegions(int W, int H) {
    int bandTop = 0;
    int bandHeight = H;
    int centreLeft = 0;
    int centreWidth = W;
    if (const TLayoutControl& c = items_[TopRegion]->Control()) {
        NestedCanResize(items_[TopRegion]->NestedLayout(), W, c.Height());
        c.SetWidth(W);
        c.SetLeft(0);
        c.SetTop(0);
        bandTop = c.Height();
        bandHeight = H - c.Height();
    }
    if (const TLayoutControl& c = items_[BottomRegion]->Control()) {
        NestedCanResize(items_[BottomRegion]->NestedLayout(), W, c.Height());
        c.SetWidth(W);
        c.SetLeft(0);
        c.SetTop(H - c.Height());
        bandHeight -= c.Height();
    }
    if (const TLayoutControl& c = items_[LeftRegion]->Control()) {
        NestedCanResize(items_[LeftRegion]->NestedLayout(), c.Width(), bandHeight);
        c.SetLeft(0);
        c.SetTop(bandTop);
        c.SetHeight(bandHeight);
        centreLeft = c.Width();
        centreWidth = W - c.Width();
    }
    if (const TLayoutControl& c = items_[RightRegion]->Control()) {
        NestedCanResize(items_[RightRegion]->NestedLayout(), c.Width(), bandHeight);
        c.SetLeft(W - c.Width());
        c.SetTop(bandTop);
        c.SetHeight(bandHeight);
        centreWidth -= c.Width();
    }
    if (const TLayoutControl& c = items_[CentreRegion]->Control()) {
        NestedCanResize(items_[CentreRegion]->NestedLayout(), centreWidth, bandHeight);
        c.SetTop(bandTop);
        c.SetLeft(centreLeft);
        c.SetWidth(centreWidth);
        c.SetHeight(bandHeight);
    }
}

void TborderLayout::CanResize(int& newWidth, int& newHeight, bool&) {
    if (!AcceptResize(newWidth, newHeight))
        return;
    TResizeHandlerPause pause(Host);
    PlaceRegions(newWidth - (Host.Width() - Host.ClientWidth()),
                 newHeight - (Host.Height() - Host.ClientHeight()));
}

void TborderLayout::StoreSizes(unsigned char mask, bool store) {
    for (const auto& item : items_)
        item->StoreSizes(mask, store);
}

} // namespace korvane
