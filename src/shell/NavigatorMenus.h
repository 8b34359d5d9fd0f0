#pragma once
#include "market/QuoteSide.h"
#include "shell/LibraryWindows.h"

#include <QObject>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace korvane {

class TLeftToolWindow;
class TProgramOptions;

// One item of the navigator's menu bar: the item's name (what the tray menu names), the action
// it stands for when it has one, its caption (a dictionary term by number or by name, with the
// English default) and whether the navigator shows it (hidden items still serve the tray menu).
struct TNavigatorMenuItem {
    const char* Name = "-";      // "-": a separator
    const char* ActionName = ""; // empty: the item is its own action
    int TermId = 0;              // 0: the term is TermName
    const char* TermName = "";   // empty: the item keeps its default caption unless TermId is given
    const char* Default = "";
    bool Shown = true;
};

// The caption of a recent entry: its shortcut character ("0".."9", then "A".."Z"; none after
// the 36th) and a blank before the text, "&" marking the shortcut; the text alone without one.
std::string RecentEntryCaption(int index, const std::string& text);
// The text of a recent chart entry "EUR,USD,60,B": "EUR/USD 1 hour ASK" ("BID" for any other
// side); empty when the entry does not have four fields with a number third.
std::string RecentChartText(const std::string& entry);
// A recent-charts entry "ccy1,ccy2,interval,side"; none unless it has four fields and a numeric interval.
struct TRecentChart {
    std::string Ccy1, Ccy2;
    int32_t Interval = 0;
    TQuoteSide Side = TQuoteSide::Bid;
};
std::optional<TRecentChart> ParseRecentChart(const std::string& entry);

// Deletes every "*.xml" file of the folder; false at the first file that could not be deleted.
bool DeleteCachedHistoryFiles(const std::string& folder);
// The three lines shown after the history cache was deleted.
std::string CachedHistoryDeletedText();

// The navigator's File, Tools, Window and Help menus with their actions. Opening a window goes
// through the window manager by class name; items that do nothing are there, with their names
// and captions, but disabled. Hidden items act when the tray menu shows them. Owned by the
// navigator; main thread.
class TNavigatorMenus : public QObject, public IListWindowListener {
    Q_OBJECT
public:
    TNavigatorMenus(TLeftToolWindow& navigator, QMenuBar& bar);
    ~TNavigatorMenus() override;

    // The library windows opened from the Tools menu: a changed library fills the tree again
    // (its order too); a closed window forgets its listeners itself.
    void ListChanged() override;
    void ListWindowClosed() override {}

    // Every item and window-opening action, in menu order.
    const std::vector<QAction*>& Actions() const { return actions_; }
    QAction* Find(const std::string& name) const;
    QMenu* WindowMenu() const { return windowMenu_; }
    QMenu* DesktopMenu() const { return desktopMenu_; }
    QMenu* RemoveDesktopMenu() const { return removeDesktopMenu_; }
    QMenu* RecentChartsMenu() const { return recentChartsMenu_; }
    QMenu* OpenChartMenu() const { return openChartMenu_; }
    QAction* WindowsSeparator() const { return windowsSeparator_; }

    // The captions from the dictionary.
    void Localize();
    // What opening the desktop template submenu and the recent charts submenu does.
    void RebuildDesktopMenu();
    void RebuildRecentCharts();
    // Opening the File menu: "Recently Viewed Charts" is enabled by its list and filled before it
    // is hovered, and "Open New Chart" gets its instruments the first time there are any.
    void FileMenuOpening();
    // One item per instrument the first time the container has any; never again after that.
    void FillOpenChartMenu();
    // An instrument's chart in the default interval and chart type; an open one of that
    // instrument and interval comes forward unless "CreateEqWindow" asks for a new window.
    static void OpenNewChart(int32_t instrumentId);
    // "Save Desktop Template As...": asks a name, saves the current desktop under it and makes it
    // the current one.
    void SaveDesktopAs();
    // The Forex Resources submenu: its first item, then one item per web tool of the session.
    void RebuildWebTools();
    // Shows the tool's window (nothing for a title the session does not list).
    void OpenWebTool(const std::string& title);

    // The hidden "Save Desktop Template" once the desktop is laid out: the options file, the
    // current desktop and the user state; each that could not be written is shown as an error.
    void SaveDesktopTemplate();
    // Writes the desktop to that file and lists it first among the recent ones; an error box
    // when it could not be written.
    void SaveDesktopFile(const std::string& file);
    // Closes every window, loads the desktop file, puts the navigator back at its saved bounds
    // and moves the file to the top of the recent ones.
    void LoadDesktopFile(const std::string& file);
    // "Recently Viewed Templates": one item per recent desktop file, with its shortcut.
    void RebuildRecentTemplates();
    QMenu* RecentTemplatesMenu() const { return recentTemplatesMenu_; }
    // A recent desktop file that is gone leaves the list instead of being loaded.
    void OpenRecentTemplate(const std::string& file);

    // Imports the desktop files, sorted by name, and tells how many were imported.
    void ImportDesktopFiles(std::vector<std::string> files);
    // Writes the options to the file; an error box when it could not be written.
    static void ExportPropertiesTo(TProgramOptions& options, const std::string& file);
    // Deletes the cached history and tells the trader; nothing is told when a file stays.
    void DeleteCachedHistory();

    // The window-opening actions and the classes they open.
    static const std::vector<std::pair<const char*, const char*>>& WindowActions();

private:
    QMenu* AddMenu(const char* objectName, const char* term, const char* def,
                   const std::vector<TNavigatorMenuItem>& items);
    QAction* AddItem(QMenu* menu, const TNavigatorMenuItem& item);
    void Connect();
    void ChooseDesktop(int tag);
    void ImportDesktops();
    void OpenDesktopTemplate();
    void SaveDesktopTemplateAs();
    void ExportProperties();
    void ImportProperties();

    TLeftToolWindow& navigator_;
    std::vector<QAction*> actions_;
    std::vector<TNavigatorMenuItem> items_;
    std::vector<std::pair<QMenu*, TNavigatorMenuItem>> menus_;
    QMenu* windowMenu_ = nullptr;
    QMenu* desktopMenu_ = nullptr;
    QMenu* removeDesktopMenu_ = nullptr;
    QMenu* recentChartsMenu_ = nullptr;
    QMenu* recentTemplatesMenu_ = nullptr;
    QMenu* openChartMenu_ = nullptr;
    QMenu* webToolsMenu_ = nullptr;
    QAction* windowsSeparator_ = nullptr;
    int fixedDesktopItems_ = 0;
    bool openChartFilled_ = false;
};

} // namespace korvane
