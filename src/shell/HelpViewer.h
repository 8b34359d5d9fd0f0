#pragma once
#include <QPointer>
#include <QTextBrowser>

#include <string>

class QWidget;

namespace korvane {

// Help is HTML, one folder per language ("Help/<language>/LangKO" in the program folder) with
// "index.html" as its contents page, shown in one help window. The viewer answers the program's
// help requests; each does nothing while no help folder is set. Main thread.
class THelpViewer {
public:
    // The application's help folder.
    void SetHelpFile(const std::string& folder) { helpFile_ = folder; }
    const std::string& HelpFile() const { return helpFile_; }
    // The given folder when not empty, else the application's.
    std::string HelpFileFor(const std::string& file) const { return file.empty() ? helpFile_ : file; }

    // The contents page.
    void ShowTableOfContents();
    // A keyword or context finds no page of its own: both open the contents.
    void ShowKeywordHelp(const std::string& keyword);
    void DisplayHelpByContext(int context, const std::string& file = {});
    // "<help folder>/<topic>", the topic as given.
    void DisplayTopic(const std::string& topic);

    // The help window; null until help was first shown.
    QTextBrowser* Window() const { return window_; }
    // Closes the help window (shut-down).
    void ShutDown();

private:
    void Show(const std::string& path);

    std::string helpFile_;
    QPointer<QTextBrowser> window_;
};

THelpViewer& HelpViewer();

// The help folder of the current language; the same path under "ENU", unchecked, when the
// language has none.
std::string HelpFolderForLanguage(const std::string& programFolder, const std::string& language);
// Makes the current language's help folder the application's.
void SetHelpFileForLanguage();
// Start-up: F1 in any window of the program opens the help contents.
void RegisterHtmlHelpViewer(QWidget& shortcutOwner);

} // namespace korvane
