#include "shell/HelpViewer.h"

#include "core/Dictionarys.h"
#include "core/GlobalVar.h"
#include "core/ui/QtText.h"

#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

#include <filesystem>

namespace korvane {

namespace {

constexpr const char* ContentsPage = "index.html";

} // namespace

THelpViewer& HelpViewer() {
    static THelpViewer viewer;
    return viewer;
}

void THelpViewer::Show(const std::string& path) {
    if (!window_) {
        window_ = new QTextBrowser;
        window_->setObjectName("HelpWindow");
        window_->setAttribute(Qt::WA_DeleteOnClose);
        window_->setOpenExternalLinks(true);
        window_->resize(720, 560);
        QTextBrowser* browser = window_;
        QObject::connect(browser, &QTextBrowser::sourceChanged, browser,
                         [browser] { browser->setWindowTitle(browser->documentTitle()); });
    }
    window_->setSource(QUrl::fromLocalFile(ToQ(path)));
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void THelpViewer::ShowTableOfContents() {
    const std::string folder = HelpFileFor({});
    if (!folder.empty())
        Show(folder + "/" + ContentsPage);
}

void THelpViewer::ShowKeywordHelp(const std::string&) {
    ShowTableOfContents();
}

void THelpViewer::DisplayHelpByContext(int, const std::string& file) {
    const std::string folder = HelpFileFor(file);
    if (!folder.empty())
        Show(folder + "/" + ContentsPage);
}

void THelpViewer::DisplayTopic(const std::string& topic) {
    const std::string folder = HelpFileFor({});
    if (!folder.empty())
        Show(folder + "/" + topic);
}

void THelpViewer::ShutDown() {
    delete window_.data();
}

std::string HelpFolderForLanguage(const std::string& programFolder, const std::string& language) {
    const std::string own = programFolder + "Help/" + language + "/LangKO";
    if (std::filesystem::is_directory(own))
        return own;
    return programFolder + "Help/ENU/LangKO";
}

void SetHelpFileForLanguage() {
    const TDictionaryItem* language = Dictionarys().Current();
    HelpViewer().SetHelpFile(HelpFolderForLanguage(ProgramFolder(), language ? language->shortName : "ENU"));
}

void RegisterHtmlHelpViewer(QWidget& shortcutOwner) {
    auto* f1 = new QShortcut(QKeySequence::HelpContents, &shortcutOwner);
    f1->setContext(Qt::ApplicationShortcut);
    QObject::connect(f1, &QShortcut::activated, &shortcutOwner, [] { HelpViewer().ShowTableOfContents(); });
}

} // namespace korvane
