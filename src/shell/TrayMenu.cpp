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
        QObject::connect(copy, &QAction::triggered, &item, [&item] {
            if (item.isVisible())
                item.trigger();
            else if (item.property(HiddenItemWorksProperty).toBool())
                emit item.triggered(item.isChecked()); // Qt does not trigger a hidden action
        });
    }
    copy->setObjectName(item.objectName());
    copy->setProperty("Tag", item.property("Tag").toInt() + TrayTagOffset);
    const auto enabled = [&item] {
        return item.isVisible() ? item.isEnabled() : item.property(HiddenItemWorksProperty).toBool();
    };
    copy->setEnabled(enabled());
    QObject::connect(&item, &QAction::changed, copy, [copy, &item, enabled] {
        copy->setEnabled(enabled());
        copy->setText(item.text());
        copy->setChecked(item.isChecked());
    });
    return copy;
}

void RebuildTrayMenu(QMenu& menu, const std::vector<std::string>& names, const QMenuBar& bar) {
    ClearMenu(menu);
    menu.setSeparatorsCollapsible(false); // the trader's separators show as listed
    for (const std::string& name : names) {
        if (name == TraySeparatorName)
            menu.addSeparator();
        else if (QAction* item = FindToolbarItem(name, bar))
            CopyMenuItem(*item, menu);
    }
}

} // namespace korvane
