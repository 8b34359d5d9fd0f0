#pragma once
#include "alerts/TradingSystemEvents.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QTreeView;

namespace korvane {

class TEventRowsModel;
class TEventViewWatcher;
struct TSHrecord;

// "Trading system events": the bars of a running instance's output view on which an output
// produced an event, newest first ("Show empty": every bar). While shown it watches the view and
// recounts on every new or changed row. The record is borrowed for the dialog's life. Main thread.
class TfmTradingSystemEventView : public QDialog {
    Q_OBJECT
public:
    explicit TfmTradingSystemEventView(QWidget* parent = nullptr);
    ~TfmTradingSystemEventView() override;

    void SetRecord(TSHrecord& record);
    void RefreshCount();
    const TTradingSystemEventRows& Rows() const { return rows_; }

    QTreeView* ListView = nullptr;
    QCheckBox* FilterCheckBox = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void Watch(bool on);

    TSHrecord* record_ = nullptr;
    TTradingSystemEventRows rows_;
    TEventRowsModel* model_ = nullptr;
    std::unique_ptr<TEventViewWatcher> watcher_;
    bool recountPending_ = false;
};

// Shows the events view of the instance modally; its modal result.
int ShowTradingSystemEvents(TSHrecord& record, QWidget* owner = nullptr);

} // namespace korvane
