#include "core/TreeBrowserObject.h"

namespace korvane {

TTreeNode* TTreeBrowserObject::AddToTree(ITreeBrowserView& view, TTreeNode* parent) {
    TTreeNode* node = view.AddChildNode(parent, FCaption, this);
    node->SetImages(FImageIndex, FOverlayIndex, FSelectedIndex, FStateIndex);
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
    : FAction(std::move(action)) {
    SetCaption(caption);
    SetImageIndex(-1);
    SetOverlayIndex(-1);
    SetSelectedIndex(-1);
    SetStateIndex(-1);
    OnClick = [this](ITreeBrowserView&) { Execute(); };
}

void TActionInTree::Execute() {
    if (FAction)
        FAction();
}

TActionInTreeExt::TActionInTreeExt(const std::string& caption,
                                   std::function<void(const std::string&)> callback)
    : TActionInTree(nullptr, caption), FCallback(std::move(callback)) {}

void TActionInTreeExt::Execute() {
    if (FCallback)
        FCallback(Caption());
}

} // namespace korvane
