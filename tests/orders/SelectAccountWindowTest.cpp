#include "OrdersFixture.h"
#include "support/DialogTestKit.h"

#include "market/AccountContainer.h"
#include "orders/ui/SelectAccountWindow.h"

#include <QListWidget>

namespace korvane::test {
namespace {

class SelectAccountWindowTest : public OrderEntryTest {
protected:
    static void Open(const std::function<void(QDialog*)>& drive) {
        RunModal(
            [] {
                ShowSelectAccountWindow(nullptr);
                return 0;
            },
            drive);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(SelectAccountWindowTest, NothingCheckedKeepsTheWindowAndEveryMark) {
    LoadBalances({"1000", "2000"});
    TMessageBoxWatch boxes;
    bool stillOpen = false;
    bool secondIsSame = false;
    Open([&](QDialog* d) {
        auto* window = qobject_cast<TSelectAccountWindow*>(d);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), "Select accounts");
        QListWidget* list = window->Frame()->CheckList();
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), "N1: 1 lot(s)");
        ExpectTidy(d);
        Shot(d, "select-accounts");
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Unchecked);
        Click(d, "OKButton");
        stillOpen = d->isVisible();
        ShowSelectAccountWindow(nullptr); // brings this one forward
        secondIsSame = SelectAccountWindow() == window;
        Click(d, "CancelButton");
    });
    ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"At least one account must be selected!"});
    EXPECT_EQ(boxes.Seen[0].Caption, "Error");
    EXPECT_EQ(boxes.Seen[0].Icon, QMessageBox::NoIcon);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(secondIsSame);
    EXPECT_TRUE(AccountContainer().Items(0).Selected());
    EXPECT_TRUE(AccountContainer().Items(1).Selected());
    EXPECT_EQ(SelectAccountWindow(), nullptr);
}

TEST_F(SelectAccountWindowTest, OkWritesTheCheckedMarks) {
    LoadBalances({"1000", "2000"});
    Open([&](QDialog* d) {
        auto* window = qobject_cast<TSelectAccountWindow*>(d);
        ASSERT_NE(window, nullptr);
        window->Frame()->CheckList()->item(0)->setCheckState(Qt::Unchecked);
        Click(d, "OKButton");
    });
    EXPECT_FALSE(AccountContainer().Items(0).Selected());
    EXPECT_TRUE(AccountContainer().Items(1).Selected());
    EXPECT_EQ(SelectAccountWindow(), nullptr);
}

} // namespace
} // namespace korvane::test
