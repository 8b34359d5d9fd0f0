#include "core/ui/LayoutDialog.h"

#include "core/Dictionary.h"
#include "core/ui/DialogPlacement.h"
#include "core/ui/Layout.h"
#include "core/ui/QtText.h"

namespace korvane {

TLayoutDialog::TLayoutDialog(QWidget* owner) : QDialog(owner) {}

void TLayoutDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnOwner(*this);
}

void TLayoutDialog::reject() {
    done(mrCancel);
}

void TLayoutDialog::FinishLayout(Tlayout* top) {
    TCanResizeHook::Detach(this);
    top->DoLayout();
    top->StoreSizes(0, true);
    TCanResizeHook::Attach(this, top);
}

void TLayoutDialog::Relayout(Tlayout* top) {
    TCanResizeHook::Detach(this);
    top->StoreSizes(1, true);
    top->StoreSizes(0, false);
    top->DoLayout();
    TCanResizeHook::Attach(this, top);
}

void TLayoutDialog::RelayoutKeepingMinimum(Tlayout* top) {
    Relayout(top);
    setMinimumSize(size());
}

QString Term(const char* name, const char* def) {
    return ToQ(Dictionary().GetText(name, def));
}

QString Term(int id, const char* def) {
    return ToQ(Dictionary().TextById(id, def));
}

} // namespace korvane
