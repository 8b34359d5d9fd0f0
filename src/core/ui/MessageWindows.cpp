#include "core/ui/MessageWindows.h"

#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"
#include "core/ui/SelfSizingControls.h"

namespace korvane {

namespace {

// The windows that keep their laid-out size as their smallest.
int ShowFixedMinimum(TMessageWindowBase& w, const std::string& text) {
    w.SetText(ToQ(text));
    w.setMinimumSize(w.size());
    return w.ShowModal();
}

} // namespace

TErrorWindow::TErrorWindow(QWidget* owner)
    : TMessageWindowBase(owner, {false, true, mrOk, mrCancel, QStyle::SP_MessageBoxCritical}) {}

int TErrorWindow::Execute(const std::string& text) {
    TErrorWindow w;
    return ShowFixedMinimum(w, text);
}

void TErrorWindow::Localise() {
    ApplyDialogFont(this);
    setWindowTitle(Term("KOProgramCaption", "Velmora"));
    OkBitBtn->SetCaption(Term("ButtonOk", "OK"));
}

QString TErrorWindow::LabelText(const QString& text) const {
    return QStringLiteral("  ") + text + QStringLiteral("  ");
}

TConfirmWindow::TConfirmWindow(QWidget* owner)
    : TMessageWindowBase(owner, {true, false, mrOk, mrCancel, QStyle::SP_MessageBoxQuestion}) {}

int TConfirmWindow::Execute(const std::string& text, QWidget* owner) {
    TConfirmWindow w(owner);
    w.SetText(ToQ(text));
    return w.ShowModal();
}

void TConfirmWindow::Localise() {
    ApplyDialogFont(this);
    setWindowTitle(Term("ConfirmWindowCaption", "Confirm"));
    OkBitBtn->SetCaption(Term("ButtonOk", "OK"));
    CancelBitBtn->SetCaption(Term("ButtonCancel", "Cancel"));
}

TInformationWindow::TInformationWindow(QWidget* owner)
    : TMessageWindowBase(owner, {true, false, mrOk, mrCancel, QStyle::SP_MessageBoxInformation}) {}

int TInformationWindow::ShowModalText(const std::string& text) {
    SetText(ToQ(text));
    return ShowModal();
}

void TInformationWindow::Localise() {
    ApplyDialogFont(this);
    setWindowTitle(Term("InformationWindowCaption", "Information"));
    OkBitBtn->SetCaption(Term("ButtonOk", "OK"));
    CancelBitBtn->SetCaption(Term("ButtonCancel", "Cancel"));
}

TInformationWindow& InformationWindow() {
    static TInformationWindow* window = new TInformationWindow;
    return *window;
}

TAlertDialogYesNo::TAlertDialogYesNo(QWidget* owner)
    : TMessageWindowBase(owner, {true, false, mrYes, mrNo, QStyle::SP_MessageBoxWarning}) {}

int TAlertDialogYesNo::Execute(const std::string& text) {
    TAlertDialogYesNo w;
    return ShowFixedMinimum(w, text);
}

void TAlertDialogYesNo::Localise() {
    ApplyDialogFont(this);
    setWindowTitle(Term("KOProgramCaption", "Velmora"));
    OkBitBtn->SetCaption(Term("ButtonYes", "Yes"));
    CancelBitBtn->SetCaption(Term("ButtonNo", "No"));
}

} // namespace korvane
