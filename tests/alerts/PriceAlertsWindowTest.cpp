/*
 * Tests the price alerts window, TAlerts, over a list of four alerts that the fixture adds to
 * lists.Prices and then shows by refreshing the window. Each test reads the tree through Column
 * and Selected, or drives the header, delete, add and edit actions. The modal dialogs those
 * actions open are answered in queue order through AnswerModalsInTurn. The window shows three
 * lines for four alerts, so a line index is not a list position.
 */
#include "AlertsFixture.h"

#include "alerts/ui/Alerts.h"
#include "core/ui/QtText.h"
#include "support/DialogTestKit.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

using namespace korvane;
using namespace korvane::test;

namespace {

// Four alerts in list order: GBP/USD 1.9850, EUR/USD 1.2100, an alert of an instrument the
// market does not list, GBP/USD 1.9700.
class PriceAlertsList : public AlertListsTest {
protected:
    PriceAlertsList() {
        List("A", 3, 1.9850, "b-cable");
        List("B", 1, 1.2100, "a-fiber");
        List("C", 77, 5.0, "gone");
        List("D", 3, 1.9700, "c-cable");
        window.Refresh(); // made before the alerts were listed
    }
    // ASSERT_TRUE in a void helper returns only from List, so an Add the list refuses fails the
    // test while the constructor still adds the remaining alerts.
    void List(const std::string& id, int32_t instrument, double price, const std::string& description) {
        Talert alert;
        alert.Id = id;
        alert.SetInstrument(instrument);
        alert.InstrumentName = instrument == 3 ? "GBP/USD" : instrument == 1 ? "EUR/USD" : "XAU/USD";
        alert.Price = price;
        alert.Description = description;
        ASSERT_TRUE(lists.Prices.Add(alert));
    }
    // Reads one column of every top-level line in display order, so a sort shows up as a reordered
    // list.
    QStringList Column(int column) const {
        QStringList texts;
        for (int i = 0; i < window.ListView()->topLevelItemCount(); ++i)
            texts << window.ListView()->topLevelItem(i)->text(column);
        return texts;
    }
    // Gives the display index of the first selected line, or -1 when nothing is selected.
    int Selected() const {
        const QList<QTreeWidgetItem*> items = window.ListView()->selectedItems();
        return items.isEmpty() ? -1 : window.ListView()->indexOfTopLevelItem(items.front());
    }
    void Select(int line) { window.ListView()->setCurrentItem(window.ListView()->topLevelItem(line)); }

    // Members are built before the constructor body runs, so the window exists, still empty,
    // before any alert is added.
    TAlerts window{lists.Prices};
};

} // namespace

TEST_F(PriceAlertsList, ShowsAlertsOfKnownInstrumentsWithTheirDigits) {
    EXPECT_EQ(window.windowTitle(), "Price Alerts");
    QTreeWidget* list = window.ListView();
    EXPECT_EQ(list->headerItem()->text(0), "Instrument");
    EXPECT_EQ(list->headerItem()->text(1), "Price");
    EXPECT_EQ(list->headerItem()->text(2), "Message");
    EXPECT_EQ(Column(0), (QStringList{"GBP/USD", "EUR/USD", "GBP/USD"}));
    EXPECT_EQ(Column(1), (QStringList{ToQ(Dec("1.9850")), ToQ(Dec("1.2100")), ToQ(Dec("1.9700"))}));
    EXPECT_EQ(Column(2), (QStringList{"b-cable", "a-fiber", "c-cable"}));
    EXPECT_EQ(window.LineAlert(2).Id, "D");
    EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());
    // The price column is right-aligned.
    EXPECT_EQ(list->topLevelItem(0)->textAlignment(1) & Qt::AlignRight, Qt::AlignRight);
    // The window's minimum size equals its size, so it opens at its smallest size.
    EXPECT_EQ(window.minimumSize(), window.size());
}

TEST_F(PriceAlertsList, HeaderClicksSelectThenSortUpThenDownThenRestoreTheListOrder) {
    const QHeaderView* header = window.ListView()->header();
    struct Step {
        int column;
        QStringList descriptions;
        bool icon;
    };
    // On the price column, the first click leaves the list order, the second sorts ascending
    // (1.2100, 1.9700, 1.9850), the third sorts descending, and the fourth restores the list order
    // with no icon. A fifth click starts the cycle again.
    for (const Step& s :
         {Step{1, {"b-cable", "a-fiber", "c-cable"}, false}, Step{1, {"a-fiber", "c-cable", "b-cable"}, true},
          Step{1, {"b-cable", "c-cable", "a-fiber"}, true}, Step{1, {"b-cable", "a-fiber", "c-cable"}, false},
          Step{1, {"a-fiber", "c-cable", "b-cable"}, true},
          // Another column takes the ascending sort over.
          Step{2, {"a-fiber", "b-cable", "c-cable"}, true},
          Step{0, {"a-fiber", "b-cable", "c-cable"}, true}}) {
        // sectionClicked is emitted directly, so the window's handler runs without a mouse event;
        // const_cast is needed only because the header was held as const.
        emit const_cast<QHeaderView*>(header)->sectionClicked(s.column);
        EXPECT_EQ(Column(2), s.descriptions) << s.column;
        // Only the clicked column may show the sort icon, and only in steps that sort.
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(!window.ListView()->headerItem()->icon(c).isNull(), s.icon && c == s.column) << c;
    }
}

TEST_F(PriceAlertsList, DeleteAsksThenRemovesAndSelectsTheNewLastLine) {
    std::vector<std::string> answered;
    // DeleteClick asks no question when nothing is selected; no answer is queued yet.
    window.DeleteClick(); // nothing selected: nothing asked
    Select(2);
    // The first question is cancelled, so the count stays at 4; the second is confirmed.
    auto answers = AnswerModalsInTurn(
        answered, {[](QDialog* d) { Click(d, "CancelBitBtn"); }, [](QDialog* d) { Click(d, "OkBitBtn"); }});
    window.DeleteClick();
    EXPECT_EQ(lists.Prices.Count(), 4);
    window.DeleteClick();
    EXPECT_EQ(answered, (std::vector<std::string>{"Do your realy wont to delete alert",
                                                  "Do your realy wont to delete alert"}));
    EXPECT_FALSE(lists.Prices.FindById("D"));
    EXPECT_EQ(Column(2), (QStringList{"b-cable", "a-fiber"}));
    // After the last line is deleted, the selection moves to the new last line, index 1.
    EXPECT_EQ(Selected(), 1);
}

TEST_F(PriceAlertsList, AddAndEditGoThroughTheEditorAndRefill) {
    // The first editor fills the new alert; the second checks that the editor opens on the
    // selected alert's description before it changes it.
    auto answers =
        AnswerModalsInTurn({[](QDialog* d) {
                                d->findChild<QLineEdit*>("PriceEdit")->setText("1.5");
                                d->findChild<QLineEdit*>("DiscriptionEdit")->setText("new");
                                Click(d, "OKButton");
                            },
                            [](QDialog* d) {
                                EXPECT_EQ(d->findChild<QLineEdit*>("DiscriptionEdit")->text(), "a-fiber");
                                d->findChild<QLineEdit*>("DiscriptionEdit")->setText("edited");
                                Click(d, "OKButton");
                            }});
    window.AddClick();
    // The added alert appears as a new last line.
    EXPECT_EQ(Column(2), (QStringList{"b-cable", "a-fiber", "c-cable", "new"}));
    Select(1);
    window.EditClick();
    EXPECT_EQ(Column(2), (QStringList{"b-cable", "edited", "c-cable", "new"}));
    EXPECT_EQ(lists.Prices.FindById("B")->Description, "edited");
}

TEST_F(PriceAlertsList, ASecondRequestWhileOneIsOpenOpensNothing) {
    bool second = true;
    // This runs while the first window's modal loop is open, so the second call must return false.
    // Closing the window then lets the first call return true.
    auto answers = AnswerModalsInTurn({[&](QDialog* d) {
        second = ShowPriceAlertsWindow(lists.Prices);
        Click(d, "CloseButton");
    }});
    EXPECT_TRUE(ShowPriceAlertsWindow(lists.Prices));
    EXPECT_FALSE(second);
}
