#pragma once
#include "alerts/TradingSystemHolder.h"
#include "alerts/TradingSystemOutputs.h"
#include "core/ui/LayoutDialog.h"
#include "script/SignalProperty.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QListWidget;
class QSpinBox;
class QTabWidget;

namespace korvane {

class TCurrencyMaskEditACT;
class TSignal;
class TSignalCalcPropFrameNEW;

// The instrument, interval and side a trading system runs on; fixed when its chart gives them.
struct TTradingSystemMarket {
    bool FixedInstrument = true;
    int32_t InstrumentId = -1;
    int32_t IntervalCode = 0;
    std::string Side = "S"; // "S" bid, "B" ask
};

// "Trading System Properties : <name>": a trading system's constants with its instrument,
// interval and side, the account and amount it trades with, and each trading output's range,
// confirming events and hedge. It edits copies; OK checks the account and amount, gives every
// output's action the account list with the chosen account on, and writes back what differs.
// The settings of an instance that trades can be looked at, not changed (OK disabled). Created,
// shown and freed by ShowTradingSystemParams; main thread.
class TTradingSysytemParams : public TLayoutDialog {
    Q_OBJECT
public:
    explicit TTradingSysytemParams(QWidget* owner = nullptr);

    // The system (a definition copy or a running instance) whose outputs are edited.
    void SetTradingSystem(TSignal& system);
    // Which constants are read-only; may be null.
    void SetDefinition(const TSignal* definition);
    void SetMarket(const TTradingSystemMarket& market);
    void SetParameters(TSignalPropertyList& parameters);
    void SetTradingInfo(const TTradingInfo& info);
    void Localize();

    const TTradingSystemMarket& Market() const { return market_; }
    const TTradingInfo& TradingInfo() const { return info_; }
    bool Changed() const { return changed_; }

    QTabWidget* ParamsPages = nullptr;
    TSignalCalcPropFrameNEW* SignalCalcPropFrame = nullptr;
    QComboBox* AccountComboBox = nullptr;
    TCurrencyMaskEditACT* AmountEdit = nullptr;
    QListWidget* TradingVariables = nullptr;
    QSpinBox* TradersRange = nullptr;
    QSpinBox* EachTickCount = nullptr;
    QCheckBox* HedgeCheckBox = nullptr;
    QPushButton* OKButton = nullptr;

protected:
    void done(int result) override;

private:
    void FillTradingVariables();
    void FillAccounts();
    void AccountChanged();
    void ShowTradingVariable(int row);
    void StoreTradingVariable(int row);
    bool CheckAccount();
    void ApplyAccountToActions();
    // Writes the edited values back; true when any differs.
    bool Apply();

    TSignal* system_ = nullptr;
    TTradingSystemPointDescriptorList outputs_;
    TSignalPropertyList parameters_;
    TSignalPropertyList* callerParameters_ = nullptr;
    TTradingSystemMarket market_;
    TTradingInfo info_;
    TTradingInfo accountBefore_;
    int shownRow_ = -1;
    bool changed_ = false;
};

// The result of the dialog: the modal result, and whether OK changed anything.
struct TTradingSystemParamsResult {
    int ModalResult = mrCancel;
    bool Changed = false;
};

// Shows the dialog for the system; on OK the market, the parameters, the trading info and the
// system's output actions take the edited values.
TTradingSystemParamsResult ShowTradingSystemParams(TTradingSystemMarket& market,
                                                   TSignalPropertyList& parameters, TSignal& system,
                                                   const TSignal* definition, TTradingInfo& info);

} // namespace korvane
