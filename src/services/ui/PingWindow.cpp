#include "services/ui/PingWindow.h"

#include "core/ui/QtText.h"
#include "server/ServerList.h"
#include "services/PingThread.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>

namespace korvane {

TPingWindow::TPingWindow() : TBase_Window("TPingWindow") {
    setWindowTitle(QStringLiteral("Ping"));
    auto* body = new QWidget(this);
    host_ = new QLineEdit(body);
    host_->setObjectName(QStringLiteral("HostAddr"));
    ping_ = new QPushButton(QStringLiteral("Ping"), body);
    ping_->setObjectName(QStringLiteral("btnPing"));
    log_ = new QTextEdit(body);
    log_->setObjectName(QStringLiteral("LogRichEdit"));
    log_->setReadOnly(true);
    log_->setLineWrapMode(QTextEdit::NoWrap);
    log_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(log_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu;
        menu.addAction(QStringLiteral("Clear log"), log_, &QTextEdit::clear);
        menu.exec(log_->mapToGlobal(at));
    });
    auto* top = new QHBoxLayout;
    top->addWidget(host_, 1);
    top->addWidget(ping_);
    auto* layout = new QVBoxLayout(body);
    layout->addLayout(top);
    layout->addWidget(log_, 1);
    setCentralWidget(body);
    const int widths[3] = {200, 201, 50};
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("Panel%1").arg(i));
        panels_[i]->setAlignment(Qt::AlignCenter);
        panels_[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(panels_[i], i == 2 ? 1 : 0);
    }
    connect(ping_, &QPushButton::clicked, this, [this] { Toggle(); });
    resize(520, 320);
}

TPingWindow::~TPingWindow() = default;

void TPingWindow::showEvent(QShowEvent* event) {
    TBase_Window::showEvent(event);
    if (!Running() && !CurrentServer().Address.empty())
        host_->setText(ToQ(CurrentServer().Address));
}

void TPingWindow::Toggle() {
    if (Running()) {
        Stop();
        return;
    }
    host_->setEnabled(false);
    statistics_.Reset();
    thread_ = std::make_unique<TPingThread>(FromQ(host_->text()), probes_,
                                            [this](const TEchoReply& reply) { ShowReply(reply); });
    ping_->setText(QStringLiteral("Stop"));
}

void TPingWindow::Stop() {
    host_->setEnabled(true);
    thread_.reset();
    ping_->setText(QStringLiteral("Ping"));
}

void TPingWindow::ShowReply(const TEchoReply& reply) {
    const TPingStatistics::TLine line = statistics_.Apply(reply);
    log_->moveCursor(QTextCursor::End);
    log_->setTextColor(line.Red ? Qt::red : Qt::black);
    log_->append(ToQ(line.Text));
    panels_[0]->setText(ToQ(statistics_.SentPanel()));
    panels_[1]->setText(ToQ(statistics_.LostPanel()));
    panels_[2]->setText(ToQ(statistics_.TimesPanel()));
    if (reply.Status == EchoStatus::Unavailable)
        Stop(); // every further echo would be refused the same way
}

} // namespace korvane
