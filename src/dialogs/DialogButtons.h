#pragma once
class QWidget;

namespace korvane {

class TLayoutDialog;
class TborderLayout;
class Tlayout;
class TflowLayout;
class TlayoutBitBtn;

// The button row of the properties dialogs: OK (default button, modal result OK), "Set as
// default" (no modal result) and Cancel, in a flow layout with 30 pixels between them and 5 above
// and below. OK and Cancel are at least 50 pixels wide. Main thread.
struct TDialogButtons {
    QWidget* Panel = nullptr;
    TflowLayout* Flow = nullptr;
    TlayoutBitBtn* OK = nullptr;
    TlayoutBitBtn* Default = nullptr;
    TlayoutBitBtn* Cancel = nullptr;
};
TDialogButtons BuildDialogButtons(TLayoutDialog& dialog);
// The dialog's top layout, hosted by it: `centre` (laid out by `inner`) over the button row.
TborderLayout* BuildTopLayout(TLayoutDialog& dialog, QWidget* centre, Tlayout* inner,
                              const TDialogButtons& buttons);
// "Set as default" in the row's second place and shown (object mode), or out of it and hidden.
void ShowDefaultButton(const TDialogButtons& buttons, bool shown);
// The button captions from the dictionary.
void LocalizeDialogButtons(const TDialogButtons& buttons);
// The question before a dialog's values become the class defaults; true when confirmed. Some
// dialogs ask it in other words when the dictionary has no text.
bool ConfirmNewDefaults(QWidget* owner,
                        const char* englishText = "You really want to use these properties by default");

} // namespace korvane
