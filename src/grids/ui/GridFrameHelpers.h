#pragma once
#include <QColor>

#include <functional>
#include <initializer_list>

class QAction;
class QMenu;

namespace korvane {

class TBaseGrFrame;
class TGridColPropertyList;

// What the terminal's grid frames share in building their menus, layouts and colours. Main
// thread only.

// A menu item with the object name the frame's saved and tested forms use.
QAction* AddNamedItem(QMenu* menu, const char* name, const char* caption);
// The frame's context menu: `beforePopup` updates the items, then the menu opens at the click.
void AttachPopupMenu(TBaseGrFrame& frame, QMenu* menu, std::function<void()> beforePopup);
// The frame keeps `layout` in step with its grid: the column alignments come from it, and the
// header popup's visibility toggles go into it.
void UseColumnLayout(TBaseGrFrame& frame, TGridColPropertyList& layout);
// Menu item captions from the dictionary: the term's text, else the default.
struct TItemTerm {
    QAction* Item;
    const char* Term;
    const char* Default;
};
void LocalizeItems(std::initializer_list<TItemTerm> items);
// Without the focus the selected row shows in `color` with the grid's ordinary text colour.
void SetUnfocusedSelectionColor(TBaseGrFrame& frame, const QColor& color);

} // namespace korvane
