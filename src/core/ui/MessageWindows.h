#pragma once
#include "core/ui/MessageWindow.h"

#include <string>

namespace korvane {

// The program's error window: the text with an OK button; it cannot be made smaller than its
// laid-out size. Execute shows it modally and returns mrOk (mrCancel when closed otherwise).
class TErrorWindow : public TMessageWindowBase {
    Q_OBJECT
public:
    explicit TErrorWindow(QWidget* owner = nullptr);
    static int Execute(const std::string& text);

protected:
    void Localise() override;
    QString LabelText(const QString& text) const override;
};

// OK/Cancel confirmation: mrOk or mrCancel. SetText may replace the text while it is shown.
class TConfirmWindow : public TMessageWindowBase {
    Q_OBJECT
public:
    explicit TConfirmWindow(QWidget* owner = nullptr);
    static int Execute(const std::string& text, QWidget* owner);

protected:
    void Localise() override;
};

// OK/Cancel information window; one instance lives for the program (InformationWindow()).
class TInformationWindow : public TMessageWindowBase {
    Q_OBJECT
public:
    explicit TInformationWindow(QWidget* owner = nullptr);
    int ShowModalText(const std::string& text);

protected:
    void Localise() override;
};

// The program's instance of the information window, created on first use (main thread).
TInformationWindow& InformationWindow();

// Yes/No alert: mrYes or mrNo; it cannot be made smaller than its laid-out size.
class TAlertDialogYesNo : public TMessageWindowBase {
    Q_OBJECT
public:
    explicit TAlertDialogYesNo(QWidget* owner = nullptr);
    static int Execute(const std::string& text);

protected:
    void Localise() override;
};

} // namespace korvane
