/*
 * Edits which effects each output of one trading-system instance produces, working on a copy of
 * the instance's outputs. SetRecord copies the outputs, pairs each with the library definition's
 * output of the same VarName and draws the rows; clicks go to SelectCell, which flips a flag in
 * the copy and redraws that row through ShowRow. SelectCell and ShowRow number rows from 1 while
 * the table counts from 0. Nothing reaches the set until OK passes the copy to
 * ApplyOutputSettings.
 */
#include "alerts/ui/TradingSystemsSetNotified.h"

#include "alerts/TradingSystemHolder.h"
#include "alerts/TradingSystemsSet.h"
#include "alerts/ui/OkCancelButtons.h"
#include "core/ui/ImageListContainer.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/QtText.h"
#include "script/SignalList.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int FlagColumns = 6; // 1 to 6
constexpr int TradingColumn = 6;

// Images of "cheskBoxImageList": 0 unchecked, 1 checked, 2 and 3 the same not editable.
QIcon CheckImage(int index) {
    return ImageListIcon(QStringLiteral("cheskBoxImageList"), index);
}

// The flag each column shows.
constexpr bool TTradingSystemPointDescriptor::*Flags[1 + FlagColumns] = {
    nullptr,
    &TTradingSystemPointDescriptor::GraphicEnabled,
    &TTradingSystemPointDescriptor::paintBarEnabled,
    &TTradingSystemPointDescriptor::trendEnabled,
    &TTradingSystemPointDescriptor::IndicatorEnabled,
    &TTradingSystemPointDescriptor::alertEnabled,
    &TTradingSystemPointDescriptor::tradingEnabled,
};

// A column counts as offered only when the definition still has the output and its own flag for
// that column is set; the instance's flag alone does not matter.
bool Offers(const TCheckRecord& row, int column) {
    return row.DefinitionPoint && row.DefinitionPoint->*Flags[column];
}

} // namespace

TfmTradingSystemsSetNotified::TfmTradingSystemsSetNotified(TTradingSystemsSet& set, QWidget* parent)
    : QDialog(parent), set_(set) {
    setObjectName(QStringLiteral("TradingSystemsSetNotified"));
    setWindowTitle(Term(85053, "Trading system events"));
    DrawGrid1 = new QTableWidget(0, 1 + FlagColumns, this);
    DrawGrid1->setObjectName(QStringLiteral("DrawGrid1"));
    DrawGrid1->setHorizontalHeaderLabels({Term(85054, "Variable name"), Term(85055, "Graphic"),
                                          Term(85056, "Highlights"), QStringLiteral("Trend"),
                                          QStringLiteral("Indicator"), Term(85057, "Alerts"),
                                          Term(85064, "Trading")});
    DrawGrid1->verticalHeader()->hide();
    DrawGrid1->verticalHeader()->setDefaultSectionSize(16);
    DrawGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DrawGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    DrawGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The table's 0-based row is passed as row + 1 because SelectCell takes 1-based rows.
    connect(DrawGrid1, &QTableWidget::cellClicked, this,
            [this](int row, int column) { SelectCell(row + 1, column); });

    QPushButton* ok = NamedButton(this, "OKButton", Term("ButtonOK", "OK"));
    ok->setDefault(true);
    QPushButton* cancel = NamedButton(this, "CancelButton", Term("CloseButton", "Close"));
    connect(ok, &QPushButton::clicked, this, [this] {
        // Only here does the edited copy reach the set; Close discards it.
        set_.ApplyOutputSettings(instanceId_, copy_);
        done(1);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DrawGrid1);
    layout->addLayout(CentredButtonRow({ok, cancel}));
    resize(520, 260);
}

void TfmTradingSystemsSetNotified::SetRecord(const TSHrecord& record) {
    instanceId_ = record.Holder->InstanceId();
    // The rows point into copy_, so copy_ must not be reassigned or resized while rows_ is used;
    // rows_ is rebuilt right after this copy.
    copy_.AssignFrom(record.Holder->TradingOutputs());
    const auto* holder = dynamic_cast<const TtradingSystemHolder*>(record.Holder.get());
    TSignalList* library = TradingSystemLibrary();
    // A holder of another type, no library or a missing definition leaves every row unoffered, so
    // every flag shows greyed and no click changes it.
    const TSignal* definition = holder && library ? library->FindByID(holder->ID) : nullptr;
    rows_.clear();
    for (int i = 0; i < copy_.Count(); ++i) {
        TTradingSystemPointDescriptor& point = copy_.Output(i);
        const auto* offered = definition ? dynamic_cast<const TTradingSystemPointDescriptor*>(
                                               definition->Outputs->FindByVarName(point.VarName))
                                         : nullptr;
        rows_.push_back({&point, offered, point.VarName});
    }
    DrawGrid1->setRowCount(static_cast<int>(rows_.size()));
    for (int row = 1; row <= static_cast<int>(rows_.size()); ++row)
        ShowRow(row);
    // Each column as wide as its caption; the first as its widest name.
    DrawGrid1->resizeColumnsToContents();
    QHeaderView* header = DrawGrid1->horizontalHeader();
    for (int column = 1; column <= FlagColumns; ++column)
        header->resizeSection(column, header->sectionSizeHint(column) + 4);
}

void TfmTradingSystemsSetNotified::ShowRow(int row) {
    const TCheckRecord& r = rows_[static_cast<size_t>(row - 1)];
    auto cell = [&](int column) {
        QTableWidgetItem* item = DrawGrid1->item(row - 1, column);
        if (!item) {
            item = new QTableWidgetItem;
            DrawGrid1->setItem(row - 1, column, item);
        }
        return item;
    };
    cell(0)->setText(ToQ(r.VarName));
    for (int column = 1; column <= FlagColumns; ++column) {
        // Image choice: an offered editable flag shows 0 or 1 and an unoffered one 2; the trading
        // column shows 2 or 3 when offered, e.g. trading on and offered gives 3, so it always uses
        // the non-editable images.
        const bool on = r.Point->*Flags[column];
        const bool offered = Offers(r, column);
        int image = offered ? int(on) : 2;
        if (column == TradingColumn)
            image = offered ? 2 + int(on) : 2;
        QTableWidgetItem* item = cell(column);
        item->setIcon(CheckImage(image));
        item->setData(Qt::UserRole, image);
        // Only offered cells outside the trading column are enabled; every other cell gets no
        // flags.
        item->setFlags(column != TradingColumn && offered ? Qt::ItemIsEnabled : Qt::NoItemFlags);
    }
}

void TfmTradingSystemsSetNotified::SelectCell(int row, int column) {
    // Row 0 (the header), rows past the end, the name column and the trading column are ignored.
    if (row < 1 || row > static_cast<int>(rows_.size()) || column < 1 || column >= TradingColumn)
        return;
    TCheckRecord& r = rows_[static_cast<size_t>(row - 1)];
    if (!Offers(r, column))
        return;
    // Flips the flag in the copy, not in the instance, then redraws the row so its icon follows.
    r.Point->*Flags[column] = !(r.Point->*Flags[column]);
    ShowRow(row);
}

int ShowTradingSystemNotifications(TTradingSystemsSet& set, const TSHrecord& record, QWidget* owner) {
    TfmTradingSystemsSetNotified dialog(set, owner);
    // SetRecord runs before exec so the grid and the copy are filled when the dialog appears.
    dialog.SetRecord(record);
    dialog.exec();
    return dialog.result();
}

} // namespace korvane
