// The quotes spreadsheet against the simulated server: live quotes moving in the grid, what
// one click on a rate sends for the marked accounts, and what the click delay holds back.
#include "grids/ui/SpreadSheetFrame.h"

#include "market/AccountContainer.h"
#include "market/InstrumentContainer.h"
#include "platform/TickCount.h"
#include "settings/ProgramOptions.h"
#include "support/DialogTestKit.h"
#include "trading/DemoSessionFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

std::string SentQuery(const DemoRequest& r) {
    return r.Query.substr(0, r.Query.find("&_reqid="));
}

class SpreadSheetLiveTest : public DemoSessionTest {
protected:
    void SetUp() override { DemoSessionTest::SetUp(); }
    void TearDown() override {
        frame.reset();
        SetOneClickMode(0);
        DemoSessionTest::TearDown();
    }

    // A left press and release on a cell with the tick counter at `ms`.
    void ClickAt(int row, int column, uint32_t ms, Qt::MouseButton button = Qt::LeftButton) {
        SetTickCountBiasForTests(0);
        SetTickCountBiasForTests(ms - GetTickCount() + 10'000'000u);
        QTreeView* tree = frame->VST();
        const QPoint at = tree->visualRect(tree->model()->index(row, column)).center();
        const QPoint global = tree->viewport()->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &press);
        QApplication::sendEvent(tree->viewport(), &release);
    }
    size_t SentCount() {
        WaitForALaterRequest();
        return server->RequestsFor("doPlaceEntryOrder").size();
    }

    void ShowFrame() {
        frame = std::make_unique<TSpreadSheetFrame>();
        frame->ResetOrder();
        frame->resize(460, 300);
        frame->show();
        frame->RefreshRows();
    }

    std::unique_ptr<TSpreadSheetFrame> frame;
};

TEST_F(SpreadSheetLiveTest, BatchesMoveTheRatesAndLightTheFreshPairs) {
    LogIn();
    ShowFrame();
    ASSERT_GT(frame->VST()->model()->rowCount(), 0);
    for (int i = 0; i < 6; ++i)
        Poll();
    PumpUntil([] { return false; }, 50); // the posted refresh
    int moved = 0;
    for (const TDealingRatesModel* m : frame->Rows())
        moved += m->BuyDirection != 0 || m->SellDirection != 0;
    EXPECT_GT(moved, 0);
    EXPECT_GT(frame->LatestBatchTime(), 1.0);
    EXPECT_NE(frame->ShortTimeText(), ":");
    if (const char* dir = std::getenv("KORVANE_SHOTS"))
        frame->grab().save(QString::fromUtf8(dir) + "/spreadsheet-live.png");
}

TEST_F(SpreadSheetLiveTest, AskClickSendsOneOrderPerMarkedAccountAndTheDelayHoldsRepeats) {
    LogIn();
    // Accounts A (ratio 2, 1.5 lots) and B (ratio 1, 2.5 lots) marked; the others not.
    for (int i = 0; i < AccountContainer().Count(); ++i)
        AccountContainer().Items(i).SetSelected(false);
    TAccountModel* a = AccountContainer().FindAccountById("5001");
    TAccountModel* b = AccountContainer().FindAccountById("5002");
    ASSERT_TRUE(a && b);
    a->SetSelected(true);
    b->SetSelected(true);
    a->TR = "1.5";
    b->TR = "2.5";
    a->Ratio = 2;
    b->Ratio = 1;

    ShowFrame();
    SetOneClickMode(1);
    frame->ApplyTradingMode();
    ASSERT_GT(frame->VST()->model()->rowCount(), 0);
    const TDealingRatesModel& quote = *frame->Rows().front();
    ASSERT_TRUE(InstrumentContainer().FindByCurrencies(quote.Ccy1, quote.Ccy2)->Checked());

    ClickAt(0, 2, 0, Qt::RightButton); // a right click never trades
    EXPECT_EQ(SentCount(), 0u);
    ClickAt(0, 2, 100);
    PumpUntil([&] { return server->RequestsFor("doPlaceEntryOrder").size() >= 2; });
    auto sent = server->RequestsFor("doPlaceEntryOrder");
    ASSERT_EQ(sent.size(), 2u);
    std::sort(sent.begin(), sent.end(), [](const auto& x, const auto& y) { return x.Query < y.Query; });
    const std::string pair = "&ccy1=" + quote.Ccy1 + "&ccy2=" + quote.Ccy2;
    EXPECT_EQ(SentQuery(sent[0]).substr(0, SentQuery(sent[0]).find("&rate=")),
              "account=5001" + pair + "&amount=300000");
    EXPECT_EQ(SentQuery(sent[1]).substr(0, SentQuery(sent[1]).find("&rate=")),
              "account=5002" + pair + "&amount=250000");
    for (const DemoRequest& r : sent)
        EXPECT_NE(SentQuery(r).find("&duration=0&execution=0&unit=CURRENCY&sb=B&neg=Y&sep=Y&trader_range=0&"
                                    "cond_type=I"),
                  std::string::npos)
            << r.Query;

    // Clicks at 1.5 s and 3.0 s after the first are held back; one at 5.1 s goes out.
    ClickAt(0, 2, 1600);
    ClickAt(0, 2, 3100);
    EXPECT_EQ(SentCount(), 2u);
    ClickAt(0, 2, 5200);
    PumpUntil([&] { return server->RequestsFor("doPlaceEntryOrder").size() >= 4; });
    EXPECT_EQ(server->RequestsFor("doPlaceEntryOrder").size(), 4u);
}

TEST_F(SpreadSheetLiveTest, RateClickWithoutOneClickPlacesThroughTheNewPositionDialog) {
    LogIn();
    TProgramOptions* options = ProgramOptions() ? ProgramOptions() : CreateProgramOptions(nullptr);
    const bool confirmations = options->GetBoolDef("OrderConfirmations", true);
    options->SetBool("OrderConfirmations", false);
    for (int i = 0; i < AccountContainer().Count(); ++i)
        AccountContainer().Items(i).SetSelected(AccountContainer().Items(i).acct_id == "5001");
    AccountContainer().FindAccountById("5001")->TR = "2";
    ShowFrame();
    const TDealingRatesModel& quote = *frame->Rows().front();
    bool dialogShown = false;
    RunModal(
        [&] {
            ClickAt(0, 1, 0); // the bid: a sell
            return 0;
        },
        [&](QDialog* d) {
            dialogShown = d->objectName() == "Proposal_Win";
            // Typed over the account's default of two lots.
            d->findChild<QLineEdit*>(QStringLiteral("Volume_Edit"))->setText(QStringLiteral("1.5"));
            Click(d, "ButtonOK");
        });
    EXPECT_TRUE(dialogShown);
    const auto sent = [&] {
        PumpUntil([&] { return !server->RequestsFor("doPlaceEntryOrder").empty(); });
        return server->RequestsFor("doPlaceEntryOrder");
    }();
    options->SetBool("OrderConfirmations", confirmations);
    ASSERT_EQ(sent.size(), 1u);
    const std::string query = SentQuery(sent[0]);
    EXPECT_EQ(query.substr(0, query.find("&rate=")),
              "account=5001&ccy1=" + quote.Ccy1 + "&ccy2=" + quote.Ccy2 + "&amount=150000");
    EXPECT_NE(query.find("&sb=S&"), std::string::npos) << query;
}

} // namespace
