#include "chart/FrameBases.h"

#include "chart/ScreenConstants.h"
#include "core/Rounding.h"

#include <algorithm>

namespace korvane {

TGridFrame::TGridFrame() = default;
TGridFrame::~TGridFrame() = default;

void TGridFrame::SetPaneHeight(int pixels) {
    Height = pixels;
    autoHeight_ = false;
}

void TGridFrame::MoveUp() {
    if (ownerSet_)
        ownerSet_->MovePaneUp(this);
}

void TGridFrame::MoveDown() {
    if (ownerSet_)
        ownerSet_->MovePaneDown(this);
}

TGrFrameSetParent::~TGrFrameSetParent() = default;

void TGrFrameSetParent::AppendPane(TGridFrame* pane) {
    if (!panes_.empty()) {
        auto splitter = std::make_unique<TGrSplit>();
        splitter->PaneAbove = panes_.back();
        splitter->PaneBelow = pane;
        splitter->Height = ScrnConst().SplitterGap;
        splitters_.push_back(std::move(splitter));
    }
    panes_.push_back(pane);
    pane->SetOwnerSet(this);
}

void TGrFrameSetParent::ArrangePanes() {
    if (panes_.empty())
        return;
    int needed = panes_.front()->MinHeight();
    for (size_t i = 1; i < panes_.size(); ++i)
        needed += panes_[i]->Height;
    needed += int(RoundHalfEven(double(panes_.size() - 1) * ScrnConst().SplitterGap));
    if (ClientHeight < needed)
        ClientHeight = needed;
    int y = ClientHeight;
    for (size_t i = panes_.size() - 1; i >= 1; --i) {
        TGridFrame* pane = panes_[i];
        pane->Top = y - pane->Height;
        pane->Width = ClientWidth;
        y = pane->Top;
        if (i - 1 < splitters_.size()) {
            TGrSplit& splitter = *splitters_[i - 1];
            splitter.Top = pane->Top - splitter.Height;
            splitter.Width = ClientWidth;
            y = splitter.Top;
        }
    }
    TGridFrame* first = panes_.front();
    first->Top = 0;
    first->SetPaneHeight(y);
    first->Width = ClientWidth;
}

int TGrFrameSetParent::IndexOfPane(const TGridFrame* pane) const {
    auto it = std::find(panes_.begin(), panes_.end(), pane);
    return it == panes_.end() ? -1 : static_cast<int>(it - panes_.begin());
}

int TGrFrameSetParent::SwapWithPaneAbove(int i) {
    TGridFrame* moved = panes_[i];
    TGridFrame* other = panes_[i - 1];
    // Splitter k lies between pane k and pane k + 1.
    if (i - 2 >= 0 && size_t(i - 2) < splitters_.size())
        splitters_[i - 2]->PaneBelow = moved;
    if (size_t(i - 1) < splitters_.size()) {
        splitters_[i - 1]->PaneAbove = moved;
        splitters_[i - 1]->PaneBelow = other;
    }
    if (size_t(i) < splitters_.size())
        splitters_[i]->PaneAbove = other;
    std::swap(panes_[i], panes_[i - 1]);
    ArrangePanes();
    return 0;
}

int TGrFrameSetParent::MovePaneUp(TGridFrame* pane) {
    const int i = IndexOfPane(pane);
    if (i < 0)
        return -1;
    return i == 0 ? -2 : SwapWithPaneAbove(i);
}

int TGrFrameSetParent::MovePaneDown(TGridFrame* pane) {
    const int i = IndexOfPane(pane);
    if (i < 0)
        return -1;
    return i == int(panes_.size()) - 1 ? -2 : SwapWithPaneAbove(i + 1);
}

} // namespace korvane
