/*
 * Edits the stop or limit rate of an open position, of an entry order, of a stop or limit order
 * itself, or of a consolidated group. The builder functions put what differs into a
 * TStopLimitSubject: number, sides, amount, start rate and the callbacks Base (the live reference
 * rate), Send, Remove and Confirmation. TStopLimit links three edits (rate, Delta P/L and total
 * P/L), and Recalculate derives two of them from whichever the trader typed, checking the rate
 * against the boundary that ComputeBoundary takes from Base. RateChanged repeats this when the
 * watched quote moves. OK validates the rate, asks for confirmation if needed and calls Send,
 * while Remove calls the Remove callback and closes with RemovedResult. ShowStopLimitForModel
 * picks the builder by the model's type.
 */
#include "orders/ui/StopLimitDialog.h"

#include "core/Dictionary.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/VarParser.h"
#include "core/ui/CurrencyMaskEdit.h"
#include "core/ui/GridLayout.h"
#include "core/ui/MessageWindows.h"
#include "core/ui/QtText.h"
#include "core/ui/QuestionDialogs.h"
#include "core/ui/SelfSizingControls.h"
#include "market/AccountContainer.h"
#include "market/CurrencyList.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/OrderListModel.h"
#include "market/RateFormat.h"
#include "market/SettingsContainer.h"
#include "orders/PositionCloseRules.h"
#include "orders/ui/RemoveOrderDialog.h"
#include "settings/ProgramOptions.h"

#include <QLineEdit>

namespace korvane {

namespace {

// Without a ProgramOptions object confirmations count as on; the option itself defaults to on.
bool ConfirmationsOn() {
    TProgramOptions* options = ProgramOptions();
    return !options || options->GetBoolDef("OrderConfirmations", true);
}

} // namespace

TStopLimit::TStopLimit(TStopLimitSubject subject, bool isStop, double startRate, QWidget* owner)
    : TOrderDialogBase(owner, false, 4, 4, 5, 5), subject_(std::move(subject)), isStop_(isStop),
      startRate_(startRate) {
    setObjectName(QStringLiteral("TStopLimit"));
    AddLabel("RateLabel", 0, 0);
    ValueAmountMaskEdit = static_cast<TCurrencyMaskEditACT*>(
        AddEdit(new TCurrencyMaskEditACT, "ValueAmountMaskEdit", 1, 0, 90));
    Direction_Label = AddLabel("Direction_Label", 2, 0);
    InfoLabel = AddLabel("InfoLabel", 3, 0);
    AddLabel("DeltaPLLabel", 0, 1);
    MoneyEdit = AddEdit(new QLineEdit, "MoneyEdit", 1, 1, 90);
    AddLabel("AccountCurLabel", 2, 1);
    AddLabel("GrossPLLabel", 0, 2);
    GroosPLEdit = AddEdit(new QLineEdit, "GroosPLEdit", 1, 2, 90);
    AddLabel("AccountCurLabel2", 2, 2);
    AddLabel("TR_Label", 0, 3);
    TR_Edit = AddEdit(new QLineEdit, "TR_Edit", 1, 3, 90);
    OKButton = AddButton("OKButton");
    CancelButton = AddButton("CancelButton");
    RemoveBitBtn = AddButton("RemoveBitBtn");
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TStopLimit::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(RemoveBitBtn, &QPushButton::clicked, this, &TStopLimit::RemoveBitBtnClick);
    // Each edit's handler records which edit was typed in, so RateChanged can later recompute from
    // that same source.
    connect(ValueAmountMaskEdit, &QLineEdit::textChanged, this, [this] {
        if (loading_)
            return;
        typed_ = TSource::Rate;
        Recalculate(TSource::Rate);
    });
    connect(MoneyEdit, &QLineEdit::textChanged, this, &TStopLimit::DeltaEdited);
    connect(GroosPLEdit, &QLineEdit::textChanged, this, [this] {
        if (loading_)
            return;
        typed_ = TSource::Total;
        Recalculate(TSource::Total);
    });
    connect(TR_Edit, &QLineEdit::textChanged, this, &TStopLimit::RangeEdited);

    const TStopLimitSubject& p = subject_;
    // instrument_ may be null; the code below then keeps the edit's format and falls back to 4
    // digits.
    instrument_ = InstrumentContainer().FindByCurrencies(p.Ccy1, p.Ccy2);
    const TAccountModel* account = AccountContainer().FindAccountById(p.AccountId);
    const std::string currency = account ? account->base_currency : std::string();
    findChild<TlayoutLabel*>(QStringLiteral("AccountCurLabel"))->SetCaption(ToQ(currency));
    findChild<TlayoutLabel*>(QStringLiteral("AccountCurLabel2"))->SetCaption(ToQ(currency));
    if (instrument_) {
        ValueAmountMaskEdit->SetAfterPoint(instrument_->Digits());
        ValueAmountMaskEdit->SetBeforePoint(instrument_->IntegerDigits());
    }
    const TCurrencyReferenceRatesModel* ref =
        CurrencyReferenceRatesContainer().FindByCurrencies(p.Ccy1, p.Ccy2);
    // A missing reference rate or non-positive point size leaves point_ unchanged.
    if (ref && ref->PointSize > 0)
        point_ = ref->PointSize;
    pl_.Amount = p.Amount;
    pl_.OpenRate = p.Rate;
    pl_.Ccy2 = p.Ccy2;
    pl_.AccountCurrency = currency;
    // The per-account conversion mode defaults to 0.
    pl_.ConversionMode = SettingsContainer().GetIntValue("ACCOUNT_PL_CONVERSION_RATE", p.AccountId, 0);
    pl_.SetSides(p.Ccy1, ref ? ref->ContractCurrency : p.Ccy1, p.BuySide);

    // A start rate passed by the caller wins; otherwise the subject's existing stop or limit rate
    // is used, which is 0 when there is none.
    if (startRate_ <= 0)
        startRate_ = p.StartRate;
    Watch(DealingRatesContainer().FindByCurrencies(p.Ccy1, p.Ccy2));
    ComputeBoundary();
    // Remove is offered only when a stop or limit rate already exists.
    RemoveBitBtn->setEnabled(startRate_ > 0);
    ValueAmountMaskEdit->setText(
        ToQ(FormatFixed(startRate_ > 0 ? startRate_ : boundary_.DefaultValue, 12, boundary_.Digits)));
    TR_Edit->setText(QStringLiteral("0"));
    // The Range row is shown only for stops.
    SetRowShown(3, isStop_);
    Localise();
    // The handlers do nothing while loading_ is set; it is cleared only after the initial texts
    // are written, then the first computation runs from the rate edit.
    loading_ = false;
    Recalculate(TSource::Rate);
    FinishBuilding();
    LayOutAgain();
    ValueAmountMaskEdit->setFocus();
}

void TStopLimit::Localise() {
    const TDictionary& d = Dictionary();
    TVarParser parser;
    // Both placeholders get the same number, so the order and trade caption templates both
    // resolve.
    parser.AddVar("traden", subject_.Number);
    parser.AddVar("ordern", subject_.Number);
    std::string caption;
    if (subject_.IsOrder)
        caption = isStop_ ? d.GetText("OrdersRequestOrderStopCaption", "%ordern% Stop")
                          : d.GetText("OrdersRequestOrderLimitCaption", "%ordern% Limit");
    else
        caption = isStop_ ? d.GetText("OrdersRequestTradeStopCaption", "%traden% Stop")
                          : d.GetText("OrdersRequestTradeLimitCaption", "%traden% Limit");
    setWindowTitle(ToQ(parser.Substitute(caption)));
    struct LabelTerm {
        const char* name;
        const char* term;
        const char* def;
    };
    for (const LabelTerm& t : {LabelTerm{"RateLabel", "StopLimitWindowURateLabel", "Rate"},
                               LabelTerm{"DeltaPLLabel", "StopLimitWindowUDeltaPL", "Delta$PL"},
                               LabelTerm{"GrossPLLabel", "StopLimitWindowUTotalPLt", "Total$PL"},
                               LabelTerm{"TR_Label", "OrdersRequestRange", "Range"}})
        findChild<TlayoutLabel*>(QString::fromLatin1(t.name))->SetCaption(Term(t.term, t.def));
    OKButton->SetCaption(Term("ButtonSubmit", "Submit"));
    CancelButton->SetCaption(Term("ButtonCancel", "Cancel"));
    RemoveBitBtn->SetCaption(Term("ChangeOrderRateWindowRemoveButton", "Remove"));
}

void TStopLimit::ComputeBoundary() {
    const int digits = instrument_ ? instrument_->Digits() : 4;
    // The distance is MarketDistancePoints times point_: for example, 5 points at a point size of
    // 0.0001 keep the rate 0.0005 from the base. The base is the live Base() when given, else the
    // subject's rate.
    boundary_ = MakeBoundary(subject_.Side, subject_.Base ? subject_.Base() : subject_.Rate,
                             MarketDistancePoints(isStop_) * point_, point_, digits);
    Direction_Label->SetCaption(QString::fromLatin1(RateSideLabel(boundary_.Side)));
    InfoLabel->SetCaption(ToQ(FormatFixed(boundary_.Boundary, 12, digits)));
}

double TStopLimit::CurrentPL() const {
    // The P/L if the position closed at the current quote; 0 when the pair has no quote.
    const TDealingRatesModel* quote = DealingRatesContainer().FindByCurrencies(subject_.Ccy1, subject_.Ccy2);
    return quote ? pl_.TotalAt(PositionCloseRate(quote->SellRate, quote->BuyRate, pl_.BuySide)) : 0;
}

bool TStopLimit::Recalculate(TSource from) {
    const bool wasLoading = loading_;
    // Without this, each setText below would fire a handler and recompute from the edit just
    // written.
    loading_ = true; // writing one edit must not recompute from it
    OKButton->setEnabled(true);
    const double a = CurrentPL();
    // Money is shown with the account currency's digits, or 2 when the currency is unknown.
    const int decimals = [&] {
        const TCurrency* c = CurrencyList().FindByCode(pl_.AccountCurrency);
        return c ? c->Digits : 2;
    }();
    double x = 0;
    double total = 0;
    if (from == TSource::Rate) {
        x = NumberOr0(ValueAmountMaskEdit->text());
        total = pl_.TotalAt(x);
    } else {
        // Delta is relative to the current P/L: with a current P/L of 120 and a typed Delta of
        // -50, total is 70 and the rate is RateForTotal(70).
        total = from == TSource::Total ? NumberOr0(GroosPLEdit->text()) : a + NumberOr0(MoneyEdit->text());
        x = pl_.RateForTotal(total);
    }
    const bool valid = IsRateBeyondBoundary(x, boundary_, instrument_);
    // Only a valid rate rewrites the other edits and clears every red mark; otherwise only the
    // edit typed in turns red and OK is disabled until a valid value is entered.
    if (valid) {
        if (from != TSource::Rate)
            ValueAmountMaskEdit->setText(ToQ(FormatFixed(x, 12, boundary_.Digits)));
        if (from != TSource::Total)
            GroosPLEdit->setText(ToQ(FormatFixed(total, 14, decimals)));
        if (from != TSource::Delta)
            MoneyEdit->setText(ToQ(FormatFixed(total - a, 14, decimals)));
        for (QLineEdit* e : {static_cast<QLineEdit*>(ValueAmountMaskEdit), MoneyEdit, GroosPLEdit})
            PaintRefused(e, false);
    } else {
        PaintRefused(from == TSource::Rate ? ValueAmountMaskEdit
                                           : (from == TSource::Delta ? MoneyEdit : GroosPLEdit),
                     true);
        OKButton->setEnabled(false);
    }
    // The earlier flag is restored, so a call made while loading_ was already set leaves it set.
    loading_ = wasLoading;
    return valid;
}

void TStopLimit::DeltaEdited() {
    if (loading_)
        return;
    typed_ = TSource::Delta;
    // For a stop, the text goes through NormaliseStopPLText; for a limit, only an empty text is
    // replaced, by "0".
    if (isStop_ || MoneyEdit->text().isEmpty()) {
        // The Delta$PL of a stop is never positive.
        const QString text = MoneyEdit->text();
        const QString fixed = isStop_ ? ToQ(NormaliseStopPLText(FromQ(text), "-0")) : QStringLiteral("0");
        if (fixed != text) {
            const int caret = MoneyEdit->cursorPosition();
            // The signal is blocked so the rewrite does not re-enter this handler; the caret moves
            // one place right, up to the text's end.
            const QSignalBlocker block(MoneyEdit);
            MoneyEdit->setText(fixed);
            MoneyEdit->setCursorPosition(std::min(static_cast<int>(fixed.size()), caret + 1));
        }
    }
    Recalculate(TSource::Delta);
}

void TStopLimit::RangeEdited() {
    if (loading_)
        return;
    bool refused = false;
    // ClampTraderRange sets refused for a value it will not accept; an accepted text is left
    // without a message.
    const std::string kept = ClampTraderRange(FromQ(TR_Edit->text()), refused);
    if (!refused)
        return;
    int value = 0;
    const bool isNumber = TryParseInt(FromQ(TR_Edit->text()), value);
    ShowOrderMessage(this, 0, "OrdersRequestmsgTRRangeError", "Range allow only values from 0 to 99.");
    if (isNumber) { // text that is not a number is left as it is
        const QSignalBlocker block(TR_Edit);
        TR_Edit->setText(ToQ(kept));
    }
}

void TStopLimit::OKButtonClick() {
    double rate = 0;
    // Text that does not parse shows the format message and is then checked as rate 0.
    if (!TryParseFloat(FromQ(ValueAmountMaskEdit->text()), rate)) {
        ShowOrderMessage(this, 0, "OrdersRequestStopLimitmsgInvalidRateFormat", "Invalid rate format!");
        rate = 0;
    }
    if (!IsRateBeyondBoundary(rate, boundary_, instrument_)) {
        ShowOrderMessage(this, 0, "OrdersRequestStopLimitmsgRateIncorrect", "Rate incorrect!");
        return;
    }
    int32_t range = 0;
    // A range that does not parse is sent as 0.
    if (!TryParseInt(FromQ(TR_Edit->text()), range))
        range = 0;
    // Declining the confirmation keeps the dialog open, and nothing is sent.
    if (subject_.Confirmation && ConfirmationsOn() &&
        TConfirmWindow::Execute(subject_.Confirmation(rate), this) != mrOk)
        return;
    if (subject_.Send)
        subject_.Send(range, rate);
    SetModalResult(mrOk);
}

void TStopLimit::RemoveBitBtnClick() {
    // Whether and what gets deleted, and whether the trader is asked, depends on the subject's
    // Remove callback.
    if (subject_.Remove)
        subject_.Remove(this);
    SetModalResult(RemovedResult);
}

void TStopLimit::RateChanged() {
    // The boundary moves with the live base before the typed rate is checked again.
    ComputeBoundary();
    const double x = NumberOr0(ValueAmountMaskEdit->text());
    if (IsRateBeyondBoundary(x, boundary_, instrument_)) {
        // From what the trader typed, not from where the focus is: tabbing past a P/L edit must
        // not make a typed rate follow the market.
        Recalculate(typed_);
        return;
    }
    // A rate that is no longer beyond the boundary is replaced by the new default. The caret and
    // selection are kept, and the signal block keeps typed_ as it was.
    const int caret = ValueAmountMaskEdit->cursorPosition();
    const int selection = ValueAmountMaskEdit->selectionLength();
    {
        const QSignalBlocker block(ValueAmountMaskEdit);
        ValueAmountMaskEdit->setText(ToQ(FormatFixed(boundary_.DefaultValue, 12, boundary_.Digits)));
    }
    ValueAmountMaskEdit->setCursorPosition(caret);
    if (selection > 0)
        ValueAmountMaskEdit->setSelection(caret, selection);
    Recalculate(TSource::Rate);
}

namespace {

// The rate a protective order is measured from: an entry order's rate across the spread, or
// the closing rate of a position, at the live quotes.
double LiveBase(const std::string& ccy1, const std::string& ccy2, bool entryOrder, double rate, bool buySide,
                double fallback) {
    const TDealingRatesModel* quote = DealingRatesContainer().FindByCurrencies(ccy1, ccy2);
    // Without a quote the fallback is returned: a rate from the subject, not a live one.
    if (!quote)
        return fallback;
    // For an entry order the spread is BuyRate minus SellRate.
    return entryOrder ? EntryOrderBase(rate, quote->BuyRate - quote->SellRate, buySide)
                      : PositionCloseRate(quote->SellRate, quote->BuyRate, buySide);
}

// A null order gives 0, which the dialog treats as "no existing rate".
double RateOf(const IOrderListModelPtr& order) {
    return order ? order->Rate() : 0;
}

} // namespace

TStopLimitSubject PositionSubject(const TOpenPositionPtr& position, bool isStop) {
    TStopLimitSubject s;
    const TOpenPositionModel& p = *position;
    s.Number = p.TradeNumber;
    s.AccountId = p.AccountId;
    s.Ccy1 = p.Ccy1;
    s.Ccy2 = p.Ccy2;
    s.BuySide = p.Side == TTradeSide::Buy;
    s.Side = StopLimitSide(isStop, s.BuySide);
    s.Amount = p.AmountValue;
    s.Rate = p.OpenRateValue;
    const IOrderListModelPtr attached = isStop ? p.StopOrder : p.LimitOrder;
    // The start rate comes from the attached order; else from the position's stop or limit rate
    // text, when that parses; else it stays at the subject's default.
    double own = 0;
    if (attached)
        s.StartRate = attached->Rate();
    else if (TryRateTextToFloat(isStop ? p.StopRateText : p.LimitRateText, own))
        s.StartRate = own;
    // The base is the position's live closing rate, or its last CloseRateValue when the pair has
    // no quote.
    s.Base = [position, buy = s.BuySide] {
        return LiveBase(position->Ccy1, position->Ccy2, false, 0, buy, position->CloseRateValue);
    };
    s.Send = [position, isStop](int32_t range, double rate) {
        position->SetStopOrLimit(isStop, range, rate);
    };
    // Without an attached order nothing is deleted.
    s.Remove = [attached](QWidget* owner) {
        if (attached)
            AskAndDeleteOrder(attached->OrderId(), attached->OrderNumber(), owner);
    };
    s.Confirmation = [position, isStop](double rate) {
        // The confirmation shows the lots in units, an amount of rate × units with 2 decimals, and
        // the rate with the instrument's digits (4 without one).
        const double units = LotsInUnits(*position, position->Lots);
        const TInstrumentModel* instrument =
            InstrumentContainer().FindByCurrencies(position->Ccy1, position->Ccy2);
        return ClosingOrderConfirmation(*position, units, FormatFixed(rate * units, 14, 2),
                                        FormatFixed(rate, 12, instrument ? instrument->Digits() : 4),
                                        isStop ? "Stop Loss" : "Limit Profit");
    };
    return s;
}

TStopLimitSubject OrderSubject(const IOrderListModelPtr& order, bool isStop) {
    TStopLimitSubject s;
    const IOrderListModel& o = *order;
    s.IsOrder = true;
    s.Number = o.OrderNumber();
    s.AccountId = o.AccountId();
    s.Ccy1 = o.Ccy1();
    s.Ccy2 = o.Ccy2();
    s.Amount = o.AmountValue();
    // An entry order is measured from its own side and rate across the live spread; its first
    // ChangeRate argument is false.
    if (o.IsEntryOrder()) {
        s.BuySide = o.Side() == TTradeSide::Buy;
        s.Side = StopLimitSide(isStop, s.BuySide);
        s.Rate = o.Rate();
        s.StartRate = RateOf(isStop ? o.StopOrder() : o.LimitOrder());
        s.Base = [order, buy = s.BuySide] {
            return LiveBase(order->Ccy1(), order->Ccy2(), true, order->Rate(), buy, order->Rate());
        };
        s.Send = [order, isStop](int32_t range, double rate) {
            order->ChangeRate(false, isStop, range, rate);
        };
        const IOrderListModelPtr attached = isStop ? o.StopOrder() : o.LimitOrder();
        // Deletes the attached stop or limit order or, when there is none, the entry order itself;
        // the trader is asked first.
        s.Remove = [order, attached](QWidget* owner) {
            const IOrderListModelPtr target = attached ? attached : order;
            AskAndDeleteOrder(target->OrderId(), target->OrderNumber(), owner);
        };
        return s;
    }
    // A stop or limit order itself: its side, rate and base are its parent's.
    s.StartRate = o.Rate();
    const IDataModelPtr parent = o.Parent();
    const auto parentOrder = std::dynamic_pointer_cast<IOrderListModel>(parent);
    const auto parentTrade = std::dynamic_pointer_cast<TOpenPositionModel>(parent);
    if (parentOrder) {
        s.BuySide = parentOrder->Side() == TTradeSide::Buy;
        s.Rate = parentOrder->Rate();
    } else if (parentTrade) {
        s.BuySide = parentTrade->Side == TTradeSide::Buy;
        s.Rate = parentTrade->OpenRateValue;
    } else {
        s.BuySide = o.Side() != TTradeSide::Buy; // a closing order goes the other way than its position
        s.Rate = o.Rate();
    }
    // The side follows the order's own CondType, where "S" counts as a stop, not the isStop
    // argument.
    s.Side = StopLimitSide(o.CondType() == "S", s.BuySide);
    // With a parent order the base is measured across the spread from that order's rate; otherwise
    // it is the closing rate, falling back to the trade's close rate or this order's rate.
    s.Base = [order, parentOrder, parentTrade, buy = s.BuySide] {
        if (parentOrder)
            return LiveBase(order->Ccy1(), order->Ccy2(), true, parentOrder->Rate(), buy,
                            parentOrder->Rate());
        return LiveBase(order->Ccy1(), order->Ccy2(), false, 0, buy,
                        parentTrade ? parentTrade->CloseRateValue : order->Rate());
    };
    s.Send = [order, isStop](int32_t range, double rate) { order->ChangeRate(true, isStop, range, rate); };
    s.Remove = [order](QWidget* owner) { AskAndDeleteOrder(order->OrderId(), order->OrderNumber(), owner); };
    return s;
}

TStopLimitSubject ConsolidatedPositionSubject(const TPAMOpenPositionPtr& group, bool isStop) {
    // Built on the first trade, so sides, rates and Base come from it, while the amount covers the
    // whole group.
    TStopLimitSubject s = PositionSubject(group->FirstTrade(), isStop);
    s.Number = "Consolidated";
    s.Amount = group->SumAmount();
    s.StartRate = RateOf(isStop ? group->FirstStopOrder() : group->FirstLimitOrder());
    s.Send = [group, isStop](int32_t range, double rate) { group->ChangeRate(isStop, range, rate); };
    // One question for the whole group.
    s.Remove = [group, isStop](QWidget*) { group->DeleteStopsOrLimits(isStop); };
    // Cleared, so OK sends without the closing-order confirmation.
    s.Confirmation = nullptr;
    return s;
}

TStopLimitSubject ConsolidatedOrderSubject(const TPAMOrderListPtr& group, bool isStop) {
    const IOrderListModelPtr first = group->FirstOrder();
    TStopLimitSubject s = OrderSubject(first, isStop);
    s.Number = "Consolidated Order";
    s.Amount = group->SumAmount();
    const bool entry = first->IsEntryOrder();
    // Non-entry groups keep the first order's own rate, which OrderSubject set as the start rate.
    if (entry)
        s.StartRate = RateOf(isStop ? group->FirstStopOrder() : group->FirstLimitOrder());
    s.Send = [group, isStop, entry](int32_t range, double rate) {
        group->ChangeRate(!entry, isStop, range, rate);
    };
    // Without a question: the members themselves, or the entry members' stop (limit) orders.
    s.Remove = [group, isStop, entry](QWidget*) { group->DeleteAll(!entry ? -1 : (isStop ? 1 : 0)); };
    return s;
}

int ShowStopLimitForPosition(const TOpenPositionPtr& position, bool isStop, double startRate,
                             QWidget* owner) {
    // A null model returns mrCancel without showing a dialog.
    if (!position)
        return mrCancel;
    TStopLimit dialog(PositionSubject(position, isStop), isStop, startRate, owner);
    return dialog.ShowModal();
}

int ShowStopLimitForOrder(const IOrderListModelPtr& order, bool isStop, double startRate, QWidget* owner) {
    if (!order)
        return mrCancel;
    TStopLimit dialog(OrderSubject(order, isStop), isStop, startRate, owner);
    return dialog.ShowModal();
}

int ShowStopLimitForModel(const IDataModelPtr& model, bool isStop, double startRate, QWidget* owner) {
    // Orders are tried first, then positions, then groups, which need a first member; any other
    // model gives mrNone.
    if (auto order = std::dynamic_pointer_cast<IOrderListModel>(model))
        return ShowStopLimitForOrder(order, isStop, startRate, owner);
    if (auto position = std::dynamic_pointer_cast<TOpenPositionModel>(model))
        return ShowStopLimitForPosition(position, isStop, startRate, owner);
    if (auto group = std::dynamic_pointer_cast<TPAMOpenPositionModel>(model); group && group->FirstTrade()) {
        TStopLimit dialog(ConsolidatedPositionSubject(group, isStop), isStop, startRate, owner);
        return dialog.ShowModal();
    }
    if (auto group = std::dynamic_pointer_cast<TPAMOrderListModel>(model); group && group->FirstOrder()) {
        TStopLimit dialog(ConsolidatedOrderSubject(group, isStop), isStop, startRate, owner);
        return dialog.ShowModal();
    }
    return mrNone;
}

} // namespace korvane
