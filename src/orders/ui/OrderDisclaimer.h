#pragma once
#include <QDialog>

#include <string>

class QCheckBox;
class QTextEdit;

namespace korvane {

// The disclaimers a trader accepts once before orders are placed by an automatic rule.
enum class DisclaimerKind { IndicatorOrders = 0, TradingSystems = 1, OneClickOrders = 2 };

// The texts of a disclaimer, widget-free: localised (or default) texts with "\n" turned into
// line breaks and "%COMPANY%" filled with the brand title. Main thread (dictionary).
struct TDisclaimerTexts {
    std::string Caption;
    std::string Disclaimer;
    std::string CheckBox;
    std::string AgreeButton;
    std::string DisagreeButton;
};
TDisclaimerTexts DisclaimerTexts(DisclaimerKind kind);
// The boolean program option that says whether the kind's disclaimer is still to be shown.
const char* DisclaimerOption(DisclaimerKind kind);

// The modal disclaimer dialog: the text, a check box by which the trader stops it from
// appearing again, "I Agree" and "I Don't Agree". Agreeing writes the kind's option
// (cleared when the box is ticked); refusing changes nothing. Main thread only.
class TIndOwarning : public QDialog {
    Q_OBJECT
public:
    explicit TIndOwarning(DisclaimerKind kind, QWidget* parent = nullptr);
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    DisclaimerKind kind_;
    QTextEdit* WarningRichEdit_;
    QCheckBox* IndOCheckBox_;
    QObject* label_ = nullptr;
};

// Shows the disclaimer of the kind modally; true when the trader agreed.
bool ShowOrderDisclaimer(DisclaimerKind kind, QWidget* parent = nullptr);
// The calling pattern of every automatic-order route: true without asking while the kind's
// option is off, else the trader's answer to the disclaimer.
bool ConfirmOrderDisclaimer(DisclaimerKind kind, QWidget* parent = nullptr);

} // namespace korvane
