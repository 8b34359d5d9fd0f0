#pragma once
#include "core/TreeBrowserObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

class TGraphicsSet;
class TGraphicsScreen;
class TGridFrame;
class TGrScrollBar;
class TSignalHolder;

// One entry of a window's layer manager, shown as a node of its tree.
class TLogicalLayer : public TTreeBrowserObject {
public:
    std::string Name = "none name";
    int32_t Value = 0;
};

// A window's logical layers (not freed here); OnChange follows every addition. Main thread.
class TLayerContainer {
public:
    void Add(TLogicalLayer* layer);
    // A new entry owned by the container.
    TLogicalLayer* AddNew(const std::string& name, int32_t value);
    // Null for an empty container.
    TLogicalLayer* FirstLogicalLayer() const { return items_.empty() ? nullptr : items_.front(); }
    TLogicalLayer* LastLogicalLayer() const { return items_.empty() ? nullptr : items_.back(); }
    int Count() const { return static_cast<int>(items_.size()); }
    // One top-level node per entry: its name, the entry as data.
    void FillTree(ITreeBrowserView& view) const;

    std::function<void(TLayerContainer&)> OnChange;

private:
    std::vector<TLogicalLayer*> items_;
    std::vector<std::unique_ptr<TLogicalLayer>> own_;
};

// The pane models of one pane (owned), the pane and its scroll bar. Main thread.
class TLogicalLayerSet {
public:
    TLogicalLayerSet() = default;
    ~TLogicalLayerSet();
    TLogicalLayerSet(const TLogicalLayerSet&) = delete;
    TLogicalLayerSet& operator=(const TLogicalLayerSet&) = delete;

    // The model's pane becomes this set's pane and its price axis takes the scroll bar.
    void AddGraphicsSet(std::unique_ptr<TGraphicsSet> set);
    // The same for a model owned elsewhere (the chart model's price-pane model).
    void AddBorrowedGraphicsSet(TGraphicsSet* set);
    void SetScrollBar(TGrScrollBar* bar);
    TGrScrollBar* ScrollBar() const { return bar_; }
    int Count() const { return static_cast<int>(items_.size()); }
    TGraphicsSet* Items(int index) const { return items_.at(static_cast<size_t>(index)); }
    TGraphicsSet* FirstGraphicsSet() const { return items_.empty() ? nullptr : items_.front(); }
    void RemoveIndicatorViews(const std::vector<TSignalHolder*>& instances, bool freeInstances);
    void Clear();

    TGridFrame* Pane = nullptr;
    TLayerContainer* Layers = nullptr; // the window's, not owned

private:
    std::vector<TGraphicsSet*> items_;
    std::vector<std::unique_ptr<TGraphicsSet>> own_;
    TGrScrollBar* bar_ = nullptr;
};

} // namespace korvane
