#pragma once
#include "grids/ui/OpenPositionsModel.h"
#include "grids/ui/TradeGridFrame.h"
#include "settings/OrderCondTypeList.h"

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace korvane {

// The grid of the trader's open trades with live P/L: one row per trade of the open-position
// container (every account, or only the marked ones), rebuilt on container changes, painted
// by profit or loss; its context menu closes, hedges and sets stops and limits of trades
// through the order dialogs. Main thread only.
class TOpenPositionsFrame : public TTradeGridFrame {
    Q_OBJECT
public:
    // What the trade items open; each defaults to the program's order dialog.
    struct TActions {
        std::function<void(const TOpenPositionPtr&)> Close;
        std::function<void(const TOpenPositionPtr&)> CloseWithHedge;
        std::function<void(const TOpenPositionPtr&)> HedgeTrade;
        std::function<void(const TOpenPositionPtr&, bool isStop)> StopOrLimit;
        std::function<void(const std::vector<TOpenPositionPtr>&)> CloseSelected;
    };

    explicit TOpenPositionsFrame(QWidget* parent = nullptr);
    ~TOpenPositionsFrame() override;

    void LocalizeCaptions();
    void LoadFromNode(pugi::xml_node element);
    pugi::xml_node SaveToNode(pugi::xml_node parent);
    // Enables the menu items for the current rows and selection.
    void UpdatePopupMenu();

    TOpenPositionPtr SelectedPosition() const;
    std::string SelectedTradeId() const;
    std::vector<TOpenPositionPtr> SelectedPositions() const;

    TOpenPositionsModel* Positions() const { return positions_; }
    TOrderCondTypeList& RowTypes() override { return positions_->RowTypes(); }
    TActions Actions;

    QAction* PM_OrderRemove = nullptr;
    QAction* PM_CloseSelected = nullptr;
    QAction* PM_CloseWithHedge = nullptr;
    QAction* PM_HedgeTrade = nullptr;
    QAction* PM_OrderStop = nullptr;
    QAction* PM_OrderLimit = nullptr;
    QAction* IDM_Selectedaccounts = nullptr;
    QAction* Properties = nullptr;
    QAction* DefCW = nullptr;

    void LoadDefaultProperties() override;

protected:
    std::string FrameClassName() const override { return "TOpenPositionsFrame"; }
    int TakeSnapshot() override;
    std::string RowKey(int sourceRow) const override;
    void Rebuild(int32_t eventCode) override;
    // Without the focus the selection shows the selected row's own profit or loss colour.
    void SelectionChanged() override;

private:
    void BuildMenu();
    // The trade of the remembered row, looked up again: it may have closed meanwhile.
    TOpenPositionPtr LiveSelected() const;

    TOpenPositionsModel* positions_ = nullptr;
    std::string rememberedTradeId_;
};

} // namespace korvane
