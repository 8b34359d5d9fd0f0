#pragma once
#include <QPoint>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QAction;
class QMenu;

namespace korvane {

class TGrFrame;

// The building blocks every popup of a pane shares: named items and separators captioned by the
// dictionary, the commands other subsystems register for items, the chart properties pages, and
// popping a built menu up over the pane. Main thread only.

// The pane's price at a row of its chart area (the first pane model's price axis); 0 without one.
double PanePriceAt(const TGrFrame& pane, int y);

// Commands of pane menu items whose windows live in other subsystems (indicators, trading
// systems, alerts, history, printing), by item name. The chart properties dialog is reached
// through IChartPropertiesDialog.
// They get the pane and the clicked price. An item without its command is shown disabled.
using TPaneCommand = std::function<void(TGrFrame& pane, double clickedPrice)>;
std::map<std::string, TPaneCommand>& PaneMenuCommands();
// The item runs the command registered under its name with the pane and the price, or stays
// disabled without one.
void BindPaneCommand(QAction* a, TGrFrame& pane, double price);

// Items of the pane's popups: named, captioned by the dictionary rule (the popup's name, "_",
// the item's name; the design caption as default), and named separators and submenus.
QAction* AddNamedItem(QMenu& menu, const char* name, const std::string& caption);
QAction* AddPopupRuleItem(QMenu& menu, const char* popup, const char* name, const char* caption);
QAction* AddNamedSeparator(QMenu& menu, const char* name);
QMenu* AddNamedSubmenu(QMenu& menu, const char* name, const std::string& caption);
// The item of that name in a menu or its submenus; null when none.
QAction* PaneMenuItem(const QMenu& menu, const char* name);
// Prefix, a blank, the value with that many digits in parentheses: a caption priced at a rate.
std::string PricedCaption(const std::string& prefix, double value, int digits);

// The item opens the chart properties dialog of the pane's chart on that page; OK leaves the
// program-wide settings. Disabled while the program has no such dialog.
void BindChartPropertiesPage(QAction* a, TGrFrame& pane, int page);
// Opens that dialog page now; nothing without the dialog or a body.
void OpenChartPropertiesPage(TGrFrame& pane, int page);

// Pops a built menu up at a chart-area point of the pane; it frees itself when closed.
void PopupPaneMenu(std::unique_ptr<QMenu> menu, const TGrFrame& pane, int x, int y);

} // namespace korvane
