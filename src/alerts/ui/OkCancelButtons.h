#pragma once

class QDialog;
class QPushButton;

namespace korvane {

struct TOkCancelButtons {
    QPushButton* Ok;
    QPushButton* Cancel;
};

// "OKButton" (the default, accepting) and "CancelButton" (rejecting) of a dialog, captioned from
// the dictionary's "ButtonOK" and "ButtonCancel"; the caller places them.
TOkCancelButtons MakeOkCancelButtons(QDialog& dialog);

} // namespace korvane
