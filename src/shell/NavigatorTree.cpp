/*
 * Fills the navigator's tree and turns clicks on its nodes into actions: opening trading windows,
 * charts and web tools, attaching indicator or trading-system definitions to the active chart, and
 * passing clicks on layer nodes to the objects behind them. Build clears and refills the whole
 * tree and stores what each node does in item data roles, which Clicked and the double-click
 * handler read back. Library changes reported through Notify queue a single rebuild. Expanding and
 * collapsing are held to clicks by expandAllowed_: any change made while it is off is undone at
 * once. The active chart adds its nodes under the Layers node that Build made.
 */
#include "shell/NavigatorTree.h"

#include "core/Dictionary.h"
#include "core/ui/BrowserTreeView.h"
#include "core/ui/ImageListContainer.h"
#include "core/ui/QtText.h"
#include "market/CandleIntervals.h"
#include "market/InstrumentContainer.h"
#include "script/SignalList.h"
#include "server/ServerList.h"
#include "server/Services.h"
#include "server/TradingSession.h"
#include "settings/TreePrList.h"
#include "shell/BaseWindow.h"
#include "shell/ChartDefinitionAttach.h"
#include "shell/NavigatorMenus.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QTreeWidget>

#include <cstring>
#include <vector>

namespace korvane {

namespace {

struct TWindowNode {
    const char* Term;
    const char* Default;
    const char* Action;
};

// Listed in this order under "Trading windows"; Action names the menu action that a click triggers
// and whose enabled state the node copies.
constexpr TWindowNode TradingWindows[] = {
    {"NavigatorWDealingRates", "Dealing Rates", "SpreadSheetAction"},
    {"NavigatorWAccountInformation", "Account information", "AccountInformationWindowAction"},
    {"NavigatorWOpenPositions", "Open Positions", "OpenPositionsWindowAction"},
    {"NavigatorWClosedPositions", "Closed Positions", "ClosedPositionWindowAction"},
    {"NavigatorWOrders", "Orders", "OrderListWindowAction"},
    {"NavigatorWSummaryByAccounts", "Summary By Accounts", "SummaryByAllAccountsWindowAction"},
    {"NavigatorWMessages", "Messages", "MessagesAction"},
    {"NavigatorWReports", "Reports", "ReportsWindowAction"},
};

std::string NodeText(const char* term, const char* def) {
    return Dictionary().GetText(term, def);
}

// Icons of the "TreeView_ImageList" list, in list order; if that list is missing the result is
// empty and nodes get no pictures.
std::vector<QIcon> TreeImages() {
    std::vector<QIcon> icons;
    if (const TImageList* list = ImageListContainer().List(QStringLiteral("TreeView_ImageList")))
        for (const QPixmap& picture : list->Images)
            icons.emplace_back(picture);
    return icons;
}

// Indexes into the icons from TreeImages; AddNode ignores an index outside the list.
constexpr int WindowsImage = 10, ChartsImage = 9, LayersImage = 11, StudiesImage = 12, ReportsImage = 6;
constexpr int StandardDefinitionImage = 19, UserDefinitionImage = 20;

} // namespace

// Tick charts (interval 0) get no picture. Type 5 uses picture 8, and any other type uses type +
// 1, so type 3 gives 4.
int ChartNodeImage(int interval, int chartType) {
    if (interval == 0)
        return -1;
    return chartType == 5 ? 8 : chartType + 1;
}

// The six listed pairs map to pictures 13 to 18 in order, so "EUR/JPY" gives 15. Any other name
// gives -1, which means no picture.
int InstrumentImage(const std::string& name) {
    static const char* const pairs[] = {"EUR/USD", "USD/JPY", "EUR/JPY", "GBP/USD", "EUR/GBP", "GBP/JPY"};
    for (int i = 0; i < 6; ++i)
        if (name == pairs[i])
            return 13 + i;
    return -1;
}

// Images are loaded only the first time. The tree is then emptied, the "Servers" and "Properties"
// roots are added in that order, and each is filled only when its source is given.
void BuildOptionsTree(TBrowserTreeView& tree, TServerList* servers, TtreePrList* options) {
    if (tree.ImageList().empty())
        tree.SetImageList(TreeImages());
    tree.Clear();
    TTreeNode* serverNode = tree.AddChildNode(nullptr, NodeText("NavigatorWServers", "Servers"), nullptr);
    TTreeNode* propertiesNode =
        tree.AddChildNode(nullptr, NodeText("NavigatorWProperties", "Properties"), nullptr);
    if (options)
        options->AddToTree(tree, propertiesNode);
    if (servers)
        servers->AddToTree(tree, serverNode);
}

// Types 0 and 5 are both "Candle", and an unknown type gives an empty caption; interval 0 is
// "ticks" whatever the type.
const char* ChartNodeCaption(int interval, int chartType) {
    if (interval == 0)
        return "ticks";
    switch (chartType) {
    case 0:
    case 5:
        return "Candle";
    case 1:
        return "Bar";
    case 2:
        return "BarWO";
    case 3:
        return "Line";
    case 4:
        return "Dealer Ship";
    case 6:
        return "Point figure";
    case 7:
        return "Heikin-Ashi";
    case 8:
        return "Renko";
    case 9:
        return "Kagi";
    default:
        return "";
    }
}

// A node the active chart added under "Layers": its item and the object behind it.
class TNavigatorTree::TItemNode final : public TTreeNode {
public:
    TItemNode(QTreeWidgetItem* item, TTreeBrowserObject* data, const TNavigatorTree& tree)
        : item_(item), data_(data), tree_(tree) {}
    // Only the first image is used; an index outside the tree's icons leaves the picture
    // unchanged.
    void SetImages(int32_t image, int32_t, int32_t, int32_t) override {
        if (image >= 0 && static_cast<size_t>(image) < tree_.images_.size())
            item_->setIcon(0, tree_.images_[static_cast<size_t>(image)]);
    }
    TTreeBrowserObject* Data() const override { return data_; }
    QTreeWidgetItem* Item() const { return item_; }

private:
    QTreeWidgetItem* item_;
    TTreeBrowserObject* data_;
    // Held by reference, since nodes live in the tree's layerNodes_ and go with it.
    const TNavigatorTree& tree_;
};

// Null when there is no navigator or when no TNavigatorTree is among its children.
INavigatorLayerNodes* NavigatorLayerNodes() {
    QWidget* navigator = NavigatorWidget();
    return navigator ? navigator->findChild<TNavigatorTree*>() : nullptr;
}

bool TNavigatorTree::LayerTreeVisible() const {
    return tree_.isVisible();
}

// add is called only once Build has made the Layers node; a null parent there stands for that
// node.
void TNavigatorTree::AddLayerNodes(const std::function<void(ITreeBrowserView&, TTreeNode*)>& add) {
    if (layersNode_)
        add(*this, nullptr);
}

TTreeNode* TNavigatorTree::AddChildNode(TTreeNode* parent, const std::string& text,
                                        TTreeBrowserObject* data) {
    // A non-null parent must be a node that this class returned, since it is cast to TItemNode.
    auto* under = parent ? static_cast<TItemNode*>(parent)->Item() : layersNode_;
    if (!under)
        return nullptr;
    // The wrapper is owned by layerNodes_, while the Qt item belongs to the tree widget.
    layerNodes_.push_back(std::make_unique<TItemNode>(AddNode(under, text), data, *this));
    return layerNodes_.back().get();
}

// The Qt items under Layers are deleted first, then their wrappers.
void TNavigatorTree::ClearLayerNodes() {
    if (layersNode_)
        qDeleteAll(layersNode_->takeChildren());
    layerNodes_.clear();
}

// The viewport filter sees mouse presses on expand buttons, and the tree filter sees keys.
// Registration as a library waiter is undone in the destructor.
TNavigatorTree::TNavigatorTree(QTreeWidget& tree, TNavigatorMenus& menus)
    : QObject(&tree), tree_(tree), menus_(menus) {
    tree_.installEventFilter(this);
    tree_.viewport()->installEventFilter(this);
    connect(&tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { Clicked(item); });
    // A library node attaches again on a double click.
    connect(&tree_, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem* item) {
        if (const QString id = item->data(0, NavigatorDefinitionRole).toString(); !id.isEmpty())
            AttachDefinitionToActiveChart(item->data(0, NavigatorLibraryRole).toInt(), id.toStdString());
    });
    SignalLibraryWaiters().AddWaiter(this);
    // Expanding and collapsing only as a click allows it.
    // Undoing a change reports the opposite change: it must not be undone in turn.
    auto undo = [this](QTreeWidgetItem* item, bool expanded) {
        if (expandAllowed_)
            return;
        expandAllowed_ = true;
        item->setExpanded(expanded);
        expandAllowed_ = false;
    };
    connect(&tree_, &QTreeWidget::itemExpanded, this, [undo](QTreeWidgetItem* item) { undo(item, false); });
    connect(&tree_, &QTreeWidget::itemCollapsed, this, [undo](QTreeWidgetItem* item) { undo(item, true); });
}

TNavigatorTree::~TNavigatorTree() {
    SignalLibraryWaiters().RemoveWaiter(this);
}

// Any number of notifications before the event loop runs lead to one Build, since the flag is
// cleared only when the queued call starts.
void TNavigatorTree::Notify(void*, int32_t) {
    if (rebuildPosted_)
        return;
    rebuildPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            rebuildPosted_ = false;
            Build();
        },
        Qt::QueuedConnection);
}

// libraryKind 1 selects the indicator library and any other value the trading-system library. Only
// definitions whose FolderKind matches are added, each storing its ID and library kind for the
// click and double-click handlers.
void TNavigatorTree::AddDefinitions(QTreeWidgetItem* parent, int libraryKind, int folderKind) {
    const TSignalList* library = libraryKind == static_cast<int>(TSignalLibraryKind::Indicators)
                                     ? IndicatorLibrary()
                                     : TradingSystemLibrary();
    for (int i = 0; library && i < library->Count(); ++i) {
        const TSignal& definition = library->GetItem(i);
        if (definition.FolderKind != folderKind)
            continue;
        QTreeWidgetItem* item = AddNode(parent, definition.SigName,
                                        definition.Standard ? StandardDefinitionImage : UserDefinitionImage);
        item->setData(0, NavigatorDefinitionRole, QString::fromStdString(definition.ID));
        item->setData(0, NavigatorLibraryRole, libraryKind);
    }
}

bool TNavigatorTree::eventFilter(QObject* watched, QEvent* event) {
    // A press on a node's expand button toggles the node and does nothing else: the tree's own
    // toggle there would be undone, as every change not allowed by a click is.
    if (watched == tree_.viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (QTreeWidgetItem* item = ExpandButtonAt(mouse->position().toPoint());
            item && mouse->button() == Qt::LeftButton) {
            expandAllowed_ = true;
            item->setExpanded(!item->isExpanded());
            expandAllowed_ = false;
            return true;
        }
    }
    // Keys that would expand or collapse nodes are swallowed, so expansion changes only by mouse.
    if (watched == &tree_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Right || key == Qt::Key_Left || key == Qt::Key_Plus || key == Qt::Key_Minus ||
            key == Qt::Key_Asterisk)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

// An image of -1 or out of range gets the blank icon whenever the tree has icons at all; otherwise
// the node has no icon.
QTreeWidgetItem* TNavigatorTree::AddNode(QTreeWidgetItem* parent, const std::string& caption, int image) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree_);
    item->setText(0, ToQ(caption));
    if (image >= 0 && static_cast<size_t>(image) < images_.size()) {
        item->setIcon(0, images_[static_cast<size_t>(image)]);
        item->setData(0, NavigatorImageRole, image);
    } else if (!images_.empty()) {
        item->setIcon(0, blank_); // keeps the caption in line with its siblings' pictures
    }
    return item;
}

// The blank icon is made together with the first load of images. expandAllowed_ stays on during
// the rebuild so that no change made meanwhile is undone.
void TNavigatorTree::Build() {
    if (images_.empty()) {
        images_ = TreeImages();
        QPixmap blank(16, 16);
        blank.fill(Qt::transparent);
        blank_ = QIcon(blank);
    }
    expandAllowed_ = true;
    // The active chart lists its layers again when it is next activated.
    layerNodes_.clear();
    tree_.clear();
    QTreeWidgetItem* windows =
        AddNode(nullptr, NodeText("NavigatorWTradingWindows", "Trading windows"), WindowsImage);
    for (const TWindowNode& node : TradingWindows) {
        const bool reports = std::strcmp(node.Action, "ReportsWindowAction") == 0;
        QTreeWidgetItem* item =
            AddNode(windows, NodeText(node.Term, node.Default), reports ? ReportsImage : -1);
        item->setData(0, NavigatorActionRole, QString::fromLatin1(node.Action));
        const QAction* action = menus_.Find(node.Action);
        // Disabled when the action is missing or disabled at build time.
        item->setDisabled(!action || !action->isEnabled());
    }
    QTreeWidgetItem* charts = AddNode(nullptr, NodeText("NavigatorWCharts", "Charts"), ChartsImage);
    const TInstrumentContainer& instruments = InstrumentContainer();
    for (int i = 0; i < instruments.Count(); ++i) {
        const TInstrumentModel& instrument = instruments.Items(i);
        QTreeWidgetItem* branch = AddNode(charts, instrument.Name(), InstrumentImage(instrument.Name()));
        auto addChart = [&](QTreeWidgetItem* parent, int interval, int type) {
            QTreeWidgetItem* item =
                AddNode(parent, ChartNodeCaption(interval, type), ChartNodeImage(interval, type));
            item->setData(0, NavigatorInstrumentRole, instrument.InstrumentId());
            item->setData(0, NavigatorIntervalRole, interval);
            item->setData(0, NavigatorChartTypeRole, type);
        };
        // The tick chart sits directly under the instrument; every other chart sits under an
        // interval folder.
        addChart(branch, 0, 0);
        // Only intervals whose flag is set get a folder. Its caption comes from index row - 1,
        // while its charts take IntervalCodes[row].
        for (int row = 1; row < IntervalCount; ++row) {
            if (!IntervalFlag(row))
                continue;
            QTreeWidgetItem* interval = AddNode(branch, IntervalDisplayNameByIndex(row - 1));
            for (int type : NavigatorChartTypes)
                addChart(interval, IntervalCodes[static_cast<size_t>(row)], type);
        }
    }
    layersNode_ = AddNode(nullptr, NodeText("NavigatorWLayers", "Layers"), LayersImage);
    // The kinds passed to AddDefinitions; the third argument is 0 for the standard folders and 1
    // for the custom ones.
    constexpr int indicators = 1, tradingSystems = 2;
    AddDefinitions(AddNode(nullptr, NodeText("NavigatorWStudies", "Studies"), StudiesImage), indicators, 0);
    AddDefinitions(AddNode(nullptr, Dictionary().TextById(1327, "Custom Indicators"), StudiesImage),
                   indicators, 1);
    AddDefinitions(AddNode(nullptr, NodeText("NavigatorWTrSystems", "Trading systems")), tradingSystems, 0);
    AddDefinitions(AddNode(nullptr, Dictionary().TextById(1328, "Custom Trading Systems")), tradingSystems,
                   1);
    QTreeWidgetItem* tools =
        AddNode(nullptr, NodeText("NavigatorWForexTools", "Forex Resources"), WindowsImage);
    QTreeWidgetItem* news = AddNode(tools, NodeText("NavigatorWReutersNews", "Reuters news"));
    news->setData(0, NavigatorActionRole, QStringLiteral("ReutersNewsWindowAction"));
    // Web tools are listed only when the session reports having them; each node keeps its title
    // for OpenWebTool.
    if (TTradingSession* session = TradingSession(); session && session->Tools().HasTools)
        for (const std::string& title : session->Tools().Titles)
            AddNode(tools, title)->setData(0, NavigatorWebToolRole, QString::fromStdString(title));
    expandAllowed_ = false;
}

// Only items with children have a button. If the item's rectangle starts at x = 40 and the
// indentation is 20, presses with x from 20 to 39 hit the button.
QTreeWidgetItem* TNavigatorTree::ExpandButtonAt(const QPoint& pos) const {
    const QModelIndex index = tree_.indexAt(pos);
    QTreeWidgetItem* item = tree_.itemFromIndex(index);
    if (!item || item->childCount() == 0)
        return nullptr;
    // The button sits in the indentation step just left of the item's own rectangle.
    const int left = tree_.visualRect(index).left();
    return pos.x() < left && pos.x() >= left - tree_.indentation() ? item : nullptr;
}

// A node with children is first toggled. Then the checks run in order, and the first match wins:
// layer node, definition, web tool, chart, then menu action. An action is triggered only while it
// is enabled.
void TNavigatorTree::Clicked(QTreeWidgetItem* item) {
    if (!item)
        return;
    if (item->childCount() > 0) {
        expandAllowed_ = true;
        item->setExpanded(!item->isExpanded());
        expandAllowed_ = false;
    }
    for (const auto& node : layerNodes_)
        if (node->Item() == item) {
            if (node->Data())
                node->Data()->DoClick(*this);
            return;
        }
    if (const QString id = item->data(0, NavigatorDefinitionRole).toString(); !id.isEmpty()) {
        AttachDefinitionToActiveChart(item->data(0, NavigatorLibraryRole).toInt(), id.toStdString());
        return;
    }
    if (const QString tool = item->data(0, NavigatorWebToolRole).toString(); !tool.isEmpty()) {
        menus_.OpenWebTool(tool.toStdString());
        return;
    }
    if (const QVariant instrument = item->data(0, NavigatorInstrumentRole); instrument.isValid()) {
        WindowManager().OpenChartFromTree(instrument.toInt(), item->data(0, NavigatorIntervalRole).toInt(),
                                          item->data(0, NavigatorChartTypeRole).toInt());
        return;
    }
    const QString action = item->data(0, NavigatorActionRole).toString();
    if (QAction* a = action.isEmpty() ? nullptr : menus_.Find(action.toStdString()); a && a->isEnabled())
        a->trigger();
}

} // namespace korvane
