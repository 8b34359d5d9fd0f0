/*
 * Builds the login dialog as a two-page stack: page 0 takes login, password, server and language,
 * page 1 lists the progress lines of the login steps. The dialog owns a TLoginProcedure and gives
 * it, in the constructor, callbacks to add a line, show the log page, set the step buttons and end
 * the dialog with an outcome. OK and Work offline hand the entries to the procedure, Retry returns
 * to page 0, and Cancel or the title bar stop the running step. Captions are set by object name in
 * Localise, which ShowModal calls before each show.
 */
#include "shell/LoginForm.h"

#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/Dictionarys.h"
#include "core/GlobalVar.h"
#include "core/ui/DialogFont.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/QtText.h"
#include "server/ServerList.h"
#include "server/TradingSession.h"
#include "server/ui/ServerEditor.h"
#include "shell/NetworkDiagnostics.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

namespace korvane {

namespace {

// Buttons get only an object name here; Localise sets their captions.
QPushButton* Button(QWidget* parent, const char* name) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A right-aligned row of buttons with the given spacing.
QHBoxLayout* ButtonRow(int spacing, std::initializer_list<QPushButton*> buttons) {
    // The leading stretch pushes the buttons right; a caller that adds a trailing stretch centres
    // them, as the logon page does.
    auto* row = new QHBoxLayout;
    row->setSpacing(spacing);
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

QString LanguageEntry(const TDictionaryItem& item) {
    const QString code = ToQ(item.shortName);
    // These two locale ids get fixed labels instead of the dictionary's language name;
    // BuildLanguageList finds them by these label prefixes.
    if (item.localeId == 2052)
        return QStringLiteral("Chinese (Simplify)(") + code + QLatin1Char(')');
    if (item.localeId == 1028)
        return QStringLiteral("Chinese (Traditional)(") + code + QLatin1Char(')');
    return ToQ(item.languageName) + QLatin1Char('(') + code + QLatin1Char(')');
}

} // namespace

TLoginForm::TLoginForm(QWidget* parent)
    : QDialog(parent),
      procedure_({[this](const std::string& line) { AddLine(line); }, [this] { pages_->setCurrentIndex(1); },
                  [this](bool running) { SetStepButtons(running); },
                  [this](LoginOutcome outcome) { done(int(outcome)); }}) {
    setObjectName(QStringLiteral("LoginForm"));
    // No texts are set here; ShowModal localises before every show.
    BuildLayout();
}

void TLoginForm::BuildLayout() {
    pages_ = new QStackedWidget(this);
    auto* logon = new QWidget(pages_);
    auto* grid = new QFormLayout;
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(5);
    login_ = new QLineEdit(logon);
    login_->setObjectName(QStringLiteral("LoginMaskEdit"));
    password_ = new QLineEdit(logon);
    password_->setObjectName(QStringLiteral("PasswordMaskEdit"));
    password_->setEchoMode(QLineEdit::Password);
    server_ = new QComboBox(logon);
    server_->setObjectName(QStringLiteral("ServerComboBox"));
    server_->setMinimumWidth(180);
    auto* settings = new QToolButton(logon);
    settings->setObjectName(QStringLiteral("sbConnectionSettings"));
    settings->setText(QStringLiteral("..."));
    connect(settings, &QToolButton::clicked, this, [this] { EditServer(); });
    auto* serverRow = new QHBoxLayout;
    serverRow->setContentsMargins(0, 0, 0, 0);
    serverRow->addWidget(server_, 1);
    serverRow->addWidget(settings);
    language_ = new QComboBox(logon);
    language_->setObjectName(QStringLiteral("Lang_ComboBox"));
    // activated fires on the user's choice only, not on setCurrentIndex, so filling the list in
    // BuildLanguageList does not switch language.
    connect(language_, &QComboBox::activated, this, [this](int index) {
        // Item data holds the dictionary index rather than the row, because BuildLanguageList may
        // move rows; it is checked against the dictionary's count.
        const int item = language_->itemData(index).toInt();
        if (item >= 0 && item < Dictionarys().Count()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            Dictionarys().SelectLanguage(&Dictionarys().Items(item));
            // The chosen locale id is remembered for later starts.
            SetLastLanguageId(Dictionarys().Items(item).localeId);
            Localise();
            QApplication::restoreOverrideCursor();
        }
    });
    for (auto [name, field] : {std::pair{"Login_Label", static_cast<QWidget*>(login_)},
                               std::pair{"PasswordLabel", static_cast<QWidget*>(password_)}}) {
        auto* label = new QLabel(logon);
        label->setObjectName(QString::fromLatin1(name));
        grid->addRow(label, field);
    }
    auto* serverLabel = new QLabel(logon);
    serverLabel->setObjectName(QStringLiteral("Server_Label"));
    grid->addRow(serverLabel, serverRow);
    auto* languageLabel = new QLabel(logon);
    languageLabel->setObjectName(QStringLiteral("Language_Label"));
    grid->addRow(languageLabel, language_);

    ok_ = Button(logon, "OKButton");
    // OK is the default button, so Enter in a field submits.
    ok_->setDefault(true);
    offline_ = Button(logon, "OfflineButton");
    exit_ = Button(logon, "Exit_BitBtn");
    QHBoxLayout* buttons = ButtonRow(30, {ok_, offline_, exit_});
    // The second stretch balances the first, so the three buttons sit centred.
    buttons->addStretch();
    auto* logonLayout = new QVBoxLayout(logon);
    logonLayout->addLayout(grid);
    logonLayout->addStretch();
    logonLayout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(offline_, &QPushButton::clicked, this, [this] { OfflineClicked(); });
    connect(exit_, &QPushButton::clicked, this, [this] { done(int(LoginOutcome::Exit)); });

    auto* logPage = new QWidget(pages_);
    log_ = new QListWidget(logPage);
    log_->setObjectName(QStringLiteral("ListBox"));
    log_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    log_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(log_, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu;
        menu.addAction(Term("IDM_SelectAll", "Select All"), log_, &QListWidget::selectAll);
        menu.addAction(Term("IDM_Copy", "Copy"), this, [this] {
            QString text;
            for (QListWidgetItem* item : log_->selectedItems())
                text += item->text() + QStringLiteral("\r\n");
            QApplication::clipboard()->setText(text);
        });
        menu.exec(log_->mapToGlobal(at));
    });
    traceRoute_ = Button(logPage, "TraceRouteButton");
    retry_ = Button(logPage, "RetryButton");
    exit2_ = Button(logPage, "Exit2_layoutBitBtn");
    cancel_ = Button(logPage, "Cancel_layoutBitBtn");
    QHBoxLayout* logButtons = ButtonRow(8, {traceRoute_, retry_, exit2_, cancel_});
    auto* logLayout = new QVBoxLayout(logPage);
    logLayout->addWidget(log_, 1);
    logLayout->addLayout(logButtons);
    connect(traceRoute_, &QPushButton::clicked, this, [] { ShowTraceRouteToCurrentServer(); });
    // Retry only returns to page 0; the user submits again with OK.
    connect(retry_, &QPushButton::clicked, this, [this] { pages_->setCurrentIndex(0); });
    connect(exit2_, &QPushButton::clicked, this, [this] { done(int(LoginOutcome::Exit)); });
    // Cancel is enabled only while a step runs (SetStepButtons).
    connect(cancel_, &QPushButton::clicked, this, [this] { procedure_.Cancel(); });

    pages_->addWidget(logon);
    pages_->addWidget(logPage);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    // A starting size; ShowModal's adjustSize then fits it to the localised texts.
    resize(420, 230);
}

void TLoginForm::Localise() {
    setWindowTitle(Term("LoginW", "Login"));
    // These labels are looked up by the object names BuildLayout gave them.
    findChild<QLabel*>(QStringLiteral("Login_Label"))->setText(Term("LoginWLoginLabel", "Login"));
    findChild<QLabel*>(QStringLiteral("PasswordLabel"))->setText(Term("LoginWPassword", "Password"));
    findChild<QLabel*>(QStringLiteral("Server_Label"))->setText(Term("LoginWServer", "Server"));
    findChild<QLabel*>(QStringLiteral("Language_Label"))->setText(Term("LoginWLanguage", "Language"));
    ok_->setText(Term("ButtonOk", "OK"));
    offline_->setText(Term("LoginWWorkOffline", "Work offline"));
    exit_->setText(Term("LoginWExit", "Exit"));
    exit2_->setText(Term("LoginWExit", "Exit"));
    cancel_->setText(Term("ButtonCancel", "Cancel"));
    retry_->setText(Term("LoginWRetry", "Retry"));
    traceRoute_->setText(Term("LoginWTraceRoute", "Trace route"));
    ApplyDialogFont(this);
}

void TLoginForm::BuildLanguageList() {
    // Each row's data is its index in the dictionary list.
    language_->clear();
    TDictionarys& list = Dictionarys();
    const TDictionaryItem* chosen = list.Current();
    for (int i = 0; i < list.Count(); ++i)
        language_->addItem(LanguageEntry(list.Items(i)), i);
    // Simplified Chinese stands before Traditional.
    const int simplified = language_->findText(QStringLiteral("Chinese (Simplify)"), Qt::MatchStartsWith);
    const int traditional = language_->findText(QStringLiteral("Chinese (Traditional)"), Qt::MatchStartsWith);
    // Worked case: Traditional at row 3 and Simplified at row 5; Simplified is removed and
    // inserted at 3, so Traditional moves to 4.
    if (simplified >= 0 && traditional >= 0 && traditional < simplified) {
        const QString text = language_->itemText(simplified);
        const QVariant data = language_->itemData(simplified);
        language_->removeItem(simplified);
        language_->insertItem(traditional, text, data);
    }
    // The current entry is matched by the address of the dictionary item, so it is found wherever
    // the swap moved it; with no current item the selection stays as the combo box left it.
    for (int i = 0; i < language_->count(); ++i)
        if (chosen && &list.Items(language_->itemData(i).toInt()) == chosen)
            language_->setCurrentIndex(i);
    // The list is built only at the first show; later shows keep it and its current choice.
    firstShow_ = false;
}

void TLoginForm::FillServers() {
    // The form keeps its own copy with the same indices as the combo rows, so an edit can change
    // both together.
    servers_ = ServerList().CopyDescriptors();
    server_->clear();
    for (const TserverDescriptor& d : servers_)
        server_->addItem(ToQ(d.Alias));
    for (size_t i = 0; i < servers_.size(); ++i)
        if (servers_[i].AddressAndPort() == LastServer()) {
            server_->setCurrentIndex(int(i));
            break;
        }
}

int TLoginForm::ShowModal() {
    Localise();
    // Every show starts on the logon page, even when an earlier attempt left the log page up.
    pages_->setCurrentIndex(0);
    adjustSize();
    return exec();
}

void TLoginForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    try {
        // Anything thrown in this block skips the rest of the setup and is logged; the form is
        // still shown.
        const std::string lastLogin = LoadLastLoginSettings();
        if (firstShow_)
            BuildLanguageList();
        login_->setText(ToQ(lastLogin));
        password_->clear();
        FillServers();
        password_->setFocus();
        if (autoSubmit_) {
            autoSubmit_ = false;
            // The relogin types nothing: the session still holds the password.
            if (const TTradingSession* session = TradingSession())
                password_->setText(ToQ(session->Password()));
            // Deferred to the event loop, so the submit runs after the show has finished.
            QTimer::singleShot(0, this, [this] { OkClicked(); });
        }
    } catch (const std::exception& e) {
        LogFailure("Error in TLoginForm.FormShow.", e);
    }
    // OnShown runs even when the setup above failed.
    if (OnShown)
        OnShown();
}

void TLoginForm::OkClicked() {
    const int index = server_->currentIndex();
    // Without a valid row an empty descriptor is submitted.
    const TserverDescriptor server =
        index >= 0 && size_t(index) < servers_.size() ? servers_[size_t(index)] : TserverDescriptor();
    log_->clear();
    procedure_.Submit(FromQ(login_->text()), FromQ(password_->text()), server);
    password_->clear(); // the session keeps it for the relogin; the form does not
}

void TLoginForm::OfflineClicked() {
    // The dialog closes only when offline data is available.
    if (procedure_.WorkOffline())
        done(int(LoginOutcome::WorkOffline));
}

void TLoginForm::EditServer() {
    const int index = server_->currentIndex();
    if (index < 0 || size_t(index) >= servers_.size())
        return;
    TserverDescriptor edited = servers_[size_t(index)];
    // Only the editor's result 1 applies the change.
    if (ShowServerEditor(edited, true) != 1)
        return;
    servers_[size_t(index)] = edited;
    ServerList().UpdateDescriptor(edited);
    server_->setItemText(index, ToQ(edited.Alias));
    // Servers.ini is rewritten only if it already exists; a failed save is logged and the change
    // kept in memory.
    if (std::filesystem::exists(ServersFile())) {
        try {
            ServerList().SaveToIni(ServersFile());
        } catch (const std::exception& e) {
            LogFailure("Saving Servers.ini after an edit", e);
        }
    }
}

void TLoginForm::SetStepButtons(bool running) {
    // While a step runs only Cancel is enabled; afterwards only the other three are.
    cancel_->setEnabled(running);
    traceRoute_->setEnabled(!running);
    retry_->setEnabled(!running);
    exit2_->setEnabled(!running);
}

void TLoginForm::AddLine(const std::string& line) {
    // The new line becomes the current row and the only selection, so the list follows the
    // progress.
    log_->clearSelection();
    log_->addItem(ToQ(line));
    log_->setCurrentRow(log_->count() - 1);
}

void TLoginForm::reject() {
    // Cancelled first, so a step still running is dropped before the dialog closes with result 2.
    procedure_.Cancel();
    done(int(LoginOutcome::Closed));
}

} // namespace korvane
