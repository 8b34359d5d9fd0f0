/*
 * Tests of the alert properties editor, opened either from the quotes grid for a new alert or from
 * the alert list for an existing one. Each test opens the editor modally through Open, drives its
 * widgets in the callback while it is shown, and then checks the price alert list once it has
 * closed. The fixture adds EUR/USD with five digits on top of the base fixture's pairs.
 */
#include "AlertsFixture.h"

#include "alerts/ui/AlertPropertiesEditor.h"
#include "core/ui/QtText.h"
#include "support/DialogTestKit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace korvane;
using namespace korvane::test;

namespace {

// EUR/USD (instrument 1) quotes with five digits, GBP/USD (3) with four.
class AlertEditor : public AlertListsTest {
protected:
    // Runs after the base fixture's constructor. The first test relies on EUR/USD having tick
    // 0.00001 here, with 1.23436 as the bid a new bid alert starts from.
    AlertEditor() {
        LoadPairs("<pairs>" + PairXml({1, 1, "EUR", "USD", "0.00001", "1.23456", "1.23436"}) +
                  PairXml({3, 3, "GBP", "USD", "0.0001", "1.9802", "1.9800"}) + "</pairs>");
    }
    // A listed GBP/USD bid alert whose last rate is the bid.
    Talert ListedGbpAlert() {
        Talert alert;
        alert.Id = "20071123080509001";
        alert.SetInstrument(3);
        alert.InstrumentName = "GBP/USD";
        alert.Ccy1 = "GBP";
        alert.Ccy2 = "USD";
        alert.Side = TQuoteSide::Bid;
        alert.Price = 1.9850;
        alert.LastRate = 1.9800;
        alert.Description = "cable up";
        alert.SoundFileName = "/sounds/ding.wav";
        // The Add must succeed for the later FindById lookups by Id to find the alert, so a
        // refused add fails the test here.
        EXPECT_TRUE(lists.Prices.Add(alert));
        return alert;
    }
    // Opens the editor with those inputs; `drive` gets it once shown.
    bool Open(const Talert* alert, int32_t instrumentId, double price, bool usePrice,
              const std::function<void(TAlertPropertiesEditor&)>& drive) {
        // RunModal answers the dialog's int result, so Open is true only when the editor closed
        // through OK (result 1).
        return RunModal(
                   [&] {
                       return int(
                           ShowAlertPropertiesEditor(lists.Prices, alert, instrumentId, price, usePrice));
                   },
                   [&](QDialog* d) { drive(*static_cast<TAlertPropertiesEditor*>(d)); }) == 1;
    }
};

} // namespace

TEST_F(AlertEditor, FromTheQuotesGridItShowsTheAskRefusesANonNumberAndAddsABidAlert) {
    std::vector<std::string> answered;
    bool stayedOpen = false;
    // No alert, instrument 1 and usePrice true stand for a drop from the quotes grid: the
    // instrument is fixed and the edit shows the given price 1.23456.
    const bool ok = Open(nullptr, 1, 1.23456, true, [&](TAlertPropertiesEditor& e) {
        EXPECT_EQ(e.windowTitle(), "Alert");
        EXPECT_EQ(FromQ(e.PriceEdit()->text()), Dec("1.23456"));
        EXPECT_EQ(e.InstrumentComboBox()->currentText(), "EUR/USD");
        EXPECT_FALSE(e.InstrumentComboBox()->isEnabled());
        EXPECT_EQ(ComboTexts(e.InstrumentComboBox()), (QStringList{"EUR/USD", "GBP/USD"}));
        EXPECT_EQ(e.SideComboBox()->currentText(), "BID");
        EXPECT_TRUE(e.DiscriptionEdit()->text().isEmpty());
        // The play button waits for a sound file name; setting one enables it.
        EXPECT_FALSE(e.PlaySoundSpeedButton()->isEnabled());
        e.SoundFileEdit()->setText("/sounds/a.wav");
        EXPECT_TRUE(e.PlaySoundSpeedButton()->isEnabled());

        // A text that is not a number makes OK show a message box, which AnswerNextModal accepts
        // while recording its text; the editor must still be visible afterwards.
        e.PriceEdit()->setText("1.2.3");
        AnswerNextModal(&e, answered, [](QDialog* box) { box->accept(); });
        Click(&e, "OKButton");
        stayedOpen = e.isVisible();
        // A comma decimal separator is accepted, so "1,23500" is stored as 1.235.
        e.PriceEdit()->setText("1,23500");
        e.DiscriptionEdit()->setText("fiber");
        Click(&e, "OKButton");
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(answered, (std::vector<std::string>{"Pleas enter number"}));
    EXPECT_TRUE(stayedOpen);
    const auto copies = lists.Prices.CopyAlerts(false, {});
    ASSERT_TRUE(copies && copies->size() == 1);
    const Talert& added = copies->front();
    EXPECT_EQ(added.Side, TQuoteSide::Bid);
    EXPECT_EQ(added.InstrumentId, 1);
    EXPECT_EQ(added.InstrumentName, "EUR/USD");
    EXPECT_EQ(added.Ccy1 + "|" + added.Ccy2, "EUR|USD");
    EXPECT_EQ(added.Digits, 5);
    EXPECT_EQ(added.Price, 1.235);
    EXPECT_EQ(added.LastRate, 1.23436) << "a bid alert starts from the bid";
    EXPECT_EQ(added.Description, "fiber");
    EXPECT_EQ(added.SoundFileName, "/sounds/a.wav");
    // A new alert gets an id generated by the editor, since none was given.
    EXPECT_FALSE(added.Id.empty());
}

TEST_F(AlertEditor, EditingShowsTheAlertOrTheDroppedPriceAndKeepsTheLastRateAcrossASideSwitch) {
    const Talert listed = ListedGbpAlert();
    // From the list: the alert's own price, every instrument to choose from.
    bool ok = Open(&listed, -1, 0, false, [&](TAlertPropertiesEditor& e) {
        EXPECT_EQ(FromQ(e.PriceEdit()->text()), Dec("1.9850"));
        EXPECT_EQ(e.InstrumentComboBox()->currentText(), "GBP/USD");
        EXPECT_TRUE(e.InstrumentComboBox()->isEnabled());
        EXPECT_EQ(e.SideComboBox()->currentText(), "BID");
        EXPECT_EQ(e.DiscriptionEdit()->text(), "cable up");
        EXPECT_TRUE(e.PlaySoundSpeedButton()->isEnabled());
        e.DiscriptionEdit()->setText("changed, then cancelled");
        // Cancel must leave the listed alert's description as it was.
        Click(&e, "CancelButton");
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(lists.Prices.FindById(listed.Id)->Description, "cable up");

    // Dropped line: the new price, and "ASK" keeps the bid the alert saw last.
    ok = Open(&listed, 3, 1.98771, true, [&](TAlertPropertiesEditor& e) {
        EXPECT_EQ(FromQ(e.PriceEdit()->text()), Dec("1.9877"));
        // Index 1 of the side combo is ASK.
        e.SideComboBox()->setCurrentIndex(1);
        Click(&e, "OKButton");
    });
    EXPECT_TRUE(ok);
    const Talert changed = *lists.Prices.FindById(listed.Id);
    EXPECT_EQ(changed.Side, TQuoteSide::Ask);
    EXPECT_EQ(changed.Price, 1.9877);
    // After the switch to ASK, the last rate stays the bid 1.9800 the alert saw, not the ask
    // 1.9802.
    EXPECT_EQ(changed.LastRate, 1.9800);
    EXPECT_EQ(changed.Description, "cable up");
    // Editing replaces the alert in place rather than adding a second one.
    EXPECT_EQ(lists.Prices.Count(), 1);
}
