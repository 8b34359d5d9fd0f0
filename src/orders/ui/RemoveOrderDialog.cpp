/*
 * Asks before a pending order is removed. RemoveOrderQuestion puts the order number into the
 * dictionary text. The dialog shows that text modally, and AskAndDeleteOrder sends the delete
 * through the IOrderRequests seam only after OK.
 */
#include "orders/ui/RemoveOrderDialog.h"

#include "core/Dictionary.h"
#include "core/Seam.h"
#include "core/VarParser.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"
#include "core/ui/SelfSizingControls.h"
#include "market/OrderRequests.h"

namespace korvane {

// %ordern% in the dictionary text is replaced by orderNumber.
std::string RemoveOrderQuestion(const std::string& orderNumber) {
    TVarParser parser;
    parser.AddVar("ordern", orderNumber);
    return parser.Substitute(
        Dictionary().GetText("RemoveOrderDialogMsg", "Do you really want to remove order %ordern% ?"));
}

TRemoveOrderDialog::TRemoveOrderDialog(QWidget* owner)
    : TMessageWindowBase(owner, {true, false, mrOk, mrCancel, QStyle::SP_MessageBoxQuestion}) {
    setObjectName(QStringLiteral("TRemoveOrderDialog"));
}

int TRemoveOrderDialog::Ask(const std::string& orderNumber) {
    SetText(ToQ(RemoveOrderQuestion(orderNumber)));
    return ShowModal();
}

void TRemoveOrderDialog::Localise() {
    ApplyDialogFont(this);
    // The caption is the program's name, not the question.
    setWindowTitle(Term("ProgramCaption", "VelmoraKO"));
    OkBitBtn->SetCaption(Term("ButtonOk", "OK"));
    CancelBitBtn->SetCaption(Term("ButtonCancel", "Cancel"));
}

int ShowRemoveOrderDialog(const std::string& orderNumber, QWidget* owner) {
    // The dialog lives on the stack and is freed when the answer returns.
    TRemoveOrderDialog dialog(owner);
    return dialog.Ask(orderNumber);
}

bool AskAndDeleteOrder(const std::string& orderId, const std::string& orderNumber, QWidget* owner) {
    if (ShowRemoveOrderDialog(orderNumber, owner) != mrOk)
        return false;
    // Without a bound IOrderRequests the result is false; otherwise a nonzero DeleteOrder result
    // counts as sent.
    IOrderRequests* requests = Seam<IOrderRequests>();
    return requests && requests->DeleteOrder(orderId) != 0;
}

} // namespace korvane
