/*
 * Creates a dialog's standard OK and Cancel buttons, wired to accept and reject. Also makes
 * buttons for a dialog's own handlers and the centred row that holds the pair.
 */
#include "alerts/ui/OkCancelButtons.h"

#include "core/ui/LayoutDialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace korvane {

TOkCancelButtons MakeOkCancelButtons(QDialog& dialog) {
    auto* ok = new QPushButton(Term("ButtonOK", "OK"), &dialog);
    auto* cancel = new QPushButton(Term("ButtonCancel", "Cancel"), &dialog);
    ok->setObjectName("OKButton");
    cancel->setObjectName("CancelButton");
    // Enter presses OK and so accepts the dialog.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return {ok, cancel};
}

QPushButton* NewDialogButton(QWidget* owner, const char* name) {
    auto* b = new QPushButton(owner);
    b->setObjectName(QLatin1String(name));
    // A focused push button in a dialog would otherwise become the default and take Enter away
    // from OK.
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* OkCancelRow(const TOkCancelButtons& buttons, int gap) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(5, 5, 5, 5);
    row->setSpacing(gap);
    // The stretches on both sides keep the pair centred however wide the row grows.
    row->addStretch(1);
    row->addWidget(buttons.Ok);
    row->addWidget(buttons.Cancel);
    row->addStretch(1);
    return row;
}

} // namespace korvane
