#include "core/ui/FlowLayout.h"

#include "core/Rounding.h"

#include <QPushButton>

#include <algorithm>
#include <stdexcept>

namespace korvane {

TflowLayout::TflowLayout(QObject* owner) : Tlayout(owner) {}
TflowLayout::~TflowLayout() = default;

TflowlayoutItem* TflowLayout::AddControl(const TLayoutControl& control) {
    items_.push_back(std::make_unique<TflowlayoutItem>());
    items_.back()->SetControl(control);
    return items_.back().get();
}

TflowlayoutItem* TflowLayout::Items(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return items_[index].get();
}

bool TflowLayout::Contains(const TLayoutControl& control) const {
    return std::any_of(items_.begin(), items_.end(),
                       [&](const auto& item) { return item->Control() == control; });
}

void TflowLayout::RemoveControl(const TLayoutControl& control) {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [&](const auto& item) { return item->Control() == control; });
    if (it != items_.end())
        items_.erase(it);
}

void TflowLayout::PlaceLine(int y, int lineHeight, int summedWidth) {
    const int n = static_cast<int>(line_.size());
    const int lineWidth = (n - 1) * Gap + summedWidth;
    int x = Lead();
    if (Alignment == 1)
        x = static_cast<int>(RoundHalfEven((Host.Width() - lineWidth) / 2.0));
    else if (Alignment == 2)
        x = Host.Width() - lineWidth - Lead();
    for (TflowlayoutItem* item : line_) {
        const TLayoutControl& c = item->Control();
        c.SetLeft(x);
        c.SetTop(y + static_cast<int>(RoundHalfEven((lineHeight - c.Height()) / 2.0)));
        x += c.Width() + Gap;
    }
}

int TflowLayout::FlowItems() {
    line_.clear();
    int y = LineGap;
    if (CentreSingle && items_.size() == 1 && items_.front()->Control())
        y = (Host.Height() - items_.front()->Control().Height()) / 2;
    int used = Lead();
    int summed = Gap;
    int lineHeight = LineGap;
    const int limit = Host.Width();

    for (size_t i = 0; i < items_.size();) {
        TflowlayoutItem* item = items_[i].get();
        const TLayoutControl& c = item->Control();
        if (!c) {
            ++i;
            continue;
        }
        const int need = c.Width() + used + Gap;
        if (need > limit && line_.empty()) {
            line_.push_back(item);
            PlaceLine(y, c.Height(), c.Width());
            line_.clear();
            y += c.Height() + LineGap;
            used = Lead();
            ++i;
        } else if (line_.empty()) {
            line_.push_back(item);
            lineHeight = c.Height();
            used = c.Width() + 2 * Gap;
            summed = c.Width();
            ++i;
        } else if (need <= limit) {
            line_.push_back(item);
            lineHeight = std::max(lineHeight, c.Height());
            used += Gap + c.Width();
            summed += c.Width();
            ++i;
        } else {
            PlaceLine(y, lineHeight, summed);
            y += lineHeight + LineGap;
            line_.clear();
            used = Lead(); // and the same item is tried again on the new line
        }
    }
    if (!line_.empty()) {
        PlaceLine(y, lineHeight, summed);
        y += lineHeight + LineGap;
    }
    return y;
}

void TflowLayout::DoLayout() {
    if (!Host)
        return;
    TResizeHandlerPause pause(Host);
    LayoutNested(items_);

    if (EqualWidth) {
        int widest = 0;
        bool allButtons = true;
        for (const auto& item : items_) {
            const TLayoutControl& c = item->Control();
            if (!c)
                continue;
            widest = std::max(widest, c.Width());
            allButtons = allButtons && qobject_cast<QPushButton*>(c.Widget());
        }
        widest = std::min(widest, EqualWidthLimit);
        if (allButtons)
            for (const auto& item : items_)
                if (item->Control())
                    item->Control().SetWidth(widest);
    }

    if (SizeToRow) {
        int w = Gap;
        for (const auto& item : items_)
            if (item->Control())
                w += item->Control().Width() + Gap;
        Host.SetClientWidth(w);
    } else if (GrowToWidest) {
        int widest = 0;
        for (const auto& item : items_)
            if (item->Control())
                widest = std::max(widest, item->Control().Width());
        const int w = widest + 2 * Gap;
        if (Host.ClientWidth() < w)
            Host.SetClientWidth(w);
    }

    Host.SetClientHeight(FlowItems());

    if (TBaselayoutItem* owning = OwningItem(); owning && owning->Control())
        owning->PreferredHeight = owning->Control().Height();
}

void TflowLayout::CanResize(int& newWidth, int& newHeight, bool&) {
    if (!AcceptResize(newWidth, newHeight))
        return;
    TResizeHandlerPause pause(Host);
    const int oldWidth = Host.Width();
    const int oldHeight = Host.Height();
    Host.SetWidth(newWidth);
    Host.SetHeight(newHeight);
    FlowItems();
    Host.SetWidth(oldWidth);
    Host.SetHeight(oldHeight);
}

void TflowLayout::StoreSizes(unsigned char mask, bool store) {
    for (const auto& item : items_)
        item->StoreSizes(mask, store);
}

} // namespace korvane
