// The running terminal's tray menu, its activity-log upload, customised from its own "Customize
// TrayIcon Menu" copy, and the help contents on F1.
#include "TerminalFixture.h"

#include "shell/HelpViewer.h"
#include "shell/IconMenuCustomizeForm.h"
#include "shell/NavigatorWindow.h"
#include "shell/TrayItemList.h"

#include <QMenu>
#include <QShortcut>
#include <QTextBrowser>

using namespace korvane;
using namespace korvane::test;

// Starts the terminal logged in as demo and drives its tray menu through two modal dialogs: the
// activity-log upload window is only identified and rejected, while removing the first entry in
// the customisation form must shrink the stored item names and the live menu by one. Firing the
// navigator's F1 shortcut must then show the help contents.
TEST_F(Terminal, TheTrayMenuCustomisesItselfAndF1OpensTheHelpContents) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    StartAndLogInAsDemo(terminal);
    QMenu& tray = *terminal.Application().TrayMenu();
    // Indexing into the menu below relies on all 31 default actions being present, so wait for
    // them first.
    ASSERT_TRUE(PumpUntil([&] { return tray.actions().size() == 31; }));
    // The upload of the activity log opens its window from the default tray menu.
    QAction* upload = tray.actions()[26];
    ASSERT_EQ(upload->objectName(), "ActivityLogUploadTBItem");
    EXPECT_TRUE(upload->isEnabled());
    std::string opened;
    RunModal(
        [&] {
            upload->trigger();
            return 0;
        },
        [&](QDialog* d) {
            opened = d->objectName().toStdString();
            d->reject();
        });
    EXPECT_EQ(opened, "TActivityLogUploadFm");

    QAction* customize = tray.actions()[28];
    ASSERT_EQ(customize->objectName(), "CustomizeIconMenuTBItem");
    EXPECT_TRUE(customize->isEnabled());
    RunModal(
        [&] {
            customize->trigger();
            return 0;
        },
        [&](QDialog* d) {
            auto& form = *static_cast<TIconMenuCustomizeForm*>(d);
            // The form lists the same 31 entries as the menu, so removing row 0 should leave 30.
            ASSERT_EQ(form.CurrentListBox->count(), 31);
            form.CurrentListBox->setCurrentRow(0);
            form.RemoveButton->click();
            form.CloseButton->click();
        });
    // The default names minus the first one, matching the removed row 0.
    const std::vector<std::string> expected(TrayMenuDefaultItems().begin() + 1, TrayMenuDefaultItems().end());
    EXPECT_EQ(terminal.Application().TrayItems().Names(), expected);
    ASSERT_EQ(tray.actions().size(), 30);
    // The entry after the removed item, a separator, now leads the menu.
    EXPECT_TRUE(tray.actions()[0]->isSeparator());

    QShortcut* f1 = nullptr;
    // If several F1 shortcuts exist, the last one found is used.
    for (QShortcut* s : terminal.NavigatorWindow()->findChildren<QShortcut*>())
        if (s->key() == QKeySequence(Qt::Key_F1))
            f1 = s;
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(f1->context(), Qt::ApplicationShortcut) << "F1 in any window of the program";
    emit f1->activated();
    // The help window may appear later, so poll with a longer limit of 3000.
    ASSERT_TRUE(PumpUntil([] { return HelpViewer().Window() && HelpViewer().Window()->isVisible(); }, 3000));
    EXPECT_EQ(HelpViewer().Window()->source().fileName(), "index.html");
    EXPECT_EQ(terminal.Shutdown(), 0);
}
