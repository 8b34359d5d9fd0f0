#pragma once
#include "gridbase/BaseGridFrame.h"
#include "settings/GridColPropertyList.h"
#include "settings/OrderCondTypeList.h"

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace korvane {

class TCurrencyReferenceRatesModel;
class TInstrumentModel;

// The long quotes grid: one row per reference record with bid and ask painted like the short
// grid's (fill by the last move, last two digits apart, optional arrow), spread, update time,
// the day's high and low, interests and the pip value in USD; the currency cells light up for
// the pairs of the newest batch. Columns can be hidden, moved, aligned and sized, and that
// layout is saved. A left click on a rate opens the new-position dialog: this grid never sends
// one-click orders. Listens to the reference-rates container from construction to destruction;
// a batch only repaints, a changed row count or a cleared container rebuilds. Main thread only.
class TDealingRatesLongFrame : public TBaseGrFrame {
    Q_OBJECT
public:
    explicit TDealingRatesLongFrame(QWidget* parent = nullptr);
    ~TDealingRatesLongFrame() override;

    void LocalizeCaptions();
    void RequestRefresh(void* sender, int32_t eventCode) override;
    // The frame's layout into the grid: widths captured, then visibility, alignment, order.
    void ApplyColumnProperties() override;
    void SaveToNode(pugi::xml_node parent);
    void LoadFromNode(const pugi::xml_node& element);
    void SaveAdvProperties(pugi::xml_node advProperty) override;
    void LoadAdvProperties(pugi::xml_node advProperty) override;
    void LoadDefaultProperties() override;
    void SaveDefaultProperties() override;
    bool GetDrawingSettings(TTableDrawingSettings& settings) const override;
    void SetDrawingSettings(const TTableDrawingSettings& settings) override;
    void RestoreDefaults();

    // A click on a cell with the button of the last mouse-down: a left click on a rate trades.
    void VSTColumnClick(int column);
    void IDM_BuyClick() { TradeSelected(false); }
    void IDM_SellClick() { TradeSelected(true); }
    void DefaultcolumnwidthClick();
    // Enables and captions the menu items for the selected row.
    void PopupMenuPopup();

    // The record of a display row, looked up when asked; null when the pair has gone.
    TCurrencyReferenceRatesModel* RowRecord(int displayRow) const;
    TCurrencyReferenceRatesModel* SourceRecord(int sourceRow) const;
    std::string CellText(int sourceRow, const std::string& field) const;
    QColor ModelColor(const char* name) const;
    double LatestBatchTime() const { return latestBatch_; }
    TGridColPropertyList& Layout() { return layout_; }
    TOrderCondTypeList& ColorList() { return colors_; }
    QMenu* PopupMenu() const { return popup_; }

    bool DrawArrows = false;
    bool DrawCells = true;
    bool DrawFreshRates = true;

    // The new-position dialog for the instrument at market (the program's dialog by default).
    std::function<void(TInstrumentModel& instrument, bool sell, double rate)> ShowNewPosition;

    QAction* IDM_Buy_ = nullptr;
    QAction* IDM_Sell = nullptr;
    QAction* EntryBuyStop = nullptr;
    QAction* EntyBuyLimit = nullptr;
    QAction* EntrySellStop = nullptr;
    QAction* EntrySellLimit = nullptr;
    QAction* IDM_Setpricealert = nullptr;
    QAction* IDM_Properties = nullptr;
    QAction* PMSetdefaultproperties = nullptr;
    QAction* Defaultcolumnwidth = nullptr;
    QAction* Drawingproperties1 = nullptr;
    QMenu* ID_Tablefont = nullptr;

protected:
    std::string FrameClassName() const override { return "TDealingRatesLongFrame"; }
    int TakeSnapshot() override;
    std::string RowKey(int sourceRow) const override;
    void SelectionChanged() override;
    void FontsApplied() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildMenu();
    void TradeSelected(bool sell);
    int SelectedRow() const;

    struct TRowPair {
        std::string Ccy1, Ccy2;
    };
    friend class TDealingRatesLongModel;
    class TDealingRatesLongModel* rows_model_ = nullptr;
    std::vector<TRowPair> rows_;
    TGridColPropertyList layout_{"DealingRatesLong"};
    TOrderCondTypeList colors_;
    QMenu* popup_ = nullptr;
    double latestBatch_ = 1.0;
    std::string rateFiller_ = "      ";
    Qt::MouseButton lastButton_ = Qt::NoButton;
    std::string buyTemplate_ = "Buy: %rate%";
    std::string sellTemplate_ = "Sell: %rate%";
    std::string entryTemplates_[4] = {"Entry Buy Stop %rate%", "Enty Buy Limit %rate%",
                                      "Entry Sell Stop %rate%", "Entry Sell Limit %rate%"};
};

} // namespace korvane
