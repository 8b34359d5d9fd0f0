#include "orders/StopLimitDialog.h"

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
#include "orders/RemoveOrderDialog.h"
#include "settings/ProgramOptions.h"

#include <QLineEdit>

namespace korvane {

namespace {

bool ConfirmationsOn() {
    TProgramOptions* options = ProgramOptions();
    return !options || options->GetBoolDef("OrderConfirmations", true);
}

} // namespace

TStopLimit::TStopLimit(TOpenPositionPtr position, bool isStop, double startRate, QWidget* owner)
    : TOrderDialogBase(owner, false, 4, 4, 5, 5), position_(std::move(position)), isStop_(isStop),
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
    connect(ValueAmountMaskEdit, &QLineEdit::textChanged, this, [this] {
        if (!loading_)
            Recalculate(TSource::Rate);
    });
    connect(MoneyEdit, &QLineEdit::textChanged, this, &TStopLimit::DeltaEdited);
    connect(GroosPLEdit, &QLineEdit::textChanged, this, [this] {
        if (!loading_)
            Recalculate(TSource::Total);
    });
    connect(TR_Edit, &QLineEdit::textChanged, this, &TStopLimit::RangeEdited);

    const TOpenPositionModel& p = *position_;
    const bool buy = p.Side == "B";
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
    if (ref && ref->PointSize > 0)
        point_ = ref->PointSize;
    pl_.Amount = p.AmountValue;
    pl_.OpenRate = p.OpenRateValue;
    pl_.Ccy2 = p.Ccy2;
    pl_.AccountCurrency = currency;
    pl_.ConversionMode = SettingsContainer().GetIntValue("ACCOUNT_PL_CONVERSION_RATE", p.AccountId, 0);
    pl_.SetSides(p.Ccy1, ref ? ref->ContractCurrency : p.Ccy1, buy);

    if (startRate_ <= 0) {
        double own = 0;
        if (TryRateTextToFloat(isStop_ ? p.StopRateText : p.LimitRateText, own))
            startRate_ = own;
    }
    Watch(DealingRatesContainer().FindByCurrencies(p.Ccy1, p.Ccy2));
    ComputeBoundary();
    RemoveBitBtn->setEnabled(startRate_ > 0);
    ValueAmountMaskEdit->setText(
        ToQ(FormatFixed(startRate_ > 0 ? startRate_ : boundary_.DefaultValue, 12, boundary_.Digits)));
    TR_Edit->setText(QStringLiteral("0"));
    SetRowShown(3, isStop_);
    Localise();
    loading_ = false;
    Recalculate(TSource::Rate);
    FinishBuilding();
    LayOutAgain();
    ValueAmountMaskEdit->setFocus();
}

void TStopLimit::Localise() {
    const TDictionary& d = Dictionary();
    TVarParser parser;
    parser.AddVar("traden", position_->TradeNumber);
    setWindowTitle(
        ToQ(parser.Substitute(isStop_ ? d.GetText("OrdersRequestTradeStopCaption", "%traden% Stop")
                                      : d.GetText("OrdersRequestTradeLimitCaption", "%traden% Limit"))));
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
    const TOpenPositionModel& p = *position_;
    const bool buy = p.Side == "B";
    const TDealingRatesModel* quote = DealingRatesContainer().FindByCurrencies(p.Ccy1, p.Ccy2);
    const double base = quote ? PositionCloseRate(quote->SellRate, quote->BuyRate, buy) : p.CloseRateValue;
    const int digits = instrument_ ? instrument_->Digits() : 4;
    boundary_ = MakeBoundary(StopLimitSide(isStop_, buy), base, MarketDistancePoints(isStop_) * point_,
                             point_, digits);
    Direction_Label->SetCaption(QString::fromLatin1(RateSideLabel(boundary_.Side)));
    InfoLabel->SetCaption(ToQ(FormatFixed(boundary_.Boundary, 12, digits)));
}

double TStopLimit::CurrentPL() const {
    const TOpenPositionModel& p = *position_;
    const TDealingRatesModel* quote = DealingRatesContainer().FindByCurrencies(p.Ccy1, p.Ccy2);
    const double close =
        quote ? PositionCloseRate(quote->SellRate, quote->BuyRate, pl_.BuySide) : p.CloseRateValue;
    return pl_.TotalAt(close);
}

bool TStopLimit::Recalculate(TSource from) {
    const bool wasLoading = loading_;
    loading_ = true; // writing one edit must not recompute from it
    OKButton->setEnabled(true);
    const double a = CurrentPL();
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
        total = from == TSource::Total ? NumberOr0(GroosPLEdit->text()) : a + NumberOr0(MoneyEdit->text());
        x = pl_.RateForTotal(total);
    }
    const bool valid = IsRateBeyondBoundary(x, boundary_, instrument_);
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
    loading_ = wasLoading;
    return valid;
}

void TStopLimit::DeltaEdited() {
    if (loading_)
        return;
    if (isStop_ || MoneyEdit->text().isEmpty()) {
        // The Delta$PL of a stop is never positive.
        const QString text = MoneyEdit->text();
        const QString fixed = isStop_ ? ToQ(NormaliseStopPLText(FromQ(text), "-0")) : QStringLiteral("0");
        if (fixed != text) {
            const int caret = MoneyEdit->cursorPosition();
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
    if (!TryParseFloat(FromQ(ValueAmountMaskEdit->text()), rate)) {
        ShowOrderMessage(this, 0, "OrdersRequestStopLimitmsgInvalidRateFormat", "Invalid rate format!");
        rate = 0;
    }
    if (!IsRateBeyondBoundary(rate, boundary_, instrument_)) {
        ShowOrderMessage(this, 0, "OrdersRequestStopLimitmsgRateIncorrect", "Rate incorrect!");
        return;
    }
    int32_t range = 0;
    if (!TryParseInt(FromQ(TR_Edit->text()), range))
        range = 0;
    if (ConfirmationsOn()) {
        const double units = LotsInUnits(*position_, position_->Lots);
        const std::string text = ClosingOrderConfirmation(*position_, units, FormatFixed(rate * units, 14, 2),
                                                          FormatFixed(rate, 12, boundary_.Digits),
                                                          isStop_ ? "Stop Loss" : "Limit Profit");
        if (TConfirmWindow::Execute(text, this) != mrOk)
            return;
    }
    position_->SetStopOrLimit(isStop_, range, rate);
    SetModalResult(mrOk);
}

std::shared_ptr<IOrderListModel> TStopLimit::AttachedOrder() const {
    return isStop_ ? position_->StopOrder : position_->LimitOrder;
}

void TStopLimit::RemoveBitBtnClick() {
    if (const std::shared_ptr<IOrderListModel> order = AttachedOrder())
        AskAndDeleteOrder(order->OrderId(), order->OrderNumber(), this);
    SetModalResult(RemovedResult);
}

void TStopLimit::RateChanged() {
    ComputeBoundary();
    const double x = NumberOr0(ValueAmountMaskEdit->text());
    if (IsRateBeyondBoundary(x, boundary_, instrument_)) {
        Recalculate(MoneyEdit->hasFocus() ? TSource::Delta
                                          : (GroosPLEdit->hasFocus() ? TSource::Total : TSource::Rate));
        return;
    }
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

int ShowStopLimitForPosition(const TOpenPositionPtr& position, bool isStop, double startRate,
                             QWidget* owner) {
    if (!position)
        return mrCancel;
    TStopLimit dialog(position, isStop, startRate, owner);
    return dialog.ShowModal();
}

} // namespace korvane
