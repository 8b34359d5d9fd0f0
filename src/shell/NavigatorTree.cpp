#include "shell/NavigatorTree.h"

#include "core/Dictionary.h"
#include "core/ui/BrowserTreeView.h"
#include "core/ui/QtText.h"
#include "market/CandleIntervals.h"
#include "market/InstrumentContainer.h"
#include "server/ServerList.h"
#include "settings/TreePrList.h"
#include "shell/NavigatorMenus.h"

#include <QAction>
#include <QKeyEvent>
#include <QTreeWidget>

namespace korvane {

namespace {

struct TWindowNode {
    const char* Term;
    const char* Default;
    const char* Action;
};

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

std::string Text(const char* term, const char* def) {
    return Dictionary().GetText(term, def);
}

} // namespace

void BuildOptionsTree(TBrowserTreeView& tree, TServerList* servers, TtreePrList* options) {
    tree.Clear();
    TTreeNode* serverNode = tree.AddChildNode(nullptr, Text("NavigatorWServers", "Servers"), nullptr);
    TTreeNode* propertiesNode =
        tree.AddChildNode(nullptr, Text("NavigatorWProperties", "Properties"), nullptr);
    if (options)
        options->AddToTree(tree, propertiesNode);
    if (servers)
        servers->AddToTree(tree, serverNode);
}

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

TNavigatorTree::TNavigatorTree(QTreeWidget& tree, TNavigatorMenus& menus)
    : QObject(&tree), tree_(tree), menus_(menus) {
    tree_.installEventFilter(this);
    connect(&tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { Clicked(item); });
    // Expanding and collapsing only as a click allows it.
    connect(&tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (!expandAllowed_)
            item->setExpanded(false);
    });
    connect(&tree_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (!expandAllowed_)
            item->setExpanded(true);
    });
}

bool TNavigatorTree::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &tree_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Right || key == Qt::Key_Left || key == Qt::Key_Plus || key == Qt::Key_Minus ||
            key == Qt::Key_Asterisk)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

QTreeWidgetItem* TNavigatorTree::AddNode(QTreeWidgetItem* parent, const std::string& caption) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree_);
    item->setText(0, ToQ(caption));
    return item;
}

void TNavigatorTree::Build() {
    expandAllowed_ = true;
    tree_.clear();
    QTreeWidgetItem* windows = AddNode(nullptr, Text("NavigatorWTradingWindows", "Trading windows"));
    for (const TWindowNode& node : TradingWindows) {
        QTreeWidgetItem* item = AddNode(windows, Text(node.Term, node.Default));
        item->setData(0, NavigatorActionRole, QString::fromLatin1(node.Action));
        const QAction* action = menus_.Find(node.Action);
        item->setDisabled(!action || !action->isEnabled());
    }
    QTreeWidgetItem* charts = AddNode(nullptr, Text("NavigatorWCharts", "Charts"));
    const TInstrumentContainer& instruments = InstrumentContainer();
    for (int i = 0; i < instruments.Count(); ++i) {
        const TInstrumentModel& instrument = instruments.Items(i);
        QTreeWidgetItem* branch = AddNode(charts, instrument.Name());
        auto addChart = [&](QTreeWidgetItem* parent, int interval, int type) {
            QTreeWidgetItem* item = AddNode(parent, ChartNodeCaption(interval, type));
            item->setData(0, NavigatorInstrumentRole, instrument.InstrumentId());
            item->setData(0, NavigatorIntervalRole, interval);
            item->setData(0, NavigatorChartTypeRole, type);
        };
        addChart(branch, 0, 0);
        for (int row = 1; row < IntervalCount; ++row) {
            if (!IntervalFlag(row))
                continue;
            QTreeWidgetItem* interval = AddNode(branch, IntervalDisplayNameByIndex(row - 1));
            for (int type : NavigatorChartTypes)
                addChart(interval, IntervalCodes[static_cast<size_t>(row)], type);
        }
    }
    AddNode(nullptr, Text("NavigatorWLayers", "Layers"));
    AddNode(nullptr, Text("NavigatorWStudies", "Studies"));
    AddNode(nullptr, Dictionary().TextById(1327, "Custom Indicators"));
    AddNode(nullptr, Text("NavigatorWTrSystems", "Trading systems"));
    AddNode(nullptr, Dictionary().TextById(1328, "Custom Trading Systems"));
    QTreeWidgetItem* tools = AddNode(nullptr, Text("NavigatorWForexTools", "Forex Resources"));
    QTreeWidgetItem* news = AddNode(tools, Text("NavigatorWReutersNews", "Reuters news"));
    news->setData(0, NavigatorActionRole, QStringLiteral("ReutersNewsWindowAction"));
    news->setDisabled(true);
    expandAllowed_ = false;
}

void TNavigatorTree::Clicked(QTreeWidgetItem* item) {
    if (!item)
        return;
    if (item->childCount() > 0) {
        expandAllowed_ = true;
        item->setExpanded(!item->isExpanded());
        expandAllowed_ = false;
    }
    const QString action = item->data(0, NavigatorActionRole).toString();
    if (QAction* a = action.isEmpty() ? nullptr : menus_.Find(action.toStdString()); a && a->isEnabled())
        a->trigger();
}

} // namespace korvane
