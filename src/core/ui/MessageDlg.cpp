#include "core/ui/MessageDlg.h"

#include "core/ui/DialogFont.h"
#include "core/ui/MessageWindow.h"
#include "core/ui/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <map>

namespace korvane {

namespace {

const TStandardButtonKind buttonKinds[] = {
    {"Yes", "Yes", mrYes},
    {"No", "No", mrNo},
    {"OK", "OK", mrOk},
    {"Cancel", "Cancel", mrCancel},
    {"Abort", "Abort", mrAbort},
    {"Retry", "Retry", mrRetry},
    {"Ignore", "Ignore", mrIgnore},
    {"All", "All", mrAll},
    {"NoToAll", "No to all", mrNoToAll},
    {"YesToAll", "Yes to all", mrYesToAll},
    {"Help", "Help", mrNone},
};

const char* const TypeCaptions[] = {"Warning", "Error", "Information", "Confirmation"};

// Integer multiply-divide, rounded to the nearest.
int MulDiv(int n, int num, int den) {
    return static_cast<int>((static_cast<long long>(n) * num + den / 2) / den);
}

// Each button caption is measured once per process.
int CaptionWidth(const QFontMetrics& fm, int kind) {
    static std::map<int, int> cache;
    auto it = cache.find(kind);
    if (it == cache.end())
        it = cache.emplace(kind, fm.horizontalAdvance(QString::fromLatin1(buttonKinds[kind].caption))).first;
    return it->second;
}

QString Dashes() {
    return QString(27, QLatin1Char('-')) + QStringLiteral("\r\n");
}

} // namespace

TMessageForm::TMessageForm(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, QWidget* owner)
    : TLayoutDialog(owner) {
    ApplyDialogFont(this);
    setLayoutDirection(QApplication::layoutDirection());
    const QFontMetrics fm(font());
    const int avg =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
    const int th = fm.height();
    const int hMargin = MulDiv(8, avg, 4);
    const int vMargin = MulDiv(8, th, 8);
    const int hSpacing = MulDiv(10, avg, 4);
    const int vSpacing = MulDiv(10, th, 8);
    int buttonWidth = MulDiv(50, avg, 4);
    const int buttonHeight = MulDiv(14, th, 8);
    const int buttonSpacing = MulDiv(4, avg, 4);

    std::vector<int> shown;
    for (int kind = mbYes; kind <= mbHelp; ++kind)
        if (buttons & (1u << kind)) {
            shown.push_back(kind);
            buttonWidth = std::max(buttonWidth, CaptionWidth(fm, kind) + 8);
        }

    const QString message = ToQ(text);
    const QRect textRect = fm.boundingRect(QRect(0, 0, HalfScreenWidth(this), 0), Qt::TextWordWrap, message);
    const int typeIndex = static_cast<int>(type);
    const bool hasIcon = typeIndex >= 0 && typeIndex < 4;
    int iconTextWidth = textRect.width();
    int iconTextHeight = textRect.height();
    if (hasIcon) {
        iconTextWidth += 32 + hSpacing;
        iconTextHeight = std::max(iconTextHeight, 32);
    }
    const int n = static_cast<int>(shown.size());
    const int groupWidth = n > 0 ? n * buttonWidth + (n - 1) * buttonSpacing : 0;
    const int clientWidth = std::max(iconTextWidth, groupWidth) + 2 * hMargin;
    const int clientHeight = iconTextHeight + vSpacing + buttonHeight + 2 * vMargin;
    resize(clientWidth, clientHeight);

    setWindowTitle(hasIcon ? QString::fromLatin1(TypeCaptions[typeIndex])
                           : QGuiApplication::applicationDisplayName());

    if (hasIcon) {
        static const QStyle::StandardPixmap icons[] = {
            QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxInformation,
            QStyle::SP_MessageBoxQuestion};
        Image = new QLabel(this);
        Image->setObjectName(QStringLiteral("Image"));
        Image->setPixmap(style()->standardIcon(icons[typeIndex], nullptr, this).pixmap(32, 32));
        Image->setGeometry(hMargin, vMargin, 32, 32);
    }
    Message = new QLabel(message, this);
    Message->setObjectName(QStringLiteral("Message"));
    Message->setTextFormat(Qt::PlainText);
    Message->setWordWrap(true);
    Message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    int textTop = vMargin;
    if (hasIcon && textRect.height() < 32)
        textTop += (32 - textRect.height()) / 2;
    // Geometry is given left to right; Qt mirrors it for right-to-left reading.
    Message->setGeometry(iconTextWidth - textRect.width() + hMargin, textTop, textRect.width(),
                         textRect.height());

    const auto has = [&](int kind) { return (buttons & (1u << kind)) != 0; };
    const int defaultKind = has(mbOK) ? mbOK : has(mbYes) ? mbYes : mbRetry;
    const int cancelKind = has(mbCancel) ? mbCancel : has(mbNo) ? mbNo : mbOK;
    int x = (clientWidth - groupWidth) / 2;
    const int y = iconTextHeight + vMargin + vSpacing;
    for (int kind : shown) {
        const TStandardButtonKind& k = buttonKinds[kind];
        auto* b = new QPushButton(QString::fromLatin1(k.caption), this);
        b->setObjectName(QString::fromLatin1(k.name));
        b->setGeometry(x, y, buttonWidth, buttonHeight);
        const int result = k.result;
        if (result != mrNone)
            connect(b, &QPushButton::clicked, this, [this, result] { SetModalResult(result); });
        if (kind == defaultKind) {
            b->setDefault(true);
            default_ = b;
        }
        if (kind == cancelKind)
            cancel_ = b;
        buttons_.push_back(b);
        x += buttonWidth + buttonSpacing;
    }
    if (default_)
        default_->setFocus();
}

QString TMessageForm::ClipboardText() const {
    QString buttonLine;
    for (const QPushButton* b : buttons_)
        buttonLine += QString(b->text()).remove(QLatin1Char('&')) + QStringLiteral("   ");
    return Dashes() + windowTitle() + QStringLiteral("\r\n") + Dashes() + Message->text() +
           QStringLiteral("\r\n") + Dashes() + buttonLine + QStringLiteral("\r\n") + Dashes();
}

void TMessageForm::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        QApplication::beep();
        QApplication::clipboard()->setText(ClipboardText());
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cancel_)
            cancel_->click();
        return;
    }
    TLayoutDialog::keyPressEvent(event);
}

const TStandardButtonKind& StandardButtonKind(TMsgDlgBtn kind) {
    return buttonKinds[kind];
}

int ShowMessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int) {
    TMessageForm form(text, type, buttons);
    if (const QScreen* screen = form.screen())
        form.move(screen->geometry().center() - form.rect().center());
    return form.ShowModal();
}

} // namespace korvane
