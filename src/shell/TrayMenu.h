#pragma once
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace korvane {

// The tray menu is built from copies of the navigator's menu bar items, named in the tray item
// list ("SeparatorItem": a separator). Main thread.
inline constexpr const char* TraySeparatorName = "SeparatorItem";
// Tray copies are tagged apart from the navigator's own items.
inline constexpr int TrayTagOffset = 10000;
// Qt disables a hidden action; the menu bar's hidden items say in this property whether their
// command works, for the copies the tray shows of them.
inline constexpr const char* HiddenItemWorksProperty = "HiddenItemWorks";

// The item itself when its name matches exactly, else the first match among its sub-items,
// depth first; null otherwise.
QAction* FindItemInTree(const std::string& name, QAction* item);
// The first match over the menu bar's items in order.
QAction* FindToolbarItem(const std::string& name, const QMenuBar& bar);
// Appends a copy of the item to the menu: same name, caption, image and enabled state (kept in
// step with the item), tag + 10000; triggering it runs the item's command, also of a hidden item. A submenu's
// copy copies the submenu's items afresh each time it opens, after the submenu has been told it opens.
QAction* CopyMenuItem(QAction& item, QMenu& menu);
// Clears the menu and adds a copy of each named item found in the menu bar; others are skipped.
void RebuildTrayMenu(QMenu& menu, const std::vector<std::string>& names, const QMenuBar& bar);

} // namespace korvane
