/*
 * Builds the modal "Select Account" dialog: a warning icon, a translated message with the saved
 * account number and system name filled in, and a combo box listing the container's account
 * numbers in container order. Execute creates and runs the dialog, then reads which button was
 * pressed and maps the combo index back to that account's acct_id. TAccountChangeAsk turns this
 * into the optional account id the trading-systems set asks for, with nullopt when the trader
 * refuses. The combo's indices line up with the container only while the container does not change
 * between construction and Execute's read.
 */
#include "alerts/ui/AccountChangeDialog.h"

#include "core/Dictionary.h"
#include "core/VarParser.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"
#include "market/AccountContainer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int MinButtonWidth = 50;
// "%acc%" and "%TS%" are filled by the parser below, which also knows "cancelname" even though
// this English template does not use it. The "\\n" here is a literal backslash and n, which
// WithLineBreaks turns into a line break.
constexpr const char* MessageTemplate =
    "%acc% is not a valid account for running trading system %TS%. \\n Please select an available account "
    "from the list below or press [cancel] to remove the running trading system from the chart.";

// The template's two-character "\n" sequences as line breaks.
std::string WithLineBreaks(std::string text) {
    // Each search resumes at at + 2, past the two inserted characters, so "a\\nb" becomes "a\r\nb"
    // in one pass.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 2))
        text.replace(at, 2, "\r\n");
    return text;
}

} // namespace

TAccountChangeDialog::TAccountChangeDialog(const std::string& savedAccountNumber, const std::string& systemName,
                                           QWidget* owner)
    : QDialog(owner) {
    setObjectName(QStringLiteral("AccountChangeDialog"));
    setWindowTitle(ToQ(TranslateById(90331, "Select Account")));
    ApplyDialogFont(this);

    auto* image = new QLabel;
    image->setObjectName(QStringLiteral("Image"));
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    HeaderlayoutLabel = new QLabel(ToQ(TranslateById(90334, "Warning!")));
    HeaderlayoutLabel->setObjectName(QStringLiteral("HeaderlayoutLabel"));
    const std::string cancel = TranslateById(90333, "Cancel");
    TVarParser parser;
    parser.AddVar("acc", savedAccountNumber);
    parser.AddVar("TS", systemName);
    parser.AddVar("cancelname", cancel);
    // Line breaks are put in before substitution, so a backslash-n inside the account number or
    // system name stays as typed.
    MsgLabel = new QLabel(ToQ(parser.Substitute(WithLineBreaks(TranslateById(90335, MessageTemplate)))));
    MsgLabel->setObjectName(QStringLiteral("MsgLabel"));
    MsgLabel->setWordWrap(true);
    SAlayoutLabel = new QLabel(ToQ(TranslateById(90336, "Select Account")));
    SAlayoutLabel->setObjectName(QStringLiteral("SAlayoutLabel"));
    SAComboBox = new QComboBox;
    SAComboBox->setObjectName(QStringLiteral("SAComboBox"));
    for (int i = 0; i < AccountContainer().Count(); ++i)
        SAComboBox->addItem(ToQ(AccountContainer().Items(i).acct_n));
    // The first account is preselected. With an empty container the index stays -1, and Execute
    // then leaves AccountId empty.
    if (SAComboBox->count() > 0)
        SAComboBox->setCurrentIndex(0);

    auto* select = new QHBoxLayout;
    select->addWidget(SAlayoutLabel);
    select->addWidget(SAComboBox, 1);
    auto* message = new QVBoxLayout;
    message->addWidget(HeaderlayoutLabel);
    message->addWidget(MsgLabel, 1);
    message->addLayout(select);
    auto* middle = new QHBoxLayout;
    middle->addWidget(image, 0, Qt::AlignTop);
    middle->addLayout(message, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    const char* names[] = {"OKButton", "CancelButton"};
    const std::string captions[] = {TranslateById(90332, "OK"), cancel};
    // Button 0 is OK and button 1 is Cancel. The index each lambda captures is what ButtonClick
    // stores, and Execute treats only 0 as acceptance.
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(ToQ(captions[i]));
        button->setObjectName(QLatin1String(names[i]));
        button->setMinimumWidth(MinButtonWidth);
        connect(button, &QPushButton::clicked, this, [this, i] { ButtonClick(i); });
        bottom->addWidget(button);
        buttons_.push_back(button);
    }
    bottom->addStretch(1);
    auto* root = new QVBoxLayout(this);
    root->addLayout(middle, 1);
    root->addLayout(bottom);
    adjustSize();
}

void TAccountChangeDialog::ButtonClick(int index) {
    // Both buttons accept the dialog, so the choice lives in pressed_ and not in exec's result.
    // Closing with the close box never reaches this, so pressed_ stays -1 and counts as refusal.
    pressed_ = index;
    accept();
}

void TAccountChangeDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus is set only after the base class has shown the dialog. With defaultButton_ at 0, the
    // OK button takes the focus.
    if (defaultButton_ >= 0 && defaultButton_ < static_cast<int>(buttons_.size()))
        buttons_[static_cast<size_t>(defaultButton_)]->setFocus();
}

TAccountChangeDialog::TResult TAccountChangeDialog::Execute(const std::string& savedAccountNumber,
                                                            const std::string& systemName) {
    TAccountChangeDialog dialog(savedAccountNumber, systemName);
    dialog.exec();
    TResult result;
    result.Accepted = dialog.pressed_ == 0;
    // The combo is read after exec returns, while the dialog object still exists, and the index is
    // checked against the container's current count.
    const int selected = dialog.SAComboBox->currentIndex();
    if (selected >= 0 && selected < AccountContainer().Count())
        result.AccountId = AccountContainer().Items(selected).acct_id;
    return result;
}

std::optional<std::string> TAccountChangeAsk::ChooseAccount(const std::string& savedAccountNumber,
                                                            const std::string& systemName) {
    TAccountChangeDialog::TResult result = TAccountChangeDialog::Execute(savedAccountNumber, systemName);
    // A refusal becomes nullopt. An acceptance with no accounts gives an empty string rather than
    // nullopt.
    if (!result.Accepted)
        return std::nullopt;
    return std::move(result.AccountId);
}

} // namespace korvane
