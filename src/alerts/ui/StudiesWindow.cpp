/*
 * Two modal dialogs about a chart's studies. The indicator picker lists the library's quick-list
 * definitions, keeps each one's ID in its item, and accepts only while an item is current. The
 * studies list keeps `studies_` in step with the tree's top-level rows, so `Selected` can turn the
 * current row back into a descriptor. Every action that may change the chart refills both of them.
 * "Edit" only records the instance and closes the list; `ShowStudiesList` opens the script editor
 * after `exec` returns.
 */
#include "alerts/ui/StudiesWindow.h"

#include "alerts/ui/OkCancelButtons.h"
#include "alerts/ui/StudyAttach.h"
#include "chart/SignalHolder.h"
#include "chartwin/ChartBody.h"
#include "chartwin/PaneSeriesPopups.h"
#include "core/Dictionary.h"
#include "core/ui/DialogFont.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/MessageWindows.h"
#include "core/ui/QtText.h"
#include "platform/TextCase.h"
#include "script/SignalList.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvane {

TfmIndicatorSelect::TfmIndicatorSelect() : IndicatorsListBox(new QListWidget(this)) {
    setObjectName(QStringLiteral("fmIndicatorSelect"));
    setWindowTitle(Term(40500, "Indicator select"));
    IndicatorsListBox->setObjectName(QStringLiteral("IndicatorsListBox"));
    // Without a library the list stays empty, and "Add" can never close the dialog, because
    // `accept` needs a current item.
    if (TSignalList* library = IndicatorLibrary())
        for (int i = 0; i < library->Count(); ++i)
            if (const TSignal& d = library->GetItem(i); d.QuickListFlag) {
                auto* item = new QListWidgetItem(ToQ(d.SigName), IndicatorsListBox);
                // The ID is stored in `Qt::UserRole`, so `ChosenId` reads it straight back from
                // the item instead of matching by the shown name.
                item->setData(Qt::UserRole, ToQ(d.ID));
            }
    QPushButton* ok = NamedButton(this, "OKButton", Term("ADDButton", "Add"));
    QPushButton* cancel = NamedButton(this, "CancelButton", Term("CloseButton", "Close"));
    ok->setDefault(true);
    QHBoxLayout* row = CentredButtonRow({ok, cancel}, 6);
    auto* root = new QVBoxLayout(this);
    root->addWidget(IndicatorsListBox, 1);
    root->addLayout(row);
    ApplyDialogFont(this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click goes through the overridden `accept`, so it gets the same current-item check
    // as "Add".
    connect(IndicatorsListBox, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

void TfmIndicatorSelect::accept() {
    // With no current item, for example an empty list, the click is ignored and the dialog stays
    // open.
    if (!IndicatorsListBox->currentItem())
        return;
    QDialog::accept();
}

std::string TfmIndicatorSelect::ChosenId() const {
    const QListWidgetItem* item = IndicatorsListBox->currentItem();
    return item ? item->data(Qt::UserRole).toString().toStdString() : "";
}

int ShowIndicatorSelect(std::string& id) {
    TfmIndicatorSelect picker;
    // Turns Qt's codes into the 1/2 convention: Accepted gives 1, and a reject or a closed window
    // gives 2, which also empties `id`.
    const int result = picker.exec() == QDialog::Accepted ? 1 : 2;
    id = result == 1 ? picker.ChosenId() : "";
    return result;
}

TTsignalListEditor::TTsignalListEditor(TGrFrameSet& body)
    : ListView(new QTreeWidget(this)), AddButton(NamedButton(this, "AddButton", Term(222, "Add"))),
      PropButton(NamedButton(this, "PropButton", Term(40119, "Properties"))),
      EditButton(NamedButton(this, "EditButton", Term(223, "Edit"))),
      DelButton(NamedButton(this, "DelButton", Term(40117, "Delete"))), body_(body) {
    setObjectName(QStringLiteral("TsignalListEditor"));
    setWindowTitle(Term(40112, "Atached studies"));
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setHeaderLabels({Term(40113, "Name"), Term(40114, "Description")});
    ListView->setRootIsDecorated(false);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->header()->setStretchLastSection(true);
    QPushButton* close = NamedButton(this, "CloseButton", Term(40118, "Close"));
    auto* column = new QVBoxLayout;
    column->setSpacing(5);
    for (QPushButton* b : {AddButton, PropButton, EditButton, DelButton, close})
        column->addWidget(b);
    column->addStretch();
    auto* root = new QHBoxLayout(this);
    root->addWidget(ListView, 1);
    root->addLayout(column);
    ApplyDialogFont(this);
    resize(480, 260);
    connect(AddButton, &QPushButton::clicked, this, [this] { AddClicked(); });
    connect(PropButton, &QPushButton::clicked, this, [this] { PropClicked(); });
    connect(EditButton, &QPushButton::clicked, this, [this] { EditClicked(); });
    connect(DelButton, &QPushButton::clicked, this, [this] { DelClicked(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TTsignalListEditor::FillList() {
    // Both are cleared together so that tree row i always stands for `studies_[i]`.
    studies_.clear();
    ListView->clear();
    for (const TStudyDescriptor& study : ListIndicatorInstances(body_)) {
        // Trading systems are skipped before `push_back`, so they take neither a slot nor a row
        // and the indexes stay aligned.
        if (study.Instance->IsTradingSystem())
            continue;
        studies_.push_back(study);
        const TSignal* definition = study.Instance->DefinitionCopy();
        auto* line = new QTreeWidgetItem(ListView);
        line->setText(0, ToQ(study.Instance->GetParamsText()));
        // Falls back to the instance's own `SigName` when `DefinitionCopy` returns null.
        line->setText(1, ToQ(definition ? definition->SigName : study.Instance->SigName));
    }
}

const TStudyDescriptor* TTsignalListEditor::Selected() const {
    // `indexOfTopLevelItem` answers -1 for a null current item, and the range check turns that
    // into null.
    const int row = ListView->indexOfTopLevelItem(ListView->currentItem());
    return row >= 0 && row < static_cast<int>(studies_.size()) ? &studies_[static_cast<size_t>(row)]
                                                               : nullptr;
}

void TTsignalListEditor::AddClicked() {
    std::string id;
    if (ShowIndicatorSelect(id) != 1)
        return;
    // Refills only on true; a false answer leaves the chart as it was.
    if (AttachStudyToChart(body_.OwnerWindow(), id))
        FillList();
}

void TTsignalListEditor::PropClicked() {
    if (const TStudyDescriptor* study = Selected()) {
        EditInstanceOnPane(*study->Pane, *study->Instance);
        // Refilled whatever the dialog answered, so column 0 shows any new parameter text.
        FillList();
    }
}

void TTsignalListEditor::EditClicked() {
    // The editor is a window of its own, which this modal list would keep from taking clicks:
    // the list closes and the caller opens the editor.
    if (const TStudyDescriptor* study = Selected()) {
        // Read through `ToEdit` after `exec` returns.
        toEdit_ = study->Instance;
        accept();
    }
}

void TTsignalListEditor::DelClicked() {
    const TStudyDescriptor* study = Selected();
    if (!study ||
        TConfirmWindow::Execute(TranslateById(40115, "Do your realy wont to delete studies"), this) != 1)
        return;
    // The body takes away an indicator pane left empty.
    RemoveIndicator(*study->Pane, *study->Instance, study->Instance->GetParamsText());
    // The refill drops the removed instance's descriptor, which `studies_` would otherwise still
    // hold.
    FillList();
}

int ShowStudiesList(TGrFrameSet& body) {
    TTsignalListEditor window(body);
    window.FillList();
    const int result = window.exec() == QDialog::Accepted ? 1 : 2;
    // The library's definition, behind its editing password, in the script editor.
    if (TSignalHolder* instance = window.ToEdit())
        EditIndicatorScript(*instance);
    // This is the list's result; the editor's outcome does not change it.
    return result;
}

} // namespace korvane
