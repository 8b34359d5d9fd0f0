#include "orders/ui/PositionCloseDialogs.h"

#include "core/Dictionary.h"
#include "core/NumberText.h"
#include "core/Seam.h"
#include "core/VarParser.h"
#include "core/ui/CurrencyMaskEdit.h"
#include "core/ui/GridLayout.h"
#include "core/ui/MessageWindows.h"
#include "core/ui/QtText.h"
#include "core/ui/QuestionDialogs.h"
#include "core/ui/SelfSizingControls.h"
#include "market/AccountCalculations.h"
#include "market/AccountContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/RateFormat.h"
#include "orders/PositionCloseRules.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>

namespace korvane {

namespace {

constexpr double LotTolerance = 1e-8;

} // namespace

TClosePosDialog::TClosePosDialog(TOpenPositionPtr position, bool withHedge, QWidget* owner)
    : TOrderDialogBase(owner, true, 2, 4, 15, 5), position_(std::move(position)), withHedge_(withHedge) {
    setObjectName(QStringLiteral("TClosePosDialog"));
    AddLabel("PositionLabel", 0, 0);
    IdLabel = AddLabel("IdLabel", 1, 0);
    AddLabel("AmountLabel", 0, 1);
    AmountMaskEdit =
        static_cast<TCurrencyMaskEditACT*>(AddEdit(new TCurrencyMaskEditACT, "AmountMaskEdit", 1, 1, 100));
    AddLabel("PriceLabel", 0, 2);
    PriceMaskEdit = AddEdit(new QLineEdit, "PriceMaskEdit", 1, 2, 100);
    PriceMaskEdit->setReadOnly(true);
    AddLabel("TR_Label", 0, 3);
    TR_Edit = AddEdit(new QLineEdit, "TR_Edit", 1, 3, 100);
    OKButton = AddButton("OKButton");
    CancelButton = AddButton("CancelButton");
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TClosePosDialog::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(AmountMaskEdit, &QLineEdit::textChanged, this, &TClosePosDialog::AmountChanged);
    connect(TR_Edit, &QLineEdit::textChanged, this, &TClosePosDialog::RangeChanged);

    // Filling.
    const TOpenPositionModel& p = *position_;
    PriceMaskEdit->setText(ToQ(p.CloseRate));
    IdLabel->SetCaption(ToQ(p.TradeId));
    const TAccountModel* account = AccountContainer().FindAccountById(p.AccountId);
    AmountMaskEdit->SetAfterPoint(account ? AccountMinLotSize(*account) : 1);
    AmountMaskEdit->setEnabled(!account || AmountFitsMinLotSize(*account, p.Lots));
    AmountMaskEdit->setText(ToQ(FormatAmountShort(p.Lots)));
    TR_Edit->setText(QStringLiteral("0"));
    lastAmount_ = AmountMaskEdit->text();
    lastRange_ = TR_Edit->text();

    Localise();
    SetRowShown(3, !withHedge_);
    FinishBuilding();
    LayOutAgain();
    Watch(DealingRatesContainer().FindByCurrencies(p.Ccy1, p.Ccy2));
    loading_ = false;
}

void TClosePosDialog::Localise() {
    const TDictionary& d = Dictionary();
    TVarParser parser;
    parser.AddVar("traden", position_->TradeNumber);
    const std::string caption = withHedge_
                                    ? d.GetText("ClosePositionDialog.CaptionWithHedge", "Close With Hedge")
                                    : d.GetText("ClosePositionDialog.Caption", "Close positions");
    setWindowTitle(ToQ(caption));
    MsgPanel->SetCaption(ToQ(parser.Substitute(
        withHedge_ ? d.GetText("ClosePositionDialog.MessageWithHedge",
                               "You are closing with hedge position %traden%")
                   : d.GetText("ClosePositionDialog.Message", "You are closing position %traden%"))));
    OKButton->SetCaption(ToQ(caption));
    CancelButton->SetCaption(Term("ButtonCancel", "Cancel"));
    findChild<TlayoutLabel*>(QStringLiteral("PositionLabel"))
        ->SetCaption(Term("ClosePosDialog.LabelPosition", "Position"));
    findChild<TlayoutLabel*>(QStringLiteral("AmountLabel"))
        ->SetCaption(Term("ClosePosDialog.LabelAmount", "Amount"));
    findChild<TlayoutLabel*>(QStringLiteral("PriceLabel"))
        ->SetCaption(Term("ClosePosDialog.LabelPrice", "Price"));
    findChild<TlayoutLabel*>(QStringLiteral("TR_Label"))
        ->SetCaption(Term("ClosePosDialog.LabelTraderRate", "Trader Rate"));
}

void TClosePosDialog::AmountChanged() {
    if (loading_)
        return;
    double lots = 0;
    if (!TryParseFloat(FromQ(AmountMaskEdit->text()), lots))
        lots = 0;
    if (lots < 0 || lots > position_->Lots + LotTolerance) {
        const int caret = AmountMaskEdit->cursorPosition();
        const QSignalBlocker block(AmountMaskEdit);
        AmountMaskEdit->setText(lastAmount_);
        AmountMaskEdit->setCursorPosition(std::min(caret, static_cast<int>(lastAmount_.size())));
        return;
    }
    lastAmount_ = AmountMaskEdit->text();
    const TAccountModel* account = AccountContainer().FindAccountById(position_->AccountId);
    OKButton->setEnabled(!AmountMaskEdit->isEnabled() || !account || AmountFitsMinLotSize(*account, lots));
}

void TClosePosDialog::RangeChanged() {
    if (loading_)
        return;
    const int caret = TR_Edit->cursorPosition();
    QString text = TR_Edit->text();
    int value = 0;
    if (text.isEmpty() || !TryParseInt(FromQ(text), value))
        text = QStringLiteral("0");
    else if (value < 0 || value > 99)
        text = lastRange_;
    if (text != TR_Edit->text()) {
        const QSignalBlocker block(TR_Edit);
        TR_Edit->setText(text);
        TR_Edit->setCursorPosition(std::min(caret, static_cast<int>(text.size())));
    }
    lastRange_ = text;
}

bool TClosePosDialog::CheckInput(double& lots, int32_t& range) {
    if (!TryParseFloat(FromQ(AmountMaskEdit->text()), lots)) {
        ShowOrderMessage(this, 0, "ClosePosDialog.InvalidAmountFormat", "Invalid amount format!");
        return false;
    }
    if (lots > position_->Lots + LotTolerance) {
        ShowOrderMessage(this, 0, "ClosePosDialog.InvalidAmountValue",
                         "Enterred amount greater than lot size!");
        return false;
    }
    if (!TryParseInt(FromQ(TR_Edit->text()), range)) {
        ShowOrderMessage(this, 0, "ClosePosDialog.InvalidTrFormat", "Invalid trader rate format!");
        return false;
    }
    return true;
}

void TClosePosDialog::OKButtonClick() {
    double lots = 0;
    int32_t range = 0;
    if (!CheckInput(lots, range))
        return;
    TConfirmWindow confirm(this);
    confirm_ = &confirm;
    confirm.SetText(ToQ(CloseConfirmationText(*position_, lots, withHedge_)));
    const int answer = confirm.ShowModal();
    confirm_ = nullptr;
    if (answer != mrOk)
        return;
    // The position may have been closed while the confirmation was open: take the live one.
    const TOpenPositionPtr live = OpenPositionContainer().FindById(position_->TradeId);
    const TCloseOutcome outcome =
        SendClose(live ? *live : *position_, lots, withHedge_ ? 0 : range, withHedge_);
    if (outcome != TCloseOutcome::Sent) {
        TErrorWindow::Execute(
            Dictionary().GetText("ClosePosDialog.NotSent", "The position could not be closed."));
        SetModalResult(mrAbort);
        return;
    }
    SetModalResult(mrOk);
}

void TClosePosDialog::RateChanged() {
    PriceMaskEdit->setText(ToQ(position_->CloseRate));
    if (confirm_) {
        double lots = 0;
        if (TryParseFloat(FromQ(AmountMaskEdit->text()), lots))
            confirm_->SetText(ToQ(CloseConfirmationText(*position_, lots, withHedge_)));
    }
}

TClosePositionDialog::TClosePositionDialog(TMode mode, std::vector<TOpenPositionPtr> positions,
                                           QWidget* owner)
    : TOrderDialogBase(owner, false, 1, 1, 0, 0), mode_(mode), positions_(std::move(positions)) {
    setObjectName(QStringLiteral("TClosePositionDialog"));
    ListView = new QTreeWidget(MPanel);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setRootIsDecorated(false);
    ListView->setColumnCount(3);
    ListView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListView->resize(300, 160);
    Grid->SetCellControl(0, 0, ListView);
    OKbutton = AddButton("OKbutton");
    CancelButton = AddButton("CancelButton");
    connect(OKbutton, &QPushButton::clicked, this, [this] {
        Execute();
        SetModalResult(mrOk);
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });

    const TDictionary& d = Dictionary();
    switch (mode_) {
    case TMode::Close:
        setWindowTitle(ToQ(d.GetText("ClosePositionDialog.Caption", "Close positions")));
        break;
    case TMode::CloseWithHedge:
        setWindowTitle(ToQ(d.GetText("ClosePositionDialog.CaptionWH", "Close with hedge positions")));
        break;
    case TMode::Hedge:
        setWindowTitle(ToQ(d.GetText("ClosePositionDialog.CaptionHedge", "Hedge positions")));
        break;
    case TMode::Selection:
        setWindowTitle(QStringLiteral("Close position"));
        break;
    }
    ListView->setHeaderLabels({ToQ(d.GetText("ClosePositionDialog.HeaderTicket", "Ticket")),
                               ToQ(d.GetText("ClosePositionDialog.HeaderAccount", "Account")),
                               ToQ(d.GetText("ClosePositionDialog.HeaderLot", "Lot"))});
    OKbutton->SetCaption(Term("ButtonOK", "OK"));
    CancelButton->SetCaption(Term("ButtonCancel", "Cancel"));
    for (const TOpenPositionPtr& p : positions_) {
        const TAccountModel* account = AccountContainer().FindAccountById(p->AccountId);
        new QTreeWidgetItem(ListView, {ToQ(p->TradeNumber), ToQ(account ? account->acct_n : p->AccountNumber),
                                       ToQ(FormatAmountShort(p->Lots))});
    }
    FinishBuilding();
    LayOutAgain();
}

void TClosePositionDialog::showEvent(QShowEvent* event) {
    TOrderDialogBase::showEvent(event);
    int width = ListView->viewport()->width();
    if (ListView->verticalScrollBar()->isVisible())
        width -= ListView->verticalScrollBar()->width();
    ListView->setColumnWidth(0, width / 3 - 2);
    ListView->setColumnWidth(1, width / 3 - 2);
    ListView->setColumnWidth(2, width - 2 * (width / 3 - 2) - 4);
}

int TClosePositionDialog::Execute() {
    int sent = 0;
    if (mode_ == TMode::Hedge) {
        std::vector<TOpenPositionPtr> all;
        for (int i = 0; i < OpenPositionContainer().Count(); ++i)
            all.push_back(OpenPositionContainer().GetItem(i));
        IPositionCloseRequests* requests = Seam<IPositionCloseRequests>();
        for (const THedgeOrder& o : PlanHedgeOrders(positions_, all))
            if (requests &&
                requests->PlaceHedgeOrder(o.AccountId, o.InstrumentId, o.Side, o.Lots, o.Rate) != 0)
                ++sent;
        return sent;
    }
    for (const TOpenPositionPtr& listed : positions_) {
        // Listed positions are looked up again: one may have closed meanwhile.
        const TOpenPositionPtr p =
            mode_ == TMode::Selection ? listed : OpenPositionContainer().FindById(listed->TradeId);
        if (p && SendClose(*p, p->Lots, 0, mode_ == TMode::CloseWithHedge) == TCloseOutcome::Sent)
            ++sent;
    }
    return sent;
}

namespace {

int RunList(TClosePositionDialog::TMode mode, std::vector<TOpenPositionPtr> positions, QWidget* owner) {
    TClosePositionDialog dialog(mode, std::move(positions), owner);
    return dialog.ShowModal();
}

} // namespace

int ShowClosePositionDialog(const TOpenPositionPtr& position, QWidget* owner) {
    TClosePosDialog dialog(position, false, owner);
    return dialog.ShowModal();
}

int ShowCloseWithHedgeDialog(const TOpenPositionPtr& position, QWidget* owner) {
    TClosePosDialog dialog(position, true, owner);
    return dialog.ShowModal();
}

int ShowCloseAllDialog(const std::string& ccy1, const std::string& ccy2, double openRate, bool allAccounts,
                       TTradeSide side, QWidget* owner) {
    if (!CurrencyReferenceRatesContainer().FindByCurrencies(ccy1, ccy2))
        return mrCancel;
    return RunList(TClosePositionDialog::TMode::Close,
                   PositionsToClose(ccy1, ccy2, openRate, allAccounts, side), owner);
}

int ShowCloseWithHedgeAllDialog(const std::string& ccy1, const std::string& ccy2, bool allAccounts,
                                TTradeSide side, QWidget* owner) {
    if (!CurrencyReferenceRatesContainer().FindByCurrencies(ccy1, ccy2))
        return mrCancel;
    return RunList(TClosePositionDialog::TMode::CloseWithHedge,
                   PositionsToClose(ccy1, ccy2, 0, allAccounts, side), owner);
}

int ShowHedgeAllDialog(const std::string& ccy1, const std::string& ccy2, double openRate, bool allAccounts,
                       TTradeSide side, QWidget* owner) {
    if (!CurrencyReferenceRatesContainer().FindByCurrencies(ccy1, ccy2))
        return mrCancel;
    return RunList(TClosePositionDialog::TMode::Hedge,
                   PositionsToClose(ccy1, ccy2, openRate, allAccounts, side), owner);
}

int ShowCloseSelectedDialog(const std::vector<TOpenPositionPtr>& positions, QWidget* owner) {
    return RunList(TClosePositionDialog::TMode::Selection, positions, owner);
}

} // namespace korvane
