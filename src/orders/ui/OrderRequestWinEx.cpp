/*
 * Builds and runs the entry-order dialog. The constructor lays out an entry panel (rate, volume,
 * range, duration, PAM, account grid and total) in the top row of a one-column outer grid, which
 * also holds the stop and limit check boxes and their frames. ShowRequestWindow loads the
 * instrument, quote and rate records, derives the entry regime and boundary, resets every field
 * and runs the dialog modally. OkClick validates the input, may ask for confirmation and stores
 * the built request in confirmed_. ShowRequestWindow then adds the stop and limit data to that
 * request and places it. done drops the rate watch, clears the rate and remembers the two check
 * boxes for the next opening.
 */
#include "orders/ui/OrderRequestWinEx.h"

#include "core/Dictionary.h"
#include "core/NumberText.h"
#include "core/VarParser.h"
#include "core/ui/CurrencyMaskEdit.h"
#include "core/ui/DialogFont.h"
#include "core/ui/DialogPlacement.h"
#include "core/ui/GridLayout.h"
#include "core/ui/MessageWindows.h"
#include "core/ui/QtText.h"
#include "core/ui/SelfSizingControls.h"
#include "market/AccountContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "orders/NewPositionOrder.h"
#include "orders/ui/InputAmountByAccountGrFrame.h"
#include "orders/ui/StopLimitFrame.h"
#include "settings/ProgramOptions.h"
#include "trading/OrderContainer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QSignalBlocker>

namespace korvane {

namespace {

// Starting width of every entry-panel edit and of the duration combo box; their heights come from
// their size hints.
constexpr int EditWidth = 110;

// Rows of the one-column outer grid.
enum { EntryRow, StopCheckRow, StopFrameRow, LimitCheckRow, LimitFrameRow, OuterRows };
// Rows of the entry panel's grid.
enum { RateRow, VolumeRow, RangeRow, DurationRow, PAMRow, AccountRow, TotalRow, EntryRows };

} // namespace

// A function-local static, so every entry dialog shares one record, created on the first call and
// kept for the rest of the program.
TEntryFrameMemory& EntryFrameMemory() {
    static TEntryFrameMemory memory;
    return memory;
}

// The object names set below are not cosmetic: Localize finds the labels again by these names, so
// renaming one here without renaming it in the caption table leaves that label without a caption.
TOrderRequestWinEx::TOrderRequestWinEx(QWidget* owner) : TOrderDialogBase(owner, true, 1, OuterRows, 5, 5) {
    setObjectName(QStringLiteral("TOrderRequestWinEx"));
    entryPanel_ = new QWidget(MPanel);
    entryPanel_->setObjectName(QStringLiteral("EOrderSLPanel"));
    auto* entry = new TgridLayout(this);
    entry->Host = entryPanel_;
    entry->SetColCount(4);
    entry->SetRowCount(EntryRows);
    entry->HorizontalGap = 10;
    entry->VerticalGap = 5;
    // Places a label in the given cell and sets the cell's Flags and alignment. It returns the
    // label so the caller can keep labels that change later, such as Correlate_Label,
    // BoundaryLabel and totalLabel_.
    auto label = [&](const char* name, int column, int row) {
        auto* l = new TlayoutLabel(entryPanel_);
        l->setObjectName(QString::fromLatin1(name));
        entry->SetCellControl(column, row, l);
        entry->Cells(column, row)->Flags = 1;
        entry->Cells(column, row)->HorizontalAlignment = 0;
        return l;
    };
    auto control = [&](QWidget* w, const char* name, int column, int row) {
        w->setObjectName(QString::fromLatin1(name));
        entry->SetCellControl(column, row, w);
        entry->Cells(column, row)->HorizontalAlignment = 0;
    };
    label("RateLabel", 0, RateRow);
    // Only the digits before the point are fixed here; the digits after it follow the instrument
    // and are set in ShowRequestWindow on each showing.
    Rate_Edit = new TCurrencyMaskEditACT(entryPanel_);
    Rate_Edit->SetBeforePoint(6);
    Rate_Edit->resize(EditWidth, Rate_Edit->sizeHint().height());
    control(Rate_Edit, "Rate_Edit", 1, RateRow);
    Correlate_Label = label("Correlate_Label", 2, RateRow);
    BoundaryLabel = label("BoundaryLabel", 3, RateRow);
    label("VolumeLabel", 0, VolumeRow);
    Volume_Edit = new TCurrencyMaskEditACT(entryPanel_);
    Volume_Edit->SetBeforePoint(6);
    Volume_Edit->SetNeUmnichat(true);
    Volume_Edit->resize(EditWidth, Volume_Edit->sizeHint().height());
    control(Volume_Edit, "Volume_Edit", 1, VolumeRow);
    label("TR_Label", 0, RangeRow);
    TR_Edit = new QLineEdit(entryPanel_);
    TR_Edit->resize(EditWidth, TR_Edit->sizeHint().height());
    control(TR_Edit, "TR_Edit", 1, RangeRow);
    label("Duration_Label", 0, DurationRow);
    Duration_ComboBox = new QComboBox(entryPanel_);
    // The item order matters: index 0 is GTC, which ShowRequestWindow selects as the default.
    // BuildOrderRequest and ConfirmationText compare the current text with "DAY", so renaming an
    // item changes the duration sent.
    Duration_ComboBox->addItems({QStringLiteral("GTC"), QStringLiteral("DAY")});
    Duration_ComboBox->resize(EditWidth, Duration_ComboBox->sizeHint().height());
    control(Duration_ComboBox, "Duration_ComboBox", 1, DurationRow);
    chkPAM = new TlayoutCheckBox(entryPanel_);
    control(chkPAM, "chkPAM", 1, PAMRow);
    label("AccountLabel", 0, AccountRow);
    grid_ = new TInputAmountByAccountGrFrame(entryPanel_);
    control(grid_, "InputAmountByAccountGrFrame", 1, AccountRow);
    label("TotalAmountCapLabel", 0, TotalRow);
    totalLabel_ = label("TotalAmountLabel", 1, TotalRow);
    entry->SetColumnFixed(0, true);

    // The entry panel fills the top outer row, and its own grid is attached to that cell so the
    // panel's controls are laid out by it.
    Grid->SetCellControl(0, EntryRow, entryPanel_);
    Grid->Cells(0, EntryRow)->SetLayout(entry);
    auto outer = [&](QWidget* w, const char* name, int row) {
        w->setObjectName(QString::fromLatin1(name));
        Grid->SetCellControl(0, row, w);
        Grid->Cells(0, row)->HorizontalAlignment = 0;
        Grid->Cells(0, row)->Flags = 1;
    };
    EnableStopCheckBox = new TlayoutCheckBox(MPanel);
    outer(EnableStopCheckBox, "EnableStopCheckBox", StopCheckRow);
    SetStopFrame = new TSetStopLimitFrame(MPanel);
    outer(SetStopFrame, "SetStopFrame", StopFrameRow);
    EnableLimitCheckBox = new TlayoutCheckBox(MPanel);
    outer(EnableLimitCheckBox, "EnableLimitCheckBox", LimitCheckRow);
    SetLimitFrame = new TSetStopLimitFrame(MPanel);
    outer(SetLimitFrame, "SetLimitFrame", LimitFrameRow);

    OkBitBtn = AddButton("OkBitBtn");
    OkBitBtn->setDefault(true);
    CancelBitBtn = AddButton("CancelBitBtn");
    connect(OkBitBtn, &QPushButton::clicked, this, &TOrderRequestWinEx::OkClick);
    // QDialog::reject ends in done(), so the cleanup in done runs on cancel as well as on OK.
    connect(CancelBitBtn, &QPushButton::clicked, this, &TLayoutDialog::reject);
    connect(EnableStopCheckBox, &QCheckBox::clicked, this, &TOrderRequestWinEx::ShowFrames);
    connect(EnableLimitCheckBox, &QCheckBox::clicked, this, &TOrderRequestWinEx::ShowFrames);
    connect(Rate_Edit, &QLineEdit::textChanged, this, &TOrderRequestWinEx::RateEdited);
    // Built only after the volume edit, PAM box and grid exist because it keeps pointers to all
    // three. It must exist before the connections below can fire, since the PAM and volume
    // handlers call into it.
    pam_ = std::make_unique<TPAMAmountField>(Volume_Edit, chkPAM, grid_);
    connect(chkPAM, &QCheckBox::clicked, this, [this] { pam_->PAMClicked(); });
    connect(Volume_Edit, &QLineEdit::textChanged, this, &TOrderRequestWinEx::VolumeEdited);
    connect(TR_Edit, &QLineEdit::textChanged, this, &TOrderRequestWinEx::RangeEdited);
    // Any change to the grid's totals refreshes the total label and the amount and account shown
    // in the stop and limit frames.
    grid_->Amounts().OnTotalsChanged = [this] { UpdateTotals(); };
    // Runs after every widget is built, because it looks the labels up by name and casts the check
    // boxes.
    Localize();
    FinishBuilding();
}

TOrderRequestWinEx::~TOrderRequestWinEx() = default;

void TOrderRequestWinEx::ShowError(int icon, const std::string& text) {
    ShowOrderMessage(this, icon < 0 ? 4 : icon, text);
}

bool TOrderRequestWinEx::AskYesNo(const std::string& text) {
    return QMessageBox::question(this, windowTitle(), ToQ(text), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void TOrderRequestWinEx::Localize() {
    ApplyDialogFont(this);
    // Maps the object names given in the constructor to their captions. A name with no matching
    // label is skipped without an error.
    const std::pair<const char*, QString> captions[] = {
        {"RateLabel", Term("OrdersRequesRate", "Rate")},
        {"VolumeLabel", Term("OrdersRequestVolume", "Volume")},
        {"TR_Label", Term("OrdersRequestRange", "Range")},
        {"AccountLabel", Term("OrdersRequestAccount", "Account")},
        {"Duration_Label", Term("OrdersRequestDuration_Label", "Duration")},
        {"TotalAmountCapLabel", Term("OrdersRequestTotalAmountCapLabel", "Total amount")},
    };
    for (const auto& [name, caption] : captions)
        if (auto* l = entryPanel_->findChild<TlayoutLabel*>(QString::fromLatin1(name)))
            l->SetCaption(caption);
    OkBitBtn->SetCaption(Term("ButtonOk", "OK"));
    CancelBitBtn->SetCaption(Term("ButtonCancel", "Cancel"));
    // The static_casts rely on the constructor building these three QCheckBox fields as
    // TlayoutCheckBox; a plain QCheckBox here would make the casts undefined.
    static_cast<TlayoutCheckBox*>(chkPAM)->SetCaption(Term("PAMCaptionFull", "Percent Allocation Management (PAM)"));
    static_cast<TlayoutCheckBox*>(EnableStopCheckBox)
        ->SetCaption(Term("OrdersRequestEnableStopCheckBox", "Set stop"));
    static_cast<TlayoutCheckBox*>(EnableLimitCheckBox)
        ->SetCaption(Term("OrdersRequestEnableLimitCheckBox", "Set limit"));
    grid_->Localize();
}

int TOrderRequestWinEx::ShowEntryOrder(int32_t instrumentId, TQuoteSide side, QWidget* owner,
                                       const std::string& kind) {
    // Only "S" asks for the stop default rate; any other kind, including an empty one, gets the
    // limit default.
    return ShowRequestWindow(instrumentId, side, owner, DefaultEntryRate(instrumentId, side, kind == "S"));
}

int TOrderRequestWinEx::ShowRequestWindow(int32_t instrumentId, TQuoteSide side, QWidget* owner,
                                          double rate) {
    // Leaves before anything else changes when the instrument is unknown or has no entry quote.
    // dealing_ and reference_ can still be null after the lookups below, and later code checks
    // reference_ before use.
    instrument_ = InstrumentContainer().FindById(instrumentId);
    if (!instrument_ || !LookUpEntryQuote(instrumentId, quote_))
        return mrCancel;
    dealing_ = DealingRatesContainer().FindByCurrencies(instrument_->GetCcy1(), instrument_->GetCcy2());
    reference_ = CurrencyReferenceRatesContainer().FindByCurrencies(instrument_->GetCcy1(), instrument_->GetCcy2());
    instrumentId_ = instrumentId;
    side_ = side;
    orderRate_ = rate;
    // Localised again on every showing, so captions and the dialog font follow the current
    // dictionary.
    Localize();
    Rate_Edit->SetAfterPoint(instrument_->Digits());
    // Paired with Unwatch in done, so the dialog watches the dealing record only while it is open.
    Watch(dealing_);

    // The regime built from the live quote, the side and the requested rate decides everything
    // below: stop or limit, the title, the comparison sign, the frames' order kind and whether the
    // range field is shown.
    regime_ = EntryRegimeOf(quote_, Sell(), rate);
    MsgPanel->SetCaption(ToQ(TopLineText(Sell(), instrument_->GetCcy1(), instrument_->GetCcy2())));
    setWindowTitle(regime_.Stop ? Term("OrdersWCaptionEntryStop", "Entry Stop order.")
                                : Term("OrdersWCaptionEntryLimit", "Entry Limit order."));
    // A positive Direction means the rate must be above the boundary, matching the "must be more"
    // message in OkClick; any other direction shows "<".
    Correlate_Label->setText(regime_.Direction > 0 ? QStringLiteral(">") : QStringLiteral("<"));
    UpdateBoundary();

    // Both frames get the same entry kind ("ES" or "EL") together with their own role, "S" for the
    // stop frame and "L" for the limit frame.
    const std::string orderKind = regime_.Stop ? "ES" : "EL";
    const std::string rateText = instrument_->FormatRate(rate);
    for (auto [frame, kind] : {std::pair{SetStopFrame, "S"}, std::pair{SetLimitFrame, "L"}}) {
        frame->SetOrderKind(orderKind, kind, side_);
        frame->SetModels(dealing_, reference_, instrument_);
        frame->SetOrderRate(rateText);
    }
    // The stop frame's range edit is optional, so it is reset only when it exists.
    if (SetStopFrame->TR_Edit)
        SetStopFrame->TR_Edit->setText(QStringLiteral("0"));

    // Show.
    confirmed_.reset();
    grid_->Reload();
    // Reparents to the owner's top-level window while keeping the current window flags. The check
    // stops the dialog from becoming its own parent.
    if (owner && owner->window() != this)
        setParent(owner->window(), windowFlags());
    // Restores the stop and limit choices from the last time an entry dialog closed.
    EnableStopCheckBox->setChecked(EntryFrameMemory().Stop);
    EnableLimitCheckBox->setChecked(EntryFrameMemory().Limit);
    // While loading_ is set, VolumeEdited ignores text changes, so registering the accounts,
    // changing the volume decimals and resetting the amount cannot push amounts into the grid.
    loading_ = true;
    grid_->Amounts().RegisterAccountsListener();
    // The volume decimals follow the smallest lot of the accounts, capped at 10.
    Volume_Edit->SetAfterPoint(std::min(grid_->Amounts().MinLotDecimals(), 10));
    Duration_ComboBox->setCurrentIndex(0);
    pam_->ResetAmount();
    loading_ = false;
    // Runs after loading_ is cleared. It unchecks PAM and sets the grid out of PAM mode; with the
    // volume just emptied, it only recalculates the totals.
    pam_->ResetPAM();
    TR_Edit->setText(QStringLiteral("0"));
    SetRowShown(EntryRow, true);
    TR_Edit->setVisible(regime_.Stop);
    if (auto* l = entryPanel_->findChild<QWidget*>(QStringLiteral("TR_Label")))
        l->setVisible(regime_.Stop);
    {
        // Blocked so that setting the initial rate does not run RateEdited; the frames keep the
        // rate text they were given above.
        const QSignalBlocker block(Rate_Edit);
        Rate_Edit->SetValue(orderRate_);
    }
    grid_->FitToColumns();
    // Applies the restored check-box states to the frames before the first layout, then fills in
    // the totals.
    ShowFrames();
    UpdateTotals();
    Volume_Edit->setFocus();
    const int result = ShowModal();
    // An order is placed only when the dialog closed with OK and OkClick stored a request. The
    // stop and limit fields are read after the modal loop because done does not clear them.
    if (result == mrOk && confirmed_) {
        std::unique_ptr<TOrderRequestContainer> request = std::move(confirmed_);
        request->HasStop = EnableStopCheckBox->isChecked();
        if (request->HasStop) {
            request->StopRate = FromQ(SetStopFrame->ValueAmountMaskEdit->text());
            int32_t range = 0;
            // The stop range is set only when the frame has a range edit and its text parses as an
            // integer; otherwise the request keeps its own default.
            if (SetStopFrame->TR_Edit && TryParseInt(FromQ(SetStopFrame->TR_Edit->text()), range))
                request->StopRange = range;
        }
        request->HasLimit = EnableLimitCheckBox->isChecked();
        if (request->HasLimit)
            request->LimitRate = FromQ(SetLimitFrame->ValueAmountMaskEdit->text());
        // The order rate is the value OkClick accepted, not the text still shown in the edit.
        OrderContainer().PlaceOrder({instrumentId_, Sell(), TOrderCondition::Entry, orderRate_}, *request);
    }
    return result;
}

// Runs on OK and on cancel alike. The rate is cleared with signals blocked so that RateEdited does
// not react to the empty text.
void TOrderRequestWinEx::done(int result) {
    Unwatch();
    {
        const QSignalBlocker block(Rate_Edit);
        Rate_Edit->clear();
    }
    grid_->SetPAMMode(false);
    // Saved here so the next entry dialog opens with the same stop and limit choices.
    EntryFrameMemory() = {EnableStopCheckBox->isChecked(), EnableLimitCheckBox->isChecked()};
    TOrderDialogBase::done(result);
}

void TOrderRequestWinEx::showEvent(QShowEvent* event) {
    TOrderDialogBase::showEvent(event);
    // Centred after the base class has handled the show, so the dialog already has its size for
    // this showing.
    CentreOnWorkArea(*this);
}

// Each frame is both hidden and deactivated when its box is unchecked, then the dialog is laid out
// again so the rows close up.
void TOrderRequestWinEx::ShowFrames() {
    SetStopFrame->setVisible(EnableStopCheckBox->isChecked());
    SetStopFrame->SetActive(EnableStopCheckBox->isChecked());
    SetLimitFrame->setVisible(EnableLimitCheckBox->isChecked());
    SetLimitFrame->SetActive(EnableLimitCheckBox->isChecked());
    LayOutAgain();
}

void TOrderRequestWinEx::UpdateBoundary() {
    if (!instrument_)
        return;
    // The boundary depends only on the live quote, the side and stop versus limit, never on the
    // typed rate, so it is recomputed here and on each market rate change.
    boundary_ = EntryBoundary(quote_, Sell(), regime_.Stop);
    BoundaryLabel->SetCaption(ToQ(instrument_->FormatRate(boundary_)));
}

// When the quote lookup fails, the previous quote and boundary are kept.
void TOrderRequestWinEx::RateChanged() {
    if (LookUpEntryQuote(instrumentId_, quote_))
        UpdateBoundary();
}

// A rate is plausible when it parses and the instrument accepts it as in range. Implausible text
// only paints the edit as refused. orderRate_ is not changed here; OkClick reads the edit again.
void TOrderRequestWinEx::RateEdited() {
    double rate = 0;
    const bool plausible = instrument_ && ReadAmount(FromQ(Rate_Edit->text()), rate) &&
                           instrument_->IsRateInRange(rate);
    PaintRefused(Rate_Edit, !plausible);
    if (plausible)
        for (TSetStopLimitFrame* frame : {SetStopFrame, SetLimitFrame})
            frame->UpdateBoundary(FromQ(Rate_Edit->text()));
}

// Skipped while ShowRequestWindow resets the fields, so those resets reach the grid only through
// the reset calls themselves.
void TOrderRequestWinEx::VolumeEdited() {
    if (!loading_)
        pam_->AmountChanged();
}

// Any range text that fails the check shows the message once. The corrected text is then written
// with signals blocked, so the correction cannot run this handler again and repeat the message.
void TOrderRequestWinEx::RangeEdited() {
    const TRangeCheck check = CheckTraderRange(FromQ(TR_Edit->text()));
    if (check.Ok)
        return;
    ShowError(0, Dictionary().GetText("OrdersRequestmsgTRRangeError", "Range allow only values from 0 to 99."));
    const QSignalBlocker block(TR_Edit);
    TR_Edit->setText(ToQ(check.Corrected));
}

// The frames get an amount and an account only when exactly one checked row has an account. For
// example, two checked rows give SetAmount(-1) and an empty account. The money is LotSize times
// the weighted amount, or 0 without a reference record.
void TOrderRequestWinEx::UpdateTotals() {
    const auto& amounts = grid_->Amounts();
    totalLabel_->SetCaption(ToQ(TotalsLineText(amounts.TotalAmount(), amounts.WeightedAmount(), reference_)));
    const auto checked = amounts.CheckedHolders();
    const double money = reference_ ? reference_->LotSize * amounts.WeightedAmount() : 0;
    for (TSetStopLimitFrame* frame : {SetStopFrame, SetLimitFrame}) {
        const bool one = checked.size() == 1 && checked[0]->account;
        frame->SetAmount(one ? money : -1);
        frame->SetAccount(one ? checked[0]->account->acct_id : std::string());
    }
}

// traderRange_ is the value OkClick parsed just before this call. Checked rows without an account
// are left out, and Duration is 1 for DAY and 0 otherwise.
std::unique_ptr<TOrderRequestContainer> TOrderRequestWinEx::BuildOrderRequest() const {
    auto request = std::make_unique<TOrderRequestContainer>();
    request->TraderRange = traderRange_;
    for (const auto* holder : grid_->Amounts().CheckedHolders())
        if (holder->account)
            request->Add(holder->account, holder->hedge, holder->amount);
    request->Duration = Duration_ComboBox->currentText() == QStringLiteral("DAY") ? 1 : 0;
    return request;
}

// Collects only the checked rows that have an account. Without an instrument the currencies and
// rate text are empty, and AmountsShown is false when the total amount is 0.
std::string TOrderRequestWinEx::ConfirmationText() const {
    TConfirmationInput input;
    for (const auto* holder : grid_->Amounts().CheckedHolders())
        if (holder->account)
            input.AccountNumbers.push_back(holder->account->acct_n);
    input.Sell = Sell();
    input.LotSize = reference_ ? reference_->LotSize : 0;
    input.WeightedAmount = grid_->Amounts().WeightedAmount();
    input.Cur1 = instrument_ ? instrument_->GetCcy1() : "";
    input.Cur2 = instrument_ ? instrument_->GetCcy2() : "";
    input.OrderRate = orderRate_;
    input.RateText = instrument_ ? instrument_->FormatRate(orderRate_) : "";
    input.OrderType = regime_.Stop ? "Stop Entry" : "Limit Entry";
    input.Duration = Duration_ComboBox->currentText() == QStringLiteral("DAY") ? "Day" : "";
    input.BS1Buy = " Buy ";
    input.BS1Sell = " Sell ";
    input.AmountsShown = grid_->Amounts().TotalAmount() != 0;
    return BuildConfirmationText(input);
}

// Runs every check before deciding, so one click can show several messages in a row; refused
// records that at least one failed.
void TOrderRequestWinEx::OkClick() {
    const auto& amounts = grid_->Amounts();
    bool refused = false;
    auto refuse = [&](const char* term, const char* def) {
        ShowError(0, Dictionary().GetText(term, def));
        refused = true;
    };
    double rate = 0;
    // An unparsable or negative rate leaves orderRate_ at its earlier value, and the range check
    // below then tests that earlier value.
    if (!ReadAmount(FromQ(Rate_Edit->text()), rate) || rate < 0)
        refuse("OrdersRequestmsgMustNumberInRate", "You must enter number in rate field!");
    else
        orderRate_ = rate;
    if (!instrument_ || !instrument_->IsRateInRange(orderRate_))
        refuse("OrdersRequestmsgRateBoundError", "Rate out of bound +/- 500 pips from market");
    if (!(amounts.TotalAmount() > 0))
        refuse("OrdersRequestmsgMustNumberInVolume", "You must enter number in Volume field!");
    if (!TryParseInt(FromQ(TR_Edit->text()), traderRange_))
        refuse("OrdersRequestmsgMustNumberInTR", "You must enter number in \"Trader Rate\" field!");
    if (amounts.CheckedCount() < 1)
        refuse("OrdersRequestmsgMustSelectAnyAccounts", "You must select one or more accounts!");
    // Any checked amount at or above kMaxLotsPerRequest is refused; the message template is filled
    // with the text "200".
    if (amounts.MaxCheckedAmount() >= kMaxLotsPerRequest) {
        ShowError(0, FillTemplate(Dictionary().GetText("TOrderRequestWinExMaxLotCountMsg",
                                                       "Any trades placed for %maxlotcount% lots or more must be "
                                                       "executed via telephone through the dealing desk."),
                                  {"maxlotcount"}, {"200"}));
        refused = true;
    }
    // The PAM check shows its own messages. Aborted leaves at once, and focus stays on the amount
    // field that the check focused. Refused counts as one more failure.
    const auto pamCheck = pam_->CheckOnOk([this](const std::string& text) { ShowError(1, text); },
                                          [this](const std::string& text) { return AskYesNo(text); });
    if (pamCheck == TPAMAmountField::TCheck::Aborted)
        return;
    if (pamCheck == TPAMAmountField::TCheck::Refused)
        refused = true;
    // The boundary test runs only when nothing else failed, so its message never adds to others.
    // The message shows the boundary text currently on BoundaryLabel.
    if (!refused && !EntryRateAllowed(quote_, regime_, boundary_, orderRate_)) {
        const std::string templ =
            regime_.Direction > 0
                ? Dictionary().GetText("OrdersRequestmsgRateValMustBeMore", "Rate value must be more %rate%")
                : Dictionary().GetText("OrdersRequestmsgRateValMustBeLess", "Rate value must be less %rate%");
        ShowError(-1, FillTemplate(templ, {"rate"}, {FromQ(BoundaryLabel->Caption())}));
        refused = true;
    }
    if (refused) {
        Volume_Edit->setFocus();
        return;
    }
    // Confirmation is asked when there are no program options or when "OrderConfirmations" is on,
    // which is its default. Declining it keeps the dialog open.
    if (!ProgramOptions() || ProgramOptions()->GetBoolDef("OrderConfirmations", true))
        if (TConfirmWindow::Execute(ConfirmationText(), this) != mrOk) {
            Volume_Edit->setFocus();
            return;
        }
    // Taken now: closing puts the grid's amounts back to the defaults.
    confirmed_ = BuildOrderRequest();
    // Closes the dialog with OK; ShowRequestWindow then completes and places the request held in
    // confirmed_.
    SetModalResult(mrOk);
}

} // namespace korvane
