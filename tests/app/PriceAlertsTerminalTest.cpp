// Price alerts in a logged-in terminal against the simulated server: the batches' quotes fire
// them into the "Price alert" window, closing it disarms the checked ones, and the user's file
// keeps what is left.
#include "TerminalFixture.h"

#include "alerts/ui/PriceAlertDialog.h"
#include "market/DealingRatesContainer.h"
#include "market/UserDataContainer.h"

#include <QListWidget>
#include <QRegularExpression>
#include <QPushButton>

using namespace korvane;
using namespace korvane::test;

namespace {

class PriceAlertsTerminal : public Terminal {
protected:
    TTerminalStartup terminal;
    TTerminalComposition composition;

    static TPriceAlertDialog* Window() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<TPriceAlertDialog*>(w))
                return dialog;
        return nullptr;
    }
};

} // namespace

TEST_F(PriceAlertsTerminal, MovingQuotesFireAlertsAndClosingTheWindowDisarmsTheCheckedOnes) {
    StartAndLogInAsDemo(terminal);
    ASSERT_TRUE(PumpUntil([] { return DealingRatesContainer().FindByInstrumentId("1") != nullptr; }));
    TalertList& alerts = composition.Alerts().Prices;
    // Alerts a point apart around the EUR/USD ask: the moving quotes reach some of them.
    const double ask = DealingRatesContainer().FindByInstrumentId("1")->BuyRate;
    for (int k = -4; k <= 4; ++k) {
        if (k == 0)
            continue;
        Talert alert = Talert::CreateForInstrument(1);
        alert.Price = ask + k * 0.0001;
        alert.Description = "step " + std::to_string(k);
        ASSERT_TRUE(alerts.Add(alert));
    }
    ASSERT_EQ(alerts.Count(), 8);
    TPriceAlertDialog* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return window->isVisible(); }, 30000)) << "no alert fired";
    QListWidget* lines = window->AlertsCheckListBox();
    ASSERT_TRUE(PumpUntil([&] { return lines->count() >= 2; }, 30000)) << "only one alert fired";
    EXPECT_TRUE(lines->item(0)->text().contains(QRegularExpression(
        R"(^\d{4}\.\d\d\.\d\d \d\d:\d\d:\d\d EUR/USD 1\.\d{4} step -?\d$)")))
        << lines->item(0)->text().toStdString();

    // The first line stays armed, the others are disarmed.
    lines->item(0)->setCheckState(Qt::Unchecked);
    const int fired = lines->count();
    window->OkBitBtn()->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_GE(alerts.Count(), 8 - fired + 1);
    EXPECT_LT(alerts.Count(), 8);

    // The user's file is saved with what is left.
    ASSERT_TRUE(PumpUntil([&] {
        int saved = 0;
        for (pugi::xml_node n : UserDataContainer().Root().child("Alerts").children())
            saved += n ? 1 : 0;
        return saved == alerts.Count();
    }));
    EXPECT_NE(ReadFile(UserDataContainer().Path()).find("hasAlerts=\"1\""), std::string::npos);
    terminal.Shutdown();
}
