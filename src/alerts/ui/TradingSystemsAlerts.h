#pragma once
#include "alerts/TradingSystemAlerts.h"
#include "shell/BaseWindow.h"

#include <mutex>
#include <vector>

class QTreeWidget;

namespace korvane {

class TTradingSystemsSet;

// "Trading systems alerts": one line per trading-system alert (time, instrument, interval, side,
// system, message) with a check box saying whether that output of the instance still alerts.
// Made once at start-up, hidden until the first alert; closing drops every line. AddAlert may be
// called from any thread: it queues under a lock and posts the rest to the main thread, where
// everything else runs.
class TfmTradingSystemsAlerts : public TBase_Window, public ITradingSystemAlerts {
    Q_OBJECT
public:
    explicit TfmTradingSystemsAlerts(TTradingSystemsSet& set, QWidget* parent = nullptr);
    ~TfmTradingSystemsAlerts() override;

    void AddAlert(TTrSytemAlertMsg alert) override;
    // Moves the queued lines to the shown ones, shows the window when hidden and selects the last.
    void TakeQueuedAlerts();
    // A press at that point of the list: selects the row; on its check box (x up to 14) the
    // output's alerts switch and every row of it follows.
    void ListMouseDown(QPoint position);
    void Localize() override;
    const std::vector<TTrSytemAlertMsg>& Lines() const { return shown_; }

    QTreeWidget* AlertsListView = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceAtBottom();
    void ShowRow(int row);

    TTradingSystemsSet& set_;
    std::mutex queueLock_;
    std::vector<TTrSytemAlertMsg> queue_;
    bool posted_ = false; // under the lock: a take is on its way
    std::vector<TTrSytemAlertMsg> shown_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace korvane
