/*
 * Builds the dialog that names a desktop to save: an editable combo box filled with the manager's
 * names, checked when OK is pressed. OK closes with mrOk only after the name passes
 * IsValidDesktopName and, for a known name, the user confirms overwriting; otherwise the dialog
 * stays open. AskDesktopName runs it modally and hands back the name.
 */
#include "shell/SaveDesktopForm.h"

#include "core/Dictionary.h"
#include "core/ui/DialogFont.h"
#include "core/ui/MessageDlg.h"
#include "shell/DesktopManager.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane {

TSaveDesktopForm::TSaveDesktopForm(const TDesktopManager& desktops, QWidget* owner)
    : TLayoutDialog(owner), desktops_(desktops) {
    setObjectName("TSaveDesktopForm");
    setWindowTitle(QString::fromStdString(Dictionary().TextById(1344, "Save Desktop Template")));
    NameLabel =
        new QLabel(QString::fromStdString(Dictionary().TextById(1345, "Enter new desktop template name:")));
    NameLabel->setObjectName("NameLabel");
    DesktopNameComboBox = new QComboBox;
    DesktopNameComboBox->setObjectName("DesktopNameComboBox");
    DesktopNameComboBox->setEditable(true);
    DesktopNameComboBox->setMinimumWidth(260);
    for (int i = 0; i < desktops.Count(); ++i)
        DesktopNameComboBox->addItem(QString::fromStdString(desktops.GetName(i)));
    // The list only offers the existing names; the edit text starts empty so no name is
    // preselected.
    DesktopNameComboBox->setCurrentText(QString());
    auto* ok = new QPushButton(QString::fromStdString(Dictionary().GetText("ButtonOK", "OK")));
    ok->setObjectName("ButtonOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton(QString::fromStdString(Dictionary().GetText("ButtonCancel", "Cancel")));
    cancel->setObjectName("ButtonCancel");
    connect(ok, &QPushButton::clicked, this, [this] { OkClicked(); });
    // Cancel closes with mrCancel without any check.
    connect(cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(15, 15, 15, 15);
    top->setSpacing(5);
    top->addWidget(NameLabel);
    top->addWidget(DesktopNameComboBox);
    top->addSpacing(10);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons);
    ApplyDialogFont(this);
}

std::string TSaveDesktopForm::Name() const {
    return DesktopNameComboBox->currentText().toStdString();
}

void TSaveDesktopForm::OkClicked() {
    const std::string name = Name();
    if (!IsValidDesktopName(name)) {
        ShowMessageDlg(Dictionary().TextById(1346, "Invalid desktop template name."), TMsgDlgType::mtWarning,
                       MsgDlgButtons({mbOK}));
        // The dialog stays open after the warning so the name can be corrected.
        return;
    }
    if (desktops_.Exists(name)) {
        std::string question =
            Dictionary().TextById(1347, "Desktop template \"%DesktopName%\" already exist.\r\nOverwrite it?");
        // Only the first placeholder is replaced, 13 being the length of "%DesktopName%"; a
        // translation without it is asked unchanged.
        if (const size_t at = question.find("%DesktopName%"); at != std::string::npos)
            question.replace(at, 13, name);
        if (ShowMessageDlg(question, TMsgDlgType::mtConfirmation, MsgDlgButtons({mbYes, mbNo})) != mrYes) {
            // Any answer but Yes puts the focus back in the box and keeps the dialog open.
            DesktopNameComboBox->setFocus();
            return;
        }
    }
    SetModalResult(mrOk);
}

int AskDesktopName(const TDesktopManager& desktops, std::string& name) {
    TSaveDesktopForm form(desktops);
    const int result = form.ShowModal();
    // `name` is written only on mrOk; on any other result it keeps its previous value.
    if (result == mrOk)
        name = form.Name();
    return result;
}

} // namespace korvane
