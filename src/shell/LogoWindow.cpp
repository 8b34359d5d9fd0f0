#include "shell/LogoWindow.h"

#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "core/ui/QtText.h"
#include "platform/IniFile.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTimer>

#include <filesystem>

namespace korvane {

namespace {

// A label's own alignment flags for plain text (it expands tabs) and the size it takes for its text.
constexpr int LabelTextFlags = Qt::TextExpandTabs | Qt::TextForceLeftToRight;

// How often the window looks for the drawn logo while the kept one shows: it is ready some
// milliseconds after the first paint.
constexpr int DrawnLogoCheckMs = 10;

bool IsReady(const std::shared_future<QImage>& image) {
    return image.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

QSize LabelSizeFor(const QFontMetrics& metrics, const QString& text) {
    return metrics.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::TextExpandTabs, text).size();
}

} // namespace

QRect VersionLinePlace(QSize window, QSize line, int top) {
    const int y = top + line.height() > window.height() ? window.height() - line.height() - 2 : top;
    return QRect(QPoint(window.width() - line.width() - 4, y), line);
}

QImage LogoCanvas(const TLogoLook& look) {
    QImage image(look.Size * look.PixelRatio, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(look.PixelRatio);
    image.setDotsPerMeterX(qRound(look.DpiX / 0.0254));
    image.setDotsPerMeterY(qRound(look.DpiY / 0.0254));
    return image;
}

QImage DrawLogo(const TLogoLook& look) {
    QImage image = LogoCanvas(look);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    const QRect whole(QPoint(), look.Size);
    painter.fillRect(whole, look.Background);
    if (!look.Picture.isNull()) {
        const QSize shown = look.Picture.deviceIndependentSize().toSize();
        painter.drawImage(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, shown, whole).topLeft(),
                          look.Picture);
    } else if (!look.Title.isEmpty()) {
        painter.setFont(look.TitleFont);
        painter.setPen(look.TitleColour);
        painter.drawText(whole, Qt::AlignCenter | LabelTextFlags, look.Title);
    }
    if (!look.Version.isEmpty()) {
        painter.setFont(look.VersionFont);
        painter.setPen(look.VersionColour);
        const QSize line = LabelSizeFor(painter.fontMetrics(), look.Version);
        painter.drawText(VersionLinePlace(look.Size, line, look.VersionTop),
                         Qt::AlignLeft | Qt::AlignVCenter | LabelTextFlags, look.Version);
    }
    return image;
}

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
    closing_ = new QLabel(QStringLiteral("Closing..."), this);
    closing_->setObjectName(QStringLiteral("Closing_Label"));
    closing_->move(122, 89);
    closing_->hide();
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (OnStartupTimer)
            OnStartupTimer();
    });
    ReadLogoIni(); // the labels are measured when the window is polished (PlaceLabels)
}

void TLogoWindow::PlaceLabels() {
    if (labelsPlaced_)
        return;
    labelsPlaced_ = true;
    version_->adjustSize();
    version_->setGeometry(VersionLinePlace(size(), version_->size(), versionTop_));
    closing_->adjustSize();
}

TLogoLook TLogoWindow::StartupLook() const {
    (void)style(); // the application's style, once made, settles the palettes
    TLogoLook look;
    look.Size = size();
    look.PixelRatio = devicePixelRatioF();
    look.DpiX = logicalDpiX();
    look.DpiY = logicalDpiY();
    look.Background = palette().color(backgroundRole());
    const QPixmap logo = picture_->pixmap();
    if (!logo.isNull()) {
        look.Picture = logo.toImage();
    } else {
        look.Title = picture_->text();
        look.TitleFont = picture_->font();
        look.TitleColour = picture_->palette().color(picture_->foregroundRole());
    }
    look.Version = version_->text();
    look.VersionFont = version_->font();
    look.VersionColour = version_->palette().color(version_->foregroundRole());
    look.VersionTop = versionTop_;
    return look;
}

void TLogoWindow::UsePicture(std::shared_future<QImage> picture, QImage kept) {
    if (!picture.valid() || labelsPlaced_)
        return;
    drawnLogo_ = std::move(picture);
    keptLogo_ = std::move(kept);
    pictureRatio_ = devicePixelRatioF();
    picture_->hide();
    version_->hide();
}

void TLogoWindow::DropPicture() {
    if (!drawnLogo_.valid())
        return;
    drawnLogo_ = {};
    keptLogo_ = {};
    PlaceLabels();
    picture_->show();
    version_->show();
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
        // The line ends at the right edge whatever its X (VersionLinePlace).
        versionTop_ = ini.ReadInteger("main", "VersionLabelY", versionTop_);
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

bool TLogoWindow::event(QEvent* event) {
    if (event->type() == QEvent::Polish && !drawnLogo_.valid())
        PlaceLabels();
    // The labels follow the window's activation where the palette's colours do.
    if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) &&
        !palette().isEqual(QPalette::Active, QPalette::Inactive))
        DropPicture();
    return QWidget::event(event);
}

void TLogoWindow::showEvent(QShowEvent* event) {
    // The picture is the start-up logo at the size drawn; otherwise the labels.
    if (mode_ != Mode::Startup || devicePixelRatioF() != pictureRatio_)
        DropPicture();
    QWidget::showEvent(event);
    closeAllowed_ = false;
    closing_->setVisible(mode_ == Mode::Closing);
    setCursor(mode_ == Mode::About ? Qt::PointingHandCursor : Qt::BusyCursor);
    if (mode_ == Mode::Startup)
        timer_->start();
}

void TLogoWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (drawnLogo_.valid()) {
        QImage logo;
        if (!keptLogo_.isNull() && !IsReady(drawnLogo_)) {
            logo = keptLogo_;
            WatchDrawnLogo();
        } else {
            keptLogo_ = {};
            try {
                logo = drawnLogo_.get();
            } catch (const std::exception&) {
                // not drawn: the labels paint next
            }
        }
        if (logo.isNull()) {
            logo = DrawLogo(StartupLook()); // here, this once; the labels paint from now on
            DropPicture();
        }
        QPainter(this).drawImage(QPoint(), logo);
    }
    if (painted_)
        return;
    painted_ = true;
    QTimer::singleShot(0, this, [this] {
        if (OnFirstPaint)
            OnFirstPaint();
    });
}

void TLogoWindow::WatchDrawnLogo() {
    if (watching_)
        return;
    watching_ = true;
    QTimer::singleShot(DrawnLogoCheckMs, this, [this] {
        watching_ = false;
        TakeDrawnLogo();
    });
}

void TLogoWindow::TakeDrawnLogo() {
    if (keptLogo_.isNull() || !drawnLogo_.valid())
        return;
    if (!IsReady(drawnLogo_)) {
        WatchDrawnLogo();
        return;
    }
    QImage drawn;
    try {
        drawn = drawnLogo_.get();
    } catch (const std::exception&) {
        // not drawn: the repaint draws it here
    }
    const bool same = drawn == keptLogo_;
    keptLogo_ = {};
    if (!same)
        update();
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
    if (aboutLoop_)
        aboutLoop_->quit();
}

void TLogoWindow::ShowAbout() {
    if (aboutLoop_)
        return;
    SetMode(Mode::About);
    const Qt::WindowModality modality = windowModality();
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    aboutLoop_ = &loop;
    show();
    raise();
    activateWindow();
    if (isVisible()) // showing runs events: a click may have closed it already
        loop.exec();
    aboutLoop_ = nullptr;
    setWindowModality(modality);
}

} // namespace korvane
