#pragma once
#include <QColor>

#include <functional>
#include <initializer_list>

class QAction;
class QMenu;

namespace korvane {

class TBaseGrFrame;
class TGridColPropertyList;
class TOrderCondTypeList;

// What the terminal's grid frames share in building their menus, layouts and colours. Main
// thread only.

// A menu item with the object name the frame's saved and tested forms use.
QAction* AddNamedItem(QMenu* menu, const char* name, const char* caption);
// The end of a trade grid's menu: whose accounts the rows come from (two checkable items, one
// checked at a time), the account choice, a separator, then the table's own items: properties,
// "set default properties" (the frame's defaults and `rowTypes`' colours from the options
// again, connected here), the default column widths (connected here) and the table font
// submenu. The names that differ between the grids are given; the others are shared.
struct TAccountTableNames {
    const char* SelectedAccounts;
    const char* Properties;
    const char* DefaultWidths;
};
struct TAccountTableItems {
    QAction* SelectedAccounts;
    QAction* AllAccounts;
    QAction* SelectAccount;
    QAction* Properties;
    QAction* SetDefaultProperties;
    QAction* DefaultWidths;
    QMenu* TableFont;
};
TAccountTableItems AddAccountAndTableItems(TBaseGrFrame& frame, QMenu* menu, TOrderCondTypeList& rowTypes,
                                           const TAccountTableNames& names);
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
