/*
 * Tests the closed positions window with two loaded accounts, only the first of which stays
 * selected. The fixture builds and shows the window in SetUp and flushes posted events so it is
 * ready before each test. TearDown destroys the window before clearing the closed-position
 * container and the account fixture. The test checks that the selected-accounts action retitles
 * the window at once and that the choice survives a save and load of the placement XML.
 */
#include "market/AccountsFixture.h"

#include "grids/ui/ClosedPositionsFrame.h"
#include "grids/ui/ClosedPositionsWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class ClosedPositionsGrid : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        LoadAccounts("<accounts>" + AccountXml("1001", "10000") + AccountXml("1002", "25000") +
                     "</accounts>");
        // Deselecting the second account leaves 1001 as the only selected one, which is why the
        // filtered caption names N1001 alone.
        AccountContainer().Items(1).SetSelected(false);
        window = std::make_unique<TClosedPositionsWindow>();
        window->show();
        QCoreApplication::sendPostedEvents();
    }
    void TearDown() override {
        window.reset();
        ClosedPositionContainer().Clear();
        AccountsTest::TearDown();
    }
    std::unique_ptr<TClosedPositionsWindow> window;
};

} // namespace

TEST_F(ClosedPositionsGrid, TheAccountFilterChangesTheCaptionAtOnceAndIsSavedWithTheWindow) {
    EXPECT_EQ(window->windowTitle().toStdString(), "Closed Positions for All Accounts");
    window->Frame()->IDM_Selectedaccounts->trigger();
    EXPECT_EQ(window->windowTitle().toStdString(), "Closed Positions for Account(s) N1001");
    pugi::xml_document doc;
    window->SavePlacement(doc.append_child("window"));
    TClosedPositionsWindow other;
    other.LoadPlacement(doc.child("window"));
    EXPECT_TRUE(other.Frame()->ShowBySelectedAccount());
    EXPECT_TRUE(other.Frame()->IDM_Selectedaccounts->isChecked());
}
