#pragma once
#include <QLineEdit>

namespace korvane {

// An edit for decimal amounts and rates: a fixed number of decimals, at most BeforePoint
// characters before its own decimal mark, and typing limited to digits, "-" at the start,
// backspace and the mark ("." and "," both type the mark). Text that is not a number reads as
// 0 and sets the invalid flag. Gaining the focus rewrites the text through Value and selects
// the decimals, unless the flag is set. Main thread.
class TCurrencyMaskEditACT : public QLineEdit {
public:
    explicit TCurrencyMaskEditACT(QWidget* parent = nullptr);

    double Value() const; // 0 for an empty text or one that is not a number (sets the flag)
    void SetValue(double value);

    int AfterPoint() const { return afterPoint_; }
    void SetAfterPoint(int digits) { afterPoint_ = digits; }
    int BeforePoint() const { return beforePoint_; }
    void SetBeforePoint(int count) { beforePoint_ = count; }
    QChar DcmSeparator() const { return separator_; }
    void SetDcmSeparator(QChar mark) { separator_ = mark; }
    // Show an empty text for a zero value.
    bool NeUmnichat() const { return blankZero_; }
    void SetNeUmnichat(bool on) { blankZero_ = on; }
    bool Invalid() const { return invalid_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // False when the typed character is dropped; may move the caret or insert the mark itself.
    bool AcceptTyped(QChar& ch);
    void RewriteAndSelectDecimals();

    int afterPoint_ = 4;
    int beforePoint_ = 3;
    QChar separator_;
    bool blankZero_ = false;
    mutable bool invalid_ = false;
    bool selectAfterClick_ = false;
};

} // namespace korvane
