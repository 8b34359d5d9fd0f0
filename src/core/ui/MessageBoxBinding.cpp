#include "core/ui/MessageBoxBinding.h"

#include "core/MessageBox.h"
#include "core/ui/QtText.h"

#include <QMessageBox>

namespace korvane {

void BindMessageBoxesToWidgets() {
    SetMessageBoxHandler([](const std::string& text, const std::string& caption, TMsgDlgType type) {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        switch (type) {
        case TMsgDlgType::mtWarning:
            icon = QMessageBox::Warning;
            break;
        case TMsgDlgType::mtError:
            icon = QMessageBox::Critical;
            break;
        case TMsgDlgType::mtInformation:
            icon = QMessageBox::Information;
            break;
        case TMsgDlgType::mtConfirmation:
            icon = QMessageBox::Question;
            break;
        case TMsgDlgType::mtCustom:
            break;
        }
        QMessageBox box(icon, ToQ(caption), ToQ(text), QMessageBox::Ok);
        box.exec();
    });
}

} // namespace korvane
