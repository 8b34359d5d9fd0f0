/*
 * A modal dialog that moves one pending order, or a consolidated group, to a new rate. The caller
 * sets the order (and optionally a proposed rate) and then calls ShowModal. ShowModal shapes the
 * form for entry or stop/limit orders and runs SetUp, which resolves the instrument, dealing rate
 * and entry quote, fills the fields and starts watching the pair's rates. UpdateBoundary derives
 * the rule and boundary from the quote, RateChanged refreshes them as the market moves, RateEdited
 * checks typing live, and OkClick or RemoveClick act on the order. done stops the watch and clears
 * instrument_, which the handlers test before doing any work.
 */
#include "orders/ui/ChangeOrderRateWindow.h"

#include "core/Dictionary.h"
#include "core/NumberText.h"
#include "core/VarParser.h"
#include "core/ui/CurrencyMaskEdit.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"
#include "core/ui/SelfSizingControls.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/OrderListContainer.h"
#include "market/RateFormat.h"
#include "orders/AccountAmounts.h"
#include "core/ui/QuestionDialogs.h"
#include "orders/ui/RemoveOrderDialog.h"

#include <QSignalBlocker>

namespace korvane {

// Cells are placed as (column, row) on a four-column, two-row grid: the amount goes in row 0, and
// the rate field, direction sign and boundary go in row 1.
TChangeOrderRateWindow::TChangeOrderRateWindow(QWidget* owner) : TOrderDialogBase(owner, true, 4, 2, 5, 5) {
    setObjectName(QStringLiteral("TChangeOrderRateWindow"));
    AmountLabel = AddLabel("AmountLabel", 0, 0);
    AmountValue_Label = AddLabel("AmountValue_Label", 1, 0);
    RateLabel = AddLabel("RateLabel", 0, 1);
    RateMaskEdit = new TCurrencyMaskEditACT(this);
    AddEdit(RateMaskEdit, "RateMaskEdit", 1, 1, 100);
    Direction_Label = AddLabel("Direction_Label", 2, 1);
    InfoLabel = AddLabel("InfoLabel", 3, 1);
    OKBitBtn = AddButton("OKBitBtn");
    OKBitBtn->setDefault(true);
    CancelBitBtn = AddButton("CancelBitBtn");
    RemoveBitBtn = AddButton("RemoveBitBtn");
    connect(OKBitBtn, &QPushButton::clicked, this, &TChangeOrderRateWindow::OkClick);
    connect(CancelBitBtn, &QPushButton::clicked, this, &TLayoutDialog::reject);
    connect(RemoveBitBtn, &QPushButton::clicked, this, &TChangeOrderRateWindow::RemoveClick);
    // Every change of the rate text re-validates it through RateEdited.
    connect(RateMaskEdit, &QLineEdit::textChanged, this, &TChangeOrderRateWindow::RateEdited);
    FinishBuilding();
}

void TChangeOrderRateWindow::ShowError(const std::string& text) {
    TMessageDialog::Execute(1, "Velmora", this, 0, {Dictionary().GetText("ButtonOK", "OK")}, text);
}

void TChangeOrderRateWindow::SetOrder(IOrderListModelPtr order) {
    order_ = std::move(order);
    group_.reset();
}

void TChangeOrderRateWindow::SetConsolidatedOrder(TPAMOrderListPtr group) {
    // When the group is null or has no first order, both members end up null and ShowModal returns
    // mrCancel without showing anything.
    order_ = group ? group->FirstOrder() : nullptr;
    group_ = order_ ? std::move(group) : nullptr;
}

void TChangeOrderRateWindow::ProposeRate(double rate) {
    proposedRate_ = rate;
    // Read by the next SetUp, which shows this rate once and then clears the flag.
    useProposed_ = true;
}

bool TChangeOrderRateWindow::IsEntry() const {
    // Only condition types "ES" and "EL" count as entry orders, and a null order is not one.
    return order_ && (order_->CondType() == "ES" || order_->CondType() == "EL");
}

int TChangeOrderRateWindow::ShowModal() {
    if (!order_)
        return mrCancel;
    ApplyDialogFont(this);
    AmountLabel->SetCaption(Term("ChangeOrderRateWindowAmount", "Amount"));
    RateLabel->SetCaption(Term("ChangeOrderRateWindowRateLabel", "Rate"));
    OKBitBtn->SetCaption(Term("ChangeOrderRateWindowSubmitButton", "Submit"));
    CancelBitBtn->SetCaption(Term("ButtonCancel", "Cancel"));
    RemoveBitBtn->SetCaption(Term("ChangeOrderRateWindowRemoveButton", "Remove"));
    // Entry orders show the question message, the amount row and the rate label, and hide Remove.
    // Stop and limit orders hide all three but keep Remove.
    const bool entry = IsEntry();
    MsgPanel->SetCaption(entry ? Term("ChangeOrderRateWindowESELMsg", "Change price ?") : QString());
    MsgPanel->setVisible(entry);
    SetRowShown(0, entry);
    RateLabel->setVisible(entry);
    RemoveBitBtn->setVisible(!entry);
    // SetUp fills the captions and texts before LayOutAgain recomputes the layout.
    SetUp();
    LayOutAgain();
    return TOrderDialogBase::ShowModal();
}

void TChangeOrderRateWindow::SetUp() {
    const std::string type = order_->CondType();
    TVarParser caption;
    caption.AddVar("ordern", order_->OrderNumber());
    caption.AddVar("rate", order_->RateText());
    // A consolidated order gets a fixed title. Otherwise "S" picks the stop caption, "L" the limit
    // caption and any other type the plain order caption, with %ordern% and %rate% filled from the
    // order.
    setWindowTitle(group_ ? QStringLiteral("Consolidated Order")
                          : ToQ(caption.Substitute(
                                type == "S" ? Dictionary().GetText("ChangeOrderRateWindowStopCaption",
                                                                   "%ordern% Stop: %rate%")
                                : type == "L"
                                    ? Dictionary().GetText("ChangeOrderRateWindowLimitCaption", "%ordern% Limit: %rate%")
                                    : Dictionary().GetText("ChangeOrderRateWindowESELCaption", "Order %ordern%"))));
    instrument_ = InstrumentContainer().FindById(order_->InstrumentId());
    // The checks run in order and stop at the first miss: no instrument, no dealing rate for its
    // currency pair, or no entry quote. On success LookUpEntryQuote also fills quote_.
    const char* failure = !instrument_ ? "Internal error! In TChangeOrderRateWindow (1)."
                          : !DealingRatesContainer().FindByCurrencies(instrument_->GetCcy1(), instrument_->GetCcy2())
                              ? "Internal error! In TChangeOrderRateWindow (2)."
                          : !LookUpEntryQuote(order_->InstrumentId(), quote_)
                              ? "Internal error! In TChangeOrderRateWindow (3)."
                              : nullptr;
    if (failure) {
        // With instrument_ null, UpdateBoundary and OkClick return at once, and RateEdited treats
        // any text as refused.
        instrument_ = nullptr;
        TMessageDialog::Execute(1, "error", this, 0, {"OK"}, failure);
        return;
    }
    RateMaskEdit->SetAfterPoint(instrument_->Digits());
    AmountValue_Label->SetCaption(ToQ(group_ ? FormatAmountShort(group_->SumLots()) : order_->LotText()));
    {
        // The blocker keeps this fill from triggering RateEdited; the refused mark and the OK
        // state are reset explicitly just below.
        const QSignalBlocker block(RateMaskEdit);
        RateMaskEdit->setText(ToQ(instrument_->FormatRate(useProposed_ ? proposedRate_ : order_->Rate())));
    }
    // The proposed rate applies to this opening only; the next opening shows the order's own rate.
    useProposed_ = false;
    PaintRefused(RateMaskEdit, false);
    OKBitBtn->setEnabled(true);
    // Unwatch in done undoes this watch.
    Watch(DealingRatesContainer().FindByCurrencies(instrument_->GetCcy1(), instrument_->GetCcy2()));
    UpdateBoundary();
}

void TChangeOrderRateWindow::UpdateBoundary() {
    if (!instrument_)
        return;
    // For a stop or limit order, the rule also takes the rate of the order found by
    // IfExecutedOrderId. Entry orders, or an id that finds no order, pass 0.
    double attached = 0;
    if (!IsEntry())
        if (IOrderListModelPtr parent = OrderListContainer().FindById(order_->IfExecutedOrderId()))
            attached = parent->Rate();
    rule_ = ChangeRateRule(quote_, order_->CondType(), order_->Side() == TTradeSide::Sell, attached);
    // The sign and the formatted boundary are all the trader sees of rule_, which OkClick checks
    // the typed rate against.
    Direction_Label->SetCaption(rule_.Above ? QStringLiteral(">") : QStringLiteral("<"));
    InfoLabel->SetCaption(ToQ(instrument_->FormatRate(rule_.Boundary)));
}

void TChangeOrderRateWindow::RateChanged() {
    // quote_ is refreshed first; if the lookup fails, the previous boundary stays on screen.
    if (order_ && instrument_ && LookUpEntryQuote(order_->InstrumentId(), quote_))
        UpdateBoundary();
}

void TChangeOrderRateWindow::RateEdited() {
    double rate = 0;
    // Plausible means the text parses and the instrument accepts the rate as in range. This only
    // marks the field and toggles OK; OkClick repeats the checks with messages.
    const bool plausible =
        instrument_ && ReadAmount(FromQ(RateMaskEdit->text()), rate) && instrument_->IsRateInRange(rate);
    PaintRefused(RateMaskEdit, !plausible);
    OKBitBtn->setEnabled(plausible);
}

void TChangeOrderRateWindow::OkClick() {
    if (!instrument_)
        return;
    double rate = 0;
    // The checks run as parse, then range, then the rule's boundary against the current quote, and
    // each failure shows its own message.
    if (!ReadAmount(FromQ(RateMaskEdit->text()), rate)) {
        ShowError(Dictionary().GetText("OrdersRequestmsgMustNumberInRate", "You must enter number in rate field!"));
        rate = 0;
    }
    if (!instrument_->IsRateInRange(rate)) {
        ShowError(Dictionary().GetText("OrdersRequestmsgRateBoundError", "Rate out of bound +/- 500 pips from market"));
        return;
    }
    if (!ChangeRateAllowed(quote_, rule_, rate)) {
        ShowError(Dictionary().GetText("OrdersRequestStopLimitmsgInvalidRateFormat", "Invalid Rate Format"));
        return;
    }
    // For a consolidated order the new rate goes to the group rather than to its shown first
    // member.
    if (group_)
        group_->ChangeRate(true, false, 0, rate);
    else
        order_->ChangeRate(true, false, 0, rate);
    SetModalResult(mrOk);
}

void TChangeOrderRateWindow::RemoveClick() {
    // The order and group are copied before the dialog closes with mrCancel; the removal question
    // is then shown over the parent widget.
    IOrderListModelPtr order = order_;
    TPAMOrderListPtr group = group_;
    SetModalResult(mrCancel);
    // A single order goes through AskAndDeleteOrder, while a group asks through the remove dialog
    // and calls DeleteAll only on mrOk.
    if (!group) {
        AskAndDeleteOrder(order->OrderId(), order->OrderNumber(), parentWidget());
    } else if (ShowRemoveOrderDialog(order->OrderNumber(), parentWidget()) == mrOk) {
        group->DeleteAll(-1);
    }
}

void TChangeOrderRateWindow::done(int result) {
    // Clearing instrument_ makes a late RateChanged, edit or OK click do nothing; order_ and
    // group_ stay until the next Set call.
    Unwatch();
    instrument_ = nullptr;
    TOrderDialogBase::done(result);
}

} // namespace korvane
