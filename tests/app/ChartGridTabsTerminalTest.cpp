// Grid tabs beside the desktop chart of the running terminal: the terminal's own grids as pages,
// picked from the pane menu with "Select frames", zoomed by the numeric pad, and saved with the
// chart's desktop element.
#include "ChartWindowNode.h"
#include "TerminalFixture.h"

#include "chartwin/ChartBody.h"
#include "chartwin/ChartGridTabs.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneMenu.h"
#include "gridbase/BaseGridFrame.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>

using namespace korvane;
using namespace korvane::test;

namespace {

using Names = std::vector<std::string>;

// The pane menu's "Show Supplemental Tabs" with "Select frames" answered by `answer`.
void SelectFromPaneMenu(TGraphBase_Window& chart, const std::function<void(QDialog*)>& answer) {
    std::unique_ptr<QMenu> menu = BuildPaneMenu(*chart.Body()->GetPricePane(), QPoint(40, 40));
    QAction* item = nullptr;
    for (QAction* a : menu->findChildren<QAction*>())
        if (a->objectName() == QLatin1String("AddFrame"))
            item = a;
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isVisible() && item->isEnabled());
    EXPECT_EQ(item->text().toStdString(), "Show Supplemental Tabs");
    bool answered = false;
    auto driver = AnswerModalsInTurn({[&](QDialog* d) {
        answered = true;
        answer(d);
    }});
    item->trigger();
    ASSERT_TRUE(PumpUntil([&] { return answered && !QApplication::activeModalWidget(); }));
}

// Ticks the items named, unticks the others.
void Tick(QDialog* d, const QStringList& names) {
    auto* list = d->findChild<QListWidget*>(QStringLiteral("FramesCheckListBox"));
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(names.contains(list->item(i)->data(Qt::UserRole).toString()) ? Qt::Checked
                                                                                                   : Qt::Unchecked);
}

QStringList TabTexts(const QTabWidget& pages) {
    QStringList texts;
    for (int i = 1; i < pages.count(); ++i)
        texts << pages.widget(i)->objectName();
    return texts;
}

} // namespace

TEST_F(Terminal, GridTabsJoinTheChartAndGoWithItsDesktopElement) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    TGraphBase_Window* chart = LogInToDesktopChart(terminal);
    ASSERT_NE(chart, nullptr);
    QTabWidget& pages = *chart->PageControl();
    ASSERT_EQ(pages.count(), 1);
    EXPECT_FALSE(pages.tabBar()->isVisibleTo(&pages)) << "a plain chart shows no tabs";

    // The accounts grid turns the tabs on, with the demo accounts in it; the chart stays shown.
    chart->AddAddonFrame("Accounts");
    ASSERT_EQ(pages.count(), 2);
    EXPECT_TRUE(pages.tabBar()->isVisibleTo(&pages));
    EXPECT_FALSE(chart->IsAddonTabActive());
    TBaseGrFrame* accounts = chart->GridTabs().Frame("Accounts");
    ASSERT_NE(accounts, nullptr);

    // On the grid's page the numeric pad zooms the grid, not the chart.
    pages.setCurrentIndex(1);
    EXPECT_TRUE(PumpUntil([&] { return accounts->Model()->RowCount() >= 2; })) << accounts->Model()->RowCount();
    EXPECT_TRUE(chart->IsAddonTabActive());
    EXPECT_FALSE(chart->ChartPageActive());
    const int size = accounts->CellFont().Size;
    const double scale = chart->Body()->TimeAxis().TimeScale();
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    QApplication::sendEvent(chart, &plus);
    EXPECT_GT(accounts->CellFont().Size, size);
    EXPECT_EQ(chart->Body()->TimeAxis().TimeScale(), scale);

    // Removing it returns to the plain chart.
    chart->RemoveAddonFrame("Accounts");
    EXPECT_EQ(pages.count(), 1);
    EXPECT_FALSE(pages.tabBar()->isVisibleTo(&pages));
    EXPECT_FALSE(chart->IsAddonTabActive());

    chart->AddAddonFrame("Order list");
    chart->AddAddonFrame("Order list");
    EXPECT_EQ(TabTexts(pages), QStringList{"Order list"}) << "one tab a kind";

    // A cancelled selection changes nothing; OK removes the unticked and adds the ticked.
    SelectFromPaneMenu(*chart, [](QDialog* d) {
        Tick(d, {"Accounts"});
        Click(d, "CancelButton");
    });
    EXPECT_EQ(chart->GridTabs().Shown(), Names{"Order list"});
    SelectFromPaneMenu(*chart, [](QDialog* d) {
        Tick(d, {"Summary by accounts", "Open positions"});
        Click(d, "OKButton");
    });
    EXPECT_EQ(chart->GridTabs().Shown(), (Names{"Open positions", "Summary by accounts"}));
    EXPECT_EQ(TabTexts(pages), (QStringList{"Open positions", "Summary by accounts"}));

    // The tabs come back in the saved order, a saved quotes spreadsheet with them.
    pugi::xml_document saved;
    pugi::xml_node node = chart->SavePlacementToXML(saved.append_child("WindowsList"));
    pugi::xml_node list = node.child("AddonFrameList");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list.child("TOpenPositionsFrame").next_sibling("TSummaryOpenPositionFrame"));
    list.prepend_child("TSpreadSheetFrame");
    list.append_child("SomethingElse");
    auto* again = dynamic_cast<TGraphBase_Window*>(WindowManager().CreateWindowFromNode(node));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GridTabs().Shown(), (Names{"Spreadsheet", "Open positions", "Summary by accounts"}));
    EXPECT_EQ(TabTexts(*again->PageControl()), (QStringList{"Spreadsheet", "Open positions", "Summary by accounts"}));
    EXPECT_FALSE(again->IsAddonTabActive());
    EXPECT_EQ(terminal.Shutdown(), 0);
}
