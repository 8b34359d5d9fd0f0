/*
 * Builds and runs a two-tab modal dialog that edits a trading system's constants, its instrument,
 * interval and side, the account and amount it trades with, and each trading output's range, tick
 * count and hedge flag. The Set* calls load the caller's data into private members (outputs_,
 * parameters_, market_, info_). ShowTradingSystemParams calls them in the order trading info,
 * system, market, definition, parameters, and then calls exec. All trading outputs share one set
 * of three editors, and shownRow_ records which list row those editors currently belong to. On OK,
 * done commits the constants frame and checks the account. It then spreads the account over every
 * output action, and Apply writes back only what differs; Changed() reports whether anything did.
 */
#include "alerts/ui/TradingSystemParams.h"

#include "alerts/TradingInstance.h"
#include "alerts/ui/ConstantsFrame.h"
#include "alerts/ui/OkCancelButtons.h"
#include "core/Dictionary.h"
#include "core/FloatText.h"
#include "core/MessageBox.h"
#include "core/NumberText.h"
#include "core/ui/CurrencyMaskEdit.h"
#include "core/ui/DialogFont.h"
#include "core/ui/MessageDlg.h"
#include "core/ui/QtText.h"
#include "market/AccountCalculations.h"
#include "market/AccountContainer.h"
#include "script/Signal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Item data role under which each list row keeps the index of its output in outputs_. Only
// trading-enabled outputs get rows, so a row number and an output index can differ.
constexpr int OutputRole = Qt::UserRole;
// Upper bound of the Traders' Range spin box, whose lower bound is 0.
constexpr int MaxTradersRange = 99;
// Upper bound of the Each Tick Count spin box, whose lower bound is 1.
constexpr int MaxEventCount = 1024;
constexpr int AmountDigits = 10;

// Maps a combo index to the account at the same position in the container. This relies on
// FillAccounts adding accounts in container order. An index of -1 (no selection) or one past the
// current count yields nullptr.
const TAccountModel* AccountAt(int row) {
    return row >= 0 && row < AccountContainer().Count() ? &AccountContainer().Items(row) : nullptr;
}

} // namespace

// Two tabs: the constants frame in trading mode, whose tab text is set later by Localize, and a
// trading tab whose text is fixed here.
TTradingSysytemParams::TTradingSysytemParams(QWidget* owner) : TLayoutDialog(owner) {
    setObjectName(QStringLiteral("TradingSysytemParams"));
    ParamsPages = new QTabWidget(this);
    ParamsPages->setObjectName(QStringLiteral("ParamsPgControl"));
    SignalCalcPropFrame = new TSignalCalcPropFrameNEW(nullptr);
    SignalCalcPropFrame->SetTradingMode();
    ParamsPages->addTab(SignalCalcPropFrame, QString());

    auto* trading = new QWidget;
    trading->setObjectName(QStringLiteral("TradingTabSheet"));
    auto* accountBox = new QGroupBox(QStringLiteral("Account"));
    auto* accountRow = new QGridLayout(accountBox);
    accountRow->setHorizontalSpacing(4);
    accountRow->setVerticalSpacing(8);
    AccountComboBox = new QComboBox;
    AccountComboBox->setObjectName(QStringLiteral("AccountComboBox"));
    AmountEdit = new TCurrencyMaskEditACT;
    AmountEdit->setObjectName(QStringLiteral("AmountEdit"));
    // Only the digits before the decimal point are fixed here. The digits after it depend on the
    // selected account and are set in AccountChanged.
    AmountEdit->SetBeforePoint(AmountDigits);
    AmountEdit->SetDcmSeparator(QLatin1Char(DecimalSeparator()));
    accountRow->addWidget(new QLabel(QStringLiteral("Account:")), 0, 0);
    accountRow->addWidget(AccountComboBox, 0, 1);
    accountRow->addWidget(new QLabel(QStringLiteral("Amount:")), 0, 2);
    accountRow->addWidget(AmountEdit, 0, 3);
    // Equal stretch on all four columns keeps the two labels and the two editors at equal widths.
    for (int c = 0; c < 4; ++c)
        accountRow->setColumnStretch(c, 1);

    auto* variablesBox = new QGroupBox(QStringLiteral("Trading Variables"));
    auto* variablesRow = new QHBoxLayout(variablesBox);
    variablesRow->setSpacing(6);
    TradingVariables = new QListWidget;
    TradingVariables->setObjectName(QStringLiteral("TradingVariablesList"));
    TradingVariables->setMaximumWidth(180);
    TradersRange = new QSpinBox;
    TradersRange->setObjectName(QStringLiteral("TradersRangeEdit"));
    TradersRange->setRange(0, MaxTradersRange);
    EachTickCount = new QSpinBox;
    EachTickCount->setObjectName(QStringLiteral("EachTickCountEdit"));
    EachTickCount->setRange(1, MaxEventCount);
    HedgeCheckBox = new QCheckBox(QStringLiteral("Hedge"));
    HedgeCheckBox->setObjectName(QStringLiteral("HedgeCheckBox"));
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(4);
    fields->setVerticalSpacing(8);
    fields->addWidget(new QLabel(QStringLiteral("Traders' Range:")), 0, 0);
    fields->addWidget(TradersRange, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Each Tick Count:")), 1, 0);
    fields->addWidget(EachTickCount, 1, 1);
    fields->addWidget(HedgeCheckBox, 2, 1);
    // The empty stretch row below the hedge box keeps the three fields at the top.
    fields->setRowStretch(3, 1);
    variablesRow->addWidget(TradingVariables);
    variablesRow->addLayout(fields, 1);

    auto* tradingLayout = new QVBoxLayout(trading);
    tradingLayout->addWidget(accountBox);
    tradingLayout->addWidget(variablesBox, 1);
    ParamsPages->addTab(trading, QStringLiteral("Trading Parameters"));

    // The OK button is kept so that SetTradingSystem can disable it for an instance that is
    // trading.
    const TOkCancelButtons buttons = MakeOkCancelButtons(*this);
    OKButton = buttons.Ok;
    auto* root = new QVBoxLayout(this);
    root->addWidget(ParamsPages, 1);
    root->addLayout(OkCancelRow(buttons, 30));
    setMinimumSize(400, 350);

    // activated fires only on a user's pick, so the setCurrentIndex in FillAccounts does not reach
    // this handler; FillAccounts calls AccountChanged itself.
    connect(AccountComboBox, &QComboBox::activated, this, [this] { AccountChanged(); });
    // The shown values go with the output they were typed for before another one shows.
    connect(TradingVariables, &QListWidget::currentRowChanged, this, [this](int row) {
        // When currentRowChanged fires, shownRow_ still holds the previous row. On the first fill
        // it is -1, so the store does nothing.
        StoreTradingVariable(shownRow_);
        ShowTradingVariable(row);
    });
}

// Edits work on outputs_, which is a member list filled from the system's outputs; the system's
// own actions are touched only by Apply. Localize runs here because the title needs the system's
// name.
void TTradingSysytemParams::SetTradingSystem(TSignal& system) {
    system_ = &system;
    outputs_.AssignFrom(*system.Outputs);
    // An instance that trades is only looked at.
    if (const auto* instance = dynamic_cast<const ITradingInstance*>(&system);
        instance && instance->IsTrading())
        OKButton->setEnabled(false);
    // Must follow the filling of outputs_, because the list rows are built from it.
    FillTradingVariables();
    FillAccounts();
    Localize();
}

void TTradingSysytemParams::SetDefinition(const TSignal* definition) {
    SignalCalcPropFrame->SetDefinition(definition);
}

// market_ is the baseline that Apply compares against. The frame gets the fixed flag as well as
// the values, and its instrument rows are rebuilt here.
void TTradingSysytemParams::SetMarket(const TTradingSystemMarket& market) {
    market_ = market;
    SignalCalcPropFrame->SetMarket(market.FixedInstrument, market.InstrumentId, market.IntervalCode,
                                   market.Side);
    SignalCalcPropFrame->FillInstrumentRows();
}

// The frame edits parameters_. The caller's list is kept only by pointer, so that Apply can write
// back when the values differ.
void TTradingSysytemParams::SetParameters(TSignalPropertyList& parameters) {
    callerParameters_ = &parameters;
    parameters_.AssignFrom(parameters);
    SignalCalcPropFrame->LoadTexts();
    SignalCalcPropFrame->SetProperties(&parameters_);
}

// accountBefore_ is the snapshot that done compares with, so an account change counts even when no
// action changed. FillAccounts runs again in SetTradingSystem, and the later call decides the
// selection.
void TTradingSysytemParams::SetTradingInfo(const TTradingInfo& info) {
    info_.Assign(info);
    accountBefore_.Assign(info);
    FillAccounts();
}

void TTradingSysytemParams::Localize() {
    ApplyDialogFont(this);
    setWindowTitle(Term(85085, "Trading System Properties") + QStringLiteral(" : ") +
                   (system_ ? ToQ(system_->GetName()) : QString()));
    ParamsPages->setTabText(0, Term(85086, "System parameters"));
    SignalCalcPropFrame->LoadTexts();
}

// Signals are blocked so that clear and setCurrentRow do not fire the row handler, which would
// store the editors into a wrong output. Example: outputs 0 (not trading), 1 and 2 (trading) give
// rows 0 and 1 holding output indexes 1 and 2.
void TTradingSysytemParams::FillTradingVariables() {
    TradingVariables->blockSignals(true);
    TradingVariables->clear();
    // Reset before any row exists, so the next row change stores into no output at all.
    shownRow_ = -1;
    for (int i = 0; i < outputs_.Count(); ++i)
        if (outputs_.Output(i).tradingEnabled) {
            auto* item = new QListWidgetItem(ToQ(outputs_.Output(i).VarName), TradingVariables);
            item->setData(OutputRole, i);
        }
    TradingVariables->blockSignals(false);
    if (TradingVariables->count() > 0) {
        TradingVariables->blockSignals(true);
        TradingVariables->setCurrentRow(0);
        TradingVariables->blockSignals(false);
        // Called directly because the row-change signal was blocked when row 0 was selected.
        ShowTradingVariable(0);
    }
}

// shownRow_ is set even for -1 or an out-of-range row. In that case the editors keep the values of
// the last output shown.
void TTradingSysytemParams::ShowTradingVariable(int row) {
    shownRow_ = row;
    const QListWidgetItem* item = TradingVariables->item(row);
    if (!item)
        return;
    // The row's OutputRole data gives the index of the output in outputs_.
    const TtradingAction& action = outputs_.Output(item->data(OutputRole).toInt()).Action;
    TradersRange->setValue(action.traderRange);
    EachTickCount->setValue(action.eventCount);
    HedgeCheckBox->setChecked(action.hedge);
}

// Writes the three editors into the output behind the given row. A row of -1 or any other row
// without an item does nothing.
void TTradingSysytemParams::StoreTradingVariable(int row) {
    const QListWidgetItem* item = TradingVariables->item(row);
    if (!item)
        return;
    TtradingAction& action = outputs_.Output(item->data(OutputRole).toInt()).Action;
    action.traderRange = TradersRange->value();
    action.eventCount = EachTickCount->value();
    action.hedge = HedgeCheckBox->isChecked();
}

// Selects the first account whose number matches info_.AccountNumber, else the first account, else
// nothing (-1). AccountChanged then sets the decimals and puts in the account's TR value. The
// final SetValue replaces that value with info_.Amount, so only the decimal count survives here.
void TTradingSysytemParams::FillAccounts() {
    AccountComboBox->clear();
    int chosen = -1;
    for (int i = 0; i < AccountContainer().Count(); ++i) {
        const TAccountModel& account = AccountContainer().Items(i);
        AccountComboBox->addItem(ToQ(account.acct_n));
        if (chosen < 0 && account.acct_n == info_.AccountNumber)
            chosen = i;
    }
    AccountComboBox->setCurrentIndex(chosen >= 0 ? chosen : (AccountComboBox->count() > 0 ? 0 : -1));
    AccountChanged();
    AmountEdit->SetValue(info_.Amount);
}

// On a user's pick, the amount is replaced by the account's TR text, parsed with either decimal
// separator. The digits after the point follow the account's minimum lot size.
void TTradingSysytemParams::AccountChanged() {
    const TAccountModel* account = AccountAt(AccountComboBox->currentIndex());
    if (!account)
        return;
    AmountEdit->SetAfterPoint(AccountMinLotSize(*account));
    AmountEdit->SetValue(StrToFloatAnySep(account->TR));
}

// Rejects a missing account, and an amount that is invalid, zero or negative; !(amount > 0) also
// rejects NaN. info_ is written only after both checks pass, and it is what done compares with
// accountBefore_.
bool TTradingSysytemParams::CheckAccount() {
    const TAccountModel* account = AccountAt(AccountComboBox->currentIndex());
    if (!account) {
        ShowMessageDlg("Account not selected.", TMsgDlgType::mtWarning, MsgDlgButtons({mbOK}));
        return false;
    }
    const double amount = AmountEdit->Value();
    if (AmountEdit->Invalid() || !(amount > 0)) {
        ShowMessageBox(Dictionary().GetText("OrdersRequestmsgMustNumberInVolume",
                                            "You must enter number in Amount field!"),
                       Dictionary().GetText("msgError", "Error"), TMsgDlgType::mtWarning);
        return false;
    }
    int64_t id = -1;
    TryParseInt(account->acct_id, id);
    info_.AccountId = id;
    info_.AccountNumber = account->acct_n;
    info_.Amount = amount;
    return true;
}

// Every output, not only the trading-enabled ones, gets its account list cleared and rebuilt with
// every known account. Only accounts whose number matches the chosen one are flagged on, and each
// action takes the same amount. Example: with accounts A and B and B chosen, the calls are
// setAinfo(A, false, amount) and setAinfo(B, true, amount).
void TTradingSysytemParams::ApplyAccountToActions() {
    for (int i = 0; i < outputs_.Count(); ++i) {
        TtradingAction& action = outputs_.Output(i).Action;
        action.ClearAccounts();
        action.amount = info_.Amount;
        for (int a = 0; a < AccountContainer().Count(); ++a) {
            const TAccountModel& account = AccountContainer().Items(a);
            action.setAinfo(account.acct_id, account.acct_n == info_.AccountNumber, info_.Amount);
        }
    }
}

// Checks run in this order: market first, then constants, then actions. Once changed is true the
// action comparison loop stops early, yet the actions are still written below. The caller's
// parameters are written before the outputs' type is checked, so they update even when there are
// no actions.
bool TTradingSysytemParams::Apply() {
    const TTradingSystemMarket before = market_;
    SignalCalcPropFrame->ReadInstrumentRows();
    market_.InstrumentId = SignalCalcPropFrame->InstrumentId();
    market_.IntervalCode = SignalCalcPropFrame->IntervalCode();
    market_.Side = SignalCalcPropFrame->Side();
    bool changed = market_.InstrumentId != before.InstrumentId ||
                   market_.IntervalCode != before.IntervalCode || market_.Side != before.Side;
    if (callerParameters_ && !parameters_.SameValues(*callerParameters_)) {
        callerParameters_->AssignFrom(parameters_);
        changed = true;
    }
    auto* list = dynamic_cast<TTradingSystemPointDescriptorList*>(system_->Outputs.get());
    if (!list)
        return changed; // not a trading system's outputs: no actions to write
    TTradingSystemPointDescriptorList& outputs = *list;
    // An edited output past the end of the system's list counts as a change.
    for (int i = 0; i < outputs_.Count() && !changed; ++i)
        changed = i >= outputs.Count() || !outputs.Output(i).Action.SameSettings(outputs_.Output(i).Action);
    if (!changed)
        return false;
    // Only the actions are edited here; the running counters stay the instance's own.
    for (int i = 0; i < outputs_.Count(); ++i) {
        // Each edited output is matched to the system's output by VarName, not by position.
        const TTradingSystemPointDescriptor& edited = outputs_.Output(i);
        TTradingSystemPointDescriptor* target = nullptr;
        for (int t = 0; t < outputs.Count() && !target; ++t)
            if (outputs.Output(t).VarName == edited.VarName)
                target = &outputs.Output(t);
        if (!target)
            break;
        target->Action.CopyFrom(edited.Action);
    }
    return true;
}

// Order matters: the frame commits the constants, the shown output's editors are stored, and the
// account is checked before it is spread. Any failure returns without calling the base done, which
// keeps the dialog open.
void TTradingSysytemParams::done(int result) {
    if (result == mrOk) {
        if (!SignalCalcPropFrame->EndEdit())
            return;
        StoreTradingVariable(shownRow_);
        if (!CheckAccount())
            return;
        ApplyAccountToActions();
        const bool otherAccount = info_.AccountId != accountBefore_.AccountId ||
                                  info_.AccountNumber != accountBefore_.AccountNumber ||
                                  info_.Amount != accountBefore_.Amount;
        // Apply is on the left of ||, so it always runs. An account change alone still reports a
        // change.
        changed_ = Apply() || otherAccount;
    }
    TLayoutDialog::done(result);
}

// On Cancel the caller's market and info stay as they were. Parameters and output actions are
// written only by Apply during OK, so they are already updated when exec returns.
TTradingSystemParamsResult ShowTradingSystemParams(TTradingSystemMarket& market,
                                                   TSignalPropertyList& parameters, TSignal& system,
                                                   const TSignal* definition, TTradingInfo& info) {
    // The dialog has no owner and lives on the stack, so it is freed when this function returns.
    TTradingSysytemParams dialog;
    dialog.SetTradingInfo(info);
    dialog.SetTradingSystem(system);
    dialog.SetMarket(market);
    dialog.SetDefinition(definition);
    dialog.SetParameters(parameters);
    TTradingSystemParamsResult result;
    result.ModalResult = dialog.exec();
    if (result.ModalResult == mrOk) {
        market = dialog.Market();
        info.Assign(dialog.TradingInfo());
        result.Changed = dialog.Changed();
    }
    return result;
}

} // namespace korvane
