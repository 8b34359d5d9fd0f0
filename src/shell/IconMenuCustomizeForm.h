#pragma once
#include "shell/ItemListsForm.h"

#include <functional>
#include <string>
#include <vector>

class QMenuBar;

namespace korvane {

class TTrayItemList;

// The 28 names the tray menu dialog offers, in order.
const std::vector<std::string>& TrayMenuAvailableItems();

// Edits the tray item list: the offered items found in the navigator's menu bar and not in the
// list are available, the list's items found there are current; separators may be added any
// number of times. "Close" stores the current entries in the list and rebuilds the tray menu;
// the close box changes nothing. Main thread.
class TIconMenuCustomizeForm : public TItemListsForm {
    Q_OBJECT
public:
    TIconMenuCustomizeForm(const QMenuBar& menuBar, TTrayItemList& trayItems,
                           std::function<void()> rebuildTrayMenu, QWidget* owner = nullptr);

    static int Execute(const QMenuBar& menuBar, TTrayItemList& trayItems,
                       std::function<void()> rebuildTrayMenu);

    QPushButton* ResetButton = nullptr;

    void done(int result) override;

protected:
    void AddEntry() override;
    void RemoveEntry() override;
    void MoveEntry(int from, int to) override;

private:
    void Localize();
    void PrepareLists();
    void FillAvailable();
    void FillCurrent(const std::vector<std::string>& names);
    void ResetButtonClick();
    QListWidgetItem* Entry(const std::string& name) const; // null: not in the menu bar
    static void RemoveItemEntry(const QString& name, QListWidget& list);
    static bool IsSeparator(const QListWidgetItem& entry);

    const QMenuBar& menuBar_;
    TTrayItemList& trayItems_;
    std::function<void()> rebuildTrayMenu_;
};

} // namespace korvane
