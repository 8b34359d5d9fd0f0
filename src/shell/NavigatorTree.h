#pragma once
#include "core/EventWaiterList.h"
#include "core/TreeBrowserObject.h"
#include "shell/NavigatorLayerNodes.h"

#include <QIcon>
#include <QObject>

#include <memory>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace korvane {

class TBrowserTreeView;
class TNavigatorMenus;
class TServerList;
class TtreePrList;

// Item data roles of the navigator tree's nodes.
enum NavigatorTreeRole {
    NavigatorActionRole = 0x0100 + 1, // the name of the action a click executes
    NavigatorInstrumentRole,          // a chart node's instrument id
    NavigatorIntervalRole,            // a chart node's interval code
    NavigatorChartTypeRole,           // a chart node's chart type
    NavigatorImageRole,               // the node's index in "TreeView_ImageList" (none: no picture)
    NavigatorWebToolRole,             // a web tool node's title
    NavigatorDefinitionRole,          // a library node's definition id
    NavigatorLibraryRole,             // a library node's library kind (1 indicators, 2 trading systems)
};

// Refills the navigator's "Options" tree: "Servers" with a node per server and "Properties" with
// the shown options (either source may be missing). Clicking a node runs its editor. Main thread.
void BuildOptionsTree(TBrowserTreeView& tree, TServerList* servers, TtreePrList* options);

// The chart types offered under each interval, in the tree's order (Kagi is not offered).
inline constexpr int NavigatorChartTypes[] = {0, 5, 1, 2, 3, 7, 6, 8};
// The caption of a chart node: "ticks" for interval 0, else the chart type's name.
const char* ChartNodeCaption(int interval, int chartType);
// The picture of a chart node: none (-1) for ticks, else the chart type + 1, 8 for type 5.
int ChartNodeImage(int interval, int chartType);
// The picture of an instrument's branch: 13 to 18 for the six main pairs, else none (-1).
int InstrumentImage(const std::string& name);

// Fills the navigator's "Trading" tree: the trading windows, one branch per instrument with its
// ticks node and a node per interval the interval flags enable holding the eight chart types,
// the layers, the libraries' branches and the web tools. A click runs a trading-window node's
// action; a node opens or closes only by a click on it or its button, never by a key. Chart and
// study nodes do nothing until chart windows exist. The active chart lists its layers under the
// "Layers" node; a click on one runs the layer's own click. Main thread.
class TNavigatorTree : public QObject,
                       private IEventWaiter,
                       public INavigatorLayerNodes,
                       private ITreeBrowserView {
    Q_OBJECT
public:
    TNavigatorTree(QTreeWidget& tree, TNavigatorMenus& menus);
    ~TNavigatorTree() override;
    void Build();

    // INavigatorLayerNodes
    bool LayerTreeVisible() const override;
    void AddLayerNodes(const std::function<void(ITreeBrowserView&, TTreeNode*)>& add) override;
    void ClearLayerNodes() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const std::string& caption, int image = -1);
    void Clicked(QTreeWidgetItem* item);
    // One node per definition of the library loaded from that folder (0 standard, 1 user).
    void AddDefinitions(QTreeWidgetItem* parent, int libraryKind, int folderKind);
    // A library changed: the tree is built again once the events are handled.
    void Notify(void* sender, int32_t eventCode) override;
    // ITreeBrowserView: a node under `parent`, or under the "Layers" node for none.
    TTreeNode* AddChildNode(TTreeNode* parent, const std::string& text, TTreeBrowserObject* data) override;

    class TItemNode;
    QTreeWidget& tree_;
    QTreeWidgetItem* layersNode_ = nullptr;
    std::vector<std::unique_ptr<TItemNode>> layerNodes_;
    TNavigatorMenus& menus_;
    bool expandAllowed_ = false;
    bool rebuildPosted_ = false;
    std::vector<QIcon> images_;
    QIcon blank_;
};

} // namespace korvane
