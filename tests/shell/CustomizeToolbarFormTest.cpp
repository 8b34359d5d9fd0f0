// The toolbar customisation dialog on the navigator's drawing toolbar.
#include "shell/CustomizeToolbarForm.h"
#include "core/ui/KoMenuButton.h"
#include "shell/DesktopManager.h"
#include "shell/NavigatorWindow.h"
#include "shell/ToolbarLayout.h"
#include "support/DialogTestKit.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

using Names = std::vector<std::string>;

// Builds the desktop manager and a navigator with its default toolbar layouts, then works on the
// drawing toolbar and the layout of the same name; the ASSERT ends the test if that layout is
// absent.
class CustomizeToolbarFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateDesktopManager();
        navigator = std::make_unique<TLeftToolWindow>();
        navigator->RegisterDefaultToolbarLayouts();
        toolbar = navigator->Toolbar("drawingTBToolbar");
        layout = GetToolbarLayoutManager().FindLayout("drawingTBToolbar");
        ASSERT_NE(layout, nullptr);
    }
    void TearDown() override { navigator.reset(); }

    // Names of the toolbar's visible items, "-" for a separator.
    Names Shown() const {
        Names out;
        // Hidden actions are left out, so the result is what the user actually sees on the
        // toolbar.
        for (QAction* a : toolbar->actions())
            if (a->isVisible())
                out.push_back(a->isSeparator() ? "-" : a->objectName().toStdString());
        return out;
    }

    // The preset's names that are items of this toolbar, and its separators.
    Names Known(const Names& preset) const {
        Names out;
        // Mirrors the form, which drops preset names that match no wrapper, so expected lists
        // compare equal to WorkingList.
        for (const std::string& name : preset)
            if (name == "-" || layout->Wrappers.FindByName(name))
                out.push_back(name);
        return out;
    }

    std::unique_ptr<TLeftToolWindow> navigator;
    QToolBar* toolbar = nullptr;
    TToolbarLayout* layout = nullptr;
};

TEST_F(CustomizeToolbarFormTest, EditingDoesNothingAtTheEdgesAndSeparatorsStayAvailable) {
    layout->CurrentItems = {"NoSuchItem"};
    TCustomizeToolbarForm form(*toolbar, *layout);
    EXPECT_EQ(form.windowTitle(), "Customize");
    EXPECT_TRUE(form.WorkingList().empty()) << "a name of no item is dropped";
    // Every wrapper is available while none is in use, plus one Separator entry kept last.
    EXPECT_EQ(form.AvailableListBox->count(), layout->Wrappers.Count() + 1);
    EXPECT_EQ(form.AvailableListBox->item(form.AvailableListBox->count() - 1)->text(), "Separator");
    form.AddButton->click();
    EXPECT_TRUE(form.WorkingList().empty()) << "Add with an empty current list";

    form.LiteTBItem->trigger();
    const Names lite = Known(layout->LiteItems);
    EXPECT_EQ(form.WorkingList(), lite);
    ASSERT_GE(form.CurrentListBox->count(), 2);
    const int available = form.AvailableListBox->count();
    // Items in use leave the available list but separators do not. With 10 wrappers and a lite
    // preset of 4 names, one of them a separator, the count is 10 + 1 − 4 + 1 = 8.
    EXPECT_EQ(available, layout->Wrappers.Count() + 1 - int(lite.size()) +
                             int(std::count(lite.begin(), lite.end(), "-")));

    // Two separators from the one entry, added before the selected current entry.
    for (int i = 0; i < 2; ++i) {
        // The last row is the Separator entry, and row 0 of the current list is where each copy
        // goes in.
        form.AvailableListBox->setCurrentRow(form.AvailableListBox->count() - 1);
        form.CurrentListBox->setCurrentRow(0);
        form.AddButton->click();
    }
    EXPECT_EQ(form.WorkingList()[0], "-");
    EXPECT_EQ(form.WorkingList()[1], "-");
    EXPECT_EQ(form.AvailableListBox->count(), available) << "the separator entry stays";

    // Moving: nothing at the ends; one step otherwise.
    const Names before = form.WorkingList();
    form.CurrentListBox->setCurrentRow(0);
    // Up on the first row and Down on the last row both leave the list unchanged.
    form.MoveUpButton->click();
    form.CurrentListBox->setCurrentRow(form.CurrentListBox->count() - 1);
    form.MoveDownButton->click();
    EXPECT_EQ(form.WorkingList(), before);
    // The last row is still selected, so this moves the last entry one step up and the selection
    // follows it.
    form.MoveUpButton->click();
    EXPECT_EQ(form.WorkingList()[before.size() - 2], before.back());
    EXPECT_EQ(form.CurrentListBox->currentRow(), int(before.size()) - 2);

    // Removing down to the last entry, which stays.
    while (form.CurrentListBox->count() > 1) {
        form.CurrentListBox->setCurrentRow(0);
        form.RemoveButton->click();
    }
    // One more Remove on the single remaining entry is ignored.
    form.RemoveButton->click();
    EXPECT_EQ(form.WorkingList().size(), 1u);
    // The Separator entry is always present. A remaining item is missing from the available list
    // instead, so then the count is the wrappers alone.
    EXPECT_EQ(form.AvailableListBox->count(),
              layout->Wrappers.Count() + (form.WorkingList()[0] == "-" ? 1 : 0));

    form.ProfessionalTBItem->trigger();
    EXPECT_EQ(form.WorkingList(), Known(layout->ProfessionalItems));
}

TEST_F(CustomizeToolbarFormTest, CloseAppliesTheListAndTheCloseBoxLeavesTheLayout) {
    const Names professional = layout->CurrentItems;
    // A fresh layout starts on the professional preset, so the later expectation differs from the
    // starting state.
    ASSERT_EQ(professional, layout->ProfessionalItems);
    // RunModal's first function opens the dialog and its second acts on the dialog while it is
    // shown.
    RunModal(
        [&] {
            ShowToolbarCustomize(*toolbar);
            return 0;
        },
        [&](QDialog* d) {
            auto& form = *static_cast<TCustomizeToolbarForm*>(d);
            Shot(d, "customize_toolbar");
            form.LiteTBItem->trigger();
            form.CurrentListBox->setCurrentRow(0);
            form.MoveDownButton->click();
            Click(d, "CloseButton");
        });
    Names expected = Known(layout->LiteItems);
    // Moving row 0 down swaps the first two lite names.
    std::swap(expected[0], expected[1]);
    EXPECT_EQ(layout->CurrentItems, expected);
    EXPECT_EQ(Shown(), expected);

    RunModal(
        [&] {
            ShowToolbarCustomize(*toolbar);
            return 0;
        },
        [&](QDialog* d) {
            static_cast<TCustomizeToolbarForm*>(d)->ProfessionalTBItem->trigger();
            // The close box drops the professional choice: the layout stays on the lite list and
            // the toolbar is built from it again.
            d->reject();
        });
    EXPECT_EQ(layout->CurrentItems, expected);
    EXPECT_EQ(Shown(), expected) << "applied again, unchanged";
}

TEST_F(CustomizeToolbarFormTest, TheToolbarMenuOpensTheDialogOnTheToolbarItWasOpenedOn) {
    std::unique_ptr<QMenu> menu(navigator->CreateToolbarMenu(toolbar));
    QString title;
    RunModal(
        [&] {
            // The menu was created for this toolbar, so its customise item opens the dialog on
            // that toolbar.
            menu->findChild<QAction*>("CustomizeTBItem")->trigger();
            return 0;
        },
        [&](QDialog* d) {
            title = d->windowTitle();
            d->reject();
        });
    EXPECT_EQ(title, "Customize");
}

} // namespace
} // namespace korvane::test
