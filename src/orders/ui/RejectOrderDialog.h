#pragma once
#include "core/VarParser.h"
#include "core/ui/MessageWindow.h"
#include "orders/RequoteQueue.h"
#include "server/KOCommand.h"
#include "trading/RequotedOrders.h"

class QTimer;

namespace korvane {

// The answer to re-quoted market orders: one order at a time with a countdown in seconds,
// "Accept new price" and "Delete order"; the others wait in the queue. Not modal, on top, lives
// as long as the composition. EnqueueRequote may be called from any thread; the rest on the main thread.
class TRejectOrderDialog : public TMessageWindowBase, public IRequotedOrders {
    Q_OBJECT
public:
    explicit TRejectOrderDialog(QWidget* owner = nullptr);

    // Queues a private copy of the order and shows the next one when nothing is on screen.
    void EnqueueRequote(const IOrderListModelPtr& order) override;
    void ShowNext();
    // Shows the order with a fresh countdown.
    void Start(const IOrderListModelPtr& order);
    // The server's answer to an acceptance.
    void OnAccept(const TKOCommandResultPtr& result);
    // One second passed on the countdown (the timer's tick).
    void Tick();

    const IOrderListModelPtr& CurrentOrder() const { return current_; }
    int Remaining() const { return remaining_; }
    int CountdownLength() const { return length_; }

protected:
    void Localise() override;

private:
    void Answered(int result);
    void Accept();
    void DeleteOrder();
    void ShowMessage();

    TRequoteQueue queue_;
    IOrderListModelPtr current_;
    int length_ = 10;
    int remaining_ = 0;
    TVarParser captionParser_, alertParser_, expiryParser_;
    QTimer* timer_ = nullptr;
};

} // namespace korvane
