/*
 * Runs a fixed-size modal dialog that edits one TstringDef in a line edit prefilled with its
 * edited value. Execute shows the dialog and then Finish acts on the result. Cancel calls the
 * property's Cancel. OK stores the text as the edited value and calls Apply. Only when the given
 * root is the global option tree are the whole program options then saved to the GraphOptions
 * registry key.
 */
#include "settings/ui/StringEditor.h"

#include "core/MessageBox.h"
#include "core/ui/QtText.h"
#include "platform/Registry.h"
#include "settings/ProgramOptions.h"
#include "settings/TreePrList.h"

#include <QLineEdit>
#include <QPushButton>

namespace korvane {

TStringEditor::TStringEditor(TstringDef& prop, TtreePrList* optionsRoot, QWidget* owner)
    : TLayoutDialog(owner), prop_(prop), root_(optionsRoot) {
    setObjectName(QStringLiteral("StringEditor"));
    setFixedSize(388, 75);
    // The title is the owning node's caption, when the property has an owner.
    if (TtreePrList* node = prop.Owner())
        setWindowTitle(ToQ(node->Caption()));
    StringMaskEdit = new QLineEdit(ToQ(prop.Edited()), this);
    StringMaskEdit->setObjectName(QStringLiteral("StringMaskEdit"));
    StringMaskEdit->setGeometry(8, 8, 372, 24);
    OK = new QPushButton(Term("ButtonOK", "OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    OK->setGeometry(214, 42, 80, 25);
    Cancel = new QPushButton(Term("ButtonCancel", "Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setGeometry(300, 42, 80, 25);
    connect(OK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(Cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

int TStringEditor::Execute() {
    const int result = ShowModal();
    Finish(result);
    return result;
}

void TStringEditor::Finish(int result) {
    if (result != mrOk) {
        prop_.Cancel();
        return;
    }
    prop_.SetEdited(FromQ(StringMaskEdit->text()));
    prop_.Apply();
    TProgramOptions* options = ProgramOptions();
    // An edit under any other tree, or a null root, is applied but not saved.
    if (!options || root_ != &options->OptionTree())
        return;
    TRegistry reg;
    // The key is opened with creation allowed. On failure the error is shown and nothing is saved,
    // although the edit is already applied.
    if (!reg.OpenKey(std::string(KorvaneRegistryRoot) + "\\GraphOptions", true)) {
        ShowMessageBox("Can not create regestry key for Morvex\\Korvane", "", TMsgDlgType::mtError);
        return;
    }
    options->SaveToRegistry(reg);
    reg.CloseKey();
}

int ShowStringEditor(TstringDef& prop, TtreePrList* optionsRoot, QWidget* owner) {
    TStringEditor editor(prop, optionsRoot, owner);
    return editor.Execute();
}

} // namespace korvane
