// Price alerts in the running terminal: the navigator's "Price Alerts" list adds one through the
// alert editor, and a chart pane's "Price Alert" item opens the editor on the pane's instrument.
#include "TerminalFixture.h"

#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneMenu.h"
#include "chartwin/PaneOrderDrag.h"
#include "core/Seam.h"
#include "market/InstrumentContainer.h"
#include "shell/NavigatorWindow.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

using namespace korvane;
using namespace korvane::test;

TEST_F(Terminal, NavigatorListAndPaneMenuOpenThePriceAlertDialogs) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    ASSERT_TRUE(LogInToDesktop(terminal));
    TalertList& alerts = composition.Alerts().Prices;

    // The navigator's alerts action opens the "Price Alerts" list.
    QAction* item = terminal.NavigatorWindow()->ActionByName("AlertsTBItem");
    ASSERT_TRUE(item && item->isEnabled());
    std::vector<std::string> editors;
    QStringList lines;
    // Inside the list's answer, the editor's answer is queued before ADD is clicked, because the
    // click opens the editor modally and returns only after it closes.
    auto answers = AnswerModalsInTurn({[&](QDialog* list) {
        EXPECT_EQ(list->windowTitle(), "Price Alerts");
        AnswerNextModal(list, editors, [](QDialog* editor) {
            editor->findChild<QLineEdit*>("PriceEdit")->setText("1.5");
            editor->findChild<QLineEdit*>("DiscriptionEdit")->setText("from the list");
            Click(editor, "OKButton");
        });
        Click(list, "ADDButton");
        const QTreeWidget* view = list->findChild<QTreeWidget*>("ListView");
        // Each line joins the tree's columns 0 and 2, which the check below expects to be the
        // instrument name and the description.
        for (int i = 0; view && i < view->topLevelItemCount(); ++i)
            lines << view->topLevelItem(i)->text(0) + " " + view->topLevelItem(i)->text(2);
        Shot(list, "price-alerts");
        Click(list, "CloseButton");
    }});
    item->trigger();
    // Resetting the answers ends the modal answering once the list dialog has closed.
    answers.reset();
    ASSERT_EQ(editors.size(), 1u);
    // An alert added from the list is set on the first instrument of the container.
    const std::string first = InstrumentContainer().Items(0).Name();
    EXPECT_EQ(lines, QStringList{QString::fromStdString(first + " from the list")});
    ASSERT_EQ(alerts.Count(), 1);

    auto* window =
        dynamic_cast<TGraphBase_Window*>(WindowManager().CreateChartWindow(1, 5, TQuoteSide::Bid, 0));
    ASSERT_NE(window, nullptr);
    window->resize(900, 600);
    ASSERT_TRUE(PumpUntil([&] { return window->ChartShown(); }, 20000)) << window->LoadingText();
    TGrFrame& pane = *window->Body()->GetPricePane();
    // The menu is built as if for a right-click at (300,100) in the price pane.
    auto menu = BuildPaneMenu(pane, {300, 100});
    QAction* alertItem = PaneMenuItem(*menu, "ALertItem");
    ASSERT_TRUE(alertItem && alertItem->isEnabled());
    QString instrument;
    bool instrumentFixed = true;
    QString price;
    RunModal(
        [&] {
            alertItem->trigger();
            return 0;
        },
        [&](QDialog* editor) {
            const auto* list = editor->findChild<QComboBox*>("InstrumentComboBox");
            instrument = list->currentText();
            // A disabled instrument list means the editor is fixed to the pane's instrument, id 1
            // here.
            instrumentFixed = !list->isEnabled();
            price = editor->findChild<QLineEdit*>("PriceEdit")->text();
            Click(editor, "OKButton");
        });
    EXPECT_EQ(instrument, QString::fromStdString(InstrumentContainer().FindById(1)->Name()));
    EXPECT_TRUE(instrumentFixed);
    EXPECT_FALSE(price.isEmpty());
    EXPECT_EQ(alerts.Count(), 2);

    // A dropped alert line: the editor on that alert at the dropped price.
    const Talert listed = alerts.CopyAlerts(false, {})->front();
    TPriceAlertLineModel line(listed);
    // The drop dialogs come through the seam the composition binds; without a binding the pointer
    // is null.
    IOrderLineDropDialogs* drops = Seam<IOrderLineDropDialogs>();
    ASSERT_NE(drops, nullptr);
    RunModal(
        [&] {
            // Moving the alert line to 1.25 opens the editor on that alert at that price; OK
            // changes it in place, so the count stays 2 and the description is kept.
            drops->ChangePriceAlert(line, listed.InstrumentId, 1.25, window);
            return 0;
        },
        [](QDialog* editor) { Click(editor, "OKButton"); });
    EXPECT_EQ(alerts.FindById(listed.Id)->Price, 1.25);
    EXPECT_EQ(alerts.FindById(listed.Id)->Description, "from the list");
    EXPECT_EQ(alerts.Count(), 2);
    terminal.Shutdown();
}
