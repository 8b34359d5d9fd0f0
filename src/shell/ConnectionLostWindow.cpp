/*
 * Builds and runs the modal connection-lost dialog. The constructor lays out the warning icon,
 * message, auto-reconnect box, hidden progress bar and three buttons, and ties the one-second
 * timer to TimerTimer. ShowModal reads the countdown length and the auto-reconnect flag from the
 * program options, starts the countdown, runs exec() and writes the flag back. Each tick either
 * stops the countdown at the limit or ends the dialog as soon as the connection state reads other
 * than unavailable; the dialog's result is one of the Result codes.
 */
#include "shell/ConnectionLostWindow.h"

#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/ui/DialogFont.h"
#include "server/TradingSession.h"
#include "settings/ProgramOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Writes the same text as info to the program-state log and as an error to the server-error log,
// so a lost or restored connection shows in both.
void LogBoth(const std::string& text) {
    LogLevelMessage(text, LogName::KorvaneState, LogLevel::Info);
    LogLevelMessage(text, LogName::ServerError, LogLevel::Error);
}

} // namespace

TFormConnectionToServerLostMsgWindow::TFormConnectionToServerLostMsgWindow(QWidget* owner) : QDialog(owner) {
    setObjectName("TFormConnectionToServerLostMsgWindow");
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    image_ = new QLabel(this);
    image_->setObjectName("Image");
    image_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    message_ = new QLabel(this);
    message_->setObjectName("MsgLabel");
    message_->setWordWrap(true);
    // Caps the message at half the primary screen's width, so word wrap breaks long text into
    // lines instead of widening the dialog.
    if (QScreen* s = QApplication::primaryScreen())
        message_->setMaximumWidth(s->geometry().width() / 2);
    autoBox_ = new QCheckBox(this);
    autoBox_->setObjectName("Auto_layoutCheckBox");
    progress_ = new QProgressBar(this);
    progress_->setObjectName("ProgressBar");
    progress_->setTextVisible(false);
    progress_->hide();
    reconnect_ = new QPushButton(this);
    reconnect_->setObjectName("ReconnectBitBtn");
    offline_ = new QPushButton(this);
    offline_->setObjectName("WorkofflineBitBtn");
    exit_ = new QPushButton(this);
    exit_->setObjectName("ExitBitBtn");

    auto* messageRow = new QHBoxLayout;
    messageRow->addWidget(image_, 0, Qt::AlignTop);
    messageRow->addWidget(message_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(5, 5, 5, 5);
    buttons->setSpacing(30);
    buttons->addStretch();
    for (QPushButton* b : {reconnect_, offline_, exit_})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* column = new QVBoxLayout(this);
    column->setSpacing(5);
    column->addLayout(messageRow);
    column->addWidget(autoBox_);
    column->addWidget(progress_);
    column->addLayout(buttons);

    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, [this] { TimerTimer(); });
    // The box only mirrors into autoReconnect_; the option itself is written once, after exec
    // returns.
    connect(autoBox_, &QCheckBox::toggled, this, [this](bool on) { autoReconnect_ = on; });
    // Reconnect leaves the countdown running, since ShowModal stops it after exec returns
    // whichever button ended the dialog.
    connect(reconnect_, &QPushButton::clicked, this, [this] { done(Reconnect); });
    connect(offline_, &QPushButton::clicked, this, [this] {
        StopCountdown();
        done(WorkOffline);
    });
    connect(exit_, &QPushButton::clicked, this, [this] {
        StopCountdown();
        done(Exit);
    });
    // The default state source is the trading session's connection state, or unavailable when
    // there is no session, which keeps the countdown going.
    connectionState_ = [] {
        TTradingSession* session = TradingSession();
        return session ? static_cast<int>(session->ConnectionState()) : static_cast<int>(saUnavailable);
    };
    Localize();
}

void TFormConnectionToServerLostMsgWindow::Localize() {
    ApplyDialogFont(this);
    TDictionary& d = Dictionary();
    setWindowTitle(QString::fromStdString(d.GetText("ConnectionLostWindowCaptionAler", "Alert")));
    message_->setText(QString::fromStdString(d.GetText(
        "ConnectionLostWindowMsg", "Connection Lost. If problem continues contact technical support.")));
    reconnect_->setText(
        QString::fromStdString(d.GetText("ConnectionLostWindowButtonReconnect", "Reconnect")));
    offline_->setText(
        QString::fromStdString(d.GetText("ConnectionLostWindowButtonWorkOffline", "Work offline")));
    exit_->setText(QString::fromStdString(d.GetText("ConnectionLostWindowButtonExit", "Exit")));
    autoBox_->setText(QString::fromStdString(d.TextById(20215, "Auto reconnect")));
    adjustSize();
}

int TFormConnectionToServerLostMsgWindow::ShowModal() {
    Localize();
    TProgramOptions* options = ProgramOptions();
    // Minutes become ticks of one second: the default 10 gives a limit of 600, the same as
    // limit_'s initial value.
    limit_ = (options ? options->GetIntDef("AutoReconnectTimer", 10) : 10) * 60;
    autoReconnect_ = options ? options->GetBoolDef("AutoReconnect", true) : true;
    autoBox_->setChecked(autoReconnect_);
    StartCountdown();
    if (QWidget* top = window(); top && top->isMinimized())
        top->showNormal();
    LogBoth("Connection lost");
    const int result = exec();
    StopCountdown();
    if (options)
        options->SetBool("AutoReconnect", autoReconnect_);
    return result;
}

void TFormConnectionToServerLostMsgWindow::StartCountdown() {
    count_ = 0;
    progress_->setRange(0, limit_);
    progress_->setValue(0);
    progress_->show();
    timer_.start();
}

void TFormConnectionToServerLostMsgWindow::StopCountdown() {
    timer_.stop();
    count_ = 0;
    progress_->setValue(0);
    progress_->hide();
}

void TFormConnectionToServerLostMsgWindow::TimerTimer() {
    ++count_;
    progress_->setValue(std::min(count_, limit_));
    // At the limit the countdown stops whatever the box says; with auto-reconnect off the dialog
    // stays open waiting for a button. With limit 600, tick 600 lands here.
    if (count_ >= limit_) {
        StopCountdown();
        if (autoReconnect_)
            done(Reconnect);
        return;
    }
    // Checked only on ticks before the limit; any state other than unavailable, not only a
    // connected one, ends the dialog as restored.
    if (connectionState_() != saUnavailable) {
        StopCountdown();
        LogBoth("Passive reconnect connect restored");
        done(ConnectionRestored);
    }
}

} // namespace korvane
