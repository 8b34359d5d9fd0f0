// The events view of a running trading system: which bars list, newest first, and what they say;
// the open view following a new bar.
#include "TradingSystemLibraryFixture.h"
#include "alerts/TradingSystemEvents.h"
#include "alerts/TradingSystemHolder.h"
#include "alerts/TradingSystemsSet.h"
#include "alerts/ui/TradingSystemEventView.h"
#include "chart/CandleView.h"
#include "script/DataContainers.h"
#include "support/DialogTestKit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QTreeView>
#include <cmath>

using namespace korvane;
using namespace korvane::test;

namespace {

// A row of outputs Buy and Sell at 10:mm on 2026-01-05; a negative value is marked empty.
TSignalData EventBar(int minute, double buy, double sell, int seconds = 0) {
    // Sized for the two outputs, Buy first and Sell second.
    TSignalData bar(2);
    bar.Time = EncodeDateTime(2026, 1, 5, 10, minute, seconds, 0);
    // Values keep only their magnitude, and the sign sets the undefined flag, so -3 is stored as 3
    // marked empty.
    bar.Values = {std::abs(buy), std::abs(sell)};
    bar.UndefinedFlags = {buy < 0, sell < 0};
    return bar;
}

// Feeds the bars in order, each with a null first argument.
void FillBars(TBaseGraphicsView& view, const std::vector<TSignalData>& bars) {
    for (const TSignalData& bar : bars)
        view.AddSignalData(nullptr, bar);
}

// Joins each row's time and result with one space, so a row with no events ends in a bare space.
std::vector<std::string> RowTexts(const TTradingSystemEventRows& rows) {
    std::vector<std::string> texts;
    for (int i = 0; i < rows.Count(); ++i)
        texts.push_back(rows.TimeText(i) + " " + rows.ResultText(i));
    return texts;
}

} // namespace

TEST(TradingSystemEventRows, ListsTheBarsWithEventsNewestFirstOrEveryBar) {
    TBaseGraphicsView view;
    FillBars(view, {EventBar(0, 0, 0), EventBar(5, 1, 0), EventBar(10, 1, 2)});
    TTradingSystemEventRows rows;
    // With the last argument 5, times show no seconds; the next test passes 0 and gets seconds.
    rows.SetSource(&view, {"Buy", "Sell"}, 5);
    // By default only bars with a nonzero value are listed, newest first, and each row names its
    // firing outputs separated by commas. The 10:00 bar, zero in both outputs, is left out.
    EXPECT_EQ(RowTexts(rows),
              (std::vector<std::string>{"2026.01.05 10:10 Buy, Sell", "2026.01.05 10:05 Buy"}));

    // Showing empty rows lists every bar, including the quiet one with an empty result.
    rows.SetShowEmpty(true);
    EXPECT_EQ(RowTexts(rows), (std::vector<std::string>{"2026.01.05 10:10 Buy, Sell", "2026.01.05 10:05 Buy",
                                                        "2026.01.05 10:00 "}));
    // An index past the last row returns an empty time instead of failing.
    EXPECT_EQ(rows.TimeText(3), "");
}

TEST(TradingSystemEventRows, AnEmptyMarkedValueIsNoEventAndTicksShowSeconds) {
    TBaseGraphicsView view;
    // 10:00 has only an empty-marked Buy; 10:01 an empty Sell beside a real Buy.
    FillBars(view, {EventBar(0, -3, 0, 12), EventBar(1, 1, -2, 45)});
    TTradingSystemEventRows rows;
    rows.SetSource(&view, {"Buy", "Sell"}, 0);
    // The only nonzero value at 10:00 is marked empty, so that bar holds no event. At 10:01 only
    // Buy counts, and with 0 the time shows its 45 seconds.
    EXPECT_EQ(RowTexts(rows), std::vector<std::string>{"2026.01.05 10:01:45 Buy"});
    rows.SetShowEmpty(true);
    EXPECT_EQ(rows.Count(), 2);
    // The 10:00 bar, second because it is older, names no output.
    EXPECT_EQ(rows.ResultText(1), "");

    TBaseGraphicsView quiet;
    FillBars(quiet, {EventBar(0, 0, 0), EventBar(5, 0, -1)});
    rows.SetShowEmpty(false);
    // Giving a new source rebuilds the rows: a zero and an empty-marked value produce none.
    rows.SetSource(&quiet, {"Buy", "Sell"}, 60);
    EXPECT_EQ(rows.Count(), 0);
}

class TradingSystemEventViewTest : public TradingSystemLibraryTest {
protected:
    void SetUp() override {
        TradingSystemLibraryTest::SetUp();
        // The instances these tests add need the fixture's market loaded first.
        LoadMarketForInstances();
    }
    void TearDown() override {
        // The set's instances are cleared before the tick-candle storage is freed and the base
        // teardown runs.
        set.Clear();
        FreeTicCandleStorage();
        TradingSystemLibraryTest::TearDown();
    }
    TTradingSystemsSet set;
};

TEST_F(TradingSystemEventViewTest, TheOpenViewShowsANewBarWithAnEventFirst) {
    // The record of this instance carries the output view that the events dialog reads.
    TtradingSystemHolder& holder =
        set.AddHolder(5, 5, *TradingSystemLibrary()->FindByID(HolderSystemId), "B");
    TSHrecord& record = *set.Record(holder.InstanceId());
    // Of the two bars, only 10:05 has an event, so the dialog opens showing one row.
    FillBars(*record.OutputView, {EventBar(0, 0, 0), EventBar(5, 1, 0)});

    std::vector<std::string> seen;
    RunModal([&] { return ShowTradingSystemEvents(record); },
             [&](QDialog* d) {
                 auto* view = static_cast<TfmTradingSystemEventView*>(d);
                 seen.push_back(std::to_string(view->ListView->model()->rowCount()));
                 // A bar with a Sell event arrives while the dialog is open.
                 record.OutputView->AddSignalData(nullptr, EventBar(10, 0, 2));
                 // Runs the event loop at most 100 times, until the dialog's model has taken in
                 // the new row.
                 for (int i = 0; i < 100 && view->ListView->model()->rowCount() < 2; ++i)
                     QCoreApplication::processEvents();
                 const QAbstractItemModel* model = view->ListView->model();
                 seen.push_back(model->index(0, 0).data().toString().toStdString() + " " +
                                model->index(0, 1).data().toString().toStdString());
                 // Checking the filter box lists every bar, so the count grows from 2 to 3, the
                 // quiet 10:00 bar included.
                 view->FilterCheckBox->setChecked(true);
                 seen.push_back(std::to_string(model->rowCount()));
                 Click(d, "CloseButton");
             });
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2026.01.05 10:10 Sell", "3"}));
    // Closing the dialog has to detach it from the output view's mirrors.
    EXPECT_FALSE(record.OutputView->HasMirrors()) << "the closed view stops watching";
}
