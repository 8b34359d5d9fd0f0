#include "core/ui/InformationDialog.h"

#include "core/DetailedLog.h"
#include "core/MainThread.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"
#include "core/ui/SelfSizingControls.h"

namespace korvane {

namespace {

std::mutex queueLock;
std::vector<std::string> queue; // texts waiting for the main thread

} // namespace

TInformationDialog::TInformationDialog(QWidget* owner)
    : TMessageWindowBase(owner, {false, false, mrOk, mrCancel, QStyle::SP_MessageBoxInformation}) {
    setModal(false);
}

void TInformationDialog::AddMessage(const std::string& text) {
    try {
        {
            std::lock_guard lock(queueLock);
            queue.push_back(text);
        }
        PostToMainThread([] { InformationDialog().ShowQueued(); });
    } catch (const std::exception& e) {
        LogFailure("TInformationDialog.AddMessage", e);
    }
}

void TInformationDialog::ShowQueued() {
    // Held while showing: a thread adding a text meanwhile waits until this batch is shown.
    std::lock_guard lock(queueLock);
    for (const std::string& text : queue)
        ShowText(ToQ(text));
    queue.clear();
}

void TInformationDialog::Append(const QString& text) {
    ShowLabelText(MsgLabel->Caption() + QLatin1Char('\n') + text, false);
}

void TInformationDialog::ShowText(const QString& text) {
    if (isVisible()) {
        Append(text);
        return;
    }
    SetText(text);
    show();
}

int TInformationDialog::ShowTextModal(const QString& text) {
    if (isVisible()) {
        Append(text);
        return 0;
    }
    SetText(text);
    return ShowModal();
}

void TInformationDialog::done(int result) {
    TMessageWindowBase::done(result);
    MsgLabel->SetCaption(QString());
}

void TInformationDialog::Localise() {
    ApplyDialogFont(this);
    setWindowTitle(Term("InformationDialogCaption", "Information"));
    OkBitBtn->SetCaption(Term("ButtonOk", "OK"));
}

TInformationDialog& InformationDialog() {
    static TInformationDialog* dialog = new TInformationDialog;
    return *dialog;
}

} // namespace korvane
