#include "core/ui/CurrencyMaskEdit.h"

#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/ui/QtText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace korvane {

TCurrencyMaskEditACT::TCurrencyMaskEditACT(QWidget* parent)
    : QLineEdit(parent), separator_(QLatin1Char(DecimalSeparator())) {}

double TCurrencyMaskEditACT::Value() const {
    QString t = text();
    if (t.isEmpty())
        return 0;
    t.replace(separator_, QLatin1Char('.'));
    double value = 0;
    invalid_ = !TryParseFloat(FromQ(t), value);
    return invalid_ ? 0 : value;
}

void TCurrencyMaskEditACT::SetValue(double value) {
    invalid_ = false;
    if (blankZero_ && std::fabs(value) < 1e-10) {
        setText(QString());
        return;
    }
    setText(QString::number(value, 'f', afterPoint_).replace(QLatin1Char('.'), separator_));
}

bool TCurrencyMaskEditACT::AcceptTyped(QChar& ch) {
    if (ch == QLatin1Char('.') || ch == QLatin1Char(','))
        ch = separator_;
    const QString t = text();
    const int caret = cursorPosition();
    const int mark = t.indexOf(separator_); // 0-based; -1 when none
    if (ch == QLatin1Char('-'))
        return caret == 0;
    if (ch == separator_) {
        if (mark >= 0) {
            if (caret <= mark)
                setCursorPosition(mark + 1);
            return false;
        }
        if (caret < t.size() - afterPoint_)
            setCursorPosition(t.size() - afterPoint_);
        else if (caret > beforePoint_)
            setCursorPosition(beforePoint_);
        insert(QString(separator_));
        return false;
    }
    if (!ch.isDigit() || ch.unicode() > '9')
        return false;
    const int selection = selectedText().size();
    if (mark < 0)
        return t.size() < beforePoint_;
    if (caret <= mark)
        return (mark + 1) - selection <= beforePoint_;
    return (t.size() - (mark + 1)) < afterPoint_ || selection > 0;
}

void TCurrencyMaskEditACT::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (command || typed.size() != 1 || !typed[0].isPrint()) {
        QLineEdit::keyPressEvent(event); // backspace, movement, clipboard: the edit's own
        return;
    }
    QChar ch = typed[0];
    if (AcceptTyped(ch))
        insert(QString(ch));
    event->accept();
}

void TCurrencyMaskEditACT::RewriteAndSelectDecimals() {
    if (invalid_)
        return; // the trader's text stays as typed
    SetValue(Value());
    const int length = text().size();
    setSelection(std::max(0, length - afterPoint_), std::min(afterPoint_, length));
}

void TCurrencyMaskEditACT::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::MouseFocusReason)
        selectAfterClick_ = true; // the click that follows would move the caret again
    else
        RewriteAndSelectDecimals();
}

void TCurrencyMaskEditACT::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (selectAfterClick_) {
        selectAfterClick_ = false;
        RewriteAndSelectDecimals();
    }
}

} // namespace korvane
