/*
 * Connects toolbar layouts to Qt toolbars. Capture records a toolbar's named actions as wrappers,
 * and apply reorders and shows the toolbar's actions to match the layout's current items. Set-up
 * ties both to the global manager. Its empty wrapper list marks a layout's first use in the run,
 * since wrappers are never stored.
 */
#include "shell/ToolbarLayoutApply.h"

#include <QAction>
#include <QToolBar>

namespace korvane {

void CaptureToolbarLayout(TToolbarLayout& layout, const QToolBar& toolbar) {
    // Clears old wrappers first. An action without an "ImageIndex" property gets image index 0,
    // because an invalid QVariant converts to 0.
    layout.Wrappers.Clear();
    for (QAction* action : toolbar.actions()) {
        if (action->isSeparator() || action->objectName().isEmpty())
            continue;
        layout.Wrappers.Add(action->objectName().toStdString(), action->property("ImageIndex").toInt(),
                            action->text().toStdString());
    }
}

void ApplyToolbarLayout(const TToolbarLayout& layout, QToolBar& toolbar) {
    // Repainting is held off until the end, so the toolbar does not redraw after every move.
    toolbar.setUpdatesEnabled(false);
    const QList<QAction*> before = toolbar.actions();
    for (auto it = before.rbegin(); it != before.rend(); ++it) {
        QAction* action = *it;
        // Separators whose name starts with '_' came from an earlier apply and are deleted;
        // everything else is only hidden, so only listed items become visible again.
        if (action->isSeparator() && action->objectName().startsWith('_')) {
            toolbar.removeAction(action);
            delete action;
        } else {
            action->setVisible(false);
        }
    }
    // Counts the slots already filled at the front; each listed item is moved to that index. For
    // example, actions [A,B,C] with items [C,"-",A] give [C,A,B], then [C,_3,A,B]; A is already in
    // place, and B stays hidden at the end.
    int position = 0;
    for (const std::string& entry : layout.CurrentItems) {
        const QList<QAction*> actions = toolbar.actions();
        QAction* before = position < actions.size() ? actions[position] : nullptr;
        QAction* item = nullptr;
        if (entry == SeparatorItem) {
            item = new QAction(&toolbar);
            item->setSeparator(true);
            item->setObjectName("_" + QString::number(actions.size()));
        } else {
            // If several actions share the name, the last one wins.
            for (QAction* a : actions)
                if (a->objectName().toStdString() == entry)
                    item = a;
            if (!item)
                continue; // an item this toolbar no longer has
            // An item already in its slot is only shown, with no remove and insert.
            if (item == before) {
                item->setVisible(true);
                ++position;
                continue;
            }
            toolbar.removeAction(item);
        }
        toolbar.insertAction(before, item);
        item->setVisible(true);
        ++position;
    }
    toolbar.setUpdatesEnabled(true);
}

TToolbarLayout& SetUpToolbarLayout(QToolBar& toolbar, const std::vector<std::string>& liteItems,
                                   const std::vector<std::string>& professionalItems) {
    TToolbarLayoutManager& manager = GetToolbarLayoutManager();
    const std::string name = toolbar.objectName().toStdString();
    TToolbarLayout* layout = manager.FindLayout(name);
    if (!layout)
        layout = &manager.AddLayout(std::make_unique<TToolbarLayout>(name));
    // Presets are set only on first use; current items read from a file are kept, and otherwise
    // the Professional preset becomes current.
    if (layout->Wrappers.Count() == 0) {
        CaptureToolbarLayout(*layout, toolbar);
        layout->LiteItems = liteItems;
        layout->ProfessionalItems = professionalItems;
        if (layout->CurrentItems.empty())
            layout->CurrentItems = professionalItems;
    }
    ApplyToolbarLayout(*layout, toolbar);
    return *layout;
}

} // namespace korvane
