#include "shell/SaveDesktopForm.h"
#include "core/ui/MessageDlg.h"
#include "shell/DesktopManager.h"
#include "support/DialogTestKit.h"
#include "support/TestHome.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>

namespace korvane {
namespace {

TEST(SaveDesktopForm, RefusesBadNamesAndAsksBeforeOverwriting) {
    std::filesystem::create_directories(TDesktopManager::DesktopsFolder());
    test::WriteFile(TDesktopManager::DesktopFile("Trading"), "<x/>");
    TDesktopManager desktops;
    desktops.Scan();
    std::vector<std::string> boxes;
    std::string name;
    const int result = test::RunModal(
        [&] { return AskDesktopName(desktops, name); },
        [&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Save Desktop Template");
            EXPECT_EQ(d->findChild<QLabel*>("NameLabel")->text(), "Enter new desktop template name:");
            auto* box = d->findChild<QComboBox*>("DesktopNameComboBox");
            EXPECT_EQ(box->count(), 1);
            test::Shot(d, "save_desktop");
            // Each message box is answered as it comes: OK, then No, then Yes.
            const int answers[] = {mrOk, mrNo, mrYes};
            int next = 0;
            for (const char* typed : {"a:b", "trading", "trading"}) {
                box->setCurrentText(typed);
                test::RunModal(
                    [&] {
                        test::Click(d, "ButtonOK");
                        return 0;
                    },
                    [&](QDialog* message) {
                        boxes.push_back(message->findChild<QLabel*>("Message") ? "box" : "dialog");
                        message->done(answers[next++]);
                    });
                if (!d->isVisible())
                    break;
            }
        });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(name, "trading");
    EXPECT_EQ(boxes.size(), 3u);
}

} // namespace
} // namespace korvane
