#pragma once
#include "core/MessageBox.h"
#include "core/ui/LayoutDialog.h"

#include <initializer_list>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace korvane {

// Buttons of the message box, in the order they stand.
enum TMsgDlgBtn : int {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp
};
using TMsgDlgButtons = unsigned;

constexpr TMsgDlgButtons MsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
    TMsgDlgButtons set = 0;
    for (TMsgDlgBtn b : buttons)
        set |= 1u << b;
    return set;
}

// Name, English caption and modal result of a standard button (mbYes … mbHelp); the message
// box and the balloons share them.
struct TStandardButtonKind {
    const char* name;
    const char* caption;
    int result;
};
const TStandardButtonKind& StandardButtonKind(TMsgDlgBtn kind);

// The program's own message box, built entirely at run time and sized from its font's average
// character width and height. Esc answers with the cancel button; Ctrl+C copies the box as text.
// Main thread only.
class TMessageForm : public TLayoutDialog {
    Q_OBJECT
public:
    TMessageForm(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, QWidget* owner = nullptr);

    QPushButton* DefaultButton() const { return default_; }
    QPushButton* CancelButton() const { return cancel_; }
    // The text Ctrl+C puts on the clipboard.
    QString ClipboardText() const;

    QLabel* Message = nullptr;
    QLabel* Image = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<QPushButton*> buttons_;
    QPushButton* default_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Shows a centred message box modally and returns the modal result of the pressed button.
int ShowMessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);

} // namespace korvane
