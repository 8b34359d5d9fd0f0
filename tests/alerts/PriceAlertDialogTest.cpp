/*
 * Tests the price-alert window against the shared fixture's alert lists. The constructor makes the
 * dialog the lists' firing window, so each alert fired from the price or Fibonacci list adds a
 * checked line and shows the dialog. ListedAlert adds a GBP/USD alert to the price list and
 * returns a copy of it, and Check sets a line's check box as a user would. The tests cover showing
 * the window, closing it, removal by OK and widening for a long line.
 */
#include "AlertsFixture.h"

#include "alerts/ui/PriceAlertDialog.h"
#include "core/KOInternalMessageHolder.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

using namespace korvane;
using namespace korvane::test;

namespace {

class PriceAlertWindow : public AlertListsTest {
protected:
    // The firing window is set in the constructor, so it is in place before any test fires an
    // alert.
    PriceAlertWindow() { lists.Firing.SetWindow(&dialog); }
    // The dialog is hidden at the end so that a shown top-level window does not outlive its test.
    ~PriceAlertWindow() override { dialog.hide(); }

    Talert ListedAlert(const std::string& id) {
        Talert alert;
        alert.Id = id;
        alert.SetInstrument(3);
        alert.InstrumentName = "GBP/USD";
        alert.Price = 1.9850;
        alert.Description = "line " + id;
        lists.Prices.Add(alert);
        return alert;
    }
    void Check(int row, bool checked) {
        dialog.AlertsCheckListBox()->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }

    // The base class is built before this member, so the lists passed in already exist when the
    // dialog is constructed.
    TPriceAlertDialog dialog{lists.Prices, lists.Fibonacci, lists.Tools};
};

} // namespace

// The first fire shows the dialog, non-modal and on top, and a second fire adds a checked line.
// Closing with every line unchecked empties the list but removes no alert.
TEST_F(PriceAlertWindow, TheFirstFiredAlertShowsItCheckedAndClosingUncheckedLeavesEveryAlertArmed) {
    EXPECT_FALSE(dialog.isVisible());
    lists.Prices.FireAlert(ListedAlert("A"));
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), "Price alert");
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(dialog.isModal());
    lists.Prices.FireAlert(ListedAlert("B"));
    QListWidget* list = dialog.AlertsCheckListBox();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "2007.23.11 08:05:09 GBP/USD 1.9850 line A");
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);

    Check(0, false);
    Check(1, false);
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(lists.Prices.Count(), 2);

    lists.Prices.FireAlert(*lists.Prices.FindById("A")); // shown again by the next one
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(list->count(), 1);
}

TEST_F(PriceAlertWindow, CheckedLinesRemoveTheirAlertsOnceAndAToolsRemovalMarksItsChart) {
    static const int target = 0;
    TKOInternalMessage& chart = KOInternalMessageHolder().GetMessage(&target, 110);
    // The mailbox is bound to the tool's instrument and interval. TakeFlags clears anything
    // pending, so only flags raised later are read at the end.
    chart.Bind(3, 60);
    chart.TakeFlags();
    const Talert a = ListedAlert("A");
    ListedAlert("B");
    TToolAlert tool;
    tool.Id = "F";
    tool.InstrumentId = 3;
    tool.Interval = 60;
    tool.Side = TQuoteSide::Ask;
    tool.Mode = 1;
    tool.SetPrice(0, 1.2, true);
    lists.Fibonacci.Add(tool, false);
    lists.Tools.Add(tool, false);

    lists.Prices.FireAlert(a);
    // Alert A gets a second line, yet OK removes it only once.
    lists.Prices.FireAlert(a); // it fired again while its first line waits
    TFibAlert fired = *lists.Fibonacci.FindById("F");
    fired.Fired = {1};
    lists.Fibonacci.FireAlert(fired);
    ASSERT_EQ(dialog.AlertsCheckListBox()->count(), 3);
    // OK removes the alert behind each checked line and hides the dialog. Alert "B" was never
    // fired, so it stays.
    dialog.OkBitBtn()->click();

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(lists.Prices.FindById("A").has_value());
    EXPECT_TRUE(lists.Prices.FindById("B").has_value());
    EXPECT_TRUE(lists.Fibonacci.Ids()->empty());
    EXPECT_EQ(lists.Tools.Ids()->size(), 1u) << "only the Fibonacci list's copy fired";
    EXPECT_EQ(chart.TakeFlags() & (chartflag::FibonacciAlerts | chartflag::DrawingToolAlerts),
              chartflag::FibonacciAlerts);
}

// A 600-character description widens the list to exactly half the screen's available width and no
// wider. The dialog's frame adds less than 100 pixels around the list.
TEST_F(PriceAlertWindow, ALongLineWidensTheWindowToHalfTheScreenAtMost) {
    Talert alert = ListedAlert("A");
    lists.Prices.FireAlert(alert);
    const int narrow = dialog.width();
    alert.Description = std::string(600, 'W');
    lists.Prices.FireAlert(alert);
    const int half = dialog.screen()->availableGeometry().width() / 2;
    EXPECT_GT(dialog.width(), narrow);
    EXPECT_EQ(dialog.AlertsCheckListBox()->width(), half);
    EXPECT_LT(dialog.width(), half + 100);
}
