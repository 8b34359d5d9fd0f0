#pragma once
#include "core/EventWaiterList.h"
#include "core/ui/LayoutDialog.h"
#include "market/TradeSide.h"
#include "orders/ui/PAMAmountField.h"

#include <QEvent>

#include <cstdint>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvane {

class TborderLayout;
class Tlayout;
class TConfirmWindow;
class TCurrencyMaskEditACT;
class TCurrencyReferenceRatesModel;
class TDealingRatesModel;
class TInputAmountByAccountGrFrame;
class TInstrumentModel;
class TOpenPositionModel;
class TOrderRequestContainer;
struct TConfirmationInput;

constexpr int WM_WATCHED_MODEL_CHANGED = 1342;
inline const QEvent::Type WatchedModelChangedEvent =
    static_cast<QEvent::Type>(QEvent::User + WM_WATCHED_MODEL_CHANGED);

// The modal dialog that confirms a new position for one or several accounts: a market order at
// the live rate, or an order at a typed rate. The caller sets the rates, the instrument and the
// side, calls Execute and, on mrOk, PlaceOrder sends what the trader confirmed at OrderRate.
// While shown, the dialog follows the pair's live rate: each change of the watched rate model
// posts WatchedModelChangedEvent to it, and the handler updates the rate and an open
// confirmation. Main thread only (the rate model may notify from any thread).
class TProposal_Win : public TLayoutDialog, public IEventWaiter {
    Q_OBJECT
public:
    explicit TProposal_Win(QWidget* owner = nullptr);
    ~TProposal_Win() override;

    void SetOrderRate(double rate) { OrderRate = rate; }
    TProposal_Win& SetRates(double rate);
    void SetAtMarket(bool atMarket);
    // Shows the amount in the amount field, which applies it to the grid.
    void SetAmount(double amount);
    void SetKeepAmount(bool keep) { keepAmount_ = keep; }
    // Localises, reloads the grid, opens and shows the dialog modally; mrOk means "place".
    int Execute(QWidget* owner);
    void Localize();
    // Opens the dialog to hedge the position on its account only, selling a buy and buying a
    // sell at the live rate, and places the order on OK; the accounts' selection marks are as
    // before afterwards. The modal result; mrCancel when the pair has no instrument or live rate.
    int ShowHedgeTrade(const TOpenPositionModel& position, QWidget* owner);

    // The checked rows of the grid with their hedge flags and lots and the range, taken when
    // the trader confirmed: closing the dialog puts the grid's amounts back to the defaults.
    // Null until OK ends an Execute.
    const TOrderRequestContainer* ConfirmedRequest() const { return confirmed_.get(); }
    // After mrOk: hands the confirmed request to the order container as a market (or
    // typed-rate) order of the instrument and side at OrderRate; nothing without one.
    void PlaceOrder() const;

    TInputAmountByAccountGrFrame* Grid() const { return grid_; }
    int32_t TraderRange() const { return traderRange_; }
    // The text the confirmation shows for the current fields.
    std::string ConfirmationText() const;

    int32_t InstrumentId = 0;
    TTradeSide Side = TTradeSide::Buy;
    double OrderRate = 0;
    double MarketRate = 0;

    void Notify(void* sender, int32_t eventCode) override;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void done(int result) override;

private:
    // Message boxes; AskYesNo answers true for Yes.
    void ShowError(const std::string& text, const std::string& caption);
    bool AskYesNo(const std::string& text);
    void CreateEntryControls(QWidget* panel);
    Tlayout* LayOutEntryControls(QWidget* panel);
    Tlayout* CreateButtons(QWidget* bottom);
    void LayOutPanels(QWidget* middle, QWidget* entry, Tlayout* entryLayout, QWidget* bottom,
                      Tlayout* buttons);
    void FormShow();
    void FormClose();
    void UpdateTotals();
    void VolumeChanged();
    void RangeChanged();
    void OkClick();
    std::unique_ptr<TOrderRequestContainer> BuildOrderRequest() const;
    bool Sell() const { return Side == TTradeSide::Sell; }
    double SideRate(const TDealingRatesModel& model) const;
    void ShowRate(double rate);

    QLabel* msgPanel_ = nullptr;
    QLabel* rateLabel_ = nullptr;
    QLabel* volumeLabel_ = nullptr;
    QLabel* trLabel_ = nullptr;
    QLabel* accountLabel_ = nullptr;
    QLabel* totalCapLabel_ = nullptr;
    QLabel* totalLabel_ = nullptr;
    TCurrencyMaskEditACT* rateEdit_ = nullptr;
    TCurrencyMaskEditACT* volumeEdit_ = nullptr;
    QLineEdit* trEdit_ = nullptr;
    QCheckBox* chkPAM_ = nullptr;
    TInputAmountByAccountGrFrame* grid_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    TborderLayout* border_ = nullptr;
    std::unique_ptr<TPAMAmountField> pam_;

    bool atMarket_ = false;
    bool keepAmount_ = false;
    bool loading_ = false;
    bool confirming_ = false;
    TConfirmWindow* confirm_ = nullptr;
    int32_t traderRange_ = 0;
    std::unique_ptr<TOrderRequestContainer> confirmed_;
    std::string lastValidRange_ = "0";
    TDealingRatesModel* watched_ = nullptr;
    TCurrencyReferenceRatesModel* reference_ = nullptr;
    TInstrumentModel* instrument_ = nullptr;
};

} // namespace korvane
