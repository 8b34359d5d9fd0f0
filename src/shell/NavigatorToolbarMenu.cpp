// The navigator's toolbar context menu and its auto-hide switch.
#include "core/Dictionary.h"
#include "settings/ProgramOptions.h"
#include "shell/CustomizeToolbarForm.h"
#include "shell/NavigatorWindow.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QToolBar>

#include <cstring>

namespace korvane {

namespace {

// The toolbars the menu shows or hides, with their items; the last four are the chart toolbars.
struct TToolbarToggle {
    // Item is the menu action's object name, Term its dictionary name (empty for the last two,
    // which show Default as it stands), and Toolbar the object name of the toolbar it toggles.
    const char* Item;
    const char* Term;
    const char* Default;
    const char* Toolbar;
};

// The order of this table is the order of the toggle items in the menu.
constexpr TToolbarToggle Toggles[] = {
    {"LineTBVisibilityToggleItem", "NavigatorWPMConnectLevelToolBar", "Connect Level ToolBar",
     "lineTBToolbar"},
    {"WndTBVisibilityToggleItem", "NavigatorWPMWindowToolBar", "Window toolbar", "WindowTBToolbar"},
    {"drawTBVisibilityToggleItem", "NavigatorWPMDrawingToolBar", "Drawing toolbar", "drawingTBToolbar"},
    {"ChartTBVisibilityToggleItem", "NavigatorWPMChartsToolBar", "Charts toolbar", "chartTBToolbar"},
    {"IntervalTBVisibility", "", "Interval", "IntervalToolbar"},
    {"ChartTypeTBVisibility", "", "Chart Type", "ChartTypeToolbar"},
};

// Maps the four chart toolbars to their flag in the given flags; the chart toolbar
// "chartTBToolbar" maps to Zoom. Any other toolbar gets null, so its item shows and hides it
// directly.
bool* ChartToolbarFlag(TToolbarFlags& flags, const char* toolbar) {
    if (std::strcmp(toolbar, "drawingTBToolbar") == 0)
        return &flags.Drawing;
    if (std::strcmp(toolbar, "chartTBToolbar") == 0)
        return &flags.Zoom;
    if (std::strcmp(toolbar, "IntervalToolbar") == 0)
        return &flags.Interval;
    if (std::strcmp(toolbar, "ChartTypeToolbar") == 0)
        return &flags.ChartType;
    return nullptr;
}

// The toolbars with a layout the trader may customise.
bool Customisable(const QToolBar* toolbar) {
    if (!toolbar)
        return false;
    // The connect-level toolbar is not listed, so Customize is hidden on it.
    for (const char* name : {"drawingTBToolbar", "chartTBToolbar", "WindowTBToolbar", "IntervalToolbar",
                             "ChartTypeToolbar"})
        if (toolbar->objectName() == QLatin1String(name))
            return true;
    return false;
}

} // namespace

// A new menu is built on each call, parented to the window. on is null for a click outside any
// toolbar, in which case Customize is hidden and left unconnected.
QMenu* TLeftToolWindow::CreateToolbarMenu(QToolBar* on) {
    auto* menu = new QMenu(this);
    menu->setObjectName("toolBarTBPopupMenu");
    QAction* minMax = menu->addAction(
        QString::fromStdString(Dictionary().GetText("NavigatorWPMHideShowNavigator", "Hide/Show navigator")));
    minMax->setObjectName("MinMaxWndTBItem");
    connect(minMax, &QAction::triggered, this, [this] { SetCollapsed(!Collapsed()); });

    QAction* customize = menu->addAction(QString::fromStdString(Dictionary().TextById(1349, "Customize...")));
    customize->setObjectName("CustomizeTBItem");
    customize->setVisible(Customisable(on));
    if (on)
        connect(customize, &QAction::triggered, this, [on] { ShowToolbarCustomize(*on); });
    menu->addSeparator();

    for (const TToolbarToggle& toggle : Toggles) {
        QToolBar* toolbar = Toolbar(toggle.Toolbar);
        // The pointer into liveToolbars_.Flags is kept by the toggle handler below, so it must
        // stay valid for as long as the menu does.
        bool* flag = ChartToolbarFlag(liveToolbars_.Flags, toggle.Toolbar);
        QAction* item = menu->addAction(QString::fromStdString(
            *toggle.Term ? Dictionary().GetText(toggle.Term, toggle.Default) : toggle.Default));
        item->setObjectName(toggle.Item);
        item->setCheckable(true);
        // A chart toolbar's check is the trader's choice: it stays hidden while no chart is active.
        item->setChecked(flag ? *flag : !toolbar->isHidden());
        // For a chart toolbar, the flag takes the new choice. Hiding happens at once, while
        // showing is left to UpdateActions instead of setVisible.
        connect(item, &QAction::toggled, this, [this, toolbar, flag](bool shown) {
            if (!flag) {
                toolbar->setVisible(shown);
                return;
            }
            *flag = shown;
            if (!shown)
                toolbar->hide();
            else
                UpdateActions();
        });
    }
    return menu;
}

// Right clicks in the central widget get no menu. Elsewhere the parent chain is walked up to the
// window to find the toolbar under the pointer.
void TLeftToolWindow::contextMenuEvent(QContextMenuEvent* event) {
    QWidget* central = centralWidget();
    QWidget* child = childAt(event->pos());
    if (central && child && (child == central || central->isAncestorOf(child)))
        return;
    QToolBar* on = nullptr;
    for (QWidget* w = child; w && w != this && !on; w = w->parentWidget())
        on = qobject_cast<QToolBar*>(w);
    QMenu* menu = CreateToolbarMenu(on);
    // Each right click builds a new menu, and this attribute deletes it once it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void TLeftToolWindow::UpdateAutoHideCheck() {
    TProgramOptions* options = ProgramOptions();
    // Checked while the navigator hides itself, as General properties shows the same option.
    const bool checked = options && options->GetBoolDef("AutoHideLeftWindow", false);
    // Both actions that carry the auto-hide switch get the same check.
    for (const char* name : {"Action_AutoHideTBItem", "AutoHideTBItem"})
        if (QAction* action = ActionByName(name))
            action->setChecked(checked);
}

// Flips "AutoHideLeftWindow". Without an options object nothing is flipped, and both checks are
// cleared.
void TLeftToolWindow::AutoHideExecute() {
    if (TProgramOptions* options = ProgramOptions()) {
        const bool old = options->GetBoolDef("AutoHideLeftWindow", false);
        options->SetBool("AutoHideLeftWindow", !old);
    }
    UpdateAutoHideCheck();
}

} // namespace korvane
