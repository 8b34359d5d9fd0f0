#include "grids/ui/OrderListFrame.h"

#include "core/Dictionary.h"
#include "core/ui/QtText.h"
#include "gridbase/ColumnTexts.h"
#include "gridbase/GridFonts.h"
#include "grids/OrderListRules.h"
#include "grids/ui/GridFrameHelpers.h"
#include "market/AccountContainer.h"
#include "market/OrderListContainer.h"
#include "orders/ui/ChangeOrderRateWindow.h"
#include "orders/ui/PlaceOrderDialog.h"
#include "orders/ui/RemoveOrderDialog.h"
#include "orders/ui/SelectAccountWindow.h"
#include "orders/ui/StopLimitDialog.h"

#include <QMenu>
#include <QTreeView>

namespace korvane {

namespace {

// In the order of the grid's fields.
const TColumnTexts OrderListTexts[] = {
    {"OrdersWHeaderOrderN", "Order N", "AccountInformationWColHintOrderId", "Order Id", "999999999"},
    {"OrdersWHeaderAcctN", "Acct N", "AccountInformationWColHintAcctId", "Account id", "999999999"},
    {"OrdersWHeaderT", "T", "AccountInformationWColHintT", "T", "T"},
    {"OrdersWHeaderCur1", "Cur1", "AccountInformationWColHintCur1", "Cur1", "EUR"},
    {"OrdersWHeaderCur2", "Cur2", "AccountInformationWColHintCur2", "Cur2", "EUR"},
    {"OrdersWHeaderLot", "Lot", "AccountInformationWColHintLot", "Lot", "999.9"},
    {"OrdersWHeaderBS", "B/S", "AccountInformationWColHintB/S", "B/S", "B"},
    {"OrdersWHeaderDuration", "Duration", nullptr, nullptr, "DAY+"},
    {"OrdersWHeaderRate", "Rate", "AccountInformationWColHintrate", "rate", "9.9999"},
    {"OrdersWHeaderStop", "Stop", "AccountInformationWColHintStop", "Stop", "9.9999"},
    {"OrdersWHeaderLimit", "Limit", "AccountInformationWColHintLimit", "Limit", "9.9999"},
    {"OrdersWHeaderHedge", "Hedge", "AccountInformationWColHintHedge", "Hedge", "Y"},
    {"OrdersWHeaderTime", "Time", "AccountInformationWColHintTime", "Time", "0000-00-00 00:00:00"},
};

} // namespace

TOrderListFrame::TOrderListFrame(QWidget* parent) : TTradeGridFrame("OrderList", parent) {
    orders_ = new TOrderListRows(this);
    SetModel(orders_);
    SetAdvKeys({"Orders_Font", "OrdersH_Font", "Orders_cfColor"});
    SetCaption(Dictionary().GetText("OrdersWCaption", "Orders"));
    InitOrderListColumns(Layout());
    SetUpColumns(OrderListFields(), OrderListTexts);
    VST()->setSelectionMode(QAbstractItemView::SingleSelection);

    Listen(AccountContainer().Waiters());
    Listen(OrderListContainer().Waiters());

    BuildMenu();
    FinishSetUp();

    Actions.PlaceOrder = [this](const IOrderListModelPtr& order) { ShowPlaceOrderDialog(order, window()); };
    Actions.Change = [this](const IOrderListModelPtr& order) {
        TChangeOrderRateWindow dialog(window());
        dialog.SetOrder(order);
        dialog.ShowModal();
    };
    Actions.Remove = [this](const std::string& id, const std::string& number) {
        AskAndDeleteOrder(id, number, window());
    };
    Actions.StopOrLimit = [this](const IOrderListModelPtr& order, bool isStop) {
        ShowStopLimitForOrder(order, isStop, -1, window());
    };
}

TOrderListFrame::~TOrderListFrame() = default;

void TOrderListFrame::BuildMenu() {
    QMenu* popup = CreatePopupMenu("OrderPopupMenu");
    auto item = [popup](const char* name) { return AddNamedItem(popup, name, name); };
    PM_PlaceOrder = item("PM_PlaceOrder");
    PM_OrderChange = item("PM_OrderChange");
    PM_OrderRemove = item("PM_OrderRemove");
    PM_OrderStop = item("PM_OrderStop");
    PM_OrderLimit = item("PM_OrderLimit");
    popup->addSeparator();
    IDM_ShowStopLimitOrders = item("IDM_ShowStopLimitOrders");
    IDM_ShowStopLimitOrders->setCheckable(true);
    popup->addSeparator();
    const TAccountTableItems& tail =
        AddAccountAndTableItems({"IDM_SelectedAccounts", "Properties1", "Defaultcolumnwidth1"});
    IDM_SelectedAccounts = tail.SelectedAccounts;
    Properties1 = tail.Properties;
    Defaultcolumnwidth1 = tail.DefaultWidths;

    auto onOrder = [this](QAction* a, auto&& run) {
        connect(a, &QAction::triggered, this, [this, run] {
            if (IOrderListModelPtr order = LiveRemembered())
                run(order);
        });
    };
    onOrder(PM_PlaceOrder, [this](const IOrderListModelPtr& o) {
        if (Actions.PlaceOrder)
            Actions.PlaceOrder(o);
    });
    onOrder(PM_OrderChange, [this](const IOrderListModelPtr& o) {
        if (Actions.Change)
            Actions.Change(o);
    });
    onOrder(PM_OrderStop, [this](const IOrderListModelPtr& o) {
        if (Actions.StopOrLimit)
            Actions.StopOrLimit(o, true);
    });
    onOrder(PM_OrderLimit, [this](const IOrderListModelPtr& o) {
        if (Actions.StopOrLimit)
            Actions.StopOrLimit(o, false);
    });
    // Remove sends for the id it read, even when the order went meanwhile.
    connect(PM_OrderRemove, &QAction::triggered, this, [this] {
        if (Actions.Remove && !rememberedOrderId_.empty())
            Actions.Remove(rememberedOrderId_, SelectedOrderNumber());
    });
    connect(IDM_ShowStopLimitOrders, &QAction::triggered, this,
            [this] { SetShowStopLimitOrders(!showStopLimit_); });
    AttachPopupMenu(*this, popup, [this] { UpdatePopupMenu(); });
    connect(VST(), &QAbstractItemView::clicked, this, [this] { rememberedOrderId_ = SelectedOrderId(); });
}

void TOrderListFrame::LocalizeCaptions() {
    const TDictionary& d = Dictionary();
    SetCaption(d.GetText("OrdersWCaption", "Orders"));
    LocalizeColumns();
    LocalizeItems(
        {TItemTerm{PM_PlaceOrder, "OrdersWPMPlaceOrder", "Place order"},
         TItemTerm{PM_OrderChange, "OrdersWPMChange", "Change"},
         TItemTerm{PM_OrderRemove, "OrdersWPMRemove", "Remove"},
         TItemTerm{PM_OrderStop, "OrdersWPMStop", "Stop"},
         TItemTerm{PM_OrderLimit, "OrdersWPMLimit", "Limit"},
         TItemTerm{IDM_ShowStopLimitOrders, "OrdersWPMShowStopLimitOrders", "Show Stop/Limit orders"},
         TItemTerm{IDM_SelectedAccounts, "OrdersWPMSelectedaccounts", "Selected accounts"},
         TItemTerm{IDM_AllAccounts, "OrdersWPMAllaccounts", "All accounts"},
         TItemTerm{PM_SelectAccount, "OrdersWPMSelectaccount", "Select Account(s)"},
         TItemTerm{Properties1, "OrdersWPMProperties", "Properties"},
         TItemTerm{PMSetdefaultproperties, "PMSetDefaultProperties", "Set default properties"},
         TItemTerm{ID_Tablefont->menuAction(), "OrdersWPMTablefont", "Table font"},
         TItemTerm{Defaultcolumnwidth1, "OrdersWPMDefaultcolumnwidth", "Default column width"}});
    FitColumnsToHeaders(false);
}

void TOrderListFrame::LoadDefaultProperties() {
    TBaseGrFrame::LoadDefaultProperties();
    RowTypes().LoadColorsFromOptions();
    LoadLayoutDefaults(DefaultOrderListColumns());
}

void TOrderListFrame::SetShowStopLimitOrders(bool on) {
    showStopLimit_ = on;
    RequestRefresh(this, 0);
}

void TOrderListFrame::UpdatePopupMenu() {
    const bool shown = UpdateAccountAndTableItems();
    IDM_ShowStopLimitOrders->setChecked(showStopLimit_);
    const IOrderListModelPtr selected = SelectedOrder();
    if (selected)
        rememberedOrderId_ = selected->OrderId();
    TOrderMenuState s = OrderMenuState(orders_->RowCount() > 0, selected ? selected->CondType() : "");
    if (!shown)
        s = {};
    PM_PlaceOrder->setEnabled(s.PlaceOrder);
    PM_OrderChange->setEnabled(s.Change);
    PM_OrderRemove->setEnabled(s.Remove);
    PM_OrderStop->setEnabled(s.Stop);
    PM_OrderLimit->setEnabled(s.Limit);
}

IOrderListModelPtr TOrderListFrame::SelectedOrder() const {
    if (!VST()->selectionModel())
        return nullptr;
    const QModelIndexList rows = VST()->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : orders_->Order(orders_->SourceRow(rows.front().row()));
}

std::string TOrderListFrame::SelectedOrderId() const {
    const IOrderListModelPtr o = SelectedOrder();
    return o ? o->OrderId() : std::string();
}

std::string TOrderListFrame::SelectedOrderNumber() const {
    const IOrderListModelPtr o = SelectedOrder();
    return o ? o->OrderNumber() : std::string();
}

IOrderListModelPtr TOrderListFrame::LiveRemembered() const {
    return rememberedOrderId_.empty() ? nullptr : OrderListContainer().FindById(rememberedOrderId_);
}

int TOrderListFrame::TakeSnapshot() {
    SetCaption(OrderListCaption(showBySelected_));
    return orders_->TakeSnapshot(showStopLimit_, showBySelected_);
}

std::string TOrderListFrame::RowKey(int sourceRow) const {
    return orders_->Order(sourceRow)->OrderId();
}

void TOrderListFrame::SelectionChanged() {
    const IOrderListModelPtr selected = SelectedOrder();
    if (!selected)
        return;
    QPalette palette = VST()->palette();
    palette.setColor(
        QPalette::Inactive, QPalette::Highlight,
        orders_->CellDecoration(orders_->SourceRow(VST()->currentIndex().row()), 0, Qt::BackgroundRole)
            .value<QColor>());
    VST()->setPalette(palette);
}

void TOrderListFrame::LoadFromNode(pugi::xml_node element) {
    if (!LoadGridNode(element))
        return;
    if (pugi::xml_attribute a = element.attribute("ShowStopLimitOrders"))
        showStopLimit_ = std::string(a.value()) == "1";
    RequestRefresh(this, 0);
}

pugi::xml_node TOrderListFrame::SaveToNode(pugi::xml_node parent) {
    pugi::xml_node element = SaveGridNode(parent);
    element.prepend_attribute("ShowStopLimitOrders") = showStopLimit_ ? "1" : "0";
    return element;
}

} // namespace korvane
