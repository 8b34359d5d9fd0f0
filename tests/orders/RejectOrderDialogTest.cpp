#include "OrdersFixture.h"
#include "support/DialogTestKit.h"
#include "support/ScopedSeam.h"

#include "core/ErrorsLog.h"
#include "core/MainThread.h"
#include "core/ui/InformationDialog.h"
#include "core/ui/SelfSizingControls.h"
#include "market/SettingsContainer.h"
#include "orders/ui/RejectOrderDialog.h"
#include "server/CommandResult.h"

#include <QMessageBox>

using namespace korvane;
using namespace korvane::test;

namespace {

IOrderListModelPtr Requoted(const std::string& number, const std::string& side, const std::string& rate) {
    auto order = std::make_shared<TOrderListModel>();
    order->SetOrderNumber(number);
    order->SetOrderId("O" + number);
    order->SetCcy1("EUR");
    order->SetCcy2("USD");
    order->SetAmount("100000");
    order->SetSide(TradeSideOfText(side).value());
    order->SetRateText(rate);
    return order;
}

std::string Shown(const TRejectOrderDialog& d) {
    return d.MsgLabel->Caption().toStdString();
}

class RejectOrderDialogTest : public OrderEntryTest {
protected:
    void SetUp() override {
        OrderEntryTest::SetUp();
        SettingsContainer().GetSetting("TRADER_RESPONSE_TIMEOUT").Value = "5";
    }
    TRejectOrderDialog dialog;
};

} // namespace

TEST_F(RejectOrderDialogTest, CountsDownAndExpiryNamesTheExpiredOrderWhileTheNextIsShown) {
    dialog.EnqueueRequote(Requoted("77", "B", "1.2345"));
    dialog.EnqueueRequote(Requoted("78", "S", "1.2340"));
    // A batch reports a re-quote by two rules: each order is asked about once.
    dialog.EnqueueRequote(Requoted("77", "B", "1.2345"));
    dialog.EnqueueRequote(Requoted("78", "S", "1.2340"));
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Order 77 rejected");
    EXPECT_EQ(dialog.findChild<TlayoutBitBtn*>("Accept_BitBtn")->text().toStdString(), "Accept new price");
    EXPECT_EQ(dialog.findChild<TlayoutBitBtn*>("Delete_BitBtn")->text().toStdString(), "Delete order");
    Shot(&dialog, "requote");

    std::vector<std::string> timers;
    for (int i = 0; i < 6; ++i) {
        const std::string text = Shown(dialog);
        const auto at = text.find("within ");
        timers.push_back(text.substr(at + 7, text.find(' ', at + 7) - at - 7));
        if (i < 5)
            dialog.Tick();
    }
    EXPECT_EQ(timers, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    EXPECT_EQ(Shown(dialog), "Market price on EUR/USD has changed! New price is 1.2345 Plase confirm or reject the "
                             "new price immediately! (Your order will within 0 second)");

    dialog.Tick(); // one second after 0
    auto* box = dialog.findChild<QMessageBox*>("RequoteExpiredBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle().toStdString(), "Information");
    EXPECT_EQ(box->text().toStdString(), "Reaction time limit has expired.\r\n\r\nOffer to Buy EUR/USD at 1.2345 "
                                         "was cancelled by the system due to the market price change.");
    box->close();
    // The second order has its own full countdown.
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Order 78 rejected");
    EXPECT_EQ(dialog.Remaining(), 5);

    Click(&dialog, "Delete_BitBtn");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.CurrentOrder(), nullptr);
}

TEST_F(RejectOrderDialogTest, AMissingTimeoutKeepsTheLastLength) {
    SettingsContainer().Clear();
    dialog.EnqueueRequote(Requoted("1", "B", "1.2"));
    EXPECT_EQ(dialog.Remaining(), 10);
    Click(&dialog, "Delete_BitBtn");
    SettingsContainer().GetSetting("TRADER_RESPONSE_TIMEOUT").Value = "3";
    dialog.EnqueueRequote(Requoted("2", "B", "1.2"));
    Click(&dialog, "Delete_BitBtn");
    SettingsContainer().Clear();
    dialog.EnqueueRequote(Requoted("3", "B", "1.2"));
    EXPECT_EQ(dialog.Remaining(), 3);
    Click(&dialog, "Delete_BitBtn");
}

TEST_F(RejectOrderDialogTest, AcceptanceRepliesGoToTheErrorsLogOrTheInformationWindow) {
    struct TErrors : IErrorsLogViewer {
        std::vector<std::string> lines;
        void ShowError(const std::string& text, int) override { lines.push_back(text); }
    } viewer;
    std::vector<std::string>& errors = viewer.lines;
    test::ScopedSeam<IErrorsLogViewer> bound(&viewer);
    InformationDialog().hide();
    struct Case {
        std::string reply;
        bool xml;
        std::string error;
        bool information;
    };
    for (const Case& c : std::vector<Case>{{"<error message='Price moved'/>", true, "Error: Price moved", false},
                                           {"<result/>", true, "", true},
                                           {"<ok/>", true, "", false},
                                           {"not xml", false, "", false}}) {
        errors.clear();
        auto result = std::make_shared<TKOCommandResult>();
        result->Reply = c.reply;
        result->XmlParsed = c.xml && result->Document.load_string(c.reply.c_str());
        dialog.OnAccept(result);
        DrainMainThreadQueue();
        QApplication::processEvents();
        EXPECT_EQ(errors, c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error})
            << c.reply;
        EXPECT_EQ(InformationDialog().isVisible(), c.information) << c.reply;
        if (c.information) {
            EXPECT_NE(InformationDialog().Text().toStdString().find("Your order cannot be processed at this time."),
                      std::string::npos);
        }
        InformationDialog().hide();
    }
}
