#pragma once
#include "server/ServerDescriptor.h"
#include "shell/LoginProcedure.h"

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace korvane {

// The modal login dialog: login, password, server and language on its first page, the progress
// lines of the login steps on its second. Its result: 1 logged in, 2 closed by the title bar,
// 3 Exit, 5 work offline. Created once and shown again for every login.
class TLoginForm : public QDialog {
    Q_OBJECT
public:
    explicit TLoginForm(QWidget* parent = nullptr);

    // Localises, fills the lists and shows the form modally; answers its result.
    int ShowModal();
    // The next show submits the session's current password without user action (relogin).
    void SetAutoSubmit(bool on) { autoSubmit_ = on; }
    // Called once the form is shown (start-up hides its logo then).
    std::function<void()> OnShown;

    void reject() override; // the title bar's close: result 2

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    void Localise();
    void FillServers();
    void BuildLanguageList();
    void OkClicked();
    void OfflineClicked();
    void EditServer();
    void SetStepButtons(bool running);
    void AddLine(const std::string& line);

    TLoginProcedure procedure_;
    std::vector<TserverDescriptor> servers_;
    bool firstShow_ = true;
    bool autoSubmit_ = false;
    QStackedWidget* pages_;
    QLineEdit* login_;
    QLineEdit* password_;
    QComboBox* server_;
    QComboBox* language_;
    QPushButton* ok_;
    QPushButton* offline_;
    QPushButton* exit_;
    QPushButton* traceRoute_;
    QPushButton* retry_;
    QPushButton* exit2_;
    QPushButton* cancel_;
    QListWidget* log_;
};

} // namespace korvane
