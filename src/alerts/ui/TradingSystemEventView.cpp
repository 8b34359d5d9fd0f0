/*
 * A dialog listing a trading-system record's output-view events. The Qt model reads texts from
 * `rows_` on demand but caches only the row count, so every change to `rows_` must be followed by
 * `model_->Reset()`. While the dialog is shown, a watcher mirrors the output view and turns each
 * added or updated row into at most one queued `RefreshCount` per batch. `Watch(true)` runs on
 * show, and `Watch(false)` runs in `done` and in the destructor. `SetRecord` must come before
 * showing for watching to start.
 */
#include "alerts/ui/TradingSystemEventView.h"

#include "alerts/TradingSystemsSet.h"
#include "alerts/ui/OkCancelButtons.h"
#include "chart/CandleView.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/QtText.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace korvane {

// The rows as the list view reads them, computed on demand.
class TEventRowsModel final : public QAbstractTableModel {
public:
    explicit TEventRowsModel(const TTradingSystemEventRows& rows, QObject* parent)
        : QAbstractTableModel(parent), rows_(rows) {}
    // A flat table: only the invisible root has rows. The count is the cached `count_`, so the
    // view never sees a count that changed without a reset.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : count_; }
    int columnCount(const QModelIndex&) const override { return 2; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // Column 0 holds the time and any other column the result; the texts are computed on every
        // call.
        return ToQ(index.column() == 0 ? rows_.TimeText(index.row()) : rows_.ResultText(index.row()));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return section == 0 ? Term(85025, "Time") : Term(85026, "Result");
    }
    void Reset() {
        beginResetModel();
        // The count is read between begin and end, so views drop the old rows before the new count
        // applies.
        count_ = rows_.Count();
        endResetModel();
    }

private:
    const TTradingSystemEventRows& rows_;
    int count_ = 0;
};

// A mirror of the instance's output view that keeps no rows: each row the view adds or changes
// asks the dialog to recount.
class TEventViewWatcher final : public TBaseGraphicsView {
public:
    explicit TEventViewWatcher(std::function<void()> changed) : changed_(std::move(changed)) {}
    // Additions and updates both trigger the same callback; the data passed in is ignored.
    void AddSignalData(ISignalDataHolder*, const TSignalData&) override { changed_(); }
    void UpdateSignalData(ISignalDataHolder*, const TSignalData&) override { changed_(); }

private:
    std::function<void()> changed_;
};

TfmTradingSystemEventView::TfmTradingSystemEventView(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TradingSystemEventView"));
    setWindowTitle(Term(85024, "Trading system events"));
    ListView = new QTreeView(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setRootIsDecorated(false);
    ListView->setUniformRowHeights(true);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_ = new TEventRowsModel(rows_, this);
    ListView->setModel(model_);
    ListView->header()->resizeSection(0, 140);
    FilterCheckBox = new QCheckBox(Term(85027, "Show empty"), this);
    FilterCheckBox->setObjectName(QStringLiteral("FilterCheckBox"));
    // Toggling changes which bars count, so the count is redone at once instead of waiting for the
    // view.
    connect(FilterCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        rows_.SetShowEmpty(on);
        RefreshCount();
    });
    QPushButton* close = NamedButton(this, "CloseButton", Term("CloseButton", "Close"));
    // Close answers 1 through `done`, which also stops the watching.
    connect(close, &QPushButton::clicked, this, [this] { done(1); });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(FilterCheckBox);
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListView);
    layout->addLayout(bottom);
    resize(380, 320);
}

TfmTradingSystemEventView::~TfmTradingSystemEventView() {
    // Detaches the mirror before the members go, so the output view no longer calls into this
    // dialog.
    Watch(false);
}

void TfmTradingSystemEventView::SetRecord(TSHrecord& record) {
    record_ = &record;
    std::vector<std::string> names;
    TTradingSystemPointDescriptorList& outputs = record.Holder->TradingOutputs();
    for (int i = 0; i < outputs.Count(); ++i)
        names.push_back(outputs.Output(i).VarName);
    // A null output view is passed on as it is; `Watch` then attaches nothing.
    rows_.SetSource(record.OutputView.get(), std::move(names), record.IntervalCode);
    // Resets after `SetSource` so the model's cached count matches the new source.
    model_->Reset();
}

void TfmTradingSystemEventView::RefreshCount() {
    // The flag is cleared first, so rows arriving during this recount schedule another one.
    recountPending_ = false;
    rows_.Recount();
    model_->Reset();
}

void TfmTradingSystemEventView::Watch(bool on) {
    if (on && !watcher_ && record_ && record_->OutputView) {
        watcher_ = std::make_unique<TEventViewWatcher>([this] {
            // A batch of rows costs one recount.
            if (recountPending_)
                return;
            recountPending_ = true;
            // Queued, so the recount runs after the view's call has returned instead of inside it.
            QMetaObject::invokeMethod(
                this, [this] { RefreshCount(); }, Qt::QueuedConnection);
        });
        record_->OutputView->AddMirror(watcher_.get());
    } else if (!on && watcher_) {
        // Removes the watcher from the view it actually mirrors, as the watcher reports it,
        // without going through `record_`.
        if (TBaseGraphicsView* view = watcher_->MirroredView())
            view->RemoveMirror(watcher_.get());
        watcher_.reset();
    }
}

void TfmTradingSystemEventView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Watch(true);
}

void TfmTradingSystemEventView::done(int result) {
    // Stops watching before the base closes the dialog, so no callback arrives after it closes.
    Watch(false);
    QDialog::done(result);
}

int ShowTradingSystemEvents(TSHrecord& record, QWidget* owner) {
    TfmTradingSystemEventView view(owner);
    view.SetRecord(record);
    view.exec();
    // The value given to `done`: 1 for Close, or 0 when Escape rejects the dialog.
    return view.result();
}

} // namespace korvane
