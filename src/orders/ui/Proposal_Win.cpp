#include "orders/ui/Proposal_Win.h"

#include "core/Dictionary.h"
#include "core/NumberText.h"
#include "core/ui/BorderLayout.h"
#include "core/ui/CurrencyMaskEdit.h"
#include "core/ui/DialogFont.h"
#include "core/ui/DialogPlacement.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/GridLayout.h"
#include "core/ui/MessageWindows.h"
#include "core/ui/QtText.h"
#include "core/ui/SelfSizingControls.h"
#include "market/AccountContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/OpenPositionModel.h"
#include "market/RateFormat.h"
#include "orders/NewPositionOrder.h"
#include "orders/ui/InputAmountByAccountGrFrame.h"
#include "orders/ui/OrderDialogBase.h"
#include "settings/ProgramOptions.h"
#include "trading/OrderContainer.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QSignalBlocker>

#include <cmath>
#include <stdexcept>

namespace korvane {

namespace {

constexpr int ProposalButtonWidth = 80;
constexpr int ProposalButtonHeight = 25;
constexpr int ProposalEditWidth = 110;

TlayoutLabel* NewLabel(QWidget* parent, const char* name) {
    auto* label = new TlayoutLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

TProposal_Win::TProposal_Win(QWidget* owner) : TLayoutDialog(owner) {
    setObjectName(QStringLiteral("Proposal_Win"));
    setWindowTitle(QStringLiteral("Proposal"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setContentsMargins(8, 8, 8, 8);

    msgPanel_ = NewLabel(this, "MsgPanel");
    msgPanel_->setAlignment(Qt::AlignCenter);
    auto* mfPanel = new QWidget(this);
    mfPanel->setObjectName(QStringLiteral("MFPanel"));
    auto* mPanel = new QWidget(mfPanel);
    mPanel->setObjectName(QStringLiteral("MPanel"));
    CreateEntryControls(mPanel);
    Tlayout* entry = LayOutEntryControls(mPanel);
    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("BottomPanel"));
    Tlayout* buttons = CreateButtons(bottom);
    LayOutPanels(mfPanel, mPanel, entry, bottom, buttons);

    connect(volumeEdit_, &QLineEdit::textChanged, this, &TProposal_Win::VolumeChanged);
    connect(trEdit_, &QLineEdit::textChanged, this, &TProposal_Win::RangeChanged);
    pam_ = std::make_unique<TPAMAmountField>(volumeEdit_, chkPAM_, grid_);
    connect(chkPAM_, &QCheckBox::clicked, this, [this] { pam_->PAMClicked(); });
    grid_->Amounts().OnTotalsChanged = [this] { UpdateTotals(); };
    Localize();
    FinishLayout(border_);
}

void TProposal_Win::ShowError(const std::string& text, const std::string& caption) {
    QMessageBox::warning(this, ToQ(caption), ToQ(text));
}

bool TProposal_Win::AskYesNo(const std::string& text) {
    return QMessageBox::question(this, windowTitle(), ToQ(text), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void TProposal_Win::CreateEntryControls(QWidget* panel) {
    rateLabel_ = NewLabel(panel, "RateLabel");
    volumeLabel_ = NewLabel(panel, "VolumeLabel");
    trLabel_ = NewLabel(panel, "TR_Label");
    accountLabel_ = NewLabel(panel, "AccountLabel");
    totalCapLabel_ = NewLabel(panel, "TotalAmountCapLabel");
    totalLabel_ = NewLabel(panel, "TotalAmountLabel");
    rateEdit_ = new TCurrencyMaskEditACT(panel);
    rateEdit_->setObjectName(QStringLiteral("Rate_Edit"));
    rateEdit_->SetBeforePoint(6);
    volumeEdit_ = new TCurrencyMaskEditACT(panel);
    volumeEdit_->setObjectName(QStringLiteral("Volume_Edit"));
    volumeEdit_->SetBeforePoint(6);
    volumeEdit_->SetNeUmnichat(true); // gaining the focus must not turn an empty field into 0
    volumeEdit_->installEventFilter(this);
    trEdit_ = new QLineEdit(panel);
    trEdit_->setObjectName(QStringLiteral("TR_Edit"));
    for (QLineEdit* edit :
         {static_cast<QLineEdit*>(rateEdit_), static_cast<QLineEdit*>(volumeEdit_), trEdit_})
        edit->resize(ProposalEditWidth, edit->sizeHint().height());
    chkPAM_ = new TlayoutCheckBox(panel);
    chkPAM_->setObjectName(QStringLiteral("chkPAM"));
    grid_ = new TInputAmountByAccountGrFrame(panel);
    grid_->setObjectName(QStringLiteral("InputAmountByAccountGrFrame"));
    grid_->FitToColumns();
}

// Captions left, entries right, one row each.
Tlayout* TProposal_Win::LayOutEntryControls(QWidget* panel) {
    auto* grid = new TgridLayout(this);
    grid->Host = panel;
    grid->SetColCount(2);
    grid->SetRowCount(6);
    grid->HorizontalGap = 15;
    grid->VerticalGap = 5;
    QWidget* cells[6][2] = {{rateLabel_, rateEdit_}, {volumeLabel_, volumeEdit_},
                            {trLabel_, trEdit_},     {nullptr, chkPAM_},
                            {accountLabel_, grid_},  {totalCapLabel_, totalLabel_}};
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 2; ++column)
            if (cells[row][column]) {
                grid->SetCellControl(column, row, cells[row][column]);
                grid->Cells(column, row)->HorizontalAlignment = 0;
            }
    grid->SetColumnFixed(0, true);
    return grid;
}

Tlayout* TProposal_Win::CreateButtons(QWidget* bottom) {
    auto* flow = new TflowLayout(this);
    flow->Host = bottom;
    flow->Gap = 30;
    flow->LineGap = 5;
    flow->Alignment = 1;
    flow->SizeToRow = true;
    okButton_ = new TlayoutBitBtn(bottom);
    okButton_->setObjectName(QStringLiteral("ButtonOK"));
    okButton_->setDefault(true);
    cancelButton_ = new TlayoutBitBtn(bottom);
    cancelButton_->setObjectName(QStringLiteral("ButtonCancel"));
    for (QPushButton* button : {okButton_, cancelButton_}) {
        button->setMinimumWidth(ProposalButtonWidth);
        button->resize(ProposalButtonWidth, ProposalButtonHeight);
        flow->AddControl(button);
    }
    connect(okButton_, &QPushButton::clicked, this, &TProposal_Win::OkClick);
    connect(cancelButton_, &QPushButton::clicked, this, &TLayoutDialog::reject);
    return flow;
}

// The message on top, the entry panel in the middle, the buttons at the bottom.
void TProposal_Win::LayOutPanels(QWidget* middle, QWidget* entry, Tlayout* entryLayout, QWidget* bottom,
                                 Tlayout* buttons) {
    border_ = new TborderLayout(this);
    border_->Host = this;
    border_->SetRegionControl(msgPanel_, TborderLayout::TopRegion);
    auto* centre = new TflowLayout(this);
    centre->Host = middle;
    centre->SizeToRow = true;
    centre->LeadingGap = false;
    centre->AddControl(entry)->SetLayout(entryLayout);
    border_->SetRegion(TborderLayout::CentreRegion, middle, centre);
    border_->SetRegion(TborderLayout::BottomRegion, bottom, buttons);
}

TProposal_Win::~TProposal_Win() {
    if (watched_)
        watched_->Waiters().RemoveWaiter(this);
}

void TProposal_Win::Localize() {
    ApplyDialogFont(this);
    setWindowTitle(Term("Proposal_Win.Caption", "New position"));
    static_cast<TlayoutBitBtn*>(okButton_)->SetCaption(Term("ButtonOK", "OK"));
    static_cast<TlayoutBitBtn*>(cancelButton_)->SetCaption(Term("ButtonCancel", "Cancel"));
    const std::pair<QLabel*, QString> captions[] = {
        {rateLabel_, Term("Proposal_Win.RateLabel", "Rate")},
        {volumeLabel_, Term("Proposal_Win.VolumeLabel", "Amount")},
        {trLabel_, Term("Proposal_Win.TR_Label", "Range")},
        {accountLabel_, Term("Proposal_Win.AccountLabel", "Account")},
        {totalCapLabel_, Term("Proposal_Win.TotalAmountLabel", "Total amount")},
    };
    for (const auto& [label, caption] : captions)
        static_cast<TlayoutLabel*>(label)->SetCaption(caption);
    static_cast<TlayoutCheckBox*>(chkPAM_)->SetCaption(
        Term("PAMCaptionFull", "Percent Allocation Management (PAM)"));
    grid_->Localize();
}

TProposal_Win& TProposal_Win::SetRates(double rate) {
    MarketRate = OrderRate = rate;
    return *this;
}

void TProposal_Win::SetAtMarket(bool atMarket) {
    atMarket_ = atMarket;
    rateEdit_->setReadOnly(atMarket);
}

void TProposal_Win::SetAmount(double amount) {
    pam_->SetAmount(amount);
}

int TProposal_Win::Execute(QWidget* owner) {
    Localize();
    grid_->Reload();
    if (!volumeEdit_->text().isEmpty())
        VolumeChanged();
    if (owner && owner->window() != this)
        setParent(owner->window(), windowFlags());
    FormShow();
    return ShowModal();
}

int TProposal_Win::ShowHedgeTrade(const TOpenPositionModel& position, QWidget* owner) {
    const TInstrumentModel* instrument = InstrumentContainer().FindById(position.InstrumentId);
    if (!instrument ||
        !DealingRatesContainer().FindByCurrencies(instrument->GetCcy1(), instrument->GetCcy2()))
        return mrCancel;
    keepAmount_ = true;
    auto& accounts = AccountContainer();
    std::vector<bool> marks;
    for (int i = 0; i < accounts.Count(); ++i) {
        marks.push_back(accounts.Items(i).Selected());
        accounts.Items(i).SetSelected(accounts.Items(i).acct_id == position.AccountId);
    }
    grid_->Amounts().SetForceHedge(true);
    grid_->Reload();
    volumeEdit_->setText(ToQ(FormatAmountText(position.Lots)));
    SetAtMarket(true);
    InstrumentId = position.InstrumentId;
    Side = Opposite(position.Side);
    const int result = Execute(owner);
    if (result == mrOk)
        PlaceOrder();
    grid_->Amounts().SetForceHedge(false);
    for (int i = 0; i < accounts.Count() && i < static_cast<int>(marks.size()); ++i)
        accounts.Items(i).SetSelected(marks[static_cast<size_t>(i)]);
    keepAmount_ = false;
    return result;
}

std::unique_ptr<TOrderRequestContainer> TProposal_Win::BuildOrderRequest() const {
    auto request = std::make_unique<TOrderRequestContainer>();
    request->TraderRange = traderRange_;
    for (const auto* holder : grid_->Amounts().CheckedHolders())
        if (holder->account)
            request->Add(holder->account, holder->hedge, holder->amount);
    return request;
}

void TProposal_Win::PlaceOrder() const {
    if (confirmed_)
        OrderContainer().PlaceOrder(
            {InstrumentId, Sell(), atMarket_ ? TOrderCondition::Market : TOrderCondition::Entry, OrderRate},
            *confirmed_);
}

double TProposal_Win::SideRate(const TDealingRatesModel& model) const {
    return Sell() ? model.SellRate : model.BuyRate;
}

void TProposal_Win::ShowRate(double rate) {
    const QSignalBlocker block(rateEdit_);
    rateEdit_->SetValue(rate);
}

void TProposal_Win::FormShow() {
    confirmed_.reset();
    loading_ = true;
    grid_->Amounts().RegisterAccountsListener();
    volumeEdit_->SetAfterPoint(std::min(grid_->Amounts().MinLotDecimals(), 10));
    volumeEdit_->setFocus();
    pam_->ResetAmount(keepAmount_);
    loading_ = false;
    UpdateTotals();
    trEdit_->setText(QStringLiteral("0"));
    lastValidRange_ = "0";

    rateEdit_->setEnabled(!atMarket_);
    trLabel_->setVisible(atMarket_);
    trEdit_->setVisible(atMarket_);

    watched_ = nullptr;
    reference_ = nullptr;
    instrument_ = InstrumentContainer().FindById(InstrumentId);
    if (instrument_) {
        rateEdit_->SetAfterPoint(instrument_->Digits());
        msgPanel_->setText(ToQ(TopLineText(Sell(), instrument_->GetCcy1(), instrument_->GetCcy2())));
        reference_ = CurrencyReferenceRatesContainer().FindByCurrencies(instrument_->GetCcy1(),
                                                                        instrument_->GetCcy2());
    }
    if (!reference_)
        ShowError("Critical error in TProposal_Win.FormShow", "Error");
    // Without the lot size no amount in currency units can be right, so nothing may be sent.
    okButton_->setEnabled(reference_ != nullptr);

    pam_->ResetPAM();

    if (atMarket_ && instrument_) {
        watched_ = DealingRatesContainer().FindByCurrencies(instrument_->GetCcy1(), instrument_->GetCcy2());
        if (watched_) {
            watched_->Waiters().AddWaiter(this);
            const TShownRate& shown = Sell() ? watched_->SellShown : watched_->BuyShown;
            MarketRate = shown.HasValue() ? shown.Value() : 0;
        }
    }
    ShowRate(MarketRate);
    UpdateTotals();
    grid_->FitToColumns();
    RelayoutKeepingMinimum(border_);

    CentreOnWorkArea(*this);
}

void TProposal_Win::FormClose() {
    if (watched_)
        watched_->Waiters().RemoveWaiter(this);
    watched_ = nullptr;
    reference_ = nullptr;
    {
        const QSignalBlocker block(rateEdit_);
        rateEdit_->clear();
    }
    grid_->SetPAMMode(false);
}

void TProposal_Win::done(int result) {
    FormClose();
    TLayoutDialog::done(result);
}

void TProposal_Win::Notify(void* sender, int32_t /*eventCode*/) {
    if (sender == watched_)
        QCoreApplication::postEvent(this, new QEvent(WatchedModelChangedEvent));
}

bool TProposal_Win::event(QEvent* e) {
    if (e->type() == WatchedModelChangedEvent) {
        if (watched_) {
            MarketRate = OrderRate = SideRate(*watched_);
            ShowRate(MarketRate);
            if (confirming_ && confirm_)
                confirm_->SetText(ToQ(ConfirmationText()));
        }
        return true;
    }
    return TLayoutDialog::event(e);
}

bool TProposal_Win::eventFilter(QObject* watched, QEvent* e) {
    // Amounts are never negative: the amount field takes no minus sign.
    if (watched == volumeEdit_ && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->text() == QStringLiteral("-"))
        return true;
    return TLayoutDialog::eventFilter(watched, e);
}

void TProposal_Win::UpdateTotals() {
    const auto& amounts = grid_->Amounts();
    if (!reference_ && instrument_) {
        totalLabel_->setText(QStringLiteral("The lot size of %1 is unknown: the order cannot be placed.")
                                 .arg(ToQ(instrument_->GetCcy1() + "/" + instrument_->GetCcy2())));
        return;
    }
    totalLabel_->setText(ToQ(TotalsLineText(amounts.TotalAmount(), amounts.WeightedAmount(), reference_)));
}

void TProposal_Win::VolumeChanged() {
    if (!loading_)
        pam_->AmountChanged();
}

void TProposal_Win::RangeChanged() {
    KeepValidRange(trEdit_, lastValidRange_);
}

std::string TProposal_Win::ConfirmationText() const {
    TConfirmationInput input;
    for (const auto* holder : grid_->Amounts().CheckedHolders())
        if (holder->account)
            input.AccountNumbers.push_back(holder->account->acct_n);
    input.Sell = Sell();
    input.LotSize = reference_ ? reference_->LotSize : 0;
    input.WeightedAmount = grid_->Amounts().WeightedAmount();
    if (instrument_) {
        input.Cur1 = instrument_->GetCcy1();
        input.Cur2 = instrument_->GetCcy2();
    }
    input.OrderRate = OrderRate;
    input.RateText = FromQ(rateEdit_->text());
    return BuildConfirmationText(input);
}

void TProposal_Win::OkClick() {
    if (!reference_)
        return;
    const auto& amounts = grid_->Amounts();
    const std::string errorCaption = Dictionary().GetText("msgError", "Error");
    const TProposalValidation checks =
        ValidateProposal({FromQ(rateEdit_->text()), FromQ(trEdit_->text()), amounts.TotalAmount(),
                          amounts.CheckedCount(), amounts.MaxCheckedAmount()});
    for (const auto& message : checks.Messages)
        ShowError(message, errorCaption);
    if (checks.RateRead)
        OrderRate = checks.OrderRate;
    if (checks.Stop)
        return;
    traderRange_ = checks.TraderRange;
    bool refused = checks.Refused;
    const auto pamCheck = pam_->CheckOnOk([&](const std::string& text) { ShowError(text, errorCaption); },
                                          [this](const std::string& text) { return AskYesNo(text); });
    if (pamCheck == TPAMAmountField::TCheck::Aborted)
        return;
    if (pamCheck == TPAMAmountField::TCheck::Refused)
        refused = true;
    if (!refused && (!ProgramOptions() || ProgramOptions()->GetBoolDef("OrderConfirmations", true))) {
        TConfirmWindow window(this);
        window.SetText(ToQ(ConfirmationText()));
        confirm_ = &window;
        confirming_ = true;
        const int answer = window.ShowModal();
        confirming_ = false;
        confirm_ = nullptr;
        refused = answer != mrOk;
    }
    if (refused) {
        volumeEdit_->setFocus();
        return;
    }
    confirmed_ = BuildOrderRequest();
    SetModalResult(mrOk);
}

} // namespace korvane
