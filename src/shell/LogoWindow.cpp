#include "shell/LogoWindow.h"

#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "core/ui/QtText.h"
#include "platform/IniFile.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include <filesystem>

namespace korvane {

TLogoWindow::TLogoWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("About_Window"));
    resize(400, 260);
    setAutoFillBackground(true);
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("LogoImage"));
    picture_->setGeometry(0, 0, width(), height());
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setText(QStringLiteral("Korvane"));
    QFont big = picture_->font();
    big.setPointSize(28);
    big.setBold(true);
    picture_->setFont(big);
    version_ = new QLabel(this);
    version_->setObjectName(QStringLiteral("VersionLabel"));
    version_->setText(
        QStringLiteral("Build %1 - %2").arg(QString::fromLatin1(korvane::VersionText)).arg(BuildNumber));
    version_->adjustSize();
    version_->move(260, 206);
    closing_ = new QLabel(QStringLiteral("Closing..."), this);
    closing_->setObjectName(QStringLiteral("Closing_Label"));
    closing_->adjustSize();
    closing_->move(122, 89);
    closing_->hide();
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (OnStartupTimer)
            OnStartupTimer();
    });
    ReadLogoIni();
    // The label ends 4 pixels inside the right edge and never below the bottom.
    version_->move(width() - version_->width() - 4, version_->y());
    if (version_->y() + version_->height() > height())
        version_->move(version_->x(), height() - version_->height() - 2);
}

QString TLogoWindow::VersionText() const {
    return version_->text();
}

void TLogoWindow::SetTimerInterval(int ms) {
    timer_->setInterval(ms);
}

void TLogoWindow::ReadLogoIni() {
    // Missing or bad files keep the design size and places.
    const std::string path = ProgramFolder() + "logo.ini";
    if (!std::filesystem::exists(path))
        return;
    try {
        const TIniFile ini(path);
        version_->move(ini.ReadInteger("main", "VersionLabelX", 260),
                       ini.ReadInteger("main", "VersionLabelY", 206));
        const int colour = ini.ReadInteger("main", "VersionLabelColor", 5263440);
        QPalette palette = version_->palette();
        palette.setColor(QPalette::WindowText,
                         QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
        version_->setPalette(palette);
        closing_->move(ini.ReadInteger("main", "StateLabelX", 122),
                       ini.ReadInteger("main", "StateLabelY", 89));
        const QPixmap logo(ToQ(ProgramFolder() + ini.ReadString("main", "logofilename", "KOLogo.bmp")));
        if (logo.isNull())
            return;
        picture_->setPixmap(logo);
        resize(logo.size());
        picture_->setGeometry(0, 0, logo.width(), logo.height());
    } catch (const std::exception& e) {
        LogFailure("Reading logo.ini", e); // the logo keeps its design size and places
    }
}

void TLogoWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    closeAllowed_ = false;
    closing_->setVisible(mode_ == Mode::Closing);
    setCursor(mode_ == Mode::About ? Qt::PointingHandCursor : Qt::BusyCursor);
    if (mode_ == Mode::Startup)
        timer_->start();
}

void TLogoWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (painted_)
        return;
    painted_ = true;
    QTimer::singleShot(0, this, [this] {
        if (OnFirstPaint)
            OnFirstPaint();
    });
}

void TLogoWindow::closeEvent(QCloseEvent* event) {
    if (closeAllowed_)
        event->accept();
    else
        event->ignore();
}

void TLogoWindow::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (mode_ == Mode::About)
        CloseLogo();
}

void TLogoWindow::CloseLogo() {
    closeAllowed_ = true;
    close();
}

} // namespace korvane
