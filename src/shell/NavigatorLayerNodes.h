#pragma once
#include <functional>

namespace korvane {

class ITreeBrowserView;
class TTreeNode;

// The navigator tree's "Layers" node, under which the active chart window lists its layers. The
// navigator's "Trading" tree serves it while it lives (NavigatorLayerNodes() finds it); the
// nodes' objects stay the adder's, who clears the nodes before they go. Main thread.
class INavigatorLayerNodes {
public:
    virtual ~INavigatorLayerNodes() = default;
    // The tree shows (not collapsed away or behind another tab).
    virtual bool LayerTreeVisible() const = 0;
    // `add` puts nodes under the "Layers" node (its parent argument) through the tree's view.
    virtual void AddLayerNodes(const std::function<void(ITreeBrowserView&, TTreeNode*)>& add) = 0;
    // Every node under the "Layers" node goes.
    virtual void ClearLayerNodes() = 0;
};

// The navigator's layer nodes; null while no navigator with a "Trading" tree lives.
INavigatorLayerNodes* NavigatorLayerNodes();

} // namespace korvane
