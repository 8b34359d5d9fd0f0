// The navigator's trading tree: trading windows that open their window, one chart branch per
// instrument with the intervals the flags enable, and nodes that open only by a click.
#include "shell/NavigatorTree.h"
#include "core/MessageBox.h"
#include "core/ui/BrowserTreeView.h"
#include "core/ui/LayoutDialog.h"
#include "market/CandleIntervals.h"
#include "market/MarketFixture.h"
#include "script/SignalList.h"
#include "server/ServerList.h"
#include "settings/ProgramOptions.h"
#include "settings/ui/HandlersOwner.h"
#include "shell/ChartDefinitionAttach.h"
#include "shell/DesktopManager.h"
#include "shell/NavigatorWindow.h"
#include "shell/TestWindows.h"
#include "support/ScopedSeam.h"
#include "support/TestHome.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

// The fixture loads the standard pairs and enables only intervals 1 and 60 before building an
// expanded navigator, so every chart branch holds ticks plus those two. TearDown destroys the
// navigator before it clears the flags and instruments.
class NavigatorTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadPairs(StandardPairs());
        // Zero clears every interval flag. The two set next show as "1 min" and "1 hour".
        ResetIntervalFlags(0);
        SetIntervalFlag(1);
        SetIntervalFlag(60);
        CreateDesktopManager();
        navigator = std::make_unique<TLeftToolWindow>();
        navigator->SetCollapsed(false);
        ASSERT_NE(navigator->TradingTree(), nullptr);
    }
    void TearDown() override {
        navigator.reset();
        ResetIntervalFlags(0);
        InstrumentContainer().Clear();
    }
    // QTreeWidget::findItems without MatchRecursive searches only top-level items. A caption that
    // is not found gives null.
    QTreeWidgetItem* TopNode(const QString& caption) {
        const auto found = navigator->TradingTree()->findItems(caption, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Returns the captions of the direct children, in order.
    static QStringList Children(const QTreeWidgetItem* node) {
        QStringList out;
        for (int i = 0; i < node->childCount(); ++i)
            out << node->child(i)->text(0);
        return out;
    }
    std::unique_ptr<TLeftToolWindow> navigator;
};

TEST_F(NavigatorTreeTest, EachInstrumentHasTicksAndTheEnabledIntervalsWithEightChartTypes) {
    QTreeWidgetItem* charts = TopNode("Charts");
    ASSERT_NE(charts, nullptr);
    // The three children come from StandardPairs, one per instrument.
    ASSERT_EQ(charts->childCount(), 3);
    QTreeWidgetItem* eurUsd = charts->child(0);
    // Ticks come first, then the enabled intervals in the order shown; other intervals such as 3
    // min are left out.
    EXPECT_EQ(Children(eurUsd), (QStringList{"ticks", "1 min", "1 hour"}))
        << "3 min and the others are disabled";
    QTreeWidgetItem* hour = eurUsd->child(2);
    ASSERT_EQ(hour->childCount(), 8);
    // These are the chart type role values in child order; the first child, Candle, has type 0.
    const int expected[] = {0, 5, 1, 2, 3, 7, 6, 8};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(hour->child(i)->data(0, NavigatorChartTypeRole).toInt(), expected[i]);
        EXPECT_EQ(hour->child(i)->data(0, NavigatorIntervalRole).toInt(), 60);
    }
    EXPECT_EQ(Children(hour).first(), "Candle");
    // The ticks node carries interval 0.
    EXPECT_EQ(eurUsd->child(0)->data(0, NavigatorIntervalRole).toInt(), 0);

    // Pictures: the chart types by their own, outline and smoothed candles sharing one.
    auto image = [](const QTreeWidgetItem* item) {
        // A missing image role maps to -1, which keeps "no picture" apart from picture 0.
        return item->data(0, NavigatorImageRole).isValid() ? item->data(0, NavigatorImageRole).toInt() : -1;
    };
    // Children 1 and 5 share picture 8, while the others each have their own.
    const int images[] = {1, 8, 2, 3, 4, 8, 7, 9};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(image(hour->child(i)), images[i]) << i;
    EXPECT_FALSE(hour->child(0)->icon(0).isNull());
    EXPECT_EQ(image(eurUsd->child(0)), -1) << "ticks has no picture";
    EXPECT_EQ(image(charts), 9);
    EXPECT_EQ(image(eurUsd), 13);
    // InstrumentImage gives a picture per instrument name, and -1 for a name without one.
    EXPECT_EQ(InstrumentImage("GBP/JPY"), 18);
    EXPECT_EQ(InstrumentImage("AUD/USD"), -1);

    QTreeWidgetItem* tools = TopNode("Forex Resources");
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(Children(tools), QStringList{"Reuters news"});
}

// Sends a press and then a release at the same viewport point. The release reports no held
// buttons, since none is down after it.
void ClickAt(QWidget* viewport, QPoint at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    }
}

TEST_F(NavigatorTreeTest, TheExpandKeyDoesNotExpandButAClickOnTheButtonOrTheItemDoes) {
    navigator->show();
    QApplication::processEvents();
    QTreeWidget* tree = navigator->TradingTree();
    QTreeWidgetItem* charts = TopNode("Charts");
    tree->setCurrentItem(charts);
    // Neither Right nor Plus expands the node, and neither does the expandItem call below. Only a
    // mouse click does.
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(tree, &right);
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier);
    QApplication::sendEvent(tree, &plus);
    EXPECT_FALSE(charts->isExpanded());
    tree->expandItem(charts); // not by a click
    EXPECT_FALSE(charts->isExpanded());

    const QRect item = tree->visualItemRect(charts);
    // The expand button sits in the indentation to the left of the item, so this point is half an
    // indentation left of the item rect, at its vertical centre. Each click toggles the node.
    const QPoint button(item.left() - tree->indentation() / 2, item.center().y());
    ClickAt(tree->viewport(), button);
    EXPECT_TRUE(charts->isExpanded());
    ClickAt(tree->viewport(), button);
    EXPECT_FALSE(charts->isExpanded());
    // A click on the item itself toggles it too.
    ClickAt(tree->viewport(), tree->visualItemRect(charts).center());
    EXPECT_TRUE(charts->isExpanded());
    ClickAt(tree->viewport(), tree->visualItemRect(charts).center());
    EXPECT_FALSE(charts->isExpanded());
}

TEST_F(NavigatorTreeTest, TradingWindowNodesOpenTheirWindowWhichTheWindowMenuLists) {
    // The spreadsheet window exists before the click, so the Dealing Rates node can show it, and
    // its caption is what the Window menu must list.
    TListWindow rates("TSpreadsheetWindow");
    rates.SetWindowCaption("Spreadsheet");
    QTreeWidgetItem* windows = TopNode("Trading windows");
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(Children(windows),
              (QStringList{"Dealing Rates", "Account information", "Open Positions", "Closed Positions",
                           "Orders", "Summary By Accounts", "Messages", "Reports"}));
    for (int node : {3, 4, 5})
        EXPECT_FALSE(windows->child(node)->isDisabled()) << "closed positions, orders, summary";
    // Emitting itemClicked directly takes the node's click path without a mouse event.
    emit navigator->TradingTree()->itemClicked(windows->child(0), 0);
    ProcessPosted();
    EXPECT_TRUE(rates.isVisible());
    // The Window menu is rebuilt before its actions are searched, and every menu named WindowMenu
    // is checked.
    navigator->RebuildWindowMenu();
    bool found = false;
    for (QMenu* menu : navigator->findChildren<QMenu*>("WindowMenu"))
        for (QAction* a : menu->actions())
            found = found || a->text() == "Spreadsheet";
    EXPECT_TRUE(found);
    rates.close();
    EXPECT_FALSE(rates.isVisible());
    // Closing leaves the window registered as hidden, ready to be shown again.
    EXPECT_TRUE(WindowManager().IsHidden(&rates)) << "closing hides it for showing again";
}

// Records each attach as its kind followed by the definition's name.
struct RecordedAttach : IChartDefinitionAttach {
    std::vector<std::string> calls;
    void AttachStudyToChart(IManagedWindow&, TSignal& d) override { calls.push_back("study " + d.SigName); }
    void AddTradingSystem(IManagedWindow&, TSignal& d) override { calls.push_back("system " + d.SigName); }
};

TEST_F(NavigatorTreeTest, LibraryNodesListTheirDefinitionsAndAttachToTheActiveChart) {
    InitSignalLibraries();
    // Here FolderKind 0 also marks a definition as standard, and 1 as custom. The test expects
    // standard definitions under Studies or Trading systems, and custom ones under the Custom
    // branches.
    auto add = [](TSignalList* library, const char* name, int folderKind) {
        auto definition = std::make_unique<TSignal>();
        definition->SigName = name;
        definition->ID = std::string("id-") + name;
        definition->FolderKind = folderKind;
        definition->Standard = folderKind == 0;
        library->Add(std::move(definition));
    };
    add(IndicatorLibrary(), "Moving Average", 0);
    add(IndicatorLibrary(), "My Oscillator", 1);
    add(IndicatorLibrary(), "RSI", 0);
    add(TradingSystemLibrary(), "Breakout", 0);
    add(TradingSystemLibrary(), "My System", 1);
    ProcessPosted(); // a library change builds the tree again
    // The program folder's own standard definitions come first, in library order.
    const QStringList studies = Children(TopNode("Studies"));
    // Studies may already hold other standard definitions, so only its last two captions are
    // checked.
    ASSERT_GE(studies.size(), 2);
    EXPECT_EQ(studies.mid(studies.size() - 2), (QStringList{"Moving Average", "RSI"}));
    // Finds a direct child of a top branch by caption. It gives null if the branch or the child is
    // missing.
    auto node = [&](const char* branch, const char* caption) {
        QTreeWidgetItem* top = TopNode(branch);
        for (int i = 0; top && i < top->childCount(); ++i)
            if (top->child(i)->text(0) == caption)
                return top->child(i);
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    EXPECT_EQ(Children(TopNode("Custom Indicators")), QStringList{"My Oscillator"});
    EXPECT_EQ(Children(TopNode("Trading systems")), QStringList{"Breakout"});
    EXPECT_EQ(Children(TopNode("Custom Trading Systems")), QStringList{"My System"});
    EXPECT_EQ(node("Studies", "RSI")->data(0, NavigatorImageRole).toInt(), 19);
    EXPECT_EQ(TopNode("Custom Trading Systems")->child(0)->data(0, NavigatorImageRole).toInt(), 20);

    RecordedAttach attach;
    ScopedSeam<IChartDefinitionAttach> bound(&attach);
    QTreeWidget* tree = navigator->TradingTree();
    // One click comes with no window active and one with a non-chart window active. Neither
    // attaches anything.
    emit tree->itemClicked(node("Studies", "RSI"), 0);
    TListWindow list("TOpenPositionsWindow");
    WindowManager().RegisterWindow(&list);
    WindowManager().ActivateManagedWindow(&list);
    emit tree->itemClicked(node("Studies", "RSI"), 0);
    EXPECT_TRUE(attach.calls.empty()) << "no chart window active";
    TChartDouble chart;
    WindowManager().RegisterWindow(&chart);
    WindowManager().ActivateManagedWindow(&chart);
    emit tree->itemClicked(node("Studies", "RSI"), 0);
    // A click on a study and a double click on a custom trading system each attach to the active
    // chart, in that order.
    emit tree->itemDoubleClicked(TopNode("Custom Trading Systems")->child(0), 0);
    EXPECT_EQ(attach.calls, (std::vector<std::string>{"study RSI", "system My System"}));

    // Remove hands the definition back. Once posted events rebuild the tree, only RSI is gone.
    const std::unique_ptr<TSignal> removed =
        IndicatorLibrary()->Remove(*IndicatorLibrary()->FindByID("id-RSI"));
    ProcessPosted();
    EXPECT_EQ(node("Studies", "RSI"), nullptr);
    EXPECT_NE(node("Studies", "Moving Average"), nullptr);
    // The chart and list windows are unregistered before they are destroyed at the end of the
    // test.
    WindowManager().UnregisterWindow(&chart, true);
    WindowManager().UnregisterWindow(&list, true);
}

TEST_F(NavigatorTreeTest, ANarrowNavigatorShowsItsLabelsWholeAndScrollsSideways) {
    navigator->show();
    QApplication::processEvents();
    // At 120 pixels wide, the labels are wider than the viewport.
    navigator->resize(120, 400); // as a trader narrows it
    QTreeWidget* tree = navigator->TradingTree();
    QApplication::processEvents();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree->topLevelItem(i);
        const QRect shown = tree->visualRect(tree->indexFromItem(item));
        // Each top-level label gets a row at least as wide as its text, so none is cut short.
        EXPECT_GE(shown.width(), tree->fontMetrics().horizontalAdvance(item->text(0)))
            << item->text(0).toStdString();
    }
    // The column is wider than the viewport, which gives the horizontal scroll bar a positive
    // range.
    EXPECT_GT(tree->header()->sectionSize(0), tree->viewport()->width());
    EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0);
    navigator->hide();
}

TEST_F(NavigatorTreeTest, ALanguageChangeRebuildsTheTree) {
    QTreeWidgetItem* charts = TopNode("Charts");
    ASSERT_EQ(charts->childCount(), 3);
    // With the instruments cleared, the rebuild leaves Charts empty. The options tree keeps its
    // two top rows.
    InstrumentContainer().Clear();
    navigator->LanguageChanged();
    charts = TopNode("Charts");
    ASSERT_NE(charts, nullptr);
    EXPECT_EQ(charts->childCount(), 0);
    ASSERT_NE(navigator->OptionsTree(), nullptr);
    EXPECT_EQ(navigator->OptionsTree()->model()->rowCount(), 2);
}

TEST_F(NavigatorTreeTest, ThreeMinutesSaysSoOnlyWhileTheIntervalIsOff) {
    std::vector<std::string> boxes;
    SetMessageBoxHandler(
        [&](const std::string& text, const std::string&, TMsgDlgType) { boxes.push_back(text); });
    // The first trigger, with interval 3 off, shows the apology. After SetIntervalFlag(3), the
    // second trigger shows nothing, so exactly one box is recorded.
    navigator->ActionByName("M3_ActionTBItem")->trigger();
    SetIntervalFlag(3);
    navigator->ActionByName("M3_ActionTBItem")->trigger();
    SetMessageBoxHandler(nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{
                         "We apologize. This chart interval is not yet supported by the charting service."});
}

TEST(NavigatorOptionsTree, ListsServersAndPropertiesAndAClickOpensTheGeneralDialog) {
    const std::string home = MakeTempDir();
    // Two servers whose aliases become the children of the Servers branch, in file order.
    WriteFile(home + "Servers.ini",
              "[SRV1]\nAddress=a.example\nAlias=Main\n[SRV2]\nAddress=b.example\nAlias=Backup\n");
    TServerList servers;
    servers.LoadFromIni(home + "Servers.ini");
    ThandlersOwner handlers(nullptr, nullptr);
    int dialogs = 0;
    // The comma operator counts the dialog opening and then returns mrCancel.
    handlers.GeneralOptionsDialog = [&] { return ++dialogs, int(mrCancel); };
    TProgramOptions options(&handlers);

    TBrowserTreeView tree;
    BuildOptionsTree(tree, &servers, &options.OptionTree());
    // Building twice must still leave exactly two top rows.
    BuildOptionsTree(tree, &servers, &options.OptionTree()); // a rebuild replaces, never appends
    auto* model = static_cast<QStandardItemModel*>(tree.model());
    ASSERT_EQ(model->rowCount(), 2);
    const QStandardItem* serverBranch = model->item(0);
    EXPECT_EQ(serverBranch->text(), "Servers");
    ASSERT_EQ(serverBranch->rowCount(), 2);
    EXPECT_EQ(serverBranch->child(0)->text(), "Main");
    EXPECT_EQ(serverBranch->child(1)->text(), "Backup");
    EXPECT_EQ(model->item(1)->text(), "Properties");
    EXPECT_GT(model->item(1)->rowCount(), 0);

    // The recursive search finds the Common Parameters item under Properties exactly once.
    const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, "Common Parameters", 1,
                                               Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    // The tree is made tall enough that the expanded items have rects on screen to click.
    tree.resize(300, 2000);
    tree.expandAll();
    tree.show();
    const QPoint at = tree.visualRect(found.first()).center();
    ClickAt(tree.viewport(), at);
    EXPECT_EQ(dialogs, 1);
    // Clicking the Servers branch, which has no object of its own, must open no dialog.
    ClickAt(tree.viewport(), tree.visualRect(model->index(0, 0)).center());
    EXPECT_EQ(dialogs, 1) << "a branch without an object does nothing";
}

} // namespace
} // namespace korvane::test
