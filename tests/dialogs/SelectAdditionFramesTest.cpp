// "Select frames": the offered frames by caption, checked where shown, and the chosen names
// handed back after OK and after Cancel alike.
#include "dialogs/DialogsFixture.h"

#include "dialogs/SelectAdditionFrames.h"

#include <QListWidget>

using namespace korvane;
using namespace korvane::test;

namespace {

const std::vector<std::string> OfferedFrames{"Accounts", "Spreadsheet long", "Open positions", "Order list",
                                             "Summary by accounts"};

class SelectAdditionFramesTest : public DialogsTest {
protected:
    // Runs the dialog modally: the first lambda opens it with the offered and shown names and the
    // fixture's `chosen` as the list to fill, and the second receives the dialog while it is up
    // and passes it to `drive`, which must close it. A failed ASSERT_NE returns only from that
    // lambda, so `drive` is skipped.
    int Select(const std::vector<std::string>& offered, const std::vector<std::string>& shown,
               const std::function<void(TSelectAdditionFrames&)>& drive) {
        return RunModal([&] { return ShowSelectAdditionFrames(offered, shown, chosen); },
                        [&](QDialog* d) {
                            auto* dialog = qobject_cast<TSelectAdditionFrames*>(d);
                            ASSERT_NE(dialog, nullptr);
                            drive(*dialog);
                        });
    }
    // Flips one row's check state by index. Rows follow the order of OfferedFrames, so row 4 is
    // "Summary by accounts" whatever caption it shows.
    static void Toggle(TSelectAdditionFrames& d, int row) {
        QListWidgetItem* item = d.FramesCheckListBox->item(row);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    // Starts non-empty so each test shows the dialog replaces the list rather than appending to
    // it; "left over" is in no expected result.
    std::vector<std::string> chosen{"left over"};
};

} // namespace

TEST_F(SelectAdditionFramesTest, ListsCaptionsCheckedWhereShownAndOkHandsBackTheCheckedNames) {
    const int result =
        Select(OfferedFrames, {"Order list", "Spreadsheet long", "Gone"}, [](TSelectAdditionFrames& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "Select frames");
            EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
            ASSERT_EQ(d.FramesCheckListBox->count(), 5);
            std::vector<std::string> captions;
            for (int i = 0; i < 5; ++i)
                captions.push_back(d.FramesCheckListBox->item(i)->text().toStdString());
            EXPECT_EQ(captions, (std::vector<std::string>{"Accounts", "Spreadsheet", "Open Position",
                                                          "Orders", "Summary by accounts"}));
            EXPECT_EQ(d.FramesCheckListBox->item(1)->checkState(), Qt::Checked);
            EXPECT_EQ(d.FramesCheckListBox->item(3)->checkState(), Qt::Checked);
            EXPECT_EQ(d.FramesCheckListBox->item(0)->checkState(), Qt::Unchecked);
            // Checking row 4 and unchecking row 1 leaves rows 3 and 4. OK must hand back their
            // names in offered order: "Order list", then "Summary by accounts".
            Toggle(d, 4);
            Toggle(d, 1);
            Click(&d, "OKButton");
        });
    EXPECT_EQ(result, mrOk);
    // "Gone" is no longer offered, so it is not chosen: the window removes it.
    EXPECT_EQ(chosen, (std::vector<std::string>{"Order list", "Summary by accounts"}));
}

TEST_F(SelectAdditionFramesTest, CancelStillFillsTheChosenList) {
    const int result = Select(OfferedFrames, {"Accounts"}, [](TSelectAdditionFrames& d) {
        // "Accounts" starts checked and row 2 ("Open positions") is checked here. Both names come
        // back although the result is mrCancel, so Cancel fills the list as well.
        Toggle(d, 2);
        Click(&d, "CancelButton");
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(chosen, (std::vector<std::string>{"Accounts", "Open positions"}));
}
