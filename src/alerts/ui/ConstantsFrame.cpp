#include "alerts/ui/ConstantsFrame.h"

#include "core/Dictionary.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/QtText.h"
#include "platform/TextCase.h"
#include "script/Signal.h"
#include "script/SignalProperty.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace korvane {

namespace {

constexpr int KindRole = Qt::UserRole;
constexpr int ParameterRole = Qt::UserRole + 1;
constexpr int RowHeight = 21;

const QColor InactiveCaption(0xBF, 0xCD, 0xDB);
const QColor GrayText(0x80, 0x80, 0x80);

} // namespace

TSignalCalcPropFrameNEW::TSignalCalcPropFrameNEW(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("SignalCalcPropFrame"));
    VST = new QTreeWidget(this);
    VST->setObjectName(QStringLiteral("VST"));
    VST->setColumnCount(2);
    VST->setRootIsDecorated(false);
    VST->setSelectionBehavior(QAbstractItemView::SelectRows);
    VST->setEditTriggers(QAbstractItemView::NoEditTriggers);
    VST->header()->setStretchLastSection(false);
    VST->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(VST);
    connect(VST, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        EditRow(VST->indexOfTopLevelItem(item));
    });
    LoadTexts();
}

void TSignalCalcPropFrameNEW::LoadTexts() {
    texts_.Format = Dictionary().GetText("invSparamFormat", texts_.Format);
    texts_.Range = Dictionary().GetText("invParamRange", texts_.Range);
}

bool TSignalCalcPropFrameNEW::IsReadOnlyProperty(const TSignalProperty& parameter) const {
    if (!definition_)
        return false;
    bool readOnly = false;
    const std::string name = UpperCase(parameter.Name);
    for (int i = 0; i < definition_->Parameters.Count(); ++i) {
        const TSignalProperty* p = definition_->Parameters.GetItem(i);
        if (UpperCase(p->Name) == name)
            readOnly = p->ReadOnly; // the last match decides
    }
    return readOnly;
}

void TSignalCalcPropFrameNEW::SetProperties(TSignalPropertyList* parameters) {
    CloseEditor();
    parameters_ = parameters;
    VST->clear();
    VST->setHeaderLabels({Term("SignalCalcPropFrame.NameOfParameter", "Name"),
                          Term("SignalCalcPropFrame.ValueOfParameter", "Value")});
    const int count = parameters ? parameters->Count() : 0;
    for (int i = 0; i < count; ++i) {
        TSignalProperty* p = parameters->GetItem(i);
        const bool unnamed = p->DisplayName == "-";
        int kind = ValueRow;
        if (IsReadOnlyProperty(*p))
            kind = ReadOnlyRow;
        else if (unnamed)
            kind = SeparatorRow;
        else if (dynamic_cast<TIntegerInListSP*>(p))
            kind = ListRow;
        auto* item = new QTreeWidgetItem(VST, {unnamed ? QString() : ToQ(p->DisplayName),
                                               kind == SeparatorRow ? QString() : ToQ(p->GetAsString())});
        item->setData(0, KindRole, kind);
        item->setData(0, ParameterRole, i);
        item->setSizeHint(0, QSize(0, kind == SeparatorRow ? RowHeight - 10 : RowHeight));
        if (kind == ReadOnlyRow || kind == SeparatorRow)
            for (int c = 0; c < 2; ++c)
                item->setBackground(c, kind == ReadOnlyRow ? InactiveCaption : GrayText);
    }
    FitColumns();
}

int TSignalCalcPropFrameNEW::RowKind(int row) const {
    const QTreeWidgetItem* item = VST->topLevelItem(row);
    return item ? item->data(0, KindRole).toInt() : -1;
}

void TSignalCalcPropFrameNEW::ReadInstrumentRows() {
    if (!parameters_)
        return;
    for (int r = 0; r < VST->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* item = VST->topLevelItem(r);
        const int index = item->data(0, ParameterRole).toInt();
        if (RowKind(r) != SeparatorRow && index < parameters_->Count())
            parameters_->GetItem(index)->SetAsString(FromQ(item->text(1)));
    }
}

void TSignalCalcPropFrameNEW::EditRow(int row) {
    QTreeWidgetItem* item = VST->topLevelItem(row);
    const int kind = RowKind(row);
    if (!item || item == editItem_ || (kind != ValueRow && kind != ListRow) || !parameters_)
        return;
    if (Editing() && !EndEdit())
        return;
    if (kind == ListRow) {
        auto* combo = new QComboBox;
        const auto* list = dynamic_cast<const TIntegerInListSP*>(parameters_->GetItem(item->data(0, ParameterRole).toInt()));
        for (const std::string& text : list->Items)
            combo->addItem(ToQ(text));
        combo->setCurrentText(item->text(1));
        editor_ = combo;
    } else {
        auto* edit = new QLineEdit(item->text(1));
        edit->selectAll();
        editor_ = edit;
    }
    editor_->setObjectName(QStringLiteral("ValueEditor"));
    editor_->installEventFilter(this);
    editItem_ = item;
    VST->setCurrentItem(item);
    VST->setItemWidget(item, 1, editor_);
    editor_->setFocus();
    if (auto* combo = qobject_cast<QComboBox*>(editor_); combo && combo->isVisible())
        combo->showPopup();
}

bool TSignalCalcPropFrameNEW::EndEdit() {
    if (!editor_)
        return true;
    const auto* combo = qobject_cast<QComboBox*>(editor_);
    const QString text = combo ? combo->currentText() : static_cast<QLineEdit*>(editor_)->text();
    if (!combo) {
        const TSignalProperty* p = parameters_->GetItem(editItem_->data(0, ParameterRole).toInt());
        if (std::optional<std::string> error = CheckConstantText(*p, FromQ(text), texts_)) {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Input error"), ToQ(*error), QMessageBox::Ok, this);
            box.exec();
            editor_->setFocus();
            return false;
        }
    }
    editItem_->setText(1, text);
    CloseEditor();
    return true;
}

void TSignalCalcPropFrameNEW::CancelEdit() {
    CloseEditor();
}

void TSignalCalcPropFrameNEW::CloseEditor() {
    if (!editor_)
        return;
    editor_->removeEventFilter(this);
    editor_ = nullptr;
    // The view frees the editor later: this may run inside one of its own key presses.
    VST->removeItemWidget(editItem_, 1);
    editItem_ = nullptr;
    VST->setFocus();
}

bool TSignalCalcPropFrameNEW::eventFilter(QObject* watched, QEvent* event) {
    // A press elsewhere first ends the open edit; a refused value keeps the press from landing.
    if (watched == VST->viewport() && event->type() == QEvent::MouseButtonPress && Editing()) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (VST->itemAt(press->position().toPoint()) != editItem_ && !EndEdit())
            return true;
    }
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* combo = qobject_cast<QComboBox*>(editor_);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            EndEdit();
            return true;
        case Qt::Key_Escape:
            CancelEdit();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (key->modifiers() & Qt::ShiftModifier || (combo && combo->view()->isVisible()))
                return false;
            if (EndEdit()) {
                const int row = VST->indexOfTopLevelItem(VST->currentItem()) + (key->key() == Qt::Key_Up ? -1 : 1);
                if (row >= 0 && row < VST->topLevelItemCount())
                    VST->setCurrentItem(VST->topLevelItem(row));
            }
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TSignalCalcPropFrameNEW::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitColumns();
}

void TSignalCalcPropFrameNEW::FitColumns() {
    int w = VST->viewport()->width();
    VST->setColumnWidth(0, int(std::lround(w * 0.6)) - 2);
    VST->setColumnWidth(1, int(std::lround(w * 0.4)) - 2);
}

} // namespace korvane
