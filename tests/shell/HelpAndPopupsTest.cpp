// The help viewer's choice of folder and its requests; the closing of any popup menu reaching
// the chart windows' panes.
#include "core/GlobalVar.h"
#include "shell/BaseWindow.h"
#include "shell/ChartMenuLines.h"
#include "shell/DesktopFile.h"
#include "shell/HelpViewer.h"
#include "shell/PopupMenuWatch.h"
#include "shell/TestWindows.h"
#include "support/DialogTestKit.h"

#include <QMenu>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace korvane::test {
namespace {

// Gives the file name of the page the help window shows, or an empty string when no window exists
// yet, so the checks compare page names without a null test.
std::string Shown() {
    QTextBrowser* window = HelpViewer().Window();
    return window ? window->source().fileName().toStdString() : "";
}

// The folder for a language is used only when it exists on disk: "DEU" is created first and
// chosen, while "FRA" has no folder and gets the English path without that path being checked;
// with no help file set, none of the contents, topic or context requests opens a window.
TEST(HelpViewer, ChoosesTheLanguagesFolderElseEnglishAndOpensPagesOfIt) {
    const std::string folder = ProgramFolder();
    std::filesystem::create_directories(folder + "Help/DEU/LangKO");
    EXPECT_EQ(HelpFolderForLanguage(folder, "DEU"), folder + "Help/DEU/LangKO");
    EXPECT_EQ(HelpFolderForLanguage(folder, "FRA"), folder + "Help/ENU/LangKO") << "English, unchecked";

    HelpViewer().SetHelpFile({});
    HelpViewer().ShowTableOfContents();
    HelpViewer().DisplayTopic("customize.html");
    HelpViewer().DisplayHelpByContext(12);
    EXPECT_EQ(HelpViewer().Window(), nullptr) << "no help file: nothing opens";

    SetHelpFileForLanguage();
    // The language help file is expected to resolve to the English folder here, and the contents
    // request then opens index.html in a window titled for the help.
    EXPECT_EQ(HelpViewer().HelpFile(), folder + "Help/ENU/LangKO");
    HelpViewer().ShowTableOfContents();
    ASSERT_NE(HelpViewer().Window(), nullptr);
    EXPECT_EQ(Shown(), "index.html");
    EXPECT_EQ(HelpViewer().Window()->windowTitle(), "Korvane Help");
    EXPECT_TRUE(HelpViewer().Window()->toPlainText().contains("Contents"));
    Shot(HelpViewer().Window(), "help_contents");
    HelpViewer().DisplayTopic("customize.html");
    EXPECT_EQ(Shown(), "customize.html");
    HelpViewer().ShowKeywordHelp("toolbar");
    // A keyword request does not look the keyword up; it goes back to the contents page.
    EXPECT_EQ(Shown(), "index.html") << "a keyword opens the contents";
}

// A chart window whose two panes each have a menu line blinking.
class TChartPanesDouble : public TBase_Window, public IChartMenuLines {
public:
    // Both pane timers start at construction with a 60 ms interval, so a test can see a popup
    // close stop them.
    TChartPanesDouble() : TBase_Window(ChartWindowType) {
        for (QTimer& timer : timers) {
            timer.setInterval(60);
            timer.start();
        }
    }
    // Stops each pane's timer and counts one repaint per pane, so one call leaves repaints at 2
    // and a second call would make it 4.
    void StopMenuLine() override {
        for (QTimer& timer : timers) {
            timer.stop();
            ++repaints;
        }
    }
    QTimer timers[2];
    int repaints = 0;
};

TEST(PopupMenuWatch, ClosingAnyPopupStopsEveryChartPanesMenuLine) {
    TChartPanesDouble first, second;
    TListWindow log("TMessagesWindow");
    for (IManagedWindow* w : std::initializer_list<IManagedWindow*>{&first, &log, &second})
        WindowManager().RegisterWindow(w);
    InstallPopupMenuWatch();
    // Installing the watch a second time must not add a second handler: one close still leaves
    // repaints at 2 per chart.
    InstallPopupMenuWatch();
    QMenu menu;
    menu.addAction("Buy");
    menu.popup(QPoint(20, 20));
    EXPECT_TRUE(first.timers[0].isActive()) << "the menu line runs while the menu is open";
    menu.hide();
    for (const TChartPanesDouble* chart : {&first, &second}) {
        EXPECT_FALSE(chart->timers[0].isActive());
        EXPECT_FALSE(chart->timers[1].isActive());
        EXPECT_EQ(chart->repaints, 2) << "once per close, not per install";
    }
    // Once the watch is removed, a restarted timer keeps running through another popup close.
    RemovePopupMenuWatch();
    first.timers[0].start();
    menu.popup(QPoint(20, 20));
    menu.hide();
    EXPECT_TRUE(first.timers[0].isActive());
    // The windows live on the stack, so they are unregistered before they are destroyed.
    for (IManagedWindow* w : std::initializer_list<IManagedWindow*>{&first, &log, &second})
        WindowManager().UnregisterWindow(w, true);
}

} // namespace
} // namespace korvane::test
