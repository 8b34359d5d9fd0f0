/*
 * Builds a modal form over one server descriptor, fills it from the descriptor, and writes back to
 * it only when OK is accepted. The constructor creates the seven fields and lays them out as a
 * two-column grid above a right-aligned row of buttons, all inside a border layout. It then calls
 * Fill and applies the address and read-only switches. OK goes through done, which runs
 * CheckNumbers before Store, so Store only sees non-negative numbers. Cancel and a read-only view
 * skip both and leave the descriptor untouched.
 */
#include "server/ui/ServerEditor.h"

#include "core/GlobalVar.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"
#include "server/ServerDescriptor.h"
#include "server/ServerList.h"
#include "server/TradingSession.h"

#include "core/DetailedLog.h"
#include "core/ui/BorderLayout.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/GridLayout.h"
#include "core/ui/SelfSizingControls.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>

#include <filesystem>

namespace korvane {

namespace {

constexpr int FormMargin = 10;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 26;

// A number field: digits only; anything else (an empty field) reads as -1, "not a number".
QLineEdit* NumberEdit(QWidget* parent, int digits) {
    auto* edit = new QLineEdit(parent);
    // The pattern allows zero to `digits` characters, so an empty field passes the validator; with
    // 5 digits the field takes "" and "0" through "99999".
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), edit));
    return edit;
}

// Trimmed text that does not convert, such as "", gives -1, and CheckNumbers treats any negative
// value as a missing number.
int NumberIn(const QLineEdit* edit) {
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? value : -1;
}

// On failure `value` is left untouched, so the caller's default stands: " 42 " gives true and 42,
// while "" or "abc" gives false.
bool ParseInt(const std::string& text, int& value) {
    bool ok = false;
    const int v = ToQ(text).trimmed().toInt(&ok);
    if (ok)
        value = v;
    return ok;
}

} // namespace

TserverEditor::TserverEditor(TserverDescriptor& descriptor, bool addressEditable, bool readOnly,
                             QWidget* parent)
    : TLayoutDialog(parent), descriptor_(descriptor), readOnly_(readOnly) {
    setContentsMargins(FormMargin, FormMargin, FormMargin, FormMargin);
    address_ = new QLineEdit(this);
    address_->setMaxLength(255);
    // Both port fields take up to five digits and the time-out up to six.
    port_ = NumberEdit(this, 5);
    proxyAddress_ = new QLineEdit(this);
    proxyPort_ = NumberEdit(this, 5);
    proxyLogin_ = new QLineEdit(this);
    proxyPassword_ = new QLineEdit(this);
    proxyPassword_->setEchoMode(QLineEdit::Password);
    timeOut_ = NumberEdit(this, 6);

    ApplyDialogFont(this);

    // Main panel: labels right-aligned on the left, fields on the right.
    auto* main = new QWidget(this);
    // The grid is owned by the dialog but hosted by `main`; its seven rows match the seven entries
    // of `rows` below.
    auto* grid = new TgridLayout(this);
    grid->Host = main;
    grid->SetColCount(2);
    grid->SetRowCount(7);
    grid->HorizontalGap = 8;
    grid->VerticalGap = 6;
    const std::pair<QString, QLineEdit*> rows[] = {
        {Term("serverEditor.IPLabel.Caption", "IP adress"), address_},
        {Term("serverEditor.InfoHTTPportLabel.Caption", "Info HTTP Port"), port_},
        {Term("serverEditor.ProxyAddrLabel.Caption", "Proxy"), proxyAddress_},
        {Term("serverEditor.ProxyPortLabel.Caption", "Proxy port"), proxyPort_},
        {Term("serverEditor.ProxyLoginLabel.Caption", "Proxy login"), proxyLogin_},
        {Term("serverEditor.ProxyPasswordLabel.Caption", "Proxy password"), proxyPassword_},
        {QStringLiteral("Server wait timeout,s"), timeOut_},
    };
    int row = 0;
    for (const auto& [caption, field] : rows) {
        auto* label = new TlayoutLabel(main);
        label->SetCaption(caption);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(field);
        // The fields were created on the dialog, so each is moved into `main`, the grid's host,
        // before it is placed in a cell.
        field->setParent(main);
        field->resize(200, SingleLineEditHeight(field));
        grid->SetCellControl(0, row, label);
        grid->Cells(0, row)->HorizontalAlignment = 2;
        grid->SetCellControl(1, row, field);
        grid->Cells(1, row)->HorizontalAlignment = 0;
        ++row;
    }
    grid->SetColumnFixed(0, true);

    // Button panel below it.
    auto* buttons = new QWidget(this);
    auto* flow = new TflowLayout(this);
    flow->Host = buttons;
    flow->Gap = 8;
    flow->LineGap = 8;
    flow->Alignment = 2;
    flow->EqualWidth = true;
    flow->SizeToRow = true; // one row; measured before the border stretches the panel
    auto* ok = new TlayoutBitBtn(buttons);
    ok->setMinimumWidth(ButtonWidth);
    ok->resize(ButtonWidth, ButtonHeight);
    ok->SetCaption(Term("ButtonOK", "OK"));
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* cancel = new TlayoutBitBtn(buttons);
    cancel->setMinimumWidth(ButtonWidth);
    cancel->resize(ButtonWidth, ButtonHeight);
    cancel->SetCaption(Term("ButtonCancel", "Cancel"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    flow->AddControl(ok);
    flow->AddControl(cancel);
    // OK asks for mrOk so that done validates and stores; Cancel goes through reject and skips
    // both.
    connect(ok, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(cancel, &QPushButton::clicked, this, &TLayoutDialog::reject);

    auto* border = new TborderLayout(this);
    border->Host = this;
    border->SetRegionControl(main, TborderLayout::CentreRegion);
    border->Region(TborderLayout::CentreRegion)->SetLayout(grid);
    border->SetRegionControl(buttons, TborderLayout::BottomRegion);
    border->Region(TborderLayout::BottomRegion)->SetLayout(flow);
    FinishLayout(border);

    // The fields are filled first and locked afterwards; a read-only field still shows the stored
    // text but takes no edits.
    Fill();
    // addressEditable only disables the address field, while readOnly locks every field, the
    // address included.
    address_->setEnabled(addressEditable);
    for (QLineEdit* field :
         {address_, port_, proxyAddress_, proxyPort_, timeOut_, proxyLogin_, proxyPassword_})
        field->setReadOnly(readOnly_);
}

// A missing or non-numeric proxy port shows as 0, but a non-numeric info port leaves its field
// empty, so CheckNumbers stops OK until a port is typed.
void TserverEditor::Fill() {
    setWindowTitle(ToQ(descriptor_.Address));
    address_->setText(ToQ(descriptor_.Address));
    proxyAddress_->setText(ToQ(descriptor_.ProxyAddress));
    int proxyPort = 0;
    if (!ParseInt(descriptor_.ProxyPort, proxyPort))
        proxyPort = 0;
    proxyPort_->setText(QString::number(proxyPort));
    int port = 0;
    if (ParseInt(descriptor_.Port, port))
        port_->setText(QString::number(port));
    timeOut_->setText(QString::number(descriptor_.TimeOut));
    proxyLogin_->setText(ToQ(descriptor_.ProxyLogin));
    proxyPassword_->setText(ToQ(descriptor_.ProxyPassword));
}

bool TserverEditor::CheckNumbers() {
    // Fields are checked in this order, so when both the port and the time-out are empty, only the
    // port is reported and focused.
    for (QLineEdit* field : {port_, proxyPort_, timeOut_}) {
        if (NumberIn(field) >= 0)
            continue;
        QMessageBox box(QMessageBox::Warning, Term("msgError", "Error"),
                        Term("notNumberErrorMsg", "Pleas enter number"), QMessageBox::Ok, this);
        box.exec();
        // The focus moves after the box closes, so the user lands on the field that failed.
        field->setFocus();
        return false;
    }
    return true;
}

// Numbers go back as decimal text through toInt, so a port field holding "080" is stored as "80".
void TserverEditor::Store() {
    descriptor_.Address = FromQ(address_->text());
    descriptor_.Port = std::to_string(NumberIn(port_));
    descriptor_.ProxyLogin = FromQ(proxyLogin_->text());
    descriptor_.ProxyPassword = FromQ(proxyPassword_->text());
    descriptor_.ProxyAddress = FromQ(proxyAddress_->text());
    descriptor_.ProxyPort = std::to_string(NumberIn(proxyPort_));
    descriptor_.TimeOut = NumberIn(timeOut_);

    // The list is saved only when the servers file already exists; a missing file is not created.
    // An error from exists sets ec and counts as absent.
    const std::string file = ServersFile();
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        try {
            ServerList().SaveToIni(file);
        } catch (const std::exception& e) {
            // Saving is best effort; the edit stays in memory.
            LogFailure("saving the server list", e);
        }
    }
}

void TserverEditor::done(int result) {
    // Only an edit that is kept needs numbers: a cancel or a read-only view always closes.
    if (result == mrOk && !readOnly_) {
        if (!CheckNumbers())
            return;
        Store();
    }
    // Returning early above keeps the dialog open; only this call closes it with the result.
    TLayoutDialog::done(result);
}

// The view is read-only exactly when a session object exists and reports LoggedIn; with no session
// every field is editable.
int ShowServerEditor(TserverDescriptor& descriptor, bool addressEditable) {
    const TTradingSession* session = TradingSession();
    TserverEditor editor(descriptor, addressEditable, session && session->LoggedIn());
    return editor.ShowModal();
}

} // namespace korvane
