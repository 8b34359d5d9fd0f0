#pragma once
#include "shell/ItemListsForm.h"

#include <string>
#include <vector>

class QAction;
class QMenu;
class QToolBar;

namespace korvane {

class TKoMenuButton;
class TToolbarLayout;

// Edits which items a toolbar shows and in which order: the toolbar's captured items not shown
// are available (with a separator entry that is always there), the layout's current items are
// edited as a working list, "Reset" drops down the Lite and Professional presets. "Close" copies
// the working list into the layout; the close box leaves the layout as it was. Main thread.
class TCustomizeToolbarForm : public TItemListsForm {
    Q_OBJECT
public:
    TCustomizeToolbarForm(const QToolBar& toolbar, TToolbarLayout& layout, QWidget* owner = nullptr);

    // Shows the dialog modally on the layout; answers the modal result.
    static int Execute(const QToolBar& toolbar, TToolbarLayout& layout);

    TKoMenuButton* ResetButton = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* LiteTBItem = nullptr;
    QAction* ProfessionalTBItem = nullptr;

    const std::vector<std::string>& WorkingList() const { return workingList_; }

    void done(int result) override;

protected:
    void AddEntry() override;
    void RemoveEntry() override;
    void MoveEntry(int from, int to) override;

private:
    void Localize();
    // The names that have a captured item, and the separators.
    std::vector<std::string> KnownItems(const std::vector<std::string>& names) const;
    void LoadWorkingList();
    void PrepareLists();
    void FillAvailable();
    void FillCurrent(int selection);
    void InsertEntry(int availableIndex, int currentIndex);
    void LoadPreset(const std::vector<std::string>& items);
    QListWidgetItem* Entry(const std::string& name) const;

    const QToolBar& toolbar_;
    TToolbarLayout& layout_;
    std::vector<std::string> workingList_;
};

// Runs the customisation dialog on the toolbar's layout and applies the layout afterwards,
// whatever the dialog's result; nothing for a toolbar without layout.
void ShowToolbarCustomize(QToolBar& toolbar);

} // namespace korvane
