#pragma once
#include "grids/ui/OrderListRows.h"
#include "grids/ui/TradeGridFrame.h"

#include <functional>

class QAction;
class QMenu;

namespace korvane {

// The grid of the trader's pending orders: one row per order the grid shows (entry, market and
// requoted orders; stops and limits on request; every account or only the marked ones), rebuilt
// on container changes, coloured by condition type; its context menu changes, removes or
// re-places orders and attaches stops and limits through the order dialogs. Main thread only.
class TOrderListFrame : public TTradeGridFrame {
    Q_OBJECT
public:
    // What the order items open; each defaults to the program's order dialog.
    struct TActions {
        std::function<void(const IOrderListModelPtr&)> PlaceOrder;
        std::function<void(const IOrderListModelPtr&)> Change;
        std::function<void(const std::string& orderId, const std::string& orderNumber)> Remove;
        std::function<void(const IOrderListModelPtr&, bool isStop)> StopOrLimit;
    };

    explicit TOrderListFrame(QWidget* parent = nullptr);
    ~TOrderListFrame() override;

    void LocalizeCaptions();
    void LoadFromNode(pugi::xml_node element);
    pugi::xml_node SaveToNode(pugi::xml_node parent);
    // Enables and ticks the menu items for the current rows and selection.
    void UpdatePopupMenu();

    bool ShowStopLimitOrders() const { return showStopLimit_; }
    void SetShowStopLimitOrders(bool on);
    IOrderListModelPtr SelectedOrder() const;
    std::string SelectedOrderId() const;
    std::string SelectedOrderNumber() const;

    TOrderListRows* Orders() const { return orders_; }
    TOrderCondTypeList& RowTypes() override { return orders_->RowTypes(); }
    TActions Actions;

    QAction* PM_PlaceOrder = nullptr;
    QAction* PM_OrderChange = nullptr;
    QAction* PM_OrderRemove = nullptr;
    QAction* PM_OrderStop = nullptr;
    QAction* PM_OrderLimit = nullptr;
    QAction* IDM_ShowStopLimitOrders = nullptr;
    QAction* IDM_SelectedAccounts = nullptr;
    QAction* Properties1 = nullptr;
    QAction* Defaultcolumnwidth1 = nullptr;

    void LoadDefaultProperties() override;

protected:
    std::string FrameClassName() const override { return "TOrderListFrame"; }
    int TakeSnapshot() override;
    std::string RowKey(int sourceRow) const override;
    // Without the focus the selection shows the selected row's own colour.
    void SelectionChanged() override;

private:
    void BuildMenu();
    // The order of the remembered row, looked up again: it may be gone meanwhile.
    IOrderListModelPtr LiveRemembered() const;

    TOrderListRows* orders_ = nullptr;
    std::string rememberedOrderId_;
    bool showStopLimit_ = false;
};

} // namespace korvane
