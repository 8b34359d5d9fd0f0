/*
 * Creates the accounts grid window with its frame names and starting size, and gives it a
 * dictionary caption when it is localized.
 */
#include "grids/ui/AccountInformationWindow.h"

#include "core/Dictionary.h"
#include "core/TextUtils.h"

namespace korvane {

TAccountInformationWindow::TAccountInformationWindow(QWidget* parent)
    : TGridFrameWindowOf("TAccountInformationWindow", "AccountInformationFrame", "AccountInformationFrame1",
                         parent) {
    SetWindowCaption(DefaultText(9));
    resize(730, 427);
}

void TAccountInformationWindow::Localize() {
    TGridFrameWindowOf::Localize();
    // Runs after the base localization, so this caption replaces the constructor's default.
    // "Accounts" is the fallback.
    SetWindowCaption(Dictionary().GetText("AccountInformationWCaption", "Accounts"));
}

} // namespace korvane
