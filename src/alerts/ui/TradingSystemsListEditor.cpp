/*
 * Lists the trading-system records of a TTradingSystemsSet in a modal dialog and runs commands on
 * the selected one. Each row keeps a raw pointer to its TSHrecord in the status column, so Refresh
 * rebuilds every row from set_.Records() after any change to the set, and DelClick removes the row
 * before the record. Selection changes flow through SelectItem and UpdateButtons, which enable or
 * relabel buttons from the selected holder's state. RepaintStatus recomputes each row's icon
 * through StatusImage after actions that may change an instance's status.
 * ShowTradingSystemsListEditor fills and runs the dialog and keeps a file-level pointer so only
 * one runs at a time.
 */
#include "alerts/ui/TradingSystemsListEditor.h"

#include "alerts/TradingSystemHolder.h"
#include "alerts/TradingSystemsSet.h"
#include "alerts/ui/OkCancelButtons.h"
#include "alerts/ui/TradingSystemEventView.h"
#include "alerts/ui/TradingSystemOffer.h"
#include "alerts/ui/TradingSystemsSelect.h"
#include "alerts/ui/TradingSystemsSetNotified.h"
#include "core/ui/ImageListContainer.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/QtText.h"
#include "market/CandleIntervals.h"
#include "market/InstrumentContainer.h"
#include "platform/TextCase.h"
#include "script/SignalList.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace korvane {

namespace {

constexpr int RecordRole = Qt::UserRole;
constexpr int StatusColumn = 0;

// Set by ShowTradingSystemsListEditor for the span of exec and cleared after it; while it is
// non-null a second call returns 0 without opening anything.
TfmTradingSystemsListEditor* OpenList = nullptr; // one at a time

// Reads back the pointer that Refresh stored under RecordRole; a null item gives null.
TSHrecord* RecordOf(const QTreeWidgetItem* item) {
    return item ? static_cast<TSHrecord*>(item->data(StatusColumn, RecordRole).value<void*>()) : nullptr;
}

// Null for a null record or when its holder is not a TtradingSystemHolder, so the holder-specific
// commands do nothing for such instances.
TtradingSystemHolder* HolderOf(const TSHrecord* record) {
    return record ? dynamic_cast<TtradingSystemHolder*>(record->Holder.get()) : nullptr;
}

// A record whose holder is not a TtradingSystemHolder never counts as halted.
bool Halted(const TSHrecord& record) {
    const TtradingSystemHolder* holder = HolderOf(&record);
    return holder && holder->Failed();
}

} // namespace

// A function-local static, so the list lives from the first call to the end of the program; in
// this file only AddClick adds to it and StatusImage reads it.
std::vector<std::string>& AttachedTradingSystemIds() {
    static std::vector<std::string> ids;
    return ids;
}

TfmTradingSystemsListEditor::TfmTradingSystemsListEditor(TTradingSystemsSet& set,
                                                         TTradingSystemsListArgs args, QWidget* parent)
    : QDialog(parent), set_(set), args_(std::move(args)) {
    setObjectName(QStringLiteral("TradingSystemsListEditor"));
    setWindowTitle(Term(85014, "Attached Trading systems"));
    ListView = new QTreeWidget(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setRootIsDecorated(false);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->setHeaderLabels({Term(85015, "Status"), Term(85016, "Instrument"), Term(85017, "Interval"),
                               Term(85018, "Bid/Ask"), Term(85019, "Name")});
    ListView->header()->setSectionsClickable(true);
    ListView->header()->setSortIndicatorShown(false);
    ListView->setColumnWidth(StatusColumn, 50);
    // Header clicks drive the three-state sort in ColumnClick, which ignores the status column.
    connect(ListView->header(), &QHeaderView::sectionClicked, this, [this](int c) { ColumnClick(c); });
    connect(ListView, &QTreeWidget::itemSelectionChanged, this, [this] { SelectItem(); });

    // Each command button made here has auto-default off, so it does not become the dialog's
    // default button when it takes focus and Enter does not press it.
    auto button = [this](const char* name, const QString& caption,
                         void (TfmTradingSystemsListEditor::*click)()) {
        QPushButton* b = NamedButton(this, name, caption);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, click);
        return b;
    };
    AddButton = button("ADDButton", Term("ADDButton", "Add"), &TfmTradingSystemsListEditor::AddClick);
    PropertiesButton = button("EditTSProperties", Term("EditTSProperties", "Properties"),
                              &TfmTradingSystemsListEditor::PropertiesClick);
    EditButton = button("EditButton", Term("EditButton", "Edit"), &TfmTradingSystemsListEditor::EditClick);
    DelButton = button("DelButton", Term("DelButton", "Delete"), &TfmTradingSystemsListEditor::DelClick);
    StartStopButton =
        button("StartStopButton", Term(85021, "Start/Stop"), &TfmTradingSystemsListEditor::StartStopClick);
    ViewEventsButton = NamedButton(this, "ViewEventsButton", Term(85022, "View events"));
    // The events viewer can change a record's state, so the icons are recomputed when it returns;
    // without a selection nothing opens.
    connect(ViewEventsButton, &QPushButton::clicked, this, [this] {
        if (TSHrecord* record = SelectedRecord()) {
            ShowTradingSystemEvents(*record, this);
            RepaintStatus();
        }
    });
    ParamsEnabledButton = NamedButton(this, "ParamsEnabledButton", Term(85052, "Params enabled"));
    connect(ParamsEnabledButton, &QPushButton::clicked, this, [this] {
        if (TSHrecord* record = SelectedRecord()) {
            ShowTradingSystemNotifications(set_, *record, this);
            RepaintStatus();
        }
    });
    CloseButton = NamedButton(this, "CloseButton", Term("CloseButton", "Close"));
    // Close ends the dialog with result 1; closing from the window frame rejects it instead, which
    // QDialog reports as 0.
    connect(CloseButton, &QPushButton::clicked, this, [this] { done(1); });
    // Add attaches to the chart's instrument, interval and side, so it is only offered in chart
    // mode.
    AddButton->setVisible(args_.ChartMode);
    for (QPushButton* b : {ViewEventsButton, ParamsEnabledButton, CloseButton})
        b->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(5);
    for (QPushButton* b : {AddButton, PropertiesButton, EditButton, DelButton, StartStopButton,
                           ViewEventsButton, ParamsEnabledButton, CloseButton})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(ListView, 1);
    layout->addLayout(buttons);
    resize(560, 300);
}

void TfmTradingSystemsListEditor::Refresh() {
    ListView->clear();
    for (TSHrecord* record : set_.Records()) {
        // In chart mode only records matching the chart's instrument id, interval code and side
        // (compared with SameText) get a row; outside it every record in the set is listed.
        if (args_.ChartMode &&
            (record->InstrumentId != args_.InstrumentId || record->IntervalCode != args_.Interval ||
             !SameText(record->Side, args_.Side)))
            continue;
        const TInstrumentModel* instrument = InstrumentContainer().FindById(record->InstrumentId);
        const Tinterval* interval = IntervalsList().FindByCode(record->IntervalCode);
        auto* item = new QTreeWidgetItem(ListView);
        item->setData(StatusColumn, RecordRole, QVariant::fromValue(static_cast<void*>(record)));
        // An instrument or interval that can no longer be found leaves its cell empty rather than
        // skipping the row.
        item->setText(1, instrument ? ToQ(instrument->Name()) : QString());
        item->setText(2, interval ? ToQ(interval->name) : QString());
        // Side "B" is shown as "Ask" and every other side as "Bid".
        item->setText(3, SameText(record->Side, "B") ? QStringLiteral("Ask") : QStringLiteral("Bid"));
        item->setText(4, ToQ(record->Holder->Caption()));
    }
    RepaintStatus();
    // Rows are rebuilt in set order, so an active sort is applied again to keep the header's
    // indicator true.
    if (sortState_ != 0)
        Sort();
    // Matched by instance id after sorting, so the preselected row is found at its final position;
    // with no match no row is made current here.
    if (!args_.PreselectId.empty())
        for (int i = 0; i < ListView->topLevelItemCount(); ++i)
            if (RecordOf(ListView->topLevelItem(i))->Holder->InstanceId() == args_.PreselectId) {
                ListView->setCurrentItem(ListView->topLevelItem(i));
                break;
            }
    // Called directly so the buttons match the selection even when setting the current item
    // emitted no selection change.
    SelectItem();
}

// | chart mode | halted | trading | attached here | image |
// | yes        | yes    |  -      | no / yes      | 9 / 10 |
// | yes        | no     | no      | no / yes      | 4 / 5  |
// | yes        | no     | yes     | no / yes      | 6 / 7  |
// | no         | yes    |  -      |  -            | 8      |
// | no         | no     | yes / no|  -            | 2 / 3  |
int TfmTradingSystemsListEditor::StatusImage(const TSHrecord& record) const {
    // Worked example: in chart mode a trading, not halted instance whose id is in
    // AttachedTradingSystemIds gets 6 + 1 = 7; outside chart mode the same instance gets 2, since
    // attachment is not considered there.
    const bool halted = Halted(record);
    const bool trading = record.Holder->IsTrading();
    if (!args_.ChartMode)
        return halted ? 8 : trading ? 2 : 3;
    const std::vector<std::string>& attached = AttachedTradingSystemIds();
    const bool ours =
        std::find(attached.begin(), attached.end(), record.Holder->InstanceId()) != attached.end();
    return (halted ? 9 : trading ? 6 : 4) + int(ours);
}

void TfmTradingSystemsListEditor::RepaintStatus() {
    for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListView->topLevelItem(i);
        const int image = StatusImage(*RecordOf(item));
        // The image number is kept under UserRole + 1 beside the icon, so the status can be read
        // from the item without recomputing it.
        item->setData(StatusColumn, Qt::UserRole + 1, image);
        item->setIcon(StatusColumn, ImageListIcon(QStringLiteral("TradingSystemsImageList"), image));
    }
}

TSHrecord* TfmTradingSystemsListEditor::SelectedRecord() const {
    const QList<QTreeWidgetItem*> selected = ListView->selectedItems();
    // Only the first selected item counts.
    return selected.isEmpty() ? nullptr : RecordOf(selected.front());
}

void TfmTradingSystemsListEditor::ColumnClick(int column) {
    if (column == StatusColumn)
        return;
    // Switching to another column restarts its cycle, so the first click on a new column sorts
    // ascending.
    if (column != sortColumn_) {
        sortColumn_ = column;
        sortState_ = 0;
    }
    // Cycles 0 → 1 → 2 → 0: ascending, descending, then unsorted. Returning to 0 only hides the
    // indicator; the rows keep their last order until the next Refresh.
    sortState_ = (sortState_ + 1) % 3;
    ListView->header()->setSortIndicatorShown(sortState_ != 0);
    if (sortState_ != 0) {
        ListView->header()->setSortIndicator(column,
                                             sortState_ == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
        Sort();
    }
}

void TfmTradingSystemsListEditor::Sort() {
    // Every row is taken out and put back in order, which would lose the current row, so it is
    // remembered here and restored at the end.
    QTreeWidgetItem* current = ListView->currentItem();
    QList<QTreeWidgetItem*> items;
    while (ListView->topLevelItemCount() > 0)
        items.push_back(ListView->takeTopLevelItem(0));
    const int column = sortColumn_;
    const bool descending = sortState_ == 2;
    // Case-sensitive ordinal comparison of the column's texts.
    std::stable_sort(items.begin(), items.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        // Texts are compared as the std::string FromQ returns, so the order is by bytes, not by
        // locale.
        const std::string x = FromQ(a->text(column)), y = FromQ(b->text(column));
        // Descending swaps the operands instead of reversing the result, so rows with equal texts
        // keep their earlier relative order under std::stable_sort in both directions.
        return descending ? y < x : x < y;
    });
    ListView->addTopLevelItems(items);
    if (current)
        ListView->setCurrentItem(current);
}

void TfmTradingSystemsListEditor::SelectItem() {
    const TSHrecord* record = SelectedRecord();
    // Start/Stop needs a selected instance that has not failed; a halted one keeps the other
    // commands.
    StartStopButton->setEnabled(record && !Halted(*record));
    // With no selection notTrading is true, so Properties and Edit stay enabled; their handlers do
    // nothing without a selected holder.
    UpdateButtons(!record || !record->Holder->IsTrading());
}

void TfmTradingSystemsListEditor::UpdateButtons(bool notTrading) {
    PropertiesButton->setEnabled(notTrading);
    EditButton->setEnabled(notTrading);
    // Without a selection the Start/Stop caption keeps its last text; SelectItem has disabled the
    // button then.
    if (SelectedRecord())
        StartStopButton->setText(notTrading ? Term(85092, "Start") : Term(85093, "Stop"));
}

void TfmTradingSystemsListEditor::AddClick() {
    std::string definitionId;
    // Goes on only in chart mode and only when the picker closed with 1, its OK result.
    if (!args_.ChartMode || ShowTradingSystemsSelect(definitionId, this) != 1)
        return;
    const std::string id = AttachTradingSystem(
        set_, definitionId, {true, args_.InstrumentId, args_.Interval, args_.Side}, args_.Chart);
    // An empty id means nothing was attached, and the list is left as it is.
    if (id.empty())
        return;
    // Recorded so StatusImage shows the instance as attached from this list; Refresh then makes
    // its row.
    AttachedTradingSystemIds().push_back(id);
    Refresh();
}

void TfmTradingSystemsListEditor::PropertiesClick() {
    TtradingSystemHolder* holder = HolderOf(SelectedRecord());
    if (!holder)
        return;
    // Refresh replaces every item, so the row is remembered by position, not by pointer, and that
    // position is selected again; after a reorder it may hold a different instance.
    const int index = ListView->indexOfTopLevelItem(ListView->currentItem());
    // A false result leaves the list untouched.
    if (!EditTradingSystemInstance(set_, *holder))
        return;
    Refresh();
    if (index >= 0 && index < ListView->topLevelItemCount())
        ListView->setCurrentItem(ListView->topLevelItem(index));
}

void TfmTradingSystemsListEditor::EditClick() {
    if (const TtradingSystemHolder* holder = HolderOf(SelectedRecord()))
        OpenTradingSystemScript(*holder, this);
}

void TfmTradingSystemsListEditor::DelClick() {
    QTreeWidgetItem* item = ListView->currentItem();
    // The current item must also be selected, so a current but deselected row is not deleted.
    TSHrecord* record = item && item->isSelected() ? RecordOf(item) : nullptr;
    if (!record)
        return;
    const std::string id = record->Holder->InstanceId();
    delete item; // before the record goes
    RemoveTradingSystem(set_, id);
    // The deleted row took the selection with it, so the buttons are brought in line with what is
    // selected now.
    SelectItem();
}

void TfmTradingSystemsListEditor::StartStopClick() {
    TtradingSystemHolder* holder = HolderOf(SelectedRecord());
    if (!holder)
        return;
    // The new state is read back from the holder after the call instead of assumed, so the buttons
    // follow whatever state the set applied.
    set_.SetTradingSystemTrading(*holder, !holder->IsTrading());
    UpdateButtons(!holder->IsTrading());
    RepaintStatus();
}

int ShowTradingSystemsListEditor(TTradingSystemsSet& set, const TTradingSystemsListArgs& args,
                                 QWidget* owner) {
    if (OpenList)
        return 0;
    // A local object: the dialog, its items and the record pointers they hold end with this call.
    TfmTradingSystemsListEditor list(set, args, owner);
    OpenList = &list;
    list.Refresh();
    // The dialog cannot shrink below the size the constructor gave it.
    list.setMinimumSize(list.size());
    list.exec();
    OpenList = nullptr;
    // 1 after Close and 0 after closing from the window frame, the same value returned when
    // another list is already open.
    return list.result();
}

} // namespace korvane
