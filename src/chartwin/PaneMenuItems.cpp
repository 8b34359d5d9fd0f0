/*
 * Shared helpers for the pane's popups. Items, separators and submenus get object names, so later
 * code can find an item by name and bind it to a command from one program-wide map. A bound
 * trigger holds a QPointer to the pane, so a trigger after the pane is gone does nothing. A
 * finished menu is handed to Qt, which deletes it when it closes.
 */
#include "chartwin/PaneMenuItems.h"

#include "chart/GraphicsSet.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartPropertiesDialog.h"
#include "core/Dictionary.h"
#include "core/FloatText.h"
#include "core/Seam.h"

#include <QMenu>
#include <QPointer>

namespace korvane {

double PanePriceAt(const TGrFrame& pane, int y) {
    TGraphicsSet* set = pane.FirstGraphicsSet();
    // Without a first model the answer is 0.
    return set ? set->PriceAxis().PixelToValueF(y) : 0;
}

std::map<std::string, TPaneCommand>& PaneMenuCommands() {
    // A function-local static: one map for the whole program, made on the first call and shared by
    // registration and lookup.
    static std::map<std::string, TPaneCommand> commands;
    return commands;
}

void BindPaneCommand(QAction* a, TGrFrame& pane, double price) {
    const auto it = PaneMenuCommands().find(a->objectName().toStdString());
    // A name registered with an empty function counts as missing, so the item is disabled in that
    // case too.
    if (it == PaneMenuCommands().end() || !it->second) {
        a->setEnabled(false);
        return;
    }
    QPointer<TGrFrame> guard(&pane);
    // The command is copied into the lambda, so a later change to the map entry leaves menus that
    // are already bound as they are.
    TPaneCommand command = it->second;
    // The action is the connection's context, so the connection goes away with the action. The
    // guard makes a trigger after the pane's deletion do nothing.
    QObject::connect(a, &QAction::triggered, a, [guard, command, price] {
        if (guard)
            command(*guard, price);
    });
}

QAction* AddNamedItem(QMenu& menu, const char* name, const std::string& caption) {
    QAction* a = menu.addAction(QString::fromStdString(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QAction* AddPopupRuleItem(QMenu& menu, const char* popup, const char* name, const char* caption) {
    // The dictionary key joins the popup's and the item's names with "_". For example, popup
    // "Pane" and item "Grid" look up "Pane_Grid", with the caption given here as the fallback.
    return AddNamedItem(menu, name, Dictionary().GetText((std::string(popup) + "_" + name).c_str(), caption));
}

QAction* AddNamedSeparator(QMenu& menu, const char* name) {
    QAction* a = menu.addSeparator();
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QMenu* AddNamedSubmenu(QMenu& menu, const char* name, const std::string& caption) {
    QMenu* sub = menu.addMenu(QString::fromStdString(caption));
    sub->menuAction()->setObjectName(QString::fromLatin1(name));
    return sub;
}

QAction* PaneMenuItem(const QMenu& menu, const char* name) {
    // findChildren searches recursively, so submenu actions are found too. When names repeat, the
    // first match in that order wins.
    for (QAction* a : menu.findChildren<QAction*>())
        if (a->objectName() == QLatin1String(name))
            return a;
    return nullptr;
}

std::string PricedCaption(const std::string& prefix, double value, int digits) {
    return prefix + " (" + FormatFixed(value, 15, digits) + ")";
}

void BindChartPropertiesPage(QAction* a, TGrFrame& pane, int page) {
    // The enabled state is fixed when the item is bound. The trigger checks the dialog and the
    // body again through OpenChartPropertiesPage.
    a->setEnabled(Seam<IChartPropertiesDialog>() != nullptr && pane.Body());
    QPointer<TGrFrame> guard(&pane);
    QObject::connect(a, &QAction::triggered, a, [guard, page] {
        if (guard)
            OpenChartPropertiesPage(*guard, page);
    });
}

void OpenChartPropertiesPage(TGrFrame& pane, int page) {
    IChartPropertiesDialog* dialog = Seam<IChartPropertiesDialog>();
    if (!pane.Body() || !dialog)
        return;
    if (dialog->ShowChartParams(*pane.Body(), page))
        pane.Body()->DefaultSettings = false;
    pane.Body()->RepaintPanes();
}

void PopupPaneMenu(std::unique_ptr<QMenu> menu, const TGrFrame& pane, int x, int y) {
    // Ownership passes from the unique_ptr to Qt, and WA_DeleteOnClose frees the menu when it
    // closes. popup() does not block, so this returns while the menu is still shown.
    QMenu* shown = menu.release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->popup(pane.ChartArea()->mapToGlobal(QPoint(x, y)));
}

} // namespace korvane
