/*
 * Dialog holding one constants frame over a parameter list, with centred OK and Cancel buttons.
 * The definition is set before SetProperties because building the rows asks it which parameters
 * are read-only. Only OK writes the rows back, so Cancel leaves the parameters unchanged.
 */
#include "alerts/ui/ConstantsWindow.h"

#include "alerts/ui/ConstantsFrame.h"
#include "alerts/ui/OkCancelButtons.h"
#include "core/ui/DialogFont.h"
#include "core/ui/LayoutDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane {

TSignalCalkPropWindow::TSignalCalkPropWindow(const TSignal* definition, TSignalPropertyList& parameters)
    : Frame(new TSignalCalcPropFrameNEW(this)) {
    setObjectName(QStringLiteral("SignalCalkPropWindow"));
    setWindowTitle(Term("SignalCalkPropWindow.caption", "Indicator constants"));
    const TOkCancelButtons buttons = MakeOkCancelButtons(*this);
    auto* root = new QVBoxLayout(this);
    root->addWidget(Frame, 1);
    root->addLayout(CentredButtonRow({buttons.Ok, buttons.Cancel}));
    ApplyDialogFont(this);
    Frame->SetDefinition(definition);
    Frame->LoadTexts();
    Frame->SetProperties(&parameters);
}

void TSignalCalkPropWindow::accept() {
    if (Frame->Editing() && !Frame->EndEdit())
        return;
    // Values reach the parameters only here.
    Frame->ReadInstrumentRows();
    QDialog::accept();
}

} // namespace korvane
