#include "chart/LogicalLayers.h"

#include "chart/GraphicsSet.h"

namespace korvane {

void TLayerContainer::Add(TLogicalLayer* layer) {
    items_.push_back(layer);
    if (OnChange)
        OnChange(*this);
}

TLogicalLayer* TLayerContainer::AddNew(const std::string& name, int32_t value) {
    auto layer = std::make_unique<TLogicalLayer>();
    layer->Name = name;
    layer->Value = value;
    own_.push_back(std::move(layer));
    Add(own_.back().get());
    return own_.back().get();
}

void TLayerContainer::FillTree(ITreeBrowserView& view) const {
    for (TLogicalLayer* layer : items_)
        view.AddChildNode(nullptr, layer->Name, layer);
}

TLogicalLayerSet::~TLogicalLayerSet() {
    Clear();
}

void TLogicalLayerSet::AddGraphicsSet(std::unique_ptr<TGraphicsSet> set) {
    own_.push_back(std::move(set));
    AddBorrowedGraphicsSet(own_.back().get());
}

void TLogicalLayerSet::AddBorrowedGraphicsSet(TGraphicsSet* set) {
    set->Pane = Pane;
    set->PriceAxis().BindScrollBar(bar_);
    items_.push_back(set);
}

void TLogicalLayerSet::SetScrollBar(TGrScrollBar* bar) {
    bar_ = bar;
    for (TGraphicsSet* s : items_)
        s->PriceAxis().BindScrollBar(bar);
}

void TLogicalLayerSet::RemoveIndicatorViews(const std::vector<TSignalHolder*>& instances, bool freeInstances) {
    for (TGraphicsSet* s : items_)
        s->RemoveIndicatorViews(instances, freeInstances);
}

void TLogicalLayerSet::Clear() {
    items_.clear();
    own_.clear();
}

} // namespace korvane
