#pragma once
#include "shell/UpdateProcedure.h"

#include <QDialog>

#include <memory>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace korvane {

// The self-update's window: the lines of what happens, a progress bar and Cancel. Shown once,
// modally, at start-up; it runs the update procedure from its first showing. Main thread.
class TUpdateForm : public QDialog, public IUpdateView {
    Q_OBJECT
public:
    explicit TUpdateForm(TUpdateEnvironment environment = {}, QWidget* owner = nullptr);
    ~TUpdateForm() override;

    // How the procedure ended; Continue until it has.
    UpdateEnd End() const { return end_; }
    TUpdateProcedure& Procedure() { return *procedure_; }

    QPlainTextEdit* Memo = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override; // Escape and the title bar act as Cancel

private:
    void ClearLines() override;
    void AddLine(const std::string& text) override;
    void SetProgressMax(int value) override;
    void SetProgressPosition(int value) override;
    int Ask(const std::string& caption, const std::string& message,
            const std::vector<std::string>& buttons) override;
    void ShowError(const std::string& text) override;
    void Finish(UpdateEnd end) override;

    std::unique_ptr<TUpdateProcedure> procedure_;
    UpdateEnd end_ = UpdateEnd::Continue;
    bool started_ = false;
    bool finished_ = false;
};

// Runs the update form modally when update servers are known (none: nothing is shown and
// start-up goes on). Terminate when the program must end.
UpdateEnd RunUpdateForm();

} // namespace korvane
