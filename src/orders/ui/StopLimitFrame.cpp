/*
 * Builds the stop-or-limit frame of an entry order and keeps its rate, pip P/L and currency P/L
 * edits in step. The host calls SetOrderKind, then SetModels, then SetOrderRate, which computes
 * the boundary from the order rate, the live spread and the instrument's market distance, proposes
 * a default rate and fills the P/L rows. UpdateBoundary, SetAccount, SetAmount and typing all end
 * in Recalculate. Recalculate's own setText calls are kept from re-entering it by the loading_
 * flag, and it records in valid_ whether the last value passed the boundary.
 */
#include "orders/ui/StopLimitFrame.h"

#include "core/Dictionary.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/ui/CurrencyMaskEdit.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"
#include "core/ui/QuestionDialogs.h"
#include "market/AccountContainer.h"
#include "market/CurrencyList.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/RateFormat.h"
#include "market/SettingsContainer.h"
#include "orders/PositionCloseRules.h"
#include "orders/ui/OrderDialogBase.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace korvane {

// Later code finds the range row and the account-currency labels by object name through findChild,
// so the names given here must match those lookups.
TSetStopLimitFrame::TSetStopLimitFrame(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    MPanel = new QWidget(this);
    MPanel->setObjectName(QStringLiteral("MPanel"));
    outer->addWidget(MPanel);
    auto* grid = new QGridLayout(MPanel);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    auto label = [this, grid](const char* name, const char* term, const char* def, int row, int column) {
        auto* l = new QLabel(Term(term, def), MPanel);
        l->setObjectName(QString::fromLatin1(name));
        grid->addWidget(l, row, column);
        return l;
    };
    auto edit = [this, grid](QLineEdit* e, const char* name, int row) {
        e->setParent(MPanel);
        e->setObjectName(QString::fromLatin1(name));
        e->setFixedWidth(90);
        grid->addWidget(e, row, 1);
        return e;
    };
    label("RateLabel", "StopLimitWindowURateLabel", "Rate", 0, 0);
    // The cast holds because the edit lambda returns the pointer it was handed, which is the
    // TCurrencyMaskEditACT created on this line.
    ValueAmountMaskEdit =
        static_cast<TCurrencyMaskEditACT*>(edit(new TCurrencyMaskEditACT, "ValueAmountMaskEdit", 0));
    Direction_Label = label("Direction_Label", "", "", 0, 2);
    InfoLabel = label("InfoLabel", "", "", 0, 3);
    label("DeltaPLLabel", "StopLimitWindowUPipPL", "pip P/L", 1, 0);
    MoneyEdit = edit(new QLineEdit, "MoneyEdit", 1);
    label("AccountCurLabel", "", "", 1, 2);
    label("GrossPLLabel", "StopLimitWindowUTcurrencyPL", "currency P/L", 2, 0);
    GroosPLEdit = edit(new QLineEdit, "GroosPLEdit", 2);
    label("AccountCurLabel2", "", "", 2, 2);
    label("TR_Label", "OrdersRequestRange", "Range", 3, 0);
    TR_Edit = edit(new QLineEdit, "TR_Edit", 3);
    TR_Edit->setText(QStringLiteral("0"));
    grid->setColumnStretch(4, 1);
    ApplyDialogFont(this);

    // loading_ starts true, so rate text set before the first SetOrderRate finishes does not
    // recompute; PLEdited applies the same guard itself.
    connect(ValueAmountMaskEdit, &QLineEdit::textChanged, this, [this] {
        if (!loading_)
            Recalculate(TSource::Rate);
    });
    connect(MoneyEdit, &QLineEdit::textChanged, this, [this] { PLEdited(MoneyEdit, TSource::Pips); });
    connect(GroosPLEdit, &QLineEdit::textChanged, this, [this] { PLEdited(GroosPLEdit, TSource::Money); });
    connect(TR_Edit, &QLineEdit::textChanged, this, &TSetStopLimitFrame::RangeEdited);
    // Key presses on the two P/L edits are watched so PLEdited knows whether a multi-character
    // selection was just typed over.
    MoneyEdit->installEventFilter(this);
    GroosPLEdit->installEventFilter(this);
}

void TSetStopLimitFrame::SetOrderKind(const std::string& orderType, const std::string& stopOrLimit,
                                      TQuoteSide side) {
    orderType_ = orderType;
    stopOrLimit_ = stopOrLimit;
    side_ = side;
    // Any value other than "S" counts as a limit and hides the range row.
    for (const char* name : {"TR_Label", "TR_Edit"})
        MPanel->findChild<QWidget*>(QString::fromLatin1(name))->setVisible(IsStop());
}

void TSetStopLimitFrame::SetModels(TDealingRatesModel* quote, TCurrencyReferenceRatesModel* reference,
                                   TInstrumentModel* instrument) {
    quote_ = quote;
    reference_ = reference;
    instrument_ = instrument;
}

// On a text that does not parse, a message is shown and pl_ and orderRateText_ keep their previous
// values; the stored text lets SetActive recompute later.
bool TSetStopLimitFrame::ParseOrderRate(const std::string& rateText) {
    double rate = 0;
    if (!TryParseFloat(rateText, rate)) {
        ShowOrderMessage(this, 1, "Internal error! In StopLimitU (2).");
        return false;
    }
    orderRateText_ = rateText;
    pl_.OpenRate = rate;
    pl_.BuySide = Buys();
    return true;
}

// With no quote the spread is 0; with no instrument the market distance is 0 and 4 digits are
// used. It uses point_ as last set by SetOrderRate, because UpdateBoundary does not refresh it.
void TSetStopLimitFrame::ComputeBoundary() {
    const bool buy = Buys();
    const double spread = quote_ ? quote_->BuyRate - quote_->SellRate : 0;
    const int digits = instrument_ ? instrument_->Digits() : 4;
    const double distance = instrument_ ? MarketDistancePoints(IsStop()) * point_ : 0;
    boundary_ = MakeBoundary(StopLimitSide(IsStop(), buy), EntryOrderBase(pl_.OpenRate, spread, buy),
                             distance, point_, digits);
    Direction_Label->setText(QString::fromLatin1(RateSideLabel(boundary_.Side)));
    InfoLabel->setText(ToQ(FormatFixed(boundary_.Boundary, 12, digits)));
}

bool TSetStopLimitFrame::SetOrderRate(const std::string& rateText) {
    if (!ParseOrderRate(rateText))
        return false;
    // Raising loading_ stops the default rate written below from recomputing through the
    // textChanged handler; one explicit Recalculate follows once the flag is cleared.
    loading_ = true;
    if (instrument_) {
        ValueAmountMaskEdit->SetAfterPoint(instrument_->Digits());
        point_ = PointOfDigits(instrument_->Digits(), point_);
    } else {
        ValueAmountMaskEdit->SetAfterPoint(4);
    }
    ComputeBoundary();
    ValueAmountMaskEdit->setText(ToQ(FormatFixed(boundary_.DefaultValue, 12, boundary_.Digits)));
    loading_ = false;
    Recalculate(TSource::Rate);
    return true;
}

bool TSetStopLimitFrame::UpdateBoundary(const std::string& rateText) {
    if (!ParseOrderRate(rateText))
        return false;
    ComputeBoundary();
    double current = 0;
    // A rate that still parses and still passes the moved boundary is kept. Otherwise the default
    // replaces it with signals blocked, so the Recalculate below is the only one.
    if (ValueAmountMaskEdit->text().isEmpty() ||
        !TryParseFloat(FromQ(ValueAmountMaskEdit->text()), current) || !IsValidRate(current)) {
        const QSignalBlocker block(ValueAmountMaskEdit);
        ValueAmountMaskEdit->setText(ToQ(FormatFixed(boundary_.DefaultValue, 12, boundary_.Digits)));
    }
    Recalculate(TSource::Rate);
    return true;
}

// For an account that is not found the currency is empty, and Recalculate then treats the P/L as
// unknown and clears the rows when the rate was the source.
void TSetStopLimitFrame::SetAccount(const std::string& accountId) {
    if (accountId == accountId_)
        return;
    accountId_ = accountId;
    const TAccountModel* account = AccountContainer().FindAccountById(accountId);
    accountCurrency_ = account ? account->base_currency : std::string();
    for (const char* name : {"AccountCurLabel", "AccountCurLabel2"})
        MPanel->findChild<QLabel*>(QString::fromLatin1(name))->setText(ToQ(accountCurrency_));
    Recalculate(TSource::Rate);
}

void TSetStopLimitFrame::SetAmount(double amount) {
    amount_ = amount;
    EnablePLRows();
    Recalculate(TSource::Rate);
}

void TSetStopLimitFrame::EnablePLRows() {
    // Disabled whenever the frame is disabled or no positive amount is known.
    const bool on = isEnabled() && amount_ > 0;
    for (QWidget* w : {static_cast<QWidget*>(MoneyEdit), static_cast<QWidget*>(GroosPLEdit)})
        w->setEnabled(on);
}

void TSetStopLimitFrame::SetActive(bool active) {
    setEnabled(active);
    EnablePLRows();
    // Reactivation moves the boundary to the current market using the stored order rate; this is
    // skipped until a first order rate has been accepted.
    if (active && !orderRateText_.empty())
        UpdateBoundary(orderRateText_);
}

bool TSetStopLimitFrame::IsValidRate(double rate) const {
    return IsRateBeyondBoundary(rate, boundary_, instrument_);
}

// Amount over lot size times account ratio: an amount of 200000 with a lot size of 100000 and a
// ratio of 1 gives 2 lots. It gives 0 when that product is not positive, so no division by zero
// happens.
double TSetStopLimitFrame::Lots() const {
    const double lotSize = reference_ ? reference_->LotSize : 0;
    const double lots = lotSize * AccountRatioOf(accountId_);
    return lots > 0 ? amount_ / lots : 0;
}

// Every call reloads pl_ from the current amount, currencies and the account's conversion setting
// (default 0), so the setters may run in any order. The other two edits are then derived from the
// rate that the source edit gives.
void TSetStopLimitFrame::Recalculate(TSource from) {
    const bool wasLoading = loading_;
    loading_ = true; // writing one edit must not recompute from another
    valid_ = true;
    pl_.Amount = amount_;
    pl_.Ccy2 = reference_ ? reference_->Ccy2 : std::string();
    pl_.AccountCurrency = accountCurrency_;
    pl_.ConversionMode = SettingsContainer().GetIntValue("ACCOUNT_PL_CONVERSION_RATE", accountId_, 0);
    pl_.SetSides(reference_ ? reference_->Ccy1 : std::string(),
                 reference_ ? reference_->ContractCurrency : std::string(), Buys());
    const bool known = amount_ > 0 && !accountId_.empty() && AccountContainer().FindAccountById(accountId_);
    const TCurrency* currency = CurrencyList().FindByCode(accountCurrency_);
    const int decimals = currency ? currency->Digits : 2;
    const double point = reference_ && reference_->PointSize > 0 ? reference_->PointSize : point_;
    double x = 0;
    switch (from) {
    case TSource::Rate:
        x = NumberOr0(ValueAmountMaskEdit->text());
        break;
    case TSource::Pips:
        x = pl_.RateForPips(NumberOr0(MoneyEdit->text()), point, Lots());
        break;
    case TSource::Money:
        x = pl_.RateForTotal(NumberOr0(GroosPLEdit->text()));
        break;
    }
    // On acceptance the source edit keeps its text as typed and only the other edits are
    // rewritten. With the amount or account unknown, a typed rate clears both P/L rows instead.
    if (IsValidRate(x)) {
        if (from != TSource::Rate)
            ValueAmountMaskEdit->setText(ToQ(FormatFixed(x, 12, boundary_.Digits)));
        if (!known && from == TSource::Rate) {
            MoneyEdit->clear();
            GroosPLEdit->clear();
        } else {
            if (from != TSource::Money)
                GroosPLEdit->setText(ToQ(FormatFixed(pl_.TotalAt(x), 14, decimals)));
            if (from != TSource::Pips)
                MoneyEdit->setText(ToQ(FormatAmountShort(pl_.PipsAt(x, point, Lots()))));
        }
        for (QLineEdit* e : {static_cast<QLineEdit*>(ValueAmountMaskEdit), MoneyEdit, GroosPLEdit})
            PaintRefused(e, false);
    } else {
        // Only the source edit is painted red; the other edits keep their last values.
        PaintRefused(from == TSource::Rate ? ValueAmountMaskEdit
                                           : (from == TSource::Pips ? MoneyEdit : GroosPLEdit),
                     true);
        valid_ = false;
    }
    // The previous flag is restored rather than cleared, so a call made during SetOrderRate's
    // loading does not end that guard early.
    loading_ = wasLoading;
}

// Calls made while loading_ is set come from Recalculate's own writes and are ignored, which
// prevents a loop between the edits.
void TSetStopLimitFrame::PLEdited(QLineEdit* edit, TSource from) {
    if (loading_)
        return;
    if (IsStop()) {
        // In a stop frame the P/L is always a loss.
        const QString text = edit->text();
        const QString fixed = ToQ(NormaliseStopPLText(FromQ(text)));
        if (fixed != text) {
            // The caret goes to the end when a selection of two or more characters was typed over
            // or the edit was empty. Otherwise it keeps its place, clamped to the new length; the
            // rewrite is signal-blocked so only the Recalculate below runs.
            const int caret = edit->cursorPosition();
            const QSignalBlocker block(edit);
            edit->setText(fixed);
            edit->setCursorPosition(replaceAll_ || text.isEmpty()
                                        ? static_cast<int>(fixed.size())
                                        : std::min(caret, static_cast<int>(fixed.size())));
        }
    }
    Recalculate(from);
}

bool TSetStopLimitFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            replaceAll_ = edit->selectedText().size() >= 2;
    // The event is passed on and never consumed.
    return QWidget::eventFilter(watched, event);
}

void TSetStopLimitFrame::RangeEdited() {
    bool refused = false;
    // Accepted text is left untouched. A refused text gets a message and is replaced by the kept
    // value with signals blocked, so this handler does not run again for it.
    const std::string kept = ClampTraderRange(FromQ(TR_Edit->text()), refused);
    if (!refused)
        return;
    ShowOrderMessage(
        this, 0,
        Dictionary().GetText("OrdersRequestmsgTRRangeError", "Range allow only values from 0 to 99."));
    const QSignalBlocker block(TR_Edit);
    TR_Edit->setText(ToQ(kept));
}

} // namespace korvane
