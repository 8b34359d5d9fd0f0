/*
 * Free functions the grid frames call while setting up: named menu actions, a context menu on the
 * frame's tree view, binding a saved column layout to the frame, dictionary captions for actions,
 * and the selection colour shown without focus.
 */
#include "grids/ui/GridFrameHelpers.h"

#include "core/Dictionary.h"
#include "core/ui/QtText.h"
#include "gridbase/BaseGridFrame.h"
#include "settings/GridColPropertyList.h"

#include <QMenu>
#include <QTreeView>

namespace korvane {

QAction* AddNamedItem(QMenu* menu, const char* name, const char* caption) {
    // Caption and name are read as Latin-1; translated text comes later through LocalizeItems.
    QAction* a = menu->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

void AttachPopupMenu(TBaseGrFrame& frame, QMenu* menu, std::function<void()> beforePopup) {
    QTreeView* tree = frame.VST();
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context, so the connection ends with the menu; the lambda owns
    // its moved copy of beforePopup.
    QObject::connect(tree, &QWidget::customContextMenuRequested, menu,
                     [tree, menu, beforePopup = std::move(beforePopup)](const QPoint& pos) {
                         beforePopup();
                         // The request's position is in viewport coordinates, so it is mapped to
                         // the screen before popping up.
                         menu->popup(tree->viewport()->mapToGlobal(pos));
                     });
}

void UseColumnLayout(TBaseGrFrame& frame, TGridColPropertyList& layout) {
    frame.SetColumnLayout(&layout);
    // Alignments are copied from the layout once, when it is bound.
    for (int i = 0; i < layout.Count(); ++i)
        frame.Model()->SetColumnAlignment(frame.FindColumn(layout.Items(i).Name), layout.Items(i).HAlign);
    // The callback holds a reference to `layout`, so the layout must outlive the frame's use of
    // it; a column not yet in the layout first gets an entry, whose Visible is then flipped.
    frame.OnColumnVisibility = [&layout](const TColObject& column) {
        TGridColProperty& entry = layout.FindOrAdd(column.FieldName);
        entry.Visible = !entry.Visible;
    };
}

void LocalizeItems(std::initializer_list<TItemTerm> items) {
    for (const TItemTerm& t : items)
        t.Item->setText(ToQ(Dictionary().GetText(t.Term, t.Default)));
}

void SetUnfocusedSelectionColor(TBaseGrFrame& frame, const QColor& color) {
    QTreeView* tree = frame.VST();
    QPalette palette = tree->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, color);
    // The inactive highlighted text takes the normal text colour, so the row stays readable on
    // `color`.
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Text));
    tree->setPalette(palette);
}

} // namespace korvane
