#include "core/ui/DlgBalloon.h"

#include "core/ui/BalloonControls.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/MessageDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStyle>
#include <QWhatsThis>

#include <algorithm>

namespace korvane {

namespace {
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

struct TDlgBalloon::TBuild {
    TBalloonForm* w;
    int width;
    int y = 0;
    // Controls are laid out in body coordinates; the body starts BalloonTail in from the window's edges.
    void Place(QWidget* c, int left, int top, int cw, int ch) const {
        c->setGeometry(left + BalloonTail, top + BalloonTail, cw, ch);
    }
};

void TDlgBalloon::ApplySettings(TBuild& b, int kind, int id) {
    TBalloonForm* w = b.w;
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
    w->BackgroundImage = BackgroundImage;
    w->ID = id;
    w->Kind = kind;
    w->ShowStyle = kind == bkDialog ? TShowStyle::ssModalForm : TShowStyle::ssModeless;
}

void TDlgBalloon::AddHeader(TBuild& b, const TBalloonContent& c, bool closeButton) {
    TBalloonForm* w = b.w;
    if (c.ShowIcon) {
        auto* icon = new QLabel(w);
        icon->setObjectName(QStringLiteral("Icon"));
        icon->setPixmap(IconFor(c.IconIndex).scaled(iconSize_, iconSize_));
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        b.Place(icon, BalloonMargin, BalloonSpacing, iconSize_, iconSize_);
    }
    if (!c.Title.isEmpty()) {
        const int left = c.ShowIcon ? 2 * BalloonSpacing + iconSize_ : BalloonSpacing;
        const int closeWidth = closeImages_.isEmpty() ? 14 : closeImages_.front().width();
        const int tw =
            closeButton ? b.width - left - 2 * BalloonMargin - closeWidth : b.width - left - BalloonMargin;
        QLabel* title = WrappedLabel(w, "Title", c.Title, 0, 0, tw);
        QFont bold = Font;
        bold.setBold(true);
        title->setFont(bold);
        const int th = std::max(title->heightForWidth(tw), 1);
        const int top = c.ShowIcon && iconSize_ >= th ? iconSize_ + BalloonMargin - th - BalloonMargin / 2
                                                      : BalloonMargin;
        b.Place(title, left, top, tw, th);
        b.y = top + th;
    }
    QLabel* text = WrappedLabel(w, "Text", c.Message, 0, 0, b.width - BalloonSpacing - BalloonMargin);
    b.Place(text, BalloonSpacing, b.y + BalloonSpacing / 2, b.width - BalloonSpacing - BalloonMargin,
            text->height());
    b.y += BalloonSpacing / 2 + text->height();
    if (c.EditBox) {
        auto* edit = new QLineEdit(c.EditBoxText, w);
        edit->setObjectName(QStringLiteral("EditBox"));
        edit->setFrame(true);
        const int h = edit->sizeHint().height();
        b.Place(edit, BalloonSpacing, b.y + BalloonSpacing / 2, b.width - BalloonSpacing - BalloonMargin, h);
        b.y += BalloonSpacing / 2 + h;
        w->TextBoxText = c.EditBoxText;
        connect(edit, &QLineEdit::textChanged, w, [w](const QString& t) { w->TextBoxText = t; });
    }
}

void TDlgBalloon::AddChoices(TBuild& b, const TFrmBalloon& record) {
    TBalloonForm* w = b.w;
    for (int i = 0; i < record.Options.size(); ++i) {
        auto* option = new TBlnOptionButton(w);
        option->setObjectName(QStringLiteral("Option%1").arg(i));
        option->setText(record.Options[i]);
        option->setFont(Font);
        option->MarginSpacing = 8;
        option->setCursor(Qt::PointingHandCursor);
        option->ModalResult = mrOk;
        option->resize(b.width - 2 * BalloonMargin, 22);
        option->SetImages(optionImages_);
        b.Place(option, BalloonMargin, b.y + BalloonSpacing / 2, b.width - 2 * BalloonMargin,
                option->height());
        b.y += BalloonSpacing / 2 + option->height();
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
        b.Place(box, BalloonSpacing, b.y + BalloonSpacing + 2, b.width - BalloonSpacing - BalloonMargin + 1,
                h);
        b.y += BalloonSpacing + 2 + h;
        w->TextBoxText = record.TextBoxText;
        connect(box, &QPlainTextEdit::textChanged, w, [w, box] { w->TextBoxText = box->toPlainText(); });
    }
}

void TDlgBalloon::WireKind(TBuild& b, int kind, const TBalloonContent& c) {
    TBalloonForm* w = b.w;
    switch (kind) {
    case bkTip:
        w->OnTipClose = OnTipClose;
        w->CloseOnClick = true; // a click on a tip closes it
        break;
    case bkSuggestion:
        w->OnSuggestClick = OnSuggestClick;
        w->CloseOnClick = true; // a click on a suggestion closes it
        break;
    case bkDialog:
        w->OnFrmBlnOptionClick = [this](TBalloonForm* f, int i, const QString& t) {
            DoFrmOptionClick(f, i, t);
        };
        w->OnFrmBlnButtonClick = [this](TBalloonForm* f, int i, const QString& t) {
            DoFrmButtonClick(f, i, t);
        };
        w->OnFrmBlnTBoxKeyPress = [this](TBalloonForm* f, int id, int& key) {
            DoFrmTBoxKeyPress(f, id, key);
        };
        break;
    case bkNotify:
        w->OnNotiBlnOptionClick = [this](TBalloonForm* f, int i, const QString& t) {
            DoNotiOptionClick(f, i, t);
        };
        w->OnNotiBlnButtonClick = [this](TBalloonForm* f, int i, const QString& t) {
            DoNotiButtonClick(f, i, t);
        };
        w->OnNotiBlnTBoxKeyPress = [this](TBalloonForm* f, int id, int& key) {
            DoNotiTBoxKeyPress(f, id, key);
        };
        [[fallthrough]];
    case bkNotifyClick:
        w->OnNotifyClick = OnNotifyClick;
        w->CloseOnClick = CloseOnClick;
        break;
    }
    if (kind != bkDialog && c.TimeOut >= 1) {
        w->IntervalClose = c.TimeOut;
        w->AutoClose = true;
    }
}

void TDlgBalloon::AddTipControls(TBuild& b, const TBalloonContent& c) {
    TBalloonForm* w = b.w;
    if (c.CheckBox) {
        auto* check = new TBlnCheckBox(w);
        check->setObjectName(QStringLiteral("CheckBox"));
        check->setText(c.CheckBoxCaption);
        check->setFont(Font);
        check->MarginSpacing = 18;
        check->TextLSpacing = check->LeftSpacing + check->MarginSpacing;
        check->resize(b.width - BalloonSpacing - BalloonMargin, 22);
        check->FitHeight();
        b.Place(check, BalloonSpacing, b.y + BalloonSpacing / 2, b.width - BalloonSpacing - BalloonMargin,
                check->height());
        b.y += check->height() + BalloonSpacing;
        connect(check, &QAbstractButton::clicked, w, [w](bool checked) { w->CheckBoxClicked(checked); });
    }
    if (c.ButtonMask != 0) {
        const QSize image = ButtonImageSize;
        b.width = std::max(b.width, image.width() + 2 * BalloonMargin);
        auto* ok = new TBlnSpeedButton(w);
        ok->setObjectName(QStringLiteral("Ok"));
        ok->setText(QStringLiteral("OK"));
        ok->LineColor = LineColor;
        ok->resize(image);
        ok->SetImages(buttonImages_);
        b.Place(ok, b.width / 2 - ok->width() / 2 - 1, b.y + BalloonSpacing, ok->width(), ok->height());
        b.y += image.height() + BalloonSpacing;
        connect(ok, &QAbstractButton::clicked, w, [w] { w->TipClose(); });
    }
}

void TDlgBalloon::AddCommonPart(TBuild& b, const TBalloonContent& c, const TFrmBalloon& record) {
    TBalloonForm* w = b.w;
    auto* line = new QFrame(w);
    line->setObjectName(QStringLiteral("Line"));
    line->setAutoFillBackground(true);
    QPalette linePalette = line->palette();
    linePalette.setColor(QPalette::Window, LineColor);
    line->setPalette(linePalette);
    b.Place(line, BalloonSpacing, b.y + BalloonSpacing + BalloonSpacing / 2,
            b.width - BalloonMargin - 1 - BalloonSpacing, 1);
    b.y += BalloonSpacing + BalloonSpacing / 2 + 1;
    if (CheckBoxOn) {
        auto* check = new QCheckBox(CheckBoxText, w);
        check->setObjectName(QStringLiteral("CheckBox"));
        check->setChecked(CheckBoxChecked);
        w->CheckBoxValue = CheckBoxChecked;
        const QSize size = check->sizeHint();
        b.Place(check, BalloonSpacing, b.y + BalloonSpacing / 2,
                std::min(size.width(), b.width - BalloonSpacing - BalloonMargin), size.height());
        b.y += BalloonSpacing / 2 + size.height();
        connect(check, &QCheckBox::clicked, w, [w](bool checked) { w->CheckBoxClicked(checked); });
    }
    if (!record.Comment.isEmpty()) {
        QLabel* comment =
            WrappedLabel(w, "Comment", record.Comment, 0, 0, b.width - BalloonSpacing - BalloonMargin);
        b.Place(comment, BalloonSpacing, b.y + BalloonSpacing / 2, b.width - BalloonSpacing - BalloonMargin,
                comment->height());
        b.y += BalloonSpacing / 2 + comment->height();
        commentLabel_ = comment;
    }
    if (c.Progress) {
        auto* bar = new QProgressBar(w);
        bar->setObjectName(QStringLiteral("ProgressBar"));
        bar->setTextVisible(false);
        bar->setRange(ProgressBarMin, BalloonProgressMax(c.TimeOut));
        bar->setValue(0);
        QPalette barPalette = bar->palette();
        barPalette.setColor(QPalette::Base, ProgressBarBgColor);
        barPalette.setColor(QPalette::Window, ProgressBarBgColor);
        barPalette.setColor(QPalette::Highlight, ProgressBarColor);
        bar->setPalette(barPalette);
        const int h = ProgressBarSmooth ? 12 : 14;
        b.Place(bar, BalloonSpacing, b.y + BalloonSpacing / 2, b.width - BalloonSpacing - BalloonMargin, h);
        b.y += BalloonSpacing / 2 + h;
        ProgressBarMax = bar->maximum();
        ProgressBarHandle = bar;
        w->ProgressBar = bar;
    }
    const QStringList captions = record.Buttons.mid(0, MaxRowButtons);
    QStringList names;
    for (int i = 0; i < captions.size(); ++i)
        names.push_back(QStringLiteral("Btn%1").arg(i));
    AddButtonRow(b, captions, names, [w](int i) {
        w->ModalResult = mrOk;
        w->RowButtonClicked(i);
    });
}

QList<TBlnSpeedButton*> TDlgBalloon::AddButtonRow(TBuild& b, const QStringList& captions,
                                                  const QStringList& names,
                                                  const std::function<void(int index)>& clicked) {
    QList<TBlnSpeedButton*> buttons;
    const int n = static_cast<int>(captions.size());
    if (n == 0)
        return buttons;
    const QSize image = ButtonImageSize;
    const int row = BalloonRowWidth(n, image.width());
    b.width = std::max(b.width, row + 2 * BalloonMargin);
    int left = b.width / 2 - row / 2 - 1;
    for (int i = 0; i < n; ++i) {
        auto* button = new TBlnSpeedButton(b.w);
        button->setObjectName(names[i]);
        button->setText(captions[i]);
        button->ModalResult = mrOk;
        button->LineColor = LineColor;
        button->SetImages(buttonImages_);
        b.Place(button, left, b.y + BalloonSpacing, image.width(), image.height());
        left += image.width() + BalloonButtonGap;
        connect(button, &QAbstractButton::clicked, b.w, [clicked, i] { clicked(i); });
        buttons.push_back(button);
    }
    b.y += image.height() + BalloonSpacing;
    return buttons;
}

void TDlgBalloon::AddStandardButtons(TBuild& b, uint32_t mask) {
    QStringList captions, names;
    std::vector<int> kinds;
    for (int bit = mbYes; bit <= mbHelp; ++bit)
        if (mask & (1u << bit)) {
            const TStandardButtonKind& kind = StandardButtonKind(static_cast<TMsgDlgBtn>(bit));
            names.push_back(QLatin1String(kind.name));
            captions.push_back(QString::fromStdString(BalloonButtonCaptions()[static_cast<size_t>(bit)]));
            kinds.push_back(bit);
        }
    TBalloonForm* w = b.w;
    const auto result = [kinds](int i) {
        return StandardButtonKind(static_cast<TMsgDlgBtn>(kinds[static_cast<size_t>(i)])).result;
    };
    const QList<TBlnSpeedButton*> buttons = AddButtonRow(b, captions, names, [w, kinds, result](int i) {
        if (kinds[static_cast<size_t>(i)] == mbHelp) {
            // The window's help context is its what's-this text.
            QWhatsThis::showText(QCursor::pos(), w->whatsThis(), w);
            return;
        }
        w->ModalResult = result(i);
        w->close();
    });
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->ModalResult = result(i);
}

void TDlgBalloon::AddCloseButton(TBuild& b) {
    TBalloonForm* w = b.w;
    auto* close = new TBlnImageButton(w);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->Images = closeImages_;
    if (!closeImages_.isEmpty())
        close->resize(closeImages_.front().size());
    b.Place(close, b.width - BalloonSpacing - close->width(), BalloonSpacing, close->width(),
            close->height());
    connect(close, &QAbstractButton::clicked, w, [w] { w->close(); });
}

void TDlgBalloon::Build(int kind, const TBalloonContent& c, TFrmBalloon* record) {
    TBuild b{window_, balloonWidth_};
    ApplySettings(b, kind, c.ID);
    const bool suggestion = kind == bkSuggestion;
    if (suggestion && !SuggestPicture.isNull()) {
        b.w->BackgroundImage = SuggestPicture;
        b.width = SuggestPicture.width() - 2 * BalloonTail;
    }
    AddHeader(b, c, c.CloseButton);
    if (record)
        AddChoices(b, *record);
    if (c.Separator) {
        b.y += BalloonSpacing;
        b.w->Separator = true;
        b.w->SeparatorFrom = QPoint(BalloonMargin + BalloonTail, b.y + BalloonTail);
        b.w->SeparatorTo = QPoint(b.width - BalloonMargin - 1 + BalloonTail, b.y + BalloonTail);
    }
    WireKind(b, kind, c);
    if (kind == bkTip)
        AddTipControls(b, c);
    if (record)
        AddCommonPart(b, c, *record);
    if (suggestion)
        AddStandardButtons(b, c.ButtonMask);
    if (c.CloseButton)
        AddCloseButton(b);
    if (suggestion && !SuggestPicture.isNull())
        b.w->setFixedSize(SuggestPicture.size());
    else
        b.w->setFixedSize(b.width + 2 * BalloonTail, b.y + BalloonSpacing + 2 * BalloonTail);
    b.w->SetBackColor(BackColor); // the row buttons take their shade
    b.w->PlaceAt(TipPoint(c.TargetWindow, c.Point), c.Orientation);
    b.w->StartProgress();
}

TBalloonContent TDlgBalloon::RecordContent(const TFrmBalloon& record) const {
    TBalloonContent c;
    c.ID = record.ID;
    c.ShowIcon = record.ShowIcon;
    c.IconIndex = record.IconIndex;
    c.Separator = record.Separator;
    c.Message = record.Message;
    c.Title = record.Title.isEmpty() ? title_ : record.Title;
    return c;
}

void TDlgBalloon::Show(bool modal, int closeDelay) {
    if (modal) {
        QPointer<TBalloonForm> w = window_;
        w->exec();
        if (w)
            w->deleteLater();
        return;
    }
    if (current_ && current_ != window_)
        CloseBalloon();
    current_ = window_;
    if (closeDelay >= 250)
        closeTimer_.start(closeDelay);
    window_->show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window_->raise();
}

void TDlgBalloon::ShowDialogBalloon() {
    TFrmBalloon& r = *formBalloon_;
    TBalloonContent c = RecordContent(r);
    c.TimeOut = TimeOut;
    c.Progress = true;
    Build(bkDialog, c, &r);
    Show(r.Modal, r.CloseDelay);
}

void TDlgBalloon::ShowNotifyBalloon() {
    TNotifyForm& r = *notifyForm_;
    TBalloonContent c = RecordContent(r);
    c.TargetWindow = r.TargetWindow;
    c.Point = r.Point;
    c.Orientation = r.Orientation;
    c.TimeOut = TimeOut;
    c.Progress = TimeOut > 0;
    c.CloseButton = r.CloseButton;
    const int size = iconSize_;
    iconSize_ = 32;
    Build(bkNotify, c, &r);
    iconSize_ = size;
    Show(r.Modal, r.CloseDelay);
    // The target window keeps the keyboard so that trading goes on under the balloon.
    if (!r.Modal && r.TargetWindow) {
        r.TargetWindow->window()->activateWindow();
        r.TargetWindow->setFocus();
    }
}

void TDlgBalloon::ShowBalloon(TBalloonKind kind, const TBalloonContent& content) {
    if (kind != bkTip && kind != bkSuggestion && kind != bkNotifyClick)
        return;
    Build(kind, content, nullptr);
    // Closing after the time-out is the component's part; the window only counts it.
    Show(false, content.TimeOut >= 1 ? std::max(content.TimeOut, 250) : 0);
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
