#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace korvane {

struct TOkCancelButtons {
    QPushButton* Ok;
    QPushButton* Cancel;
};

// "OKButton" (the default, accepting) and "CancelButton" (rejecting) of a dialog, captioned from
// the dictionary's "ButtonOK" and "ButtonCancel"; the caller places them.
TOkCancelButtons MakeOkCancelButtons(QDialog& dialog);
// A push button named for the dialog's own handlers that Enter never presses.
QPushButton* NewDialogButton(QWidget* owner, const char* name);
// The two centred in a row (margin 5), the gap between them as given.
QHBoxLayout* OkCancelRow(const TOkCancelButtons& buttons, int gap);

} // namespace korvane
