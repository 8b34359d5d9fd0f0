/*
 * Builds a modal dialog that lists the log days of the login in its edit and uploads the chosen
 * day's file with the login and an optional ticket number. Editing the login refills the day list
 * through FillDays, which also enables Upload only while a day is listed. Upload checks the
 * selection and ticket, then calls uploader_, which the constructor sets to the real upload and
 * SetUploader may replace, and reports the outcome in a message box.
 */
#include "services/ui/ActivityLogUploadDialog.h"

#include "core/ActivityLog.h"
#include "core/Dictionary.h"
#include "core/GlobalVar.h"
#include "core/ui/MessageDlg.h"
#include "core/ui/QtText.h"
#include "server/TradingSession.h"
#include "services/ActivityLogUpload.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Dictionary text for name, with def passed as its default, as a QString.
QString UploadTerm(const char* name, const char* def) { return ToQ(Dictionary().GetText(name, def)); }

} // namespace

TActivityLogUploadFm::TActivityLogUploadFm(const std::string& login, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TActivityLogUploadFm"));
    setWindowTitle(UploadTerm("ActivityLogUploadFmCaption", "Activity log upload"));
    days_ = new QListWidget(this);
    days_->setObjectName(QStringLiteral("LogsListBox"));
    login_ = new QLineEdit(ToQ(login), this);
    login_->setObjectName(QStringLiteral("TraderLoginEdit"));
    // A given login is fixed; an empty one leaves the edit open for typing.
    login_->setReadOnly(!login.empty());
    ticket_ = new QLineEdit(this);
    ticket_->setObjectName(QStringLiteral("TicketIDEdit"));
    upload_ = new QPushButton(UploadTerm("ActivityLogUploadFmUploadButton", "Upload"), this);
    upload_->setObjectName(QStringLiteral("UploadButton"));
    auto* closeButton = new QPushButton(UploadTerm("ActivityLogUploadFmCloseButton", "Close"), this);
    closeButton->setObjectName(QStringLiteral("CloseButton"));
    auto* info = new QLabel(UploadTerm("ActivityLogUploadFmInfoText", "You are uploading your activity log to your broker. "
                                                                 "The activity log describes your recent trading activities"),
                            this);
    info->setObjectName(QStringLiteral("InfolayoutLabel"));
    info->setWordWrap(true);

    auto* edits = new QGridLayout;
    edits->setSpacing(5);
    edits->addWidget(new QLabel(UploadTerm("ActivityLogUploadFmTraderLogin", "Trader login"), this), 0, 0);
    edits->addWidget(login_, 0, 1);
    edits->addWidget(new QLabel(UploadTerm("ActivityLogUploadFmTicketID", "TicketID"), this), 1, 0);
    edits->addWidget(ticket_, 1, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(edits);
    right->addWidget(info);
    right->addStretch();
    auto* top = new QGridLayout;
    top->setSpacing(5);
    top->addWidget(new QLabel(UploadTerm("ActivityLogUploadFmSelectLogDate", "Select Log Date:"), this), 0, 0);
    top->addWidget(days_, 1, 0);
    top->addLayout(right, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    buttons->addStretch();
    buttons->addWidget(upload_);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(login_, &QLineEdit::textChanged, this, [this] { FillDays(); });
    connect(upload_, &QPushButton::clicked, this, [this] { Upload(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // The default upload goes through the trading session's proxy when a session exists, and with
    // no proxy otherwise.
    uploader_ = [](const std::string& path, const std::string& user, const std::string& ticket) {
        TTradingSession* session = TradingSession();
        return UploadActivityLog(ActivityLogUploadUrl, path, user, ticket,
                                 session ? session->Proxy().get() : nullptr);
    };
    // The edit got its text before the textChanged connection, so the first list is filled here
    // rather than by a signal.
    FillDays();
    adjustSize();
    // Fixing the size at the layout's hint keeps the dialog from being resized.
    setFixedSize(sizeHint());
}

void TActivityLogUploadFm::FillDays() {
    days_->clear();
    const std::string login = login_->text().toStdString();
    // An empty login lists no days, which leaves Upload disabled.
    if (!login.empty())
        for (const TLogDay& day : ListLogDays(ActivityLog().FilePathsFor(login).folder)) {
            auto* item = new QListWidgetItem(ToQ(day.Date), days_);
            // The file path rides on the item, where Upload reads it back.
            item->setData(Qt::UserRole, ToQ(day.Path));
        }
    upload_->setEnabled(days_->count() > 0);
    if (days_->count() > 0)
        days_->setCurrentRow(0);
}

void TActivityLogUploadFm::Upload() {
    QListWidgetItem* day = days_->currentItem();
    // No current item, as when no day is listed, shows the message and uploads nothing.
    if (!day) {
        ShowMessageDlg(Dictionary().GetText("ActivityLogUploadFmMsgSelectDateTicket",
                                            "Please Select Log Date and enter Ticket ID."),
                       TMsgDlgType::mtError, MsgDlgButtons({mbOK}));
        return;
    }
    const std::string ticket = ticket_->text().trimmed().toStdString();
    // An empty ticket is allowed; a non-empty one must pass IsTicketId.
    if (!ticket.empty() && !IsTicketId(ticket)) {
        ShowMessageDlg("Ticket id must be a natural number!", TMsgDlgType::mtError, MsgDlgButtons({mbOK}));
        return;
    }
    // The upload runs synchronously on the main thread, so the wait cursor shows until it returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TUploadOutcome outcome =
        uploader_(day->data(Qt::UserRole).toString().toStdString(), login_->text().toStdString(), ticket);
    QApplication::restoreOverrideCursor();
    if (outcome.Ok)
        ShowMessageDlg(Dictionary().GetText("ActivityLogUploadFmUploadComleatMsg", "Activity log uploaded successfully."),
                       TMsgDlgType::mtInformation, MsgDlgButtons({mbOK}));
    else
        ShowMessageDlg(outcome.Failure, TMsgDlgType::mtError, MsgDlgButtons({mbOK}));
}

void ShowActivityLogUpload() {
    TTradingSession* session = TradingSession();
    // With no trading session the login is empty and the user types it.
    TActivityLogUploadFm form(session ? session->UserName() : std::string());
    form.exec();
}

} // namespace korvane
