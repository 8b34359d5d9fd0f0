/*
 * Checks the information dialog that gathers messages from any thread into one window. AddMessage
 * only queues work on the main-thread queue, so the window appears only after DrainMainThreadQueue
 * runs on the test's thread. Messages join with line feeds while the window is open. Closing with
 * OK clears the list, so the next message opens the window alone. ShowTextModal appends and
 * returns 0 at once when the dialog is already shown; otherwise it runs modally.
 */
#include "support/DialogTestKit.h"

#include "core/MainThread.h"
#include "core/ui/InformationDialog.h"
#include "core/ui/SelfSizingControls.h"

#include <thread>

using namespace korvane;
using namespace korvane::test;

TEST(InformationDialog, MessagesFromWorkersCollectInOneWindowInOrder) {
    for (const char* text : {"Market closed", "Order 1021 was rejected", "Connection restored"}) {
        // Joining each worker before starting the next fixes the order the messages are queued in.
        std::thread worker([text] { TInformationDialog::AddMessage(text); });
        worker.join();
    }
    EXPECT_FALSE(InformationDialog().isVisible());
    DrainMainThreadQueue();
    TInformationDialog& d = InformationDialog();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.MsgLabel->text(),
              QStringLiteral("Market closed\nOrder 1021 was rejected\nConnection restored"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Information"));
    // Three non-empty lines, each the font height plus 4, as TlayoutLabel sizes itself.
    EXPECT_EQ(d.MsgLabel->height(), 3 * (QFontMetrics(d.MsgLabel->font()).height() + 4));
    ExpectTidy(&d);
    Shot(&d, "information-dialog");

    // While open, a new message goes below the others.
    std::thread([] { TInformationDialog::AddMessage("Market open"); }).join();
    DrainMainThreadQueue();
    EXPECT_TRUE(d.MsgLabel->text().endsWith(QStringLiteral("Connection restored\nMarket open")));
    ExpectTidy(&d);

    // Closing clears the list; the next message opens the window with that message alone.
    d.OkBitBtn->click();
    EXPECT_FALSE(d.isVisible());
    // Called from the main thread, AddMessage still only queues, so the window opens on the next
    // drain.
    TInformationDialog::AddMessage("Password changed");
    DrainMainThreadQueue();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.MsgLabel->text(), QStringLiteral("Password changed"));
    d.close();
}

TEST(InformationDialog, ShowTextModalWhileOpenAppendsAndReturnsZero) {
    TInformationDialog d;
    d.ShowText(QStringLiteral("First"));
    // The dialog is already shown, so the text is appended and 0 comes back without waiting for a
    // button.
    EXPECT_EQ(d.ShowTextModal(QStringLiteral("Second")), 0);
    EXPECT_EQ(d.MsgLabel->text(), QStringLiteral("First\nSecond"));
    d.close();
    const int result = RunModal([&] { return d.ShowTextModal(QStringLiteral("Third")); },
                                [](QDialog* dialog) { Click(dialog, "OkBitBtn"); });
    EXPECT_EQ(result, mrOk);
    // The modal run ends with OK, which clears the text again.
    EXPECT_EQ(d.MsgLabel->text(), QString());
}
