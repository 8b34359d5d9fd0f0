#pragma once
#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace korvane {

struct TUploadOutcome;

// Sends one day's activity log of a login to the help desk, with an optional ticket number.
// Modal; stays open after an upload. Main thread.
class TActivityLogUploadFm final : public QDialog {
public:
    // The upload step; tests may replace it (the real one posts to the help desk).
    using Uploader = std::function<TUploadOutcome(const std::string& logPath, const std::string& user,
                                                  const std::string& ticketId)>;
    explicit TActivityLogUploadFm(const std::string& login, QWidget* parent = nullptr);
    void SetUploader(Uploader uploader) { uploader_ = std::move(uploader); }

    // Lists the days of the login in the edit.
    void FillDays();
    void Upload();

    QListWidget* Days() const { return days_; }
    QLineEdit* Login() const { return login_; }
    QLineEdit* Ticket() const { return ticket_; }
    QPushButton* UploadButton() const { return upload_; }

private:
    QListWidget* days_;
    QLineEdit* login_;
    QLineEdit* ticket_;
    QPushButton* upload_;
    Uploader uploader_;
};

// The dialog for the logged-in user, shown modally.
void ShowActivityLogUpload();

} // namespace korvane
