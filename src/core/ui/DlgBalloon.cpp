#include "core/ui/DlgBalloon.h"

#include "core/ui/BalloonControls.h"
#include "core/ui/LayoutDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStyle>

#include <algorithm>

namespace korvane {

namespace {
constexpr int M = BalloonMargin;
constexpr int S = BalloonSpacing;
constexpr int T = BalloonTail;
constexpr int MaxRowButtons = 5;

QList<QPixmap> CutStrip(const QPixmap& strip, int bands) {
    QList<QPixmap> images;
    if (strip.isNull())
        return images;
    const int h = strip.height() / bands;
    for (int i = 0; i < bands; ++i)
        images.push_back(strip.copy(0, i * h, strip.width(), h));
    return images;
}

QLabel* WrappedLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto* label = new QLabel(lines, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents); // a press on it drags the balloon
    label->setGeometry(left, top, width, std::max(label->heightForWidth(width), 1));
    return label;
}
} // namespace

TDlgBalloon::TDlgBalloon(QObject* owner, TShowEffect effect) : QObject(owner), ShowEffect(effect) {
    window_ = new TBalloonForm(effect);
    closeTimer_.setSingleShot(true);
    connect(&closeTimer_, &QTimer::timeout, this, [this] { CloseBalloon(); });
    Reset();
    ShowEffect = effect;
}

TDlgBalloon::~TDlgBalloon() {
    // Later, as the owner may be freed from inside one of the window's own handlers.
    if (window_)
        window_->deleteLater();
}

void TDlgBalloon::Reset() {
    formBalloon_ = std::make_unique<TFrmBalloon>();
    formBalloon_->Modal = true;
    notifyForm_ = std::make_unique<TNotifyForm>();
    notifyForm_->Modal = false;
    notifyForm_->TimeOut = TimeOut;
    balloonWidth_ = 280;
    buttonImages_.clear();
    optionImages_.clear();
    closeImages_.clear();
    icons32_.clear();
    icons16_.clear();
    IconPicture = QPixmap();
    IconType = TIconType::itCustomSystem;
    iconSize_ = 32;
    Font = QApplication::font("QMessageBox");
    Font.setPointSize(8);
    ForeColor = QColor(0, 0, 0);
    BackColor = FrontLineColor;
    BorderColor = QColor(0, 0, 0);
    LineColor = QColor(224, 224, 224);
    TextBoxColor = QColor(255, 255, 255);
    UserMove = true;
    ShowEffect = TShowEffect::seNone;
    HandleOrientation = THandleOrientation::hoCenter;
    BalloonX = BalloonY = 0;
    CheckBoxOn = false;
    CheckBoxText.clear();
    CheckBoxChecked = false;
    TimeOut = 0;
    CloseOnClick = false;
    if (window_)
        window_->SetBackColor(BackColor);
}

void TDlgBalloon::SetTitle(const QString& text) {
    title_ = QStringLiteral("Korvane ") + text;
}

void TDlgBalloon::SetBalloonWidth(int w) {
    if (w >= 36)
        balloonWidth_ = w;
}

void TDlgBalloon::SetIconSize(int size) {
    if (size == 16 || size == 32)
        iconSize_ = size;
}

void TDlgBalloon::SetButtonPicture(const QPixmap& strip) {
    buttonImages_ = CutStrip(strip, 3);
    if (!buttonImages_.isEmpty())
        ButtonImageSize = buttonImages_.front().size();
}

void TDlgBalloon::SetOptionPicture(const QPixmap& strip) {
    optionImages_ = CutStrip(strip, 4);
}

void TDlgBalloon::SetCloseButtonImage(const QPixmap& strip) {
    closeImages_ = CutStrip(strip, 4);
}

void TDlgBalloon::SetCustomSysIcons(const QPixmap& strip) {
    icons32_.clear();
    icons16_.clear();
    for (int i = 0; i < 4; ++i) {
        icons32_.push_back(strip.copy(0, i * 32, 32, 32));
        icons16_.push_back(strip.copy(32, i * 16, 16, 16));
    }
}

QPixmap TDlgBalloon::IconFor(int index) const {
    if (index == 4)
        return IconPicture;
    if (IconType == TIconType::itCustomSystem) {
        // The custom lists hold error, confirmation, warning, information.
        static constexpr int position[4] = {2, 0, 3, 1};
        const QList<QPixmap>& list = iconSize_ == 16 ? icons16_ : icons32_;
        if (index >= 0 && index < 4 && position[index] < list.size())
            return list[position[index]];
    }
    // The stock icons stand in while no custom list is given.
    static constexpr QStyle::StandardPixmap stock[4] = {
        QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxInformation,
        QStyle::SP_MessageBoxQuestion};
    if (index < 0 || index > 3)
        return {};
    return QApplication::style()->standardIcon(stock[index]).pixmap(iconSize_, iconSize_);
}

QPoint TDlgBalloon::TipPoint(const QWidget* target, QPoint point) const {
    if (BalloonX != 0 || BalloonY != 0)
        return {BalloonX, BalloonY};
    if (!target)
        return point;
    const QPoint topLeft = target->mapToGlobal(QPoint(0, 0));
    const TBalloonPoint p = BalloonTargetPoint(topLeft.x(), topLeft.y(), topLeft.x() + target->width(),
                                               topLeft.y() + target->height(), HandleOrientation);
    return {p.x, p.y};
}

void TDlgBalloon::Build(int kind, TFrmBalloon& record, QPoint point, int orientation, int timeOut) {
    TBalloonForm* w = window_;
    const bool notify = kind == bkNotify;
    const bool closeButton = notify && static_cast<TNotifyForm&>(record).CloseButton;

    // 1. Settings.
    w->SetEffects(ShowEffect);
    w->OnClose = [this](TBalloonForm* sender, bool& freeWindow) { DoBalloonClose(sender, freeWindow); };
    w->SetBackColor(BackColor);
    w->BorderColor = BorderColor;
    w->LineColor = LineColor;
    w->setFont(Font);
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, ForeColor);
    palette.setColor(QPalette::ButtonText, ForeColor);
    palette.setColor(QPalette::Base, TextBoxColor);
    w->setPalette(palette);
    w->MoveAllowed = UserMove;
    w->ID = record.ID;
    w->Kind = kind;
    w->ShowStyle = kind == bkDialog ? TShowStyle::ssModalForm : TShowStyle::ssModeless;
    int width = balloonWidth_;
    int y = 0;
    const auto place = [](QWidget* c, int left, int top, int cw, int ch) {
        c->setGeometry(left + T, top + T, cw, ch);
    };

    // 2. Icon.
    if (record.ShowIcon) {
        auto* icon = new QLabel(w);
        icon->setObjectName(QStringLiteral("Icon"));
        icon->setPixmap(IconFor(record.IconIndex).scaled(iconSize_, iconSize_));
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        place(icon, M, S, iconSize_, iconSize_);
    }
    // 3. Title.
    if (!title_.isEmpty() || !record.Title.isEmpty()) {
        const QString text = record.Title.isEmpty() ? title_ : record.Title;
        const int left = record.ShowIcon ? 2 * S + iconSize_ : S;
        const int closeWidth = closeImages_.isEmpty() ? 14 : closeImages_.front().width();
        const int tw = closeButton ? width - left - 2 * M - closeWidth : width - left - M;
        QLabel* title = WrappedLabel(w, "Title", text, 0, 0, tw);
        QFont bold = Font;
        bold.setBold(true);
        title->setFont(bold);
        const int th = std::max(title->heightForWidth(tw), 1);
        const int top = record.ShowIcon && iconSize_ >= th ? iconSize_ + M - th - M / 2 : M;
        place(title, left, top, tw, th);
        y = top + th;
    }
    // 4. Message.
    QLabel* text = WrappedLabel(w, "Text", record.Message, 0, 0, width - S - M);
    place(text, S, y + S / 2, width - S - M, text->height());
    y += S / 2 + text->height();
    // 6. Choices and the text box.
    for (int i = 0; i < record.Options.size(); ++i) {
        auto* option = new TBlnOptionButton(w);
        option->setObjectName(QStringLiteral("Option%1").arg(i));
        option->setText(record.Options[i]);
        option->setFont(Font);
        option->MarginSpacing = 8;
        option->setCursor(Qt::PointingHandCursor);
        option->ModalResult = mrOk;
        option->resize(width - 2 * M, 22);
        option->SetImages(optionImages_);
        place(option, M, y + S / 2, width - 2 * M, option->height());
        y += S / 2 + option->height();
        connect(option, &QAbstractButton::clicked, w, [w, i] {
            w->ModalResult = mrOk;
            w->OptionClicked(i);
        });
    }
    if (record.TextBox) {
        auto* box = new QPlainTextEdit(record.TextBoxText, w);
        box->setObjectName(QStringLiteral("TextBox"));
        box->setFrameShape(QFrame::Box);
        const int lines = std::max(1, record.TextBoxLines);
        const int h = std::abs(Font.pointSize()) * lines * lines;
        place(box, S, y + S + 2, width - S - M + 1, h);
        y += S + 2 + h;
        w->TextBoxText = record.TextBoxText;
        connect(box, &QPlainTextEdit::textChanged, w, [w, box] { w->TextBoxText = box->toPlainText(); });
    }
    // 7. Separator.
    if (record.Separator) {
        y += S;
        w->Separator = true;
        w->SeparatorFrom = QPoint(M + T, y + T);
        w->SeparatorTo = QPoint(width - M - 1 + T, y + T);
    }
    // 8. By kind.
    if (notify) {
        w->OnNotifyClick = OnNotifyClick;
        w->OnNotiBlnOptionClick = [this](TBalloonForm* f, int i, const QString& t) {
            DoNotiOptionClick(f, i, t);
        };
        w->OnNotiBlnButtonClick = [this](TBalloonForm* f, int i, const QString& t) {
            DoNotiButtonClick(f, i, t);
        };
        w->OnNotiBlnTBoxKeyPress = [this](TBalloonForm* f, int id, int& key) {
            DoNotiTBoxKeyPress(f, id, key);
        };
        w->CloseOnClick = CloseOnClick;
        if (timeOut >= 1) {
            w->IntervalClose = timeOut;
            w->AutoClose = true;
        }
    } else {
        w->OnFrmBlnOptionClick = [this](TBalloonForm* f, int i, const QString& t) {
            DoFrmOptionClick(f, i, t);
        };
        w->OnFrmBlnButtonClick = [this](TBalloonForm* f, int i, const QString& t) {
            DoFrmButtonClick(f, i, t);
        };
        w->OnFrmBlnTBoxKeyPress = [this](TBalloonForm* f, int id, int& key) {
            DoFrmTBoxKeyPress(f, id, key);
        };
    }
    // 9. The common part.
    auto* line = new QFrame(w);
    line->setObjectName(QStringLiteral("Line"));
    line->setAutoFillBackground(true);
    QPalette linePalette = line->palette();
    linePalette.setColor(QPalette::Window, LineColor);
    line->setPalette(linePalette);
    place(line, S, y + S + S / 2, width - M - 1 - S, 1);
    y += S + S / 2 + 1;
    if (CheckBoxOn) {
        auto* check = new QCheckBox(CheckBoxText, w);
        check->setObjectName(QStringLiteral("CheckBox"));
        check->setChecked(CheckBoxChecked);
        w->CheckBoxValue = CheckBoxChecked;
        const QSize size = check->sizeHint();
        place(check, S, y + S / 2, std::min(size.width(), width - S - M), size.height());
        y += S / 2 + size.height();
        connect(check, &QCheckBox::clicked, w, [w](bool checked) { w->CheckBoxClicked(checked); });
    }
    if (!record.Comment.isEmpty()) {
        QLabel* comment = WrappedLabel(w, "Comment", record.Comment, 0, 0, width - S - M);
        place(comment, S, y + S / 2, width - S - M, comment->height());
        y += S / 2 + comment->height();
        commentLabel_ = comment;
    }
    if (timeOut > 0 || kind == bkDialog) {
        auto* bar = new QProgressBar(w);
        bar->setObjectName(QStringLiteral("ProgressBar"));
        bar->setTextVisible(false);
        bar->setRange(ProgressBarMin, BalloonProgressMax(timeOut));
        bar->setValue(0);
        QPalette barPalette = bar->palette();
        barPalette.setColor(QPalette::Base, ProgressBarBgColor);
        barPalette.setColor(QPalette::Window, ProgressBarBgColor);
        barPalette.setColor(QPalette::Highlight, ProgressBarColor);
        bar->setPalette(barPalette);
        const int h = ProgressBarSmooth ? 12 : 14;
        place(bar, S, y + S / 2, width - S - M, h);
        y += S / 2 + h;
        ProgressBarMax = bar->maximum();
        ProgressBarHandle = bar;
        w->ProgressBar = bar;
    }
    const int n = std::min<int>(MaxRowButtons, record.Buttons.size());
    if (n > 0) {
        const QSize image = ButtonImageSize;
        const int row = BalloonRowWidth(n, image.width());
        width = std::max(width, row + 2 * M);
        int left = width / 2 - row / 2 - 1;
        for (int i = 0; i < n; ++i) {
            auto* button = new TBlnSpeedButton(w);
            button->setObjectName(QStringLiteral("Btn%1").arg(i));
            button->setText(record.Buttons[i]);
            button->ModalResult = mrOk;
            button->LineColor = LineColor;
            button->SetImages(buttonImages_);
            place(button, left, y + S, image.width(), image.height());
            left += image.width() + BalloonButtonGap;
            connect(button, &QAbstractButton::clicked, w, [w, i] {
                w->ModalResult = mrOk;
                w->RowButtonClicked(i);
            });
        }
        y += image.height() + S;
    }
    // 11. Close button.
    if (closeButton) {
        auto* close = new TBlnImageButton(w);
        close->setObjectName(QStringLiteral("CloseButton"));
        close->Images = closeImages_;
        if (!closeImages_.isEmpty())
            close->resize(closeImages_.front().size());
        place(close, width - S - close->width(), S, close->width(), close->height());
        connect(close, &QAbstractButton::clicked, w, [w] { w->close(); });
    }
    // 12. Final size, place, count down.
    w->setFixedSize(width + 2 * T, y + S + 2 * T);
    w->SetBackColor(BackColor); // the row buttons take their shade
    w->PlaceAt(point, orientation);
    w->StartProgress();
}

void TDlgBalloon::Show(TFrmBalloon& record) {
    if (record.Modal) {
        QPointer<TBalloonForm> w = window_;
        w->exec();
        if (w)
            w->deleteLater();
        return;
    }
    if (current_ && current_ != window_)
        CloseBalloon();
    current_ = window_;
    if (record.CloseDelay >= 250)
        closeTimer_.start(record.CloseDelay);
    window_->show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window_->raise();
}

void TDlgBalloon::ShowDialogBalloon() {
    TFrmBalloon& r = *formBalloon_;
    Build(bkDialog, r, TipPoint(nullptr, QPoint()), 0, TimeOut);
    Show(r);
}

void TDlgBalloon::ShowNotifyBalloon() {
    TNotifyForm& r = *notifyForm_;
    const int size = iconSize_;
    iconSize_ = 32;
    Build(bkNotify, r, TipPoint(r.TargetWindow, r.Point), r.Orientation, TimeOut);
    iconSize_ = size;
    Show(r);
    // The target window keeps the keyboard so that trading goes on under the balloon.
    if (!r.Modal && r.TargetWindow) {
        r.TargetWindow->window()->activateWindow();
        r.TargetWindow->setFocus();
    }
}

void TDlgBalloon::Close() {
    if (current_)
        current_->close();
    else if (window_)
        window_->close();
}

void TDlgBalloon::CloseBalloon() {
    closeTimer_.stop();
    if (current_) {
        QPointer<TBalloonForm> w = current_;
        w->close();
        if (w)
            w->deleteLater();
    }
}

void TDlgBalloon::DoFrmOptionClick(TBalloonForm* sender, int index, const QString& text) {
    formBalloon_->ChosenOption = index;
    formBalloon_->ChosenButton = -1;
    formBalloon_->TextBoxText = text;
    if (OnFrmBlnOptionClick)
        OnFrmBlnOptionClick(sender, index, text);
}

void TDlgBalloon::DoFrmButtonClick(TBalloonForm* sender, int index, const QString& text) {
    formBalloon_->ChosenButton = index;
    formBalloon_->ChosenOption = -1;
    formBalloon_->TextBoxText = text;
    if (OnFrmBlnButtonClick)
        OnFrmBlnButtonClick(sender, index, text);
}

void TDlgBalloon::DoFrmTBoxKeyPress(TBalloonForm* sender, int id, int& key) {
    if (OnFrmBlnTBoxKeyPress)
        OnFrmBlnTBoxKeyPress(sender, id, key);
}

void TDlgBalloon::DoNotiTBoxKeyPress(TBalloonForm* sender, int id, int& key) {
    if (OnNotiBlnTBoxKeyPress)
        OnNotiBlnTBoxKeyPress(sender, id, key);
}

void TDlgBalloon::DoNotiOptionClick(TBalloonForm* sender, int index, const QString& text) {
    notifyForm_->ChosenOption = index;
    notifyForm_->ChosenButton = -1;
    notifyForm_->TextBoxText = text;
    if (OnNotiBlnOptionClick)
        OnNotiBlnOptionClick(sender, index, text);
}

void TDlgBalloon::DoNotiButtonClick(TBalloonForm* sender, int index, const QString& text) {
    notifyForm_->ChosenButton = index;
    notifyForm_->ChosenOption = -1;
    notifyForm_->TextBoxText = text;
    if (OnNotiBlnButtonClick)
        OnNotiBlnButtonClick(sender, index, text);
}

void TDlgBalloon::DoBalloonClose(TBalloonForm*, bool&) {}

} // namespace korvane
