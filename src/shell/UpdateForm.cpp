#include "shell/UpdateForm.h"

#include "core/Dictionary.h"
#include "core/MessageBox.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"
#include "core/ui/QuestionDialogs.h"
#include "shell/SetupSignature.h"
#include "shell/UpdateBuildSettings.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

TUpdateForm::TUpdateForm(TUpdateEnvironment environment, QWidget* owner) : QDialog(owner) {
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Update Korvane"));
    setObjectName(QStringLiteral("UpdateForm"));
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    CancelButton = new QPushButton(ToQ(TranslateById(80026, "Cancel")), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(CancelButton, &QPushButton::clicked, this, [this] { procedure_->Cancel(); });

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(5, 5, 5, 5);
    main->setSpacing(5);
    main->addWidget(Memo, 1);
    main->addWidget(ProgressBar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    main->addLayout(buttons);
    resize(420, 260);
    ApplyDialogFont(this);
    procedure_ = std::make_unique<TUpdateProcedure>(*this, std::move(environment));
}

TUpdateForm::~TUpdateForm() = default;

void TUpdateForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (started_)
        return;
    started_ = true;
    // After the window is up, so that a question asked at once has it as its owner.
    QTimer::singleShot(0, this, [this] { procedure_->Start(); });
}

void TUpdateForm::reject() {
    if (!finished_)
        procedure_->Cancel();
}

void TUpdateForm::ClearLines() {
    Memo->clear();
}

void TUpdateForm::AddLine(const std::string& text) {
    Memo->appendPlainText(ToQ(text));
}

void TUpdateForm::SetProgressMax(int value) {
    ProgressBar->setRange(0, std::max(value, 1));
    ProgressBar->setValue(0);
}

void TUpdateForm::SetProgressPosition(int value) {
    ProgressBar->setValue(std::min(value, ProgressBar->maximum()));
}

int TUpdateForm::Ask(const std::string& caption, const std::string& message,
                     const std::vector<std::string>& buttons) {
    return TQyeryWindow::Execute(caption, message, this, 0, buttons);
}

void TUpdateForm::ShowError(const std::string& text) {
    ShowMessageBox(text, "Korvane", TMsgDlgType::mtError);
}

void TUpdateForm::Finish(UpdateEnd end) {
    finished_ = true;
    end_ = end;
    done(QDialog::Accepted);
}

UpdateEnd RunUpdateForm() {
    if (ProgramUpdateServers().empty())
        return UpdateEnd::Continue;
    TUpdateEnvironment environment;
    environment.DefaultHost = DefaultUpdateHost;
    environment.SetupPublicKey = SetupPublicKey();
    TUpdateForm form(std::move(environment));
    form.exec();
    return form.End();
}

} // namespace korvane
