#include "alerts/ui/OkCancelButtons.h"

#include "core/ui/LayoutDialog.h"

#include <QDialog>
#include <QPushButton>

namespace korvane {

TOkCancelButtons MakeOkCancelButtons(QDialog& dialog) {
    auto* ok = new QPushButton(Term("ButtonOK", "OK"), &dialog);
    auto* cancel = new QPushButton(Term("ButtonCancel", "Cancel"), &dialog);
    ok->setObjectName("OKButton");
    cancel->setObjectName("CancelButton");
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return {ok, cancel};
}

} // namespace korvane
