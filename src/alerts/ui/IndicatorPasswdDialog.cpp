/*
 * Password prompt shown before a protected indicator or trading system is edited or cloned. The
 * dialog only collects the text. ShowIndicatorPasswordDialog runs it modally, checks the typed
 * password against the definition and reports a mismatch in the error window. The mode given at
 * construction decides whether the labels speak of an indicator or a trading system.
 */
#include "alerts/ui/IndicatorPasswdDialog.h"

#include "alerts/ui/OkCancelButtons.h"
#include "core/ui/DialogFont.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/MessageWindows.h"
#include "core/ui/QtText.h"
#include "script/Signal.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

// The mode value that switches the texts to the trading-system form; any other value gets the
// indicator texts.
constexpr int TradingSystemMode = 1;

} // namespace

TIndicatorPasswdInputDialog::TIndicatorPasswdInputDialog(const std::string& definitionName, int mode,
                                                         QWidget* owner)
    : QDialog(owner), mode_(mode) {
    setObjectName(QStringLiteral("IndicatorPasswdInputDialog"));
    MessageLabel = new QLabel;
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setWordWrap(true);
    MessageLabel->setAlignment(Qt::AlignCenter);
    IndicatorLabel = new QLabel;
    IndicatorNameLabel = new QLabel(ToQ(definitionName));
    IndicatorNameLabel->setObjectName(QStringLiteral("IndicatorNameLabel"));
    PasswordLabel = new QLabel;
    PasswordEdit = new QLineEdit;
    PasswordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    PasswordEdit->setEchoMode(QLineEdit::Password);
    const TOkCancelButtons okCancel = MakeOkCancelButtons(*this);
    OKButton = okCancel.Ok;
    CancelButton = okCancel.Cancel;

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(15);
    fields->setVerticalSpacing(5);
    fields->addWidget(IndicatorLabel, 0, 0);
    fields->addWidget(IndicatorNameLabel, 0, 1);
    fields->addWidget(PasswordLabel, 1, 0);
    fields->addWidget(PasswordEdit, 1, 1);
    auto* root = new QVBoxLayout(this);
    root->setSpacing(5);
    root->addWidget(MessageLabel);
    root->addLayout(fields, 1);
    root->addLayout(OkCancelRow(okCancel, 30));
    // With this hint and the minimum size set in Localize, the dialog keeps the size its texts
    // need.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    Localize();
}

void TIndicatorPasswdInputDialog::Localize() {
    ApplyDialogFont(this);
    setWindowTitle(Term("KOProgramCaption", "Velmora"));
    PasswordLabel->setText(Term(90102, "Password"));
    if (mode_ == TradingSystemMode) {
        // Fixed texts: the dictionary has no terms for the trading-system form.
        MessageLabel->setText(QStringLiteral(
            "Trading system is password protected. Enter password to edit this trading system."));
        IndicatorLabel->setText(QStringLiteral("Trading System"));
    } else {
        MessageLabel->setText(
            Term(90100, "Indicator has password protect. Input password for edit or clone this indicator."));
        IndicatorLabel->setText(Term(90101, "Indicator"));
    }
    // The size is recomputed after the texts change, because their lengths differ by mode and
    // language, and then becomes the minimum.
    adjustSize();
    setMinimumSize(size());
}

bool ShowIndicatorPasswordDialog(const TSignal& definition, int mode, QWidget* owner) {
    TIndicatorPasswdInputDialog dialog(definition.SigName, mode, owner);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    // Cancel or closing the window returns false with no message.
    if (!confirmed)
        return false;
    // The text is taken from the field as typed, without trimming, so surrounding spaces count as
    // part of the password.
    if (definition.CheckEditPassword(FromQ(dialog.PasswordEdit->text())))
        return true;
    TErrorWindow::Execute(FromQ(Term(90103, "Incorrect password!")));
    return false;
}

} // namespace korvane
