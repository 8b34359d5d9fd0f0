#include "orders/ui/PlaceOrderDialog.h"

#include "core/FloatText.h"
#include "core/Seam.h"
#include "core/ui/DialogFont.h"
#include "core/ui/LayoutDialog.h"
#include "market/AccountContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/OrderRequests.h"
#include "orders/AccountAmounts.h"
#include "orders/PositionCloseRules.h"
#include "trading/OrderContainer.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace korvane {

namespace {

void SendOn(const IOrderListModel& order) {
    IOrderRequests* requests = Seam<IOrderRequests>();
    if (order.CondType() == "T") {
        if (requests)
            requests->ChangeOrderRate(order.OrderId(), order.Rate());
        return;
    }
    TAccountModel* account = AccountContainer().FindAccountById(order.AccountId());
    const double lots = RequotedOrderLots(order);
    if (!account || lots <= 0)
        return;
    double rate = 0;
    if (!ReadAmount(order.RateText(), rate))
        rate = order.Rate();
    TOrderRequestContainer request;
    request.Duration = order.Duration() == "1" ? 1 : 0;
    OrderContainer().PlaceAccountOrder(
        {order.InstrumentId(), order.Side() == TTradeSide::Sell, TOrderCondition::Market, rate}, *account,
        order.Execution() == "1", lots, request);
    if (requests)
        requests->DeleteOrder(order.OrderId());
}

} // namespace

// The order's amount is in currency units; the placement takes lots of the account.
double RequotedOrderLots(const IOrderListModel& order) {
    const TCurrencyReferenceRatesModel* ref =
        CurrencyReferenceRatesContainer().FindByCurrencies(order.Ccy1(), order.Ccy2());
    double units = 0;
    if (!ref || ref->LotSize <= 0 || !ReadAmount(order.Amount(), units))
        return 0;
    return units / (ref->LotSize * AccountRatioOf(order.AccountId()));
}

int ShowPlaceOrderDialog(const IOrderListModelPtr& order, QWidget* owner) {
    if (!order || (order->CondType() != "R" && order->CondType() != "T"))
        return mrNone;
    auto copy = std::make_shared<TOrderListModel>();
    copy->CopyFrom(*order);
    copy->SetDuration(order->Duration());
    copy->SetExecution(order->Execution());
    copy->SetInstrumentId(order->InstrumentId());
    copy->SetRate(order->Rate());

    TLayoutDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("TPlaceOrderDialog"));
    dialog.setWindowTitle(QStringLiteral("Place order"));
    auto* form = new QFormLayout(&dialog);
    auto* id = new QLabel(QString::fromStdString(copy->OrderId()), &dialog);
    id->setObjectName(QStringLiteral("ID_Label"));
    auto* amount = new QLineEdit(QString::fromStdString(copy->Amount()), &dialog);
    amount->setObjectName(QStringLiteral("Amount_Edit"));
    amount->setEnabled(false);
    auto* rate = new QLineEdit(QString::fromStdString(copy->RateText()), &dialog);
    rate->setObjectName(QStringLiteral("Rate_Edit"));
    rate->setEnabled(false);
    form->addRow(QStringLiteral("id"), id);
    form->addRow(QStringLiteral("Amount"), amount);
    form->addRow(QStringLiteral("Rate"), rate);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKBitBtn"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("CancelBitBtn"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] { dialog.SetModalResult(mrOk); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, [&] { dialog.SetModalResult(mrCancel); });
    form->addRow(buttons);
    ApplyDialogFont(&dialog);
    const int result = dialog.ShowModal();
    if (result == mrOk)
        SendOn(*copy);
    return result;
}

} // namespace korvane
