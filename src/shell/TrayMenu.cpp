#include "shell/TrayMenu.h"

#include "core/ui/QtText.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace korvane {

namespace {

// Clears a menu with the submenus it made for its copies.
void ClearMenu(QMenu& menu) {
    const QList<QMenu*> subs = menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    menu.clear();
    for (QMenu* sub : subs)
        sub->deleteLater();
}

} // namespace

QAction* FindItemInTree(const std::string& name, QAction* item) {
    if (!item)
        return nullptr;
    if (FromQ(item->objectName()) == name)
        return item;
    if (QMenu* sub = item->menu())
        for (QAction* child : sub->actions())
            if (QAction* found = FindItemInTree(name, child))
                return found;
    return nullptr;
}

QAction* FindToolbarItem(const std::string& name, const QMenuBar& bar) {
    for (QAction* item : bar.actions())
        if (QAction* found = FindItemInTree(name, item))
            return found;
    return nullptr;
}

QAction* CopyMenuItem(QAction& item, QMenu& menu) {
    if (item.isSeparator())
        return menu.addSeparator();
    QAction* copy = nullptr;
    if (QMenu* source = item.menu()) {
        QMenu* sub = menu.addMenu(item.icon(), item.text());
        copy = sub->menuAction();
        QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, source] {
            emit source->aboutToShow(); // menus filled on opening fill themselves first
            ClearMenu(*sub);
            for (QAction* child : source->actions())
                if (child->isVisible())
                    CopyMenuItem(*child, *sub);
        });
    } else {
        copy = menu.addAction(item.icon(), item.text());
        copy->setCheckable(item.isCheckable());
        copy->setChecked(item.isChecked());
        QObject::connect(copy, &QAction::triggered, &item, [&item] { item.trigger(); });
    }
    copy->setObjectName(item.objectName());
    copy->setProperty("Tag", item.property("Tag").toInt() + TrayTagOffset);
    copy->setEnabled(item.isEnabled());
    QObject::connect(&item, &QAction::changed, copy, [copy, &item] {
        copy->setEnabled(item.isEnabled());
        copy->setText(item.text());
        copy->setChecked(item.isChecked());
    });
    return copy;
}

void RebuildTrayMenu(QMenu& menu, const std::vector<std::string>& names, const QMenuBar& bar) {
    ClearMenu(menu);
    for (const std::string& name : names) {
        if (name == TraySeparatorName)
            menu.addSeparator();
        else if (QAction* item = FindToolbarItem(name, bar))
            CopyMenuItem(*item, menu);
    }
}

} // namespace korvane
