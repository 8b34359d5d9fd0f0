// The closed positions window against the simulated server: what Submit asks for and what the
// grid shows of the reply, and Submit without a login.
#include "grids/ui/ClosedPositionsFrame.h"
#include "grids/ui/ClosedPositionsWindow.h"

#include "core/ActivityLogSink.h"
#include "market/ClosedPositionContainer.h"
#include "trading/DemoSessionFixture.h"

#include <QDateEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Keeps the first text of each logged message, or an empty string for a message with no texts, so
// a test can check the last line written.
struct LogLines : IActivityLogSink {
    std::vector<std::string> lines;
    void AddMessage(MessageKind, uint8_t, const std::vector<std::string>& texts, TDateTime) override {
        lines.push_back(texts.empty() ? std::string() : texts.front());
    }
};

class ClosedPositionsLive : public DemoSessionTest {
protected:
    void SetUp() override {
        DemoSessionTest::SetUp();
        SetActivityLogSink(log);
    }
    void TearDown() override {
        window.reset();
        ClosedPositionContainer().Clear();
        SetActivityLogSink(nullptr);
        DemoSessionTest::TearDown();
    }
    // Showing the window starts a request of its own, as the log line in the second test shows, so
    // Open waits for Submit to be enabled again before setting the dates.
    void Open(QDate begin, QDate end) {
        window = std::make_unique<TClosedPositionsWindow>();
        window->show();
        PumpUntil([&] { return window->SubmitButton()->isEnabled(); });
        window->StartDateTimePicker()->setDate(begin);
        window->EndDateTimePicker()->setDate(end);
    }
    // Reads one column in displayed order, mapping each view row to its source row, so the result
    // follows the model's current sort.
    std::vector<std::string> Column(const char* field) {
        std::vector<std::string> out;
        TGridModel* m = window->Frame()->Model();
        for (int row = 0; row < m->RowCount(); ++row)
            out.push_back(m->CellText(m->SourceRow(row), window->Frame()->FindColumn(field)));
        return out;
    }
    std::shared_ptr<LogLines> log = std::make_shared<LogLines>();
    std::unique_ptr<TClosedPositionsWindow> window;
};

} // namespace

TEST_F(ClosedPositionsLive, SubmitAsksForTheDaysAndTheGridShowsTheReplyWithItsTotal) {
    LogIn();
    Open(QDate(2025, 12, 11), QDate(2025, 12, 12));
    window->SubmitButton()->click();
    EXPECT_FALSE(window->SubmitButton()->isEnabled()) << "until the reply is in";
    ASSERT_TRUE(PumpUntil([&] { return window->SubmitButton()->isEnabled(); }));
    const auto sent = server->RequestsFor("doGetClosedPositions");
    ASSERT_FALSE(sent.empty());
    // The query is compared only up to "&_reqid"; the end date goes out one day past the picked
    // day, 12/12 being sent as date2=12/13, and the trader is the logged-in 1001.
    EXPECT_EQ(sent.back().Query.substr(0, sent.back().Query.find("&_reqid")),
              "date1=12/11/2025&date2=12/13/2025&traderId=1001");
    // Three rows means the totals row plus the two trades of the reply.
    PumpUntil([&] { return window->Frame()->Model()->RowCount() == 3; }, 2000);
    EXPECT_EQ(Column("Ticket"), (std::vector<std::string>{"Total", "6001", "6002"}));
    EXPECT_EQ(Column("AcctN")[1], "D5001");
    // Money totals show as N/A when trades mix currencies, so a real value here means both
    // accounts share one.
    EXPECT_NE(Column("GrossPL")[0], "N/A") << "both accounts are in USD";
    EXPECT_EQ(window->windowTitle().toStdString(), "Closed Positions for All Accounts");
}

// Without a login no request goes out: Submit is enabled straight after show, the log names the
// reason and the grid holds only the totals row.
TEST_F(ClosedPositionsLive, WithoutALoginSubmitWorksAgainAtOnceAndTheLogSaysWhy) {
    window = std::make_unique<TClosedPositionsWindow>();
    window->show();
    EXPECT_TRUE(window->SubmitButton()->isEnabled());
    ASSERT_FALSE(log->lines.empty());
    EXPECT_EQ(log->lines.back(), "Closed positions were not requested: not logged in");
    EXPECT_EQ(window->Frame()->Model()->RowCount(), 1) << "only the totals row";
}
