#pragma once
#include "core/ui/MessageWindow.h"
#include "market/PAMOpenPositionContainer.h"

#include <string>

namespace korvane {

// The question asked before a pending order is removed: it only asks, the caller sends the
// delete request on OK. Main thread.
class TRemoveOrderDialog : public TMessageWindowBase {
    Q_OBJECT
public:
    explicit TRemoveOrderDialog(QWidget* owner = nullptr);

    // Shows the question naming `orderNumber` (empty: no order named); mrOk or mrCancel.
    int Ask(const std::string& orderNumber);

protected:
    void Localise() override;
};

// Creates the dialog, asks and frees it: mrOk or mrCancel.
int ShowRemoveOrderDialog(const std::string& orderNumber, QWidget* owner = nullptr);

// Asks about `orderNumber` and, on OK only, sends the delete request for `orderId` through the
// bound order requests. True when the request went out.
bool AskAndDeleteOrder(const std::string& orderId, const std::string& orderNumber, QWidget* owner = nullptr);

// The trader's confirmation before a consolidated position's stops or limits go.
class TRemoveOrderConfirmation : public IOrderRemovalConfirmation {
public:
    bool ConfirmRemoveOrder(const std::string& orderNumber) override {
        return ShowRemoveOrderDialog(orderNumber) == mrOk;
    }
};

// The question with the order number filled in.
std::string RemoveOrderQuestion(const std::string& orderNumber);

} // namespace korvane
