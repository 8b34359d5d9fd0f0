#pragma once
#include "gridbase/BaseGridFrame.h"
#include "grids/SpreadSheetLayout.h"
#include "grids/SpreadSheetLists.h"
#include "settings/OrderCondTypeList.h"

#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace korvane {

class TCurrencyReferenceRatesModel;
class TDealingRatesModel;
class TInstrumentModel;

// The program-wide one-click mode: 0 off, 1 on. Switched by the spreadsheet window and its
// desktop node, read by every quotes spreadsheet. Main thread.
uint8_t OneClickMode();
void SetOneClickMode(uint8_t mode);

// Where a rate click's order goes: the one-click orders and the new-position dialog unless the
// host routes them elsewhere. Unset routes do nothing.
struct TQuoteOrderRoute {
    // One market order at once for every marked account (sell: at the bid).
    std::function<void(TInstrumentModel& instrument, bool sell)> PlaceOneClickOrders;
    // The new-position dialog at the clicked rate.
    std::function<void(TInstrumentModel& instrument, bool sell, double rate)> ShowNewPosition;
};

// The short quotes grid: one row per chosen instrument with its bid and ask painted large,
// their last two digits set apart and coloured by the last move, with a rising or falling
// mark; the instrument cell lights up when its rate came with the newest batch. A click on a
// rate trades: through the new-position dialog, or at once for every marked account while the
// one-click mode is on and the instrument is ticked. The grid always fills its frame: rows,
// columns and font follow the size. Listens to the dealing-rates container from construction
// to destruction; main thread only.
class TSpreadSheetFrame : public TBaseGrFrame {
    Q_OBJECT
public:
    explicit TSpreadSheetFrame(QWidget* parent = nullptr);
    ~TSpreadSheetFrame() override;

    void LocalizeCaptions();
    void RequestRefresh(void* sender, int32_t eventCode) override;
    // Rebuilds the row list from the instrument order (see Rebuild) at once.
    void RefreshRows() { RefreshNow(); }
    void FitToSize();
    void ResetOrder() { lists_.ResetOrder(); }
    void ClearInstrumentLists() { lists_.Clear(); }
    void ApplyTradingMode();
    void SetShowSpread(bool show);
    bool ShowSpread() const { return lists_.ShowSpread; }

    // Saved form in a desktop node and program-wide defaults.
    void SaveToNode(pugi::xml_node parent);
    void LoadFromNode(const pugi::xml_node& element);
    void SaveAdvProperties(pugi::xml_node advProperty) override;
    void LoadAdvProperties(pugi::xml_node advProperty) override;
    void LoadDefaultProperties() override;
    void SaveDefaultProperties() override;

    void CopyToClipboard();
    // Trades the selected row: buy at the ask, sell at the bid.
    void IDM_BuyClick() { TradeSelected(false); }
    void IDM_SellClick() { TradeSelected(true); }
    // A click on a cell of the grid with the button of the last mouse-down.
    void VSTColumnClick(int displayRow, int column);
    // "Default column widths".
    void DefCWClick();
    // Instrument choice; the host supplies the dialog.
    void IDM_PropertiesClick();
    // The Table properties dialog of the spreadsheet kind with the row-colour page.
    void Drawingproperties1Click();
    bool GetDrawingSettings(TTableDrawingSettings& settings) const override;
    void SetDrawingSettings(const TTableDrawingSettings& settings) override;

    TSpreadSheetLists& Lists() { return lists_; }
    // The rate models of the rows as the container holds them now, in row order.
    std::vector<TDealingRatesModel*> Rows() const;
    // The rate model of a snapshot row, looked up when asked so that a container reload never
    // leaves a row pointing at a freed model; null when the pair has gone.
    TDealingRatesModel* SourceRowModel(int sourceRow) const;
    const std::string& LongTimeText() const { return longTime_; }
    const std::string& ShortTimeText() const { return shortTime_; }
    TOrderCondTypeList& ColorList() { return colors_; }
    QMenu* PopupMenu() const { return popup_; }
    bool OneClickFrameHidden(int displayRow, int column) const;

    // Drawing switches and the size of the last two digits in percent of the cell font.
    bool DrawArrows = false;
    bool DrawCells = true;
    bool DrawFreshRates = true;
    int LastDigitsPercent = 120;
    TFontDesc LastDigitsFont;

    TQuoteOrderRoute OrderRoute;
    // Chooses and orders the instruments (visible, order; changed in place); true on OK.
    std::function<bool(std::vector<TInstrumentModel*>&, std::vector<TInstrumentModel*>&)> ChooseInstruments;
    // Called at the end of every refresh; the window shows the time texts.
    std::function<void(TSpreadSheetFrame&)> AfterRefresh;

    // Painting help for the delegate.
    TDealingRatesModel* RowModel(int displayRow) const;
    QColor ModelColor(const char* name) const;
    QFont FittedFont() const;
    double LatestBatchTime() const { return latestBatch_; }

protected:
    std::string FrameClassName() const override { return "TSpreadSheetFrame"; }
    int TakeSnapshot() override;
    void Rebuild(int32_t eventCode) override;
    void FontsApplied() override { FitToSize(); }
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void TradeSelected(bool sell);
    void OneCORepaintTimerTimer();
    void PopupMenuPopup();
    void SetDealerCaptions(const TDealingRatesModel& m, const TInstrumentModel& instrument,
                           const TCurrencyReferenceRatesModel& reference);
    void StoreColumnShares();
    // Shows or hides a column without taking its width into the shares.
    void SetColumnShown(int column, bool shown);
    void SetupPopup();
    int SelectedRow() const;

    class TSpreadSheetModel* rows_model_;
    struct TRowPair {
        std::string Ccy1, Ccy2;
    };
    std::vector<TRowPair> rows_;
    TSpreadSheetLists lists_;
    TOrderCondTypeList colors_;
    TOneClickDelay delay_;
    TRowFit fit_;
    QTimer OneCORepaintTimer_;
    QMenu* popup_ = nullptr;
    QAction* IDM_Buy_ = nullptr;
    QAction* IDM_Sell_ = nullptr;
    QAction* EntryBuyStop_ = nullptr;
    QAction* EntyBuyLimit_ = nullptr;
    QAction* EntrySellStop_ = nullptr;
    QAction* EntrySellLimit_ = nullptr;
    QAction* IDM_Properties_ = nullptr;
    QAction* IDM_Setpricealert_ = nullptr;
    QAction* Drawingproperties1_ = nullptr;
    QAction* Setdefaultproperties1_ = nullptr;
    QAction* DefCW_ = nullptr;
    QAction* IDM_Copy_ = nullptr;
    std::vector<std::string> captions_; // instrument, bid, ask, 1CO, spread
    std::string quotesCopyCaption_ = "Quotes";
    std::string buyTemplate_ = "Buy: %rate%";
    std::string sellTemplate_ = "Sell: %rate%";
    bool rebuild_ = false;
    bool fitting_ = false;
    double latestBatch_ = 1.0;
    std::string longTime_, shortTime_;
    int fittedPixels_ = 12;
    Qt::MouseButton lastButton_ = Qt::NoButton;
    bool dragging_ = false;
    int pressRow_ = -1;
    QPoint pressPos_;
};

} // namespace korvane
