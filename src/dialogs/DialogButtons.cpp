/*
 * Builds the button row and top layout shared by the properties dialogs, and keeps that row in
 * step with mode and language. BuildDialogButtons creates the panel, its flow layout and the three
 * buttons, and wires OK and Cancel to the dialog. BuildTopLayout then places that panel under the
 * dialog's centre widget. ShowDefaultButton moves the middle button into or out of the flow, and
 * LocalizeDialogButtons sets the captions and widens OK and Cancel back to the minimum.
 */
#include "dialogs/DialogButtons.h"

#include "core/Dictionary.h"
#include "core/ui/BorderLayout.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/MessageWindows.h"
#include "core/ui/SelfSizingControls.h"

namespace korvane {

namespace {

constexpr int ButtonMinWidth = 50;
constexpr int ButtonHeight = 25;

// Every button starts at 50 by 25 and is not auto-default, so focus alone never makes one the
// default; BuildDialogButtons then makes OK the only default.
TlayoutBitBtn* Button(QWidget* panel, const char* name) {
    auto* button = new TlayoutBitBtn(panel);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->resize(ButtonMinWidth, ButtonHeight);
    return button;
}

} // namespace

TDialogButtons BuildDialogButtons(TLayoutDialog& dialog) {
    TDialogButtons b;
    b.Panel = new QWidget(&dialog);
    b.Panel->setObjectName(QStringLiteral("ButtonPanel"));
    b.Flow = new TflowLayout(&dialog);
    b.Flow->Host = b.Panel;
    b.Flow->Gap = 30;
    b.Flow->LineGap = 5;
    b.Flow->SizeToRow = true;
    b.OK = Button(b.Panel, "OKButton");
    b.OK->setMinimumWidth(ButtonMinWidth);
    b.OK->setDefault(true);
    b.Default = Button(b.Panel, "DefaultlayoutBitBtn");
    b.Cancel = Button(b.Panel, "CancelButton");
    b.Cancel->setMinimumWidth(ButtonMinWidth);
    // The order of AddControl gives the row order OK, "Set as default", Cancel, and
    // ShowDefaultButton relies on that order.
    for (TlayoutBitBtn* button : {b.OK, b.Default, b.Cancel})
        b.Flow->AddControl(button)->Flags = 1;
    // The dialog is the connection's context object, so the connection ends when the dialog is
    // destroyed and the captured reference is never used afterwards.
    QObject::connect(b.OK, &QPushButton::clicked, &dialog, [&dialog] { dialog.SetModalResult(mrOk); });
    QObject::connect(b.Cancel, &QPushButton::clicked, &dialog, &TLayoutDialog::reject);
    return b;
}

TborderLayout* BuildTopLayout(TLayoutDialog& dialog, QWidget* centre, Tlayout* inner,
                              const TDialogButtons& buttons) {
    auto* top = new TborderLayout(&dialog);
    top->Host = &dialog;
    top->SetRegion(TborderLayout::CentreRegion, centre, inner);
    top->SetRegion(TborderLayout::BottomRegion, buttons.Panel, buttons.Flow);
    return top;
}

void ShowDefaultButton(const TDialogButtons& b, bool shown) {
    // Membership is checked first, so a repeated call with the same value leaves the row alone.
    // Cancel is taken out and added again after Default: the row OK, Cancel becomes OK, "Set as
    // default", Cancel.
    const bool inRow = b.Flow->Contains(b.Default);
    if (shown && !inRow) {
        // Back into the second place.
        b.Flow->RemoveControl(b.Cancel);
        b.Flow->AddControl(b.Default)->Flags = 1;
        b.Flow->AddControl(b.Cancel)->Flags = 1;
    } else if (!shown && inRow) {
        b.Flow->RemoveControl(b.Default);
    }
    b.Default->setVisible(shown);
}

void LocalizeDialogButtons(const TDialogButtons& b) {
    b.OK->SetCaption(Term("ButtonOK", "OK"));
    b.Cancel->SetCaption(Term("ButtonCancel", "Cancel"));
    b.Default->SetCaption(Term("ButtonDefaultProperties", "Set as default"));
    // Only OK and Cancel are pulled back up to 50 pixels after their captions change; "Set as
    // default" keeps the width its caption gives it.
    for (TlayoutBitBtn* button : {b.OK, b.Cancel})
        button->resize(std::max(button->width(), ButtonMinWidth), button->height());
}

bool ConfirmNewDefaults(QWidget* owner, const char* englishText) {
    // Text 40107 is looked up with the caller's English as fallback. Only mrOk counts as
    // confirmed, so closing the window declines.
    return TConfirmWindow::Execute(Dictionary().TextById(40107, englishText), owner) == mrOk;
}

} // namespace korvane
