#include "orders/ui/OrderDisclaimer.h"

#include "core/Dictionary.h"
#include "core/GlobalVar.h"
#include "core/TextUtils.h"
#include "core/VarParser.h"
#include "core/ui/DialogFont.h"
#include "core/ui/DialogPlacement.h"
#include "core/ui/QtText.h"
#include "settings/ProgramOptions.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace korvane {

namespace {

// The second paragraph is shared by the indicator and trading-system texts.
constexpr const char* RejectionParagraph =
    "At the time of execution, your order might be rejected by the dealing desk due to extreme market "
    "conditions. To reduce the probability of rejection please set a sufficient value for the trader’s "
    "range.";

std::string IndicatorText() {
    return std::string(
               "1.\tSince indicator settings are kept on the client's personal computer, the order that you "
               "are placing can only be executed if you are connected to our server. If you disconnect from "
               "our server for any reason, the order cannot be executed until you log back in. Once you "
               "have logged in, the order will be executed as per your indicator settings. \\n 2.\t") +
           RejectionParagraph +
           " \\n 3.\t%COMPANY% cannot completely guarantee the execution of any orders placed using "
           "indicator "
           "settings. %COMPANY% assumes absolutely no responsibility regarding the outcome of any order "
           "placed "
           "using either built-in or custom indicators. No claims for restoring orders will be accepted. By "
           "clicking “OK” you are accepting all of the above terms, and all risks associated with this "
           "market "
           "order.";
}

std::string TradingSystemText() {
    return std::string(
               "1.  Since Trading System (TS) settings are kept on the client’s personal computer, the order "
               "that you are placing can only be executed if you are connected to our server. If you "
               "disconnect from our server for any reason, the order cannot be executed until you log back "
               "in. Once you have logged in, the order will be executed as per your TS settings. \\n\\n 2. "
               " ") +
           RejectionParagraph +
           " \\n\\n 3.  %COMPANY% cannot completely guarantee the execution of any orders placed using TS "
           "settings. "
           "%COMPANY% assumes absolutely no responsibility regarding the outcome of any order placed using "
           "either "
           "built-in or custom Trading Systems. No claims for restoring orders will be accepted. By clicking "
           "“OK” "
           "you are accepting all of the above terms, and all risks associated with this market order.";
}

std::string OneClickText() {
    return "A Trader using the 1-Click Orders (\"1CO\") option on the Korvane (\"KO\") hereby agrees to the "
           "following "
           "terms and conditions prior to first use of 1CO: \\n\\n "
           "1. A Trader understands that Velmora and your Forex Dealer assume no responsibility for any "
           "errors, "
           "omissions, and mistakes made by a Trader in any way or form while selecting the 1CO option. "
           "\\n\\n "
           "2. A Trader understands that the 1CO option implements a 2-second mouse click delay (for safety) "
           "when "
           "the trader attempts to submit the same order request multiple times. \\n\\n "
           "3. A Trader understands that the 1CO option can be turned off at any time by the Trader. If you "
           "require "
           "assistance with this setting please contact technical support. \\n\\n "
           "4. By clicking \"I Agree\" you are accepting all of the above terms, and all risks associated "
           "with using "
           "1CO. \\n\\n "
           "5. Velmora reserves all other rights.";
}

} // namespace

const char* DisclaimerOption(DisclaimerKind kind) {
    switch (kind) {
    case DisclaimerKind::IndicatorOrders:
        return "IndOWarning";
    case DisclaimerKind::TradingSystems:
        return "TSWarning";
    case DisclaimerKind::OneClickOrders:
        break;
    }
    return "1COConfirmation";
}

TDisclaimerTexts DisclaimerTexts(DisclaimerKind kind) {
    const TDictionary& dictionary = Dictionary();
    std::string disclaimer;
    std::string checkBox;
    switch (kind) {
    case DisclaimerKind::IndicatorOrders:
        disclaimer = dictionary.TextById(90171, IndicatorText());
        checkBox = dictionary.TextById(
            90170, "Click here if you agree to these terms for all future trades done "
                   "using indicator settings \\n and do not wish to see this message again.");
        break;
    case DisclaimerKind::TradingSystems:
        disclaimer = dictionary.TextById(90180, TradingSystemText());
        checkBox = dictionary.TextById(
            90181, "Click here if you agree to these terms for all future trades done "
                   "using Trading System \\n settings and do not wish to see this message "
                   "again.");
        break;
    case DisclaimerKind::OneClickOrders:
        disclaimer = dictionary.GetText("Disclaimer.1CO", OneClickText());
        checkBox = dictionary.GetText(
            "1CODisclaimerCheckBox",
            "Click here if you agree to these terms for all future trades done with 1-Click "
            "Orders \\n and do not wish to see this message again.");
        break;
    }
    TVarParser parser;
    parser.AddVar("COMPANY", BrandTitle.empty() ? DefaultBrandTitle : BrandTitle);
    TDisclaimerTexts texts;
    texts.Caption = dictionary.TextById(90172, "Disclaimer");
    texts.Disclaimer = parser.Substitute(UnescapeNewlines(disclaimer));
    texts.CheckBox = UnescapeNewlines(checkBox);
    texts.AgreeButton = dictionary.TextById(90168, "I Agree");
    texts.DisagreeButton = dictionary.TextById(90169, "I Don't Agree");
    return texts;
}

TIndOwarning::TIndOwarning(DisclaimerKind kind, QWidget* parent) : QDialog(parent), kind_(kind) {
    setObjectName("TIndOwarning");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    const TDisclaimerTexts texts = DisclaimerTexts(kind);
    setWindowTitle(ToQ(texts.Caption));

    WarningRichEdit_ = new QTextEdit(this);
    WarningRichEdit_->setObjectName("WarningRichEdit");
    WarningRichEdit_->setReadOnly(true);
    WarningRichEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    WarningRichEdit_->setMinimumSize(500, 250);
    WarningRichEdit_->setPlainText(ToQ(texts.Disclaimer));

    IndOCheckBox_ = new QCheckBox(this);
    IndOCheckBox_->setObjectName("IndOCheckBox");
    auto* label = new QLabel(ToQ(texts.CheckBox), this);
    label->setObjectName("WClayoutLabel");
    label->setWordWrap(true);
    label->setMaximumWidth(470);
    label->setBuddy(IndOCheckBox_);
    // A click on the label toggles the box.
    label_ = label;
    label->installEventFilter(this);

    auto* agree = new QPushButton(ToQ(texts.AgreeButton), this);
    agree->setObjectName("OKButton");
    agree->setDefault(true);
    auto* disagree = new QPushButton(ToQ(texts.DisagreeButton), this);
    disagree->setObjectName("CancelButton");
    connect(agree, &QPushButton::clicked, this, &QDialog::accept);
    connect(disagree, &QPushButton::clicked, this, &QDialog::reject);

    auto* checker = new QHBoxLayout;
    checker->setSpacing(5);
    checker->addWidget(IndOCheckBox_, 0, Qt::AlignTop);
    checker->addWidget(label, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(30);
    buttons->addStretch();
    buttons->addWidget(agree);
    buttons->addWidget(disagree);
    buttons->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addWidget(WarningRichEdit_, 1);
    main->addLayout(checker);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);
    ApplyDialogFont(this);
    IndOCheckBox_->setChecked(false);
}

bool TIndOwarning::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label_ && event->type() == QEvent::MouseButtonRelease)
        IndOCheckBox_->toggle();
    return QDialog::eventFilter(watched, event);
}

void TIndOwarning::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnOwner(*this);
}

void TIndOwarning::done(int result) {
    if (result == QDialog::Accepted)
        ProgramOptions()->SetBool(DisclaimerOption(kind_), !IndOCheckBox_->isChecked());
    QDialog::done(result);
}

bool ShowOrderDisclaimer(DisclaimerKind kind, QWidget* parent) {
    TIndOwarning dialog(kind, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool ConfirmOrderDisclaimer(DisclaimerKind kind, QWidget* parent) {
    if (!ProgramOptions()->GetBool(DisclaimerOption(kind)))
        return true;
    return ShowOrderDisclaimer(kind, parent);
}

} // namespace korvane
