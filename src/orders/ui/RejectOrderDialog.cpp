/*
 * Shows re-quoted market orders one at a time and lets the trader accept the new price or drop the
 * order before a countdown runs out. EnqueueRequote puts a copy of each order in queue_ and then
 * calls ShowNext, directly on the main thread or through a posted call from other threads.
 * ShowNext starts the first queued order only while the dialog is hidden. Tick redraws the alert
 * each second and, once the count is spent, closes the dialog as Cancel. Every close goes through
 * Answered, which stops the timer, settles the current order and calls ShowNext for the next one.
 */
#include "orders/ui/RejectOrderDialog.h"

#include "core/Dictionary.h"
#include "core/ErrorsLog.h"
#include "core/MainThread.h"
#include "core/ui/DialogFont.h"
#include "core/ui/InformationDialog.h"
#include "core/ui/QtText.h"
#include "core/ui/SelfSizingControls.h"
#include "market/SettingsContainer.h"
#include "server/CommandResult.h"
#include "server/TradingSession.h"
#include "trading/TradeRequests.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace korvane {

namespace {

// Fallback for the RejectOrderDialogAlertMsg text; ShowMessage fills its placeholders from the
// current order and remaining_ on each tick.
constexpr const char* AlertDefault =
    "Market price on %cur1%/%cur2% has changed! New price is %price% Plase confirm or reject the new price "
    "immediately! (Your order will within %timer% second)";
// Fallback for the expiry box; its placeholders are filled once per order in Start.
constexpr const char* ExpiryDefault = "Reaction time limit has expired.\r\n\r\nOffer to %BS% %cur1%/%cur2% at "
                                      "%price% was cancelled by the system due to the market price change.";

} // namespace

TRejectOrderDialog::TRejectOrderDialog(QWidget* owner)
    : TMessageWindowBase(owner, {true, false, mrOk, mrCancel, QStyle::SP_MessageBoxWarning}) {
    setObjectName(QStringLiteral("TRejectOrderDialog"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Start uses show(), not an exec loop, so other windows stay usable while the countdown runs.
    setModal(false);
    OkBitBtn->setObjectName(QStringLiteral("Accept_BitBtn"));
    CancelBitBtn->setObjectName(QStringLiteral("Delete_BitBtn"));
    timer_ = new QTimer(this);
    // Each timeout is one step of remaining_.
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &TRejectOrderDialog::Tick);
    // finished is emitted for OK, Cancel, the close button and Tick's done(mrCancel), so Answered
    // is the one place where the timer stops and the order is settled.
    connect(this, &QDialog::finished, this, &TRejectOrderDialog::Answered);
}

void TRejectOrderDialog::EnqueueRequote(const IOrderListModelPtr& order) {
    // A null order is ignored.
    if (!order)
        return;
    // The order on screen may arrive again by the batch's second rule.
    if (IsMainThread() && current_ && isVisible() && current_->OrderId() == order->OrderId())
        return;
    // When the queue does not take the copy, nothing is shown.
    if (!queue_.Push(CopyRequotedOrder(*order)))
        return;
    if (IsMainThread()) {
        ShowNext();
        return;
    }
    // The QPointer drops the posted call if the dialog is destroyed before the main thread runs
    // it.
    QPointer<TRejectOrderDialog> self(this);
    PostToMainThread([self] {
        if (self)
            self->ShowNext();
    });
}

void TRejectOrderDialog::ShowNext() {
    // While an order is on screen, the rest stay queued until Answered calls here again.
    if (isVisible())
        return;
    // An empty queue yields null, and the dialog stays hidden.
    if (IOrderListModelPtr next = queue_.TakeFirst())
        Start(next);
}

void TRejectOrderDialog::Start(const IOrderListModelPtr& order) {
    current_ = order;
    const TSetting& timeout = SettingsContainer().GetSetting("TRADER_RESPONSE_TIMEOUT");
    // The setting is read again for each order; current length_ (10 at first) is passed as the
    // default.
    length_ = timeout.AsIntDef(length_);
    remaining_ = length_;
    // Started before the window shows; Tick ignores timeouts while the dialog is hidden.
    timer_->start();

    captionParser_.Clear();
    captionParser_.AddVar("ordern", order->OrderNumber());
    expiryParser_.Clear();
    expiryParser_.AddVar("cur1", order->Ccy1());
    expiryParser_.AddVar("cur2", order->Ccy2());
    expiryParser_.AddVar("BS", order->Side() == TTradeSide::Buy ? "Buy" : "Sell");
    expiryParser_.AddVar("price", order->RateText());
    ShowMessage();
    // A minimized dialog is restored rather than shown behind.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void TRejectOrderDialog::ShowMessage() {
    alertParser_.Clear();
    alertParser_.AddVar("cur1", current_->Ccy1());
    alertParser_.AddVar("cur2", current_->Ccy2());
    alertParser_.AddVar("amount", current_->Amount());
    alertParser_.AddVar("price", current_->RateText());
    alertParser_.AddVar("timer", std::to_string(remaining_));
    SetText(ToQ(alertParser_.Substitute(Dictionary().GetText("RejectOrderDialogAlertMsg", AlertDefault))));
    setWindowTitle(ToQ(captionParser_.Substitute(
        Dictionary().GetText("RejectOrderDialogCaption", "Order %ordern% rejected"))));
}

void TRejectOrderDialog::Localise() {
    ApplyDialogFont(this);
    OkBitBtn->SetCaption(Term("RejectOrderDialogAcceptButton", "Accept new price"));
    CancelBitBtn->SetCaption(Term("RejectOrderDialogDeleteButton", "Delete order"));
}

// With length_ 10 the alert shows 10, then 9 down to 0 on ten ticks, and the eleventh tick expires
// the order.
void TRejectOrderDialog::Tick() {
    if (!current_ || !isVisible())
        return;
    if (remaining_ > 0) {
        --remaining_;
        ShowMessage();
        return;
    }
    // The expiry names this order even when the next one is already on screen.
    const std::string expiry = expiryParser_.Substitute(Dictionary().GetText(
        "RemoveOrderDialogRemoveOrderDialogMsg", ExpiryDefault));
    // mrCancel makes Answered drop the order without a request.
    done(mrCancel);
    auto* box = new QMessageBox(QMessageBox::Information,
                                ToQ(Dictionary().GetText("RemoveOrderDialogConfirmationCaption", "Information")),
                                ToQ(expiry), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("RequoteExpiredBox"));
    // open() does not block, and WA_DeleteOnClose frees the box when it is dismissed; it is
    // parented to this dialog.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Any result other than mrOk, including the close button, drops the order.
void TRejectOrderDialog::Answered(int result) {
    timer_->stop();
    if (result == mrOk)
        Accept();
    else
        DeleteOrder();
}

void TRejectOrderDialog::Accept() {
    if (current_) {
        if (TTradingSession* session = TradingSession()) {
            QPointer<TRejectOrderDialog> self(this);
            // The handler is installed before AcceptRejected goes out; the QPointer ignores
            // answers that arrive after the dialog is gone.
            session->SetRejectOrderHandler([self](const TKOCommandResultPtr& result) {
                if (self)
                    self->OnAccept(result);
            });
        }
        TradeRequests().AcceptRejected(current_->OrderId());
    }
    // Cleared even when there is no session, so ShowNext can start the next order.
    current_.reset();
    ShowNext();
}

void TRejectOrderDialog::DeleteOrder() {
    // Only forgets the order locally; no request is sent from here.
    current_.reset();
    ShowNext();
}

void TRejectOrderDialog::OnAccept(const TKOCommandResultPtr& result) {
    // Null or unparsed answers are ignored; an "ok" root produces no message either.
    if (!result || !result->XmlParsed)
        return;
    const pugi::xml_node root = result->Document.document_element();
    const std::string name = root.name();
    if (name == "error")
        ShowInErrorsLog("Error: " + std::string(root.attribute("message").as_string()), 0);
    else if (name != "ok")
        TInformationDialog::AddMessage(
            Dictionary().GetText("ErrorMSGErrorReturnFromServer", "Your order cannot be processed at this time."));
}

} // namespace korvane
