#include "core/ui/BalloonForm.h"

#include "core/ui/BalloonControls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace korvane {

namespace {
constexpr int ShapeCorner = 13;
constexpr int OutlineCorner = 14;
constexpr int AlphaStep = 30;

bool FadesOut(TShowEffect e) {
    return e == TShowEffect::seFadeOut || e == TShowEffect::seFadeInOut;
}

// Screens without a window system (tests) have no shapes, opacity or stacking to set.
bool Windowing() {
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

QPoint Q(TBalloonPoint p) {
    return {p.x, p.y};
}
} // namespace

TBalloonForm::TBalloonForm(TShowEffect effect, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(QApplication::font("QMessageBox"));
    idleTimer_.setInterval(1000);
    showTimer_.setInterval(50);
    fadeTimer_.setInterval(50);
    autoCloseTimer_.setSingleShot(true);
    progressTimer_.setInterval(100);
    connect(&showTimer_, &QTimer::timeout, this, &TBalloonForm::ShowEffectTick);
    connect(&fadeTimer_, &QTimer::timeout, this, &TBalloonForm::FadeOutTick);
    connect(&progressTimer_, &QTimer::timeout, this, &TBalloonForm::ProgressTick);
    // The auto-close timer only switches itself off; closing after a time-out is the owner's job.
    connect(&autoCloseTimer_, &QTimer::timeout, this, [this] { AutoClose = false; });
    SetEffects(effect);
}

void TBalloonForm::SetEffects(TShowEffect effect) {
    Effects = effect;
    showTimer_.stop();
    alpha_ = 255;
    flashToggles_ = 0;
    flashVisible_ = true;
    if (effect == TShowEffect::seFadeIn || effect == TShowEffect::seFadeInOut) {
        alpha_ = 0;
        showTimer_.setInterval(50);
        showTimer_.start();
    } else if (effect == TShowEffect::seFlashing) {
        showTimer_.setInterval(200);
        showTimer_.start();
    }
    SetOpacity(alpha_ / 255.0);
}

TBalloonForm::~TBalloonForm() = default;

void TBalloonForm::SetOpacity(double level) {
    if (Windowing())
        setWindowOpacity(level);
}

void TBalloonForm::SetBackColor(const QColor& c) {
    backColor_ = c;
    // Buttons drawn without pictures take a shade of the window colour.
    for (TBlnSpeedButton* button : findChildren<TBlnSpeedButton*>()) {
        button->Color = c.lighter(106);
        button->update();
    }
    update();
}

TBalloonMargins TBalloonForm::ScreenMargins(QSize* size) const {
    // Panels at the screen's edges play the taskbar's part; without a screen they take nothing.
    TBalloonMargins m;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        *size = QSize(1280, 1024);
        return m;
    }
    const QRect all = screen->geometry();
    const QRect free = screen->availableGeometry();
    *size = all.size();
    m.left = free.left() - all.left();
    m.top = free.top() - all.top();
    m.right = all.right() - free.right();
    m.bottom = all.bottom() - free.bottom();
    return m;
}

void TBalloonForm::PlaceAt(QPoint tip, int orientation) {
    QSize screen;
    const TBalloonMargins m = ScreenMargins(&screen);
    placement_ =
        PlaceBalloon(width(), height(), {tip.x(), tip.y()}, screen.width(), screen.height(), m, orientation);
    move(placement_.Left, placement_.Top);
    if (Windowing())
        setMask(Shape());
    update();
}

QRegion TBalloonForm::Shape() const {
    if (Kind == bkSuggestion && !BackgroundImage.isNull())
        return PictureShape();
    const TBalloonPlacement& p = placement_;
    QPainterPath path;
    path.addRoundedRect(
        QRectF(p.BodyLeft, p.BodyTop, p.BodyRight + 1 - p.BodyLeft, p.BodyBottom + 1 - p.BodyTop),
        ShapeCorner / 2.0, ShapeCorner / 2.0);
    QPolygon tail({Q(p.A), Q(p.B), Q(p.C)});
    return QRegion(path.toFillPolygon().toPolygon()).united(QRegion(tail));
}

QRegion TBalloonForm::PictureShape() const {
    const QImage image = BackgroundImage.toImage().scaled(size());
    if (image.isNull())
        return QRegion(rect());
    const QRgb clear = image.pixel(0, image.height() - 1);
    QRegion region;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width();) {
            if (image.pixel(x, y) == clear) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < image.width() && image.pixel(x, y) != clear)
                ++x;
            region += QRect(from, y, x - from, 1);
        }
    return region;
}

void TBalloonForm::showEvent(QShowEvent* e) {
    if (placement_.Orientation == 0)
        PlaceAt(pos(), 0);
    if (Windowing())
        setMask(Shape());
    if (AutoClose && IntervalClose > 0)
        autoCloseTimer_.start(IntervalClose);
    QDialog::showEvent(e);
}

void TBalloonForm::paintEvent(QPaintEvent*) {
    const TBalloonPlacement& p = placement_;
    QPainter g(this);
    if (Kind == bkSuggestion && !BackgroundImage.isNull()) {
        g.drawPixmap(rect(), BackgroundImage);
        return; // the picture is the balloon
    }
    // Where the desktop cannot shape windows, the corners outside the balloon show this.
    g.fillRect(rect(), palette().color(QPalette::Window));
    g.setRenderHint(QPainter::Antialiasing);
    const QRectF body(p.BodyLeft, p.BodyTop, p.BodyRight - p.BodyLeft, p.BodyBottom - p.BodyTop);
    QPainterPath shape;
    shape.addRoundedRect(body, OutlineCorner / 2.0, OutlineCorner / 2.0);
    QPainterPath tail;
    tail.addPolygon(QPolygonF({QPointF(Q(p.D)), QPointF(Q(p.E)), QPointF(Q(p.F))}));
    g.fillPath(shape.united(tail), backColor_);
    if (!BackgroundImage.isNull()) {
        g.save();
        g.setClipPath(shape.united(tail));
        g.drawPixmap(rect(), BackgroundImage);
        g.restore();
    }
    g.setPen(QPen(BorderColor, 1));
    g.setBrush(Qt::NoBrush);
    g.drawRoundedRect(body, OutlineCorner / 2.0, OutlineCorner / 2.0);
    g.drawLine(Q(p.E), Q(p.D));
    g.drawLine(Q(p.D), Q(p.F));
    // The body's outline where the tail joins it goes under the window colour.
    g.setPen(QPen(backColor_, 2));
    g.drawLine(QPointF(Q(p.E)), QPointF(Q(p.F)));
    if (Separator) {
        g.setPen(QPen(LineColor, 1));
        g.drawLine(SeparatorFrom, SeparatorTo);
    }
}

void TBalloonForm::ShowEffectTick() {
    if (Effects == TShowEffect::seFlashing) {
        flashVisible_ = !flashVisible_;
        SetOpacity(flashVisible_ ? alpha_ / 255.0 : 0.0);
        if (++flashToggles_ >= 4)
            showTimer_.stop();
        return;
    }
    alpha_ = std::min(255, alpha_ + AlphaStep);
    SetOpacity(alpha_ / 255.0);
    if (alpha_ >= 255)
        showTimer_.stop();
}

void TBalloonForm::FadeOutTick() {
    alpha_ = std::max(0, alpha_ - AlphaStep);
    SetOpacity(alpha_ / 255.0);
    if (alpha_ == 0) {
        fadeTimer_.stop();
        fadeDone_ = true;
        close();
    }
}

void TBalloonForm::closeEvent(QCloseEvent* e) {
    idleTimer_.stop();
    showTimer_.stop();
    if (FadesOut(Effects) && alpha_ != 0 && isVisible()) {
        e->ignore();
        rememberedResult_ = ModalResult;
        if (!fadeTimer_.isActive())
            fadeTimer_.start();
        return;
    }
    if (fadeDone_)
        ModalResult = rememberedResult_;
    progressTimer_.stop();
    e->accept();
    bool freeWindow = false;
    if (OnClose)
        OnClose(this, freeWindow);
    done(ModalResult);
    if (freeWindow)
        deleteLater();
}

void TBalloonForm::StartProgress() {
    progressCount_ = 0;
    progressTimer_.start();
}

void TBalloonForm::ProgressTick() {
    if (QGuiApplication::applicationState() == Qt::ApplicationActive) {
        setEnabled(true);
        if (Windowing())
            raise();
    }
    const int limit = ProgressBar ? ProgressBar->maximum() : 0;
    ++progressCount_;
    if (ProgressBar)
        ProgressBar->setValue(std::min(progressCount_, limit));
    if (limit < progressCount_) {
        progressTimer_.stop();
        if (ClosingByProgress && ShowStyle == TShowStyle::ssModeless)
            close();
    }
}

void TBalloonForm::StopProgress() {
    progressTimer_.stop();
    if (ProgressBar)
        ProgressBar->setValue(ProgressBar->maximum());
    if (ClosingByProgress && ShowStyle == TShowStyle::ssModeless)
        close();
}

void TBalloonForm::RowButtonClicked(int index) {
    progressTimer_.stop();
    const IndexEvent& event = Kind == bkDialog ? OnFrmBlnButtonClick : OnNotiBlnButtonClick;
    if (event)
        event(this, index, TextBoxText);
    close();
}

void TBalloonForm::OptionClicked(int index) {
    const IndexEvent& event = Kind == bkDialog ? OnFrmBlnOptionClick : OnNotiBlnOptionClick;
    if (event)
        event(this, index, TextBoxText);
    close();
}

void TBalloonForm::CheckBoxClicked(bool checked) {
    CheckBoxValue = checked;
    autoCloseTimer_.stop();
    if (OnAnyClick)
        OnAnyClick();
}

void TBalloonForm::TipClose() {
    int id = ID;
    bool checked = CheckBoxValue;
    if (OnTipClose)
        OnTipClose(this, id, checked);
    close();
}

void TBalloonForm::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(e);
    if (CloseOnClick) {
        int id = ID;
        if (Kind == bkTip)
            return TipClose();
        if (Kind == bkSuggestion && OnSuggestClick)
            OnSuggestClick(this, id);
        else if ((Kind == bkNotify || Kind == bkNotifyClick) && OnNotifyClick)
            OnNotifyClick(this, id);
        close();
        return;
    }
    if (MoveAllowed && Kind != bkDialog && windowHandle())
        windowHandle()->startSystemMove();
}

void TBalloonForm::keyPressEvent(QKeyEvent* e) {
    // Esc must go through the fade like any other close.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace korvane
