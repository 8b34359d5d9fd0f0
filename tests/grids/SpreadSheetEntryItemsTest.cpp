// The quotes spreadsheet's entry items open the entry dialog of the kind they name, at the rate
// their caption shows, also when the server gives no minimum distances from the market.
#include "grids/ui/SpreadSheetFrame.h"
#include "market/AccountsFixture.h"
#include "support/DialogTestKit.h"

#include "core/ui/CurrencyMaskEdit.h"
#include "core/ui/MessageWindows.h"
#include "core/ui/SelfSizingControls.h"
#include "orders/AccountAmounts.h"
#include "orders/ui/OrderRequestWinEx.h"
#include "settings/ProgramOptions.h"

#include <QMenu>
#include <QTreeView>

namespace korvane::test {
namespace {

class SpreadSheetEntryItemsTest : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        if (!ProgramOptions())
            CreateProgramOptions(nullptr);
        LoadAccounts("<accounts>" + AccountXml("1", "10000") + "</accounts>");
        frame_ = std::make_unique<TSpreadSheetFrame>();
        frame_->LocalizeCaptions();
        frame_->ResetOrder();
        frame_->resize(460, 320);
        frame_->show();
        frame_->RefreshRows();
    }
    void TearDown() override {
        frame_.reset();
        AccountAmountHolders().clear();
        EntryFrameMemory() = {};
        AccountsTest::TearDown();
    }
    // The popup of the EUR/USD row, as a right click leaves it.
    QAction* EntryItem(const char* name) {
        QTreeView* tree = frame_->VST();
        tree->setCurrentIndex(tree->model()->index(0, 0));
        QMetaObject::invokeMethod(tree, "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
        frame_->PopupMenu()->hide();
        return frame_->PopupMenu()->findChild<QAction*>(QString::fromLatin1(name));
    }

    std::unique_ptr<TSpreadSheetFrame> frame_;
};

// EUR/USD quotes 1.2050 / 1.2052 and no distance settings exist: each default rate is one point
// beyond the market on its kind's side.
TEST_F(SpreadSheetEntryItemsTest, EachItemOpensItsOwnKindWithoutDistanceSettings) {
    struct Case {
        const char* item;
        const char* label;
        const char* rate;
        const char* title;
        const char* sign;
        const char* confirmation; // the start of it, up to the amount in the second currency
    };
    const Case cases[] = {
        {"EntryBuyStop", "Entry Buy Stop", "1.2053", "Entry Stop order.", ">",
         "On account N1 are placing  Stop Entry order to buy 100000EUR(sell "},
        {"EntyBuyLimit", "Enty Buy Limit", "1.2051", "Entry Limit order.", "<",
         "On account N1 are placing  Limit Entry order to buy 100000EUR(sell "},
        {"EntrySellStop", "Entry Sell Stop", "1.2049", "Entry Stop order.", "<",
         "On account N1 are placing  Stop Entry order to sell 100000EUR(buy "},
        {"EntrySellLimit", "Entry Sell Limit", "1.2051", "Entry Limit order.", ">",
         "On account N1 are placing  Limit Entry order to sell 100000EUR(buy "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QAction* item = EntryItem(c.item);
        ASSERT_NE(item, nullptr);
        const std::string rate = Dec(c.rate);
        EXPECT_EQ(item->text().toStdString(), std::string(c.label) + " (" + rate + ")");
        std::string title, sign, rateShown, confirmation;
        RunModal(
            [&] {
                item->trigger();
                return 0;
            },
            [&](QDialog* d) {
                auto* dialog = qobject_cast<TOrderRequestWinEx*>(d);
                ASSERT_NE(dialog, nullptr);
                title = dialog->windowTitle().toStdString();
                sign = dialog->Correlate_Label->text().toStdString();
                rateShown = dialog->Rate_Edit->text().toStdString();
                dialog->Volume_Edit->setText(QStringLiteral("1"));
                OnNextModal<TConfirmWindow>(dialog, [&](TConfirmWindow* w) {
                    confirmation = w->Text().toStdString();
                    Click(w, "CancelBitBtn");
                });
                Click(dialog, "OkBitBtn");
                Click(dialog, "CancelBitBtn");
            });
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(sign, c.sign);
        EXPECT_EQ(rateShown, rate);
        EXPECT_EQ(confirmation.rfind(c.confirmation, 0), 0u) << confirmation;
        EXPECT_TRUE(confirmation.ends_with(" USD) at " + rate)) << confirmation;
    }
}

} // namespace
} // namespace korvane::test
