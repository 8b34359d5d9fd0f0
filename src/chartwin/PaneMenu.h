#pragma once
#include <QPoint>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QMenu;
class QWidget;

namespace korvane {

class TGrFrame;
class TchartWND;

// The pane's price at a row of its chart area (the first pane model's price axis); 0 without one.
double PanePriceAt(const TGrFrame& pane, int y);

// Commands of pane menu items whose windows live in other subsystems (indicators, trading
// systems, alerts, history, printing), by item name. The chart properties dialog is reached
// through IChartPropertiesDialog.
// They get the pane and the clicked price. An item without its command is shown disabled.
using TPaneCommand = std::function<void(TGrFrame& pane, double clickedPrice)>;
std::map<std::string, TPaneCommand>& PaneMenuCommands();

// The pane's main popup for a right click at `click` (chart-area pixels): captions priced at the
// click, items shown, enabled and checked for the pane. The caller pops it up; the menu line
// blinks at the clicked row until it closes. Owned by the caller.
std::unique_ptr<QMenu> BuildPaneMenu(TGrFrame& pane, QPoint click);
// The popup of the pane's price scale.
std::unique_ptr<QMenu> BuildPriceScaleMenu(TGrFrame& pane);
// The popup of one of the price scale's boxes.
enum class TPriceBox { Last = 0, Highest = 1, Lowest = 2 };
std::unique_ptr<QMenu> BuildPriceBoxMenu(TGrFrame& pane, TPriceBox box);
// The popup of the Sell/Buy box under `click`; null when no "BuySell" box is there.
std::unique_ptr<QMenu> BuildRateBoxMenu(TGrFrame& pane, QPoint click);
// Items of the pane's popups: named, captioned by the dictionary rule (the popup's name, "_",
// the item's name; the design caption as default), and named separators.
QAction* AddNamedItem(QMenu& menu, const char* name, const std::string& caption);
QAction* AddPopupRuleItem(QMenu& menu, const char* popup, const char* name, const char* caption);
QAction* AddNamedSeparator(QMenu& menu, const char* name);
// The item opens the chart properties dialog of the pane's chart on that page; OK leaves the
// program-wide settings. Disabled while the program has no such dialog.
void BindChartPropertiesPage(QAction* a, TGrFrame& pane, int page);
// Opens that dialog page now; nothing without the dialog or a body.
void OpenChartPropertiesPage(TGrFrame& pane, int page);
// The item of that name in a menu or its submenus; null when none.
QAction* PaneMenuItem(const QMenu& menu, const char* name);

// "Delete frame": asks, then removes the pane from its body; nothing on the price pane or on
// a pane without a body.
void AskDeleteFrame(TGrFrame& pane);

// Pops a built menu up at a chart-area point of the pane; it frees itself when closed.
void PopupPaneMenu(std::unique_ptr<QMenu> menu, const TGrFrame& pane, int x, int y);

} // namespace korvane
