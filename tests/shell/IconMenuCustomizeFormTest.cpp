// The tray menu dialog and the tray menu built from the navigator's menu bar.
#include "shell/IconMenuCustomizeForm.h"
#include "shell/DesktopManager.h"
#include "shell/NavigatorWindow.h"
#include "shell/TrayItemList.h"
#include "shell/TrayMenu.h"
#include "support/DialogTestKit.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

using Names = std::vector<std::string>;

// Each test gets a fresh desktop manager and navigator, whose menu bar supplies every item name
// and text, plus the tray name list, the tray menu that rebuilds fill and a count of rebuilds.
class IconMenuCustomizeFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateDesktopManager();
        navigator = std::make_unique<TLeftToolWindow>();
    }
    // Resetting here destroys the navigator before the tray list and menu; by member order alone
    // it would be destroyed after them.
    void TearDown() override { navigator.reset(); }

    const QMenuBar& Bar() const { return *navigator->menuBar(); }
    // Runs the dialog on the list; `drive` ends it.
    int Run(const std::function<void(TIconMenuCustomizeForm&)>& drive) {
        // RunModal runs Execute; the second lambda gets the open dialog and must end it, and the
        // modal result is returned, e.g. mrCancel after reject.
        return RunModal([&] { return TIconMenuCustomizeForm::Execute(Bar(), tray, [this] { Rebuild(); }); },
                        [&](QDialog* d) { drive(*static_cast<TIconMenuCustomizeForm*>(d)); });
    }
    // The callback the dialog gets: it counts its calls and rebuilds the tray menu from the stored
    // names, so a test sees whether closing reached it.
    void Rebuild() {
        ++rebuilds;
        RebuildTrayMenu(menu, tray.Names(), Bar());
    }
    static QStringList Texts(const QListWidget& list) {
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            out << list.item(i)->text();
        return out;
    }

    std::unique_ptr<TLeftToolWindow> navigator;
    TTrayItemList tray;
    QMenu menu;
    int rebuilds = 0;
};

TEST_F(IconMenuCustomizeFormTest, OffersTheMenuBarItemsNotCurrentAndResetGivesTheDefaults) {
    // Of the 28 names, all but the separator must exist on the navigator's menu bar.
    ASSERT_EQ(TrayMenuAvailableItems().size(), 28u);
    for (const std::string& name : TrayMenuAvailableItems()) {
        if (name != TraySeparatorName) {
            EXPECT_NE(FindToolbarItem(name, Bar()), nullptr) << name;
        }
    }
    tray.SetNames({"LoginTBItem", "NoSuchItem", "SeparatorItem", "ExitTBItem"});
    TIconMenuCustomizeForm form(Bar(), tray, [this] { Rebuild(); });
    EXPECT_EQ(form.windowTitle(), "Customize Tray Icon Menu");
    // Current entries show the action texts with '&' removed, and "NoSuchItem" has no entry, so
    // three of the four names appear.
    EXPECT_EQ(Texts(*form.CurrentListBox),
              QStringList({navigator->ActionByName("LoginTBItem")->text().remove('&'), "Separator",
                           navigator->ActionByName("ExitTBItem")->text().remove('&')}));
    // 28 less Login and Exit; the separator is never taken out of the available list and stays at
    // row 0.
    EXPECT_EQ(form.AvailableListBox->count(), 28 - 2);
    EXPECT_EQ(form.AvailableListBox->item(0)->text(), "Separator");
    EXPECT_EQ(TItemListsForm::Names(*form.AvailableListBox)[1], "OpenNewChartTBSubItem");

    form.ResetButton->click();
    // Reset gives 31 entries from 28 names: the seven names left available include the separator,
    // so 21 other names are current and the remaining 10 entries are separators.
    EXPECT_EQ(TItemListsForm::Names(*form.CurrentListBox), TrayMenuDefaultItems());
    EXPECT_EQ(form.CurrentListBox->count(), 31);
    EXPECT_EQ(TItemListsForm::Names(*form.AvailableListBox),
              Names({"SeparatorItem", "OpenNewChartTBSubItem", "RecentlyViewedChartsTBSubmenuItem",
                     "autoArrangeTBItem", "AutoVArrangeTBItem", "MosaicTBItem", "aboutTBItem"}));
}

TEST_F(IconMenuCustomizeFormTest, EditingMovesItemsBetweenTheListsAndSeparatorsStay) {
    tray.SetNames({"LoginTBItem", "ExitTBItem"});
    TIconMenuCustomizeForm form(Bar(), tray, {});
    const int available = form.AvailableListBox->count();
    // The separator twice, before the selected entry.
    for (int i = 0; i < 2; ++i) {
        form.AvailableListBox->setCurrentRow(0);
        form.CurrentListBox->setCurrentRow(1);
        form.AddButton->click();
    }
    EXPECT_EQ(TItemListsForm::Names(*form.CurrentListBox),
              Names({"LoginTBItem", "SeparatorItem", "SeparatorItem", "ExitTBItem"}));
    EXPECT_EQ(form.AvailableListBox->count(), available);

    // An item added with no current selection goes last and leaves the available list.
    form.AvailableListBox->setCurrentRow(available - 1);
    const std::string last = TItemListsForm::Names(*form.AvailableListBox).back();
    // With no current row the item is appended, here at row 4 after Login, two separators and
    // Exit, and the available selection moves back one row because the removed row was last.
    form.CurrentListBox->setCurrentRow(-1);
    form.AddButton->click();
    EXPECT_EQ(TItemListsForm::Names(*form.CurrentListBox).back(), last);
    EXPECT_EQ(form.CurrentListBox->currentRow(), 4);
    EXPECT_EQ(form.AvailableListBox->count(), available - 1);
    EXPECT_EQ(form.AvailableListBox->currentRow(), available - 2) << "the previous one when it was last";

    // Removing: a separator is dropped; an item goes back after the selected separator entry.
    form.CurrentListBox->setCurrentRow(1);
    // Removing the separator at row 1 drops it, so the available count stays at available - 1.
    form.RemoveButton->click();
    EXPECT_EQ(form.AvailableListBox->count(), available - 1);
    form.AvailableListBox->setCurrentRow(0);
    form.CurrentListBox->setCurrentRow(0);
    // Login goes back right after the selected available row 0, the separator, so it lands at row
    // 1 and becomes selected.
    form.RemoveButton->click();
    EXPECT_EQ(TItemListsForm::Names(*form.AvailableListBox)[1], "LoginTBItem");
    EXPECT_EQ(form.AvailableListBox->currentRow(), 1);
    EXPECT_EQ(TItemListsForm::Names(*form.CurrentListBox), Names({"SeparatorItem", "ExitTBItem", last}));

    form.CurrentListBox->setCurrentRow(0);
    // Moving up from the first row and down from the last change nothing; moving up from row 2
    // then swaps the last item with Exit.
    form.MoveUpButton->click();
    form.CurrentListBox->setCurrentRow(2);
    form.MoveDownButton->click();
    EXPECT_EQ(TItemListsForm::Names(*form.CurrentListBox), Names({"SeparatorItem", "ExitTBItem", last}));
    form.MoveUpButton->click();
    EXPECT_EQ(TItemListsForm::Names(*form.CurrentListBox), Names({"SeparatorItem", last, "ExitTBItem"}));
}

TEST_F(IconMenuCustomizeFormTest, CloseStoresTheListAndRebuildsTheMenuTheCloseBoxChangesNothing) {
    tray.SetNames({"NoSuchItem", "LoginTBItem", "SeparatorItem", "SeparatorItem", "CustomizeIconMenuTBItem"});
    // Reset followed by reject returns mrCancel, keeps the stored names, unknown one included, and
    // never calls the rebuild callback.
    EXPECT_EQ(Run([](TIconMenuCustomizeForm& form) {
                  form.ResetButton->click();
                  form.reject();
              }),
              mrCancel);
    EXPECT_EQ(tray.Names().front(), "NoSuchItem");
    EXPECT_EQ(rebuilds, 0);

    Run([](TIconMenuCustomizeForm& form) {
        Shot(&form, "customize_tray_menu");
        form.CloseButton->click();
    });
    EXPECT_EQ(tray.Names(),
              Names({"LoginTBItem", "SeparatorItem", "SeparatorItem", "CustomizeIconMenuTBItem"}))
        << "the unknown name is dropped at OK";
    // Four actions for four stored names, the two separator names giving separators at rows 1 and
    // 2.
    ASSERT_EQ(menu.actions().size(), 4);
    EXPECT_TRUE(menu.actions()[1]->isSeparator());
    EXPECT_TRUE(menu.actions()[2]->isSeparator());

    // A copy runs its item and carries the item's tag + 10000; the hidden item is shown.
    QAction* source = navigator->ActionByName("CustomizeIconMenuTBItem");
    // With Tag 7 on the source, the copy built by the rebuild carries 7 + 10000 = 10007.
    source->setProperty("Tag", 7);
    RebuildTrayMenu(menu, tray.Names(), Bar());
    QAction* copy = menu.actions()[3];
    EXPECT_EQ(copy->property("Tag").toInt(), 10007);
    EXPECT_TRUE(copy->isVisible());
    EXPECT_TRUE(copy->isEnabled());
    int runs = 0;
    QObject::connect(source, &QAction::triggered, [&] { ++runs; });
    // Triggering the copy fires the source action's triggered signal once.
    copy->trigger();
    EXPECT_EQ(runs, 1);

    Run([](TIconMenuCustomizeForm& form) {
        // Every entry is removed from the top; closing then stores an empty list and the rebuild
        // leaves the menu with no actions.
        while (form.CurrentListBox->count() > 0) {
            form.CurrentListBox->setCurrentRow(0);
            form.RemoveButton->click();
        }
        form.CloseButton->click();
    });
    EXPECT_TRUE(tray.Names().empty());
    EXPECT_TRUE(menu.actions().isEmpty());
}

TEST_F(IconMenuCustomizeFormTest, SubmenuCopiesFillFromTheNavigatorsSubmenuWhenOpened) {
    RebuildTrayMenu(menu, {"DesktopTemplatesTBSubItem"}, Bar());
    ASSERT_EQ(menu.actions().size(), 1);
    QMenu* sub = menu.actions()[0]->menu();
    ASSERT_NE(sub, nullptr);
    // The copy is filled when aboutToShow is emitted, so its texts are read only after the signal.
    emit sub->aboutToShow();
    QStringList texts;
    for (QAction* a : sub->actions())
        if (!a->isSeparator())
            texts << a->text();
    EXPECT_TRUE(texts.contains("Default Desktop Template")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Save Desktop Template"));
}

} // namespace
} // namespace korvane::test
