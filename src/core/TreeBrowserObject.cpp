#include "core/TreeBrowserObject.h"

namespace korvane {

TTreeNode* TTreeBrowserObject::AddToTree(ITreeBrowserView& view, TTreeNode* parent) {
    TTreeNode* node = view.AddChildNode(parent, caption_, this);
    node->SetImages(imageIndex_, overlayIndex_, selectedIndex_, stateIndex_);
    return node;
}

void TTreeBrowserObject::DoChange(ITreeBrowserView& view, TTreeNode* node) {
    if (OnChange)
        OnChange(view, node);
}

void TTreeBrowserObject::DoChanging(ITreeBrowserView& view, TTreeNode* node, bool& allowChange) {
    if (OnChanging)
        OnChanging(view, node, allowChange);
}

void TTreeBrowserObject::DoClick(ITreeBrowserView& view) {
    if (OnClick)
        OnClick(view);
}

void TTreeBrowserObject::DoDblClick(ITreeBrowserView& view) {
    if (OnDblClick)
        OnDblClick(view);
}

void TTreeBrowserObject::DoLeave(ITreeBrowserView& view) {
    if (OnLeave)
        OnLeave(view);
}

void TTreeBrowserObject::DoMouseDown(ITreeBrowserView& view, TMouseButton button, int y, int x,
                                     TShiftState shiftState) {
    if (OnMouseDown)
        OnMouseDown(view, button, y, x, shiftState);
}

TActionInTree::TActionInTree(std::function<void()> action, const std::string& caption)
    : action_(std::move(action)) {
    SetCaption(caption);
    SetImageIndex(-1);
    SetOverlayIndex(-1);
    SetSelectedIndex(-1);
    SetStateIndex(-1);
    OnClick = [this](ITreeBrowserView&) { Execute(); };
}

void TActionInTree::Execute() {
    if (action_)
        action_();
}

TActionInTreeExt::TActionInTreeExt(const std::string& caption,
                                   std::function<void(const std::string&)> callback)
    : TActionInTree(nullptr, caption), callback_(std::move(callback)) {}

void TActionInTreeExt::Execute() {
    if (callback_)
        callback_(Caption());
}

} // namespace korvane
