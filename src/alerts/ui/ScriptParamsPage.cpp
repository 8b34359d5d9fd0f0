/*
 * Builds the script editor's input page and keeps its controls in step with the parameters of the
 * definition the frame edits. The tree list and definition_->Parameters are kept in the same
 * order, so a row's index is the parameter's index for SelectedParam, the buttons and the type
 * combo. ShowParam carries a parameter to the controls. StoreSelectedParam carries the edits back
 * by applying the names, then the values, and returns false on a refusal. New, Move and a change
 * of row store the current parameter first, while Delete drops its pending edits; wherever the
 * code sets the selection itself, the list's signals are blocked.
 */
#include "alerts/ui/ScriptParamsPage.h"

#include "alerts/ui/EnumEditor.h"
#include "alerts/ui/OkCancelButtons.h"
#include "alerts/ui/ScriptEditorFrame.h"
#include "alerts/ui/ScriptEditorLayout.h"
#include "core/NumberText.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/NamedWidget.h"
#include "core/ui/QtText.h"
#include "script/ScriptValidator.h"
#include "script/Signal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTreeWidget>

#include <memory>

namespace korvane {

namespace {

// Fixed notation with four decimals, used for the bounds and defaults of floats and in
// out-of-bounds messages; 2.5 becomes "2.5000".
QString FloatText(double value) {
    return QString::number(value, 'f', 4);
}

} // namespace

QWidget* TScriptParamsPage::BuildInputPage() {
    auto* page = Named(new QWidget, "inputParamsTabSheet");
    frame_.vstParams = Named(new QTreeWidget, "vstParams");
    frame_.vstParams->setHeaderHidden(true);
    frame_.vstParams->setRootIsDecorated(false);
    frame_.vstParams->setColumnCount(1);
    frame_.vstParams->setFixedWidth(150);
    frame_.NewParamButton = NewDialogButton(page, "NewParamButton");
    frame_.deleteParamButton = NewDialogButton(page, "deleteParamButton");
    frame_.inpMoveUpButton = NewDialogButton(page, "inpMoveUpButton");
    frame_.inpMoveDownButton = NewDialogButton(page, "inpMoveDownButton");
    frame_.readOnlyCheckBox = Named(new QCheckBox, "readOnlyCheckBox");
    frame_.paramNameEdit = Named(new QLineEdit, "paramNameEdit");
    frame_.paramDNameEdit = Named(new QLineEdit, "paramDNameEdit");
    frame_.ParamTypeComboBox = Named(new QComboBox, "ParamTypeComboBox");
    frame_.defValueEdit = Named(new QLineEdit, "defValueEdit");
    frame_.ILPanel = Named(new QWidget, "ILPanel");
    frame_.ILComboBox = Named(new QComboBox, "ILComboBox");
    frame_.ItemSpeedButton = NewDialogButton(frame_.ILPanel, "ItemSpeedButton");
    frame_.ItemSpeedButton->setText(QStringLiteral("..."));
    frame_.ItemSpeedButton->setFixedWidth(28);
    auto* il = new QHBoxLayout(frame_.ILPanel);
    il->setContentsMargins(0, 0, 0, 0);
    il->addWidget(frame_.ILComboBox, 1);
    il->addWidget(frame_.ItemSpeedButton);
    frame_.minBoundsEdit = Named(new QLineEdit, "minBoundsEdit");
    frame_.maxBoundsEdit = Named(new QLineEdit, "maxBoundsEdit");

    auto* grid = NewDetailGrid();
    grid->addWidget(frame_.readOnlyCheckBox, 0, 1);
    grid->addWidget(frame_.Label("paramNameLabel"), 1, 0);
    grid->addWidget(frame_.paramNameEdit, 1, 1);
    grid->addWidget(frame_.Label("paramDnameLabel"), 2, 0);
    grid->addWidget(frame_.paramDNameEdit, 2, 1);
    grid->addWidget(frame_.Label("paramTypeLabel"), 3, 0);
    grid->addWidget(frame_.ParamTypeComboBox, 3, 1);
    grid->addWidget(frame_.Label("defValueLabel"), 4, 0);
    grid->addWidget(frame_.defValueEdit, 4, 1);
    grid->addWidget(frame_.ILPanel, 4, 1); // the default cell holds the edit or the value list
    grid->addWidget(frame_.Label("minBoundsLabel"), 5, 0);
    grid->addWidget(frame_.minBoundsEdit, 5, 1);
    grid->addWidget(frame_.Label("maxBoundsLabel"), 6, 0);
    grid->addWidget(frame_.maxBoundsEdit, 6, 1);
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(1, 1);

    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(5, 5, 5, 5);
    row->addWidget(frame_.vstParams);
    row->addLayout(grid, 1);
    row->addLayout(ButtonColumn(
        {frame_.NewParamButton, frame_.deleteParamButton, frame_.inpMoveUpButton, frame_.inpMoveDownButton}));

    // On a change of row the parameter being left is stored first. The list is pointed back at
    // previous so that SelectedParam returns it, and current is selected again only when that
    // store succeeds. The type combo is set before ShowParam so both show the same parameter.
    QObject::connect(frame_.vstParams, &QTreeWidget::currentItemChanged, &frame_,
                     [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                         // Nothing is shown when the list lost its current row or no definition is
                         // loaded.
                         if (!current || !frame_.definition_)
                             return;
                         // A refused store of the parameter being left keeps it selected.
                         if (previous && previous != current) {
                             // Keeps both setCurrentItem calls from re-entering this handler; the
                             // blocker ends at the closing brace, after current is selected again.
                             QSignalBlocker block(frame_.vstParams);
                             frame_.vstParams->setCurrentItem(previous);
                             const bool stored = StoreSelectedParam();
                             if (!stored)
                                 return;
                             frame_.vstParams->setCurrentItem(current);
                         }
                         if (TSignalProperty* p = SelectedParam()) {
                             SelectParamType(p->GetTypeName());
                             ShowParam(*p);
                         }
                     });
    QObject::connect(frame_.ItemSpeedButton, &QPushButton::clicked, &frame_,
                     [this] { ItemSpeedButtonClick(); });
    QObject::connect(frame_.NewParamButton, &QPushButton::clicked, &frame_,
                     [this] { NewParamButtonClick(); });
    QObject::connect(frame_.deleteParamButton, &QPushButton::clicked, &frame_,
                     [this] { deleteParamButtonClick(); });
    QObject::connect(frame_.inpMoveUpButton, &QPushButton::clicked, &frame_, [this] { MoveParam(-1); });
    QObject::connect(frame_.inpMoveDownButton, &QPushButton::clicked, &frame_, [this] { MoveParam(1); });
    QObject::connect(frame_.ParamTypeComboBox, &QComboBox::activated, &frame_,
                     [this] { ParamTypeComboBoxChange(); });
    // editingFinished fires on Return or on loss of focus, so a duplicate name is refused as soon
    // as it is typed, not only when the row is left.
    for (QLineEdit* e : {frame_.paramNameEdit, frame_.paramDNameEdit})
        QObject::connect(e, &QLineEdit::editingFinished, &frame_, [this] { StoreParamNames(); });
    return page;
}

// Term takes a text id and a fallback text. The duplicate message is kept as a template, and
// ApplyParamNames puts the typed name in place of %varname%.
void TScriptParamsPage::Localize() {
    frame_.readOnlyCheckBox->setText(Term(90132, "Read only"));
    frame_.NewParamButton->setText(Term(90013, "New"));
    frame_.deleteParamButton->setText(Term(90014, "Delete"));
    frame_.inpMoveUpButton->setText(Term(90140, "Move Up"));
    frame_.inpMoveDownButton->setText(Term(90141, "Move Down"));
    duplicateInput_ = Term(90031, "Input variable %varname% alredy exist");
}

TSignalProperty* TScriptParamsPage::SelectedParam() const {
    // The current item's row index is the index into Parameters. With no current item,
    // indexOfTopLevelItem gives -1 and the result is null, as it also is with no definition.
    const int index = frame_.vstParams->indexOfTopLevelItem(frame_.vstParams->currentItem());
    if (!frame_.definition_ || index < 0 || index >= frame_.definition_->Parameters.Count())
        return nullptr;
    return frame_.definition_->Parameters.GetItem(index);
}

// Finds the descriptor whose TypeKey equals typeName, ignoring case, and selects its Index in the
// combo with the combo's signals blocked. When nothing matches, the combo keeps its old choice.
void TScriptParamsPage::SelectParamType(const std::string& typeName) {
    const QString key = ToQ(typeName);
    for (const TpropertyTypeDiscriptor& type : PropertyTypeDescriptors())
        if (ToQ(type.TypeKey).compare(key, Qt::CaseInsensitive) == 0) {
            const QSignalBlocker block(frame_.ParamTypeComboBox);
            frame_.ParamTypeComboBox->setCurrentIndex(type.Index);
            return;
        }
}

void TScriptParamsPage::ClearParamControls() {
    for (QLineEdit* e : {frame_.paramNameEdit, frame_.paramDNameEdit, frame_.minBoundsEdit,
                         frame_.maxBoundsEdit, frame_.defValueEdit})
        e->clear();
    // Index -1 leaves the type combo with no choice shown.
    frame_.ParamTypeComboBox->setCurrentIndex(-1);
    frame_.readOnlyCheckBox->setChecked(false);
    frame_.ILComboBox->clear();
}

void TScriptParamsPage::SetParamControlsEnabled(bool enabled) {
    for (QWidget* w :
         {static_cast<QWidget*>(frame_.paramNameEdit), static_cast<QWidget*>(frame_.paramDNameEdit),
          static_cast<QWidget*>(frame_.ParamTypeComboBox), static_cast<QWidget*>(frame_.defValueEdit),
          static_cast<QWidget*>(frame_.minBoundsEdit), static_cast<QWidget*>(frame_.maxBoundsEdit),
          static_cast<QWidget*>(frame_.readOnlyCheckBox), static_cast<QWidget*>(frame_.ILComboBox),
          static_cast<QWidget*>(frame_.ItemSpeedButton)})
        w->setEnabled(enabled);
    // For a standard definition the name and the type stay locked even when enabling, so only the
    // other controls become editable.
    if (frame_.standard_)
        for (QWidget* w :
             {static_cast<QWidget*>(frame_.paramNameEdit), static_cast<QWidget*>(frame_.ParamTypeComboBox)})
            w->setEnabled(false);
}

// Chooses the controls by the parameter's dynamic type, and the first match wins, in this order:
// value list, bounded float, bounded integer, integer, and anything else as a float. The bound
// rows show only for the two bounded types, and for a value list the default cell shows the list
// panel in place of the edit.
void TScriptParamsPage::ShowParam(const TSignalProperty& parameter) {
    for (QLineEdit* e : {frame_.minBoundsEdit, frame_.maxBoundsEdit, frame_.defValueEdit})
        e->clear();
    frame_.paramNameEdit->setText(ToQ(parameter.Name));
    frame_.paramDNameEdit->setText(ToQ(parameter.DisplayName));
    frame_.readOnlyCheckBox->setChecked(parameter.ReadOnly);
    const auto* inList = dynamic_cast<const TIntegerInListSP*>(&parameter);
    const auto* boundInt = dynamic_cast<const TBoundIntegerSP*>(&parameter);
    const auto* boundFloat = dynamic_cast<const TboundDoubleSP*>(&parameter);
    const bool bounded = boundInt || boundFloat;
    for (const char* name : {"minBoundsLabel", "maxBoundsLabel"})
        frame_.findChild<QLabel*>(QLatin1String(name))->setVisible(bounded);
    frame_.minBoundsEdit->setVisible(bounded);
    frame_.maxBoundsEdit->setVisible(bounded);
    frame_.defValueEdit->setVisible(!inList);
    frame_.ILPanel->setVisible(inList);
    // The list editor button works only for lists whose kind is "enumeration".
    frame_.ItemSpeedButton->setEnabled(inList && inList->ListKind == "enumeration");
    if (inList) {
        // Fills the combo with its signals blocked. A stored Value past the last item, say 5 with
        // 3 items, leaves no item selected.
        const QSignalBlocker block(frame_.ILComboBox);
        frame_.ILComboBox->clear();
        for (const std::string& item : inList->Items)
            frame_.ILComboBox->addItem(ToQ(item));
        frame_.ILComboBox->setCurrentIndex(inList->Value < frame_.ILComboBox->count() ? inList->Value : -1);
    } else if (boundFloat) {
        frame_.minBoundsEdit->setText(FloatText(boundFloat->MinValue));
        frame_.maxBoundsEdit->setText(FloatText(boundFloat->MaxValue));
        frame_.defValueEdit->setText(FloatText(boundFloat->Value));
    } else if (boundInt) {
        frame_.minBoundsEdit->setText(QString::number(boundInt->MinValue));
        frame_.maxBoundsEdit->setText(QString::number(boundInt->MaxValue));
        frame_.defValueEdit->setText(QString::number(boundInt->Value));
    } else if (dynamic_cast<const TIntegerSP*>(&parameter)) {
        frame_.defValueEdit->setText(QString::number(parameter.GetAsInteger()));
    } else {
        frame_.defValueEdit->setText(FloatText(parameter.GetAsFloat()));
    }
}

// Nothing selected counts as stored. Names are applied before values, so a duplicate name stops
// the store before any value is read. The row text then follows the name, which may be new.
bool TScriptParamsPage::StoreSelectedParam() {
    TSignalProperty* parameter = SelectedParam();
    if (!parameter)
        return true;
    if (!StoreParamNames() || !ApplyParamValues(*parameter))
        return false;
    frame_.vstParams->currentItem()->setText(0, ToQ(parameter->Name));
    return true;
}

// Applies only the two names and is called when a name edit finishes; the values wait for
// StoreSelectedParam.
bool TScriptParamsPage::StoreParamNames() {
    TSignalProperty* parameter = SelectedParam();
    if (!parameter)
        return true;
    if (!ApplyParamNames(*parameter))
        return false;
    frame_.vstParams->currentItem()->setText(0, ToQ(parameter->Name));
    return true;
}

// A refused store of the current parameter stops the new one from being made. The new parameter is
// an integer named no_name_ followed by a number below 65535, and its display name is the same. It
// is added at the end of both the list and Parameters.
void TScriptParamsPage::NewParamButtonClick() {
    if (!frame_.definition_ || !StoreSelectedParam())
        return;
    auto parameter = std::make_unique<TIntegerSP>();
    parameter->Name = "no_name_" + std::to_string(QRandomGenerator::global()->bounded(65535));
    parameter->DisplayName = parameter->Name;
    auto* node = new QTreeWidgetItem(QStringList{ToQ(parameter->Name)});
    frame_.definition_->Parameters.Add(std::move(parameter));
    frame_.vstParams->addTopLevelItem(node);
    {
        const QSignalBlocker block(frame_.vstParams); // stored above; the new one is shown below
        frame_.vstParams->setCurrentItem(node);
    }
    frame_.vstParams->scrollToItem(node);
    frame_.MarkModified();
    SetParamControlsEnabled(true);
    // The combo and the controls are set directly, because the list's signals were blocked when
    // the row was selected.
    SelectParamType("TIntegerSP");
    ShowParam(*SelectedParam());
}

// Deletes by row index, taking the same index out of Parameters and out of the list.
void TScriptParamsPage::deleteParamButtonClick() {
    const int index = frame_.vstParams->indexOfTopLevelItem(frame_.vstParams->currentItem());
    if (!frame_.definition_ || index < 0)
        return;
    frame_.definition_->Parameters.Delete(index);
    frame_.MarkModified();
    {
        // The pending edits of the deleted parameter are dropped, not stored.
        const QSignalBlocker block(frame_.vstParams);
        // takeTopLevelItem only detaches the row, so the item is deleted here.
        delete frame_.vstParams->takeTopLevelItem(index);
        frame_.vstParams->setCurrentItem(nullptr);
    }
    // With the last parameter gone, the controls are emptied and disabled until New is pressed.
    if (frame_.vstParams->topLevelItemCount() == 0) {
        ClearParamControls();
        SetParamControlsEnabled(false);
        return;
    }
    // The row above becomes current, or the new first row when row 0 was deleted: deleting row 2
    // of 4 selects row 1, and deleting row 0 selects the former row 1. Signals are live here, but
    // previous is null, so the handler only shows the parameter.
    frame_.vstParams->setCurrentItem(frame_.vstParams->topLevelItem(index > 0 ? index - 1 : 0));
}

// by is -1 for up and 1 for down. The current parameter is stored first so that its edits move
// with it. A move past either end, such as up from row 0, changes nothing.
void TScriptParamsPage::MoveParam(int by) {
    if (!StoreSelectedParam())
        return;
    QTreeWidgetItem* node = frame_.vstParams->currentItem();
    const int index = frame_.vstParams->indexOfTopLevelItem(node);
    const int to = index + by;
    if (!frame_.definition_ || index < 0 || to < 0 || to >= frame_.vstParams->topLevelItemCount())
        return;
    // Parameters and the list swap the same two rows, so their order stays shared. The blocker
    // keeps the take and the insert from running the row-change handler, and the node is made
    // current again because taking it out changes the current item.
    frame_.definition_->Parameters.Exchange(index, to);
    const QSignalBlocker block(frame_.vstParams);
    frame_.vstParams->takeTopLevelItem(index);
    frame_.vstParams->insertTopLevelItem(to, node);
    frame_.vstParams->setCurrentItem(node);
    // A new order is an edit: it would otherwise be lost at close without a question.
    frame_.MarkModified();
}

// Replaces the selected parameter with a new object of the chosen type. The combo index is used as
// the index into PropertyTypeDescriptors, and at() throws if it is out of range. Only Name and
// DisplayName carry over; values, bounds and the read-only flag are not copied, and unstored value
// edits are dropped.
void TScriptParamsPage::ParamTypeComboBoxChange() {
    const int index = frame_.vstParams->indexOfTopLevelItem(frame_.vstParams->currentItem());
    const int type = frame_.ParamTypeComboBox->currentIndex();
    if (!frame_.definition_ || index < 0 || type < 0)
        return;
    std::unique_ptr<TSignalProperty> replacement =
        CreateParameterForType(PropertyTypeDescriptors().at(static_cast<size_t>(type)));
    // With no object for that type, the parameter stays as it was.
    if (!replacement)
        return;
    // old is read before Replace puts the new object at the same index.
    const TSignalProperty& old = *frame_.definition_->Parameters.GetItem(index);
    replacement->Name = old.Name;
    replacement->DisplayName = old.DisplayName;
    frame_.MarkModified();
    frame_.definition_->Parameters.Replace(index, std::move(replacement));
    ShowParam(*frame_.definition_->Parameters.GetItem(index));
}

// Names are compared trimmed and without case against every other parameter: typing "Len " while
// "len" exists is refused, and the message quotes the text as typed. On success the name is stored
// as typed, spaces included. This expects definition_ to be set; its callers reach it only after
// SelectedParam has returned a parameter.
bool TScriptParamsPage::ApplyParamNames(TSignalProperty& parameter) {
    const QString typed = frame_.paramNameEdit->text();
    const QString name = typed.trimmed();
    for (int i = 0; i < frame_.definition_->Parameters.Count(); ++i) {
        const TSignalProperty* other = frame_.definition_->Parameters.GetItem(i);
        if (other != &parameter && ToQ(other->Name).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            frame_.Refuse(QString(duplicateInput_).replace(QStringLiteral("%varname%"), typed));
            return false;
        }
    }
    parameter.Name = FromQ(typed);
    parameter.DisplayName = FromQ(frame_.paramDNameEdit->text());
    return true;
}

// Reads the controls for the parameter's dynamic type, in the same order of cases as ShowParam.
// Each failed parse or bound check calls Refuse and clears result, but the work goes on, so one
// call can refuse more than once. ReadOnly and the parsed values are written even when the call
// ends false. Only when every check has passed is the display name set again and the script
// validator run; a nonzero code from the validator becomes the refusal text.
bool TScriptParamsPage::ApplyParamValues(TSignalProperty& parameter) {
    bool result = true;
    parameter.ReadOnly = frame_.readOnlyCheckBox->isChecked();
    // A failed parse yields 0, so the caller still gets a number to store.
    auto parseFloat = [&](const QLineEdit* edit) {
        double value = 0;
        if (!TryParseFloat(FromQ(edit->text().trimmed()), value)) {
            frame_.Refuse(Term(90043, "Pleas enter valid float value"));
            result = false;
            return 0.0;
        }
        return value;
    };
    auto parseInt = [&](const QLineEdit* edit) {
        int32_t value = 0;
        if (!TryParseInt(FromQ(edit->text().trimmed()), value)) {
            frame_.Refuse(Term(90044, "Pleas enter valid integer value"));
            result = false;
            return 0;
        }
        return static_cast<int>(value);
    };
    auto outOfBounds = [&](const QString& lo, const QString& hi) {
        frame_.Refuse(Term(90045, "Value mast be between \"%Lo%\"..... \"%Hi%\"")
                          .replace(QStringLiteral("%Lo%"), lo)
                          .replace(QStringLiteral("%Hi%"), hi));
        result = false;
    };
    // Both bounds replace the old ones only when both parse; the default is checked against them.
    auto bounded = [&](auto& p, auto parse, auto text) {
        // before lets a failure here be told apart from an earlier one. With min "1", max "10" and
        // default "12", the bounds become 1 and 10, and 12 fails InBounds, so the message names 1
        // and 10 (1.0000 and 10.0000 for a float). With min "x", the old bounds stay and the
        // default is checked against them.
        const bool before = result;
        const auto lo = parse(frame_.minBoundsEdit);
        const auto hi = parse(frame_.maxBoundsEdit);
        if (result == before) {
            p.MinValue = lo;
            p.MaxValue = hi;
        }
        const auto value = parse(frame_.defValueEdit);
        if (!p.InBounds(value))
            outOfBounds(text(p.MinValue), text(p.MaxValue));
        return value;
    };
    if (auto* inList = dynamic_cast<TIntegerInListSP*>(&parameter)) {
        // The combo index is stored as it is, which is -1 when no item is chosen.
        inList->Value = frame_.ILComboBox->currentIndex();
    } else if (auto* boundFloat = dynamic_cast<TboundDoubleSP*>(&parameter)) {
        boundFloat->SetAsFloat(bounded(*boundFloat, parseFloat, FloatText));
    } else if (auto* boundInt = dynamic_cast<TBoundIntegerSP*>(&parameter)) {
        boundInt->SetAsInteger(bounded(*boundInt, parseInt, [](int v) { return QString::number(v); }));
    } else if (dynamic_cast<TIntegerSP*>(&parameter)) {
        parameter.SetAsInteger(parseInt(frame_.defValueEdit));
    } else {
        parameter.SetAsFloat(parseFloat(frame_.defValueEdit));
    }
    if (!result)
        return false;
    parameter.DisplayName = FromQ(frame_.paramDNameEdit->text());
    if (const int code = ValidateInputVariable(parameter)) {
        frame_.Refuse(ToQ(ValidatorErrorText(code)));
        return false;
    }
    return true;
}

// The list is edited on a copy, so a cancelled editor leaves the parameter unchanged. After
// acceptance the combo is refilled, keeping the old choice if it is still in range and taking the
// first item otherwise: choice 3 becomes 0 when the list now has 2 items.
void TScriptParamsPage::ItemSpeedButtonClick() {
    auto* parameter = dynamic_cast<TIntegerInListSP*>(SelectedParam());
    if (!parameter)
        return;
    TIntegerInListSP copy;
    copy.Assign(*parameter);
    if (TEnumEditor::Execute(copy, &frame_) != QDialog::Accepted)
        return;
    const int selected = frame_.ILComboBox->currentIndex();
    parameter->Assign(copy);
    const QSignalBlocker block(frame_.ILComboBox);
    frame_.ILComboBox->clear();
    for (const std::string& item : parameter->Items)
        frame_.ILComboBox->addItem(ToQ(item));
    frame_.ILComboBox->setCurrentIndex(selected >= 0 && selected < frame_.ILComboBox->count() ? selected : 0);
}

} // namespace korvane
