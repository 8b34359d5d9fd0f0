// A chart window replaces itself for another interval or side through a copy of its desktop
// element, changes between ordinary chart types in place, and clones itself with new pane ids.
#include "RecordingTradingSystems.h"
#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/LogicalLayers.h"
#include "chart/SignalContainer.h"
#include "chart/SignalHolder.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartTradingSystems.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/IndicatorViews.h"
#include "core/ui/QuestionDialogs.h"
#include "core/ui/SelfSizingControls.h"
#include "market/CandleIntervals.h"
#include "market/MarketFixture.h"
#include "script/BuiltinCatalogue.h"
#include "script/SignalList.h"
#include "shell/DesktopFile.h"
#include "shell/WindowManager.h"
#include "support/DialogTestKit.h"
#include "support/ScopedSeam.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <map>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// The fixture builds a shown one-hour bid chart for instrument 1 with its price pane and one
// indicator pane, and registers the window factory and chart creator that rebuilt windows come
// from; the destructor undoes both registrations.
class ChartRebuild : public ::testing::Test {
protected:
    ChartRebuild() {
        test::LoadPairs(test::StandardPairs());
        ResetIntervalFlags(1); // the server keeps every interval
        RegisterBuiltinFunctions();
        InitSignalLibraries();
        // The indicator library is reached through a global accessor and can outlive a fixture, so
        // the definition is added only when an earlier test has not already added it.
        if (!IndicatorLibrary()->FindByID("{RebuildClose}")) {
            auto d = TSignal::CreateUser();
            d->ID = "{RebuildClose}";
            // The script copies the close into c1, and the single output added below reads that
            // variable.
            d->ScriptText = "c1 := C;";
            d->Outputs->AddOutput("").VarName = "c1";
            IndicatorLibrary()->Add(std::move(d));
        }
        // Rebuilt windows are made from a window node, as from a desktop file; the trading-systems
        // test swaps this factory for one that also keeps a copy of the node it receives.
        WindowManager().SetWindowFactory(ChartWindowType, [](const pugi::xml_node& node) -> IManagedWindow* {
            return ChartWindowFromNode(node);
        });
        // Lets the window manager open a chart from instrument, interval, side and chart type.
        WindowManager().SetChartWindowCreator(
            [](int32_t instrument, int32_t interval, TQuoteSide side, int type) -> IManagedWindow* {
                return NewChartWindow(instrument, interval, side, type);
            });
        // Instrument 1, interval 60, bid side, chart type 0: the starting point every test
        // compares against.
        window = NewChartWindow(1, 60, TQuoteSide::Bid, 0);
        TGraphicsScreen& model = *window->ChartModel();
        // The holder names pane id 46000.5, which no pane has yet; PlaceIndicatorInstances then
        // gives the body a second pane with that id, so every test starts with two panes.
        TSignalHolder* instance =
            model.SignalHolders.AddSignalHolder(true, "{RebuildClose}", model.ActiveDataSource());
        instance->SignalValueType = panekind::Indicator;
        instance->FrameUniqueID = 46000.5;
        PlaceIndicatorInstances(*window->Body(), model, window->LayerContainer());
        window->show();
    }
    // Rebuilds delete replaced windows with deferred deletion, so either pointer may already be
    // null here; deleting a null pointer does nothing.
    ~ChartRebuild() override {
        for (QPointer<TGraphBase_Window> w : {window, other})
            delete w.data();
        // Clears the factory and the creator so that no later test calls a lambda from this
        // fixture, including the one that captures a local document.
        WindowManager().SetWindowFactory(ChartWindowType, nullptr);
        WindowManager().SetChartWindowCreator(nullptr);
    }
    // The ids are listed in the body's pane order, price pane first, which is the order the
    // restore tests compare.
    static std::vector<double> PaneIds(const TGraphBase_Window& w) {
        std::vector<double> ids;
        for (int i = 0; i < w.Body()->GetPaneCount(); ++i)
            ids.push_back(w.Body()->GetPane(i)->UniqueID());
        return ids;
    }

    // QPointer becomes null once its window is deleted, which lets the tests check that a replaced
    // window really closed.
    QPointer<TGraphBase_Window> window, other;
};

// Runs `action`; answers the texts of the warnings shown meanwhile, each closed with its button.
std::vector<std::string> ClosingWarnings(const std::function<void()>& action) {
    std::vector<std::string> warnings;
    // Every warning that comes up is read and closed with its button; a second may follow.
    QTimer driver;
    // The timer polls every 5 ms and can run inside a dialog's modal loop, so warnings opened by
    // the action are read and closed while the action is still running.
    driver.setInterval(5);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A dialog that is not yet visible is left for a later tick, so its text is read only once
        // it is shown.
        if (!d || !d->isVisible())
            return;
        auto* question = qobject_cast<TButtonListDialog*>(d);
        // A question dialog is recorded as "title: message", for example "Warning: Trading system
        // \"Cross MA\" started. …"; any other modal dialog only counts as "(another dialog)".
        warnings.push_back(question ? d->windowTitle().toStdString() + ": " + question->MsgLabel->text().toStdString()
                                    : "(another dialog)");
        // The first button closes a question dialog; any other dialog is rejected, so the action
        // can always go on.
        question ? question->Buttons().front()->click() : d->reject();
    });
    driver.start();
    action();
    // Gives the events the action posted five rounds to run while the driver is still connected,
    // before the list is returned.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return warnings;
}

// Picks the item of the chart toolbar's submenu; answers the warnings shown meanwhile.
std::vector<std::string> PickFromToolbar(TGraphBase_Window& window, const char* submenu,
                                         const std::string& item) {
    // Finds the toolbar action by object name and uses its submenu; emitting aboutToShow first
    // lets a menu that is filled on showing build its items.
    QMenu* menu = window.Body()->findChild<QAction*>(QString::fromLatin1(submenu))->menu();
    emit menu->aboutToShow();
    QAction* picked = nullptr;
    // If several items share the text, the last one is picked.
    for (QAction* a : menu->actions())
        if (a->text().toStdString() == item)
            picked = a;
    // A missing item comes back as a pseudo-warning, so the caller's comparison fails and shows
    // which item was not found.
    if (!picked)
        return {"(no item " + item + ")"};
    return ClosingWarnings([picked] { picked->trigger(); });
}

} // namespace

// With a running trading system or active indicator orders, interval, side and chart-type changes
// from the toolbar each stop at a warning and leave the chart as it was.
TEST_F(ChartRebuild, NoChangeFromTheToolbarWhileATradingSystemTradesOrIndicatorOrdersAreActive) {
    test::TradingSystemsOnCharts systems;
    test::ScopedSeam<IChartTradingSystems> bound(&systems);
    systems.running = {"Cross MA"};
    const std::vector<std::string> running = {
        "Warning: Trading system \"Cross MA\" started. Please stop trading system before continue."};
    // The item for five minutes is refused, and the interval stays at 60.
    EXPECT_EQ(PickFromToolbar(*window, "interval_TBSubmenuItem", IntervalShortName(5)), running);
    EXPECT_EQ(window->Interval(), 60);
    EXPECT_EQ(PickFromToolbar(*window, "chartType_TBSubmenuItem", "Bars"), running);
    EXPECT_EQ(window->ChartType(), 0);

    systems.running.clear();
    const std::vector<double> panes = PaneIds(*window);
    // Orders are keyed by pane id and name the same indicators more than once.
    systems.orders[panes[0]] = {"My EMA", "RSI", "My EMA"};
    systems.orders[panes[1]] = {"RSI", "a,b"};
    // The message lists each name once in first-seen order, "My EMA", RSI, "a,b"; the names
    // holding a space or comma are quoted and RSI is not.
    const std::vector<std::string> orders = {
        "Warning: \"" + window->WindowCaption() +
        "\" chart contains active indicator orders using the \"My EMA\",RSI,\"a,b\" indicators.\r\n"
        "Please remove the indicator orders before continuing."};
    EXPECT_EQ(PickFromToolbar(*window, "BidAsk_TBSubmenuItem", "ASK"), orders);
    EXPECT_EQ(window->Side(), TQuoteSide::Bid);
    EXPECT_EQ(PickFromToolbar(*window, "chartType_TBSubmenuItem", "Renko"), orders);
    EXPECT_EQ(window->ChartType(), 0);
    // Other chart types keep the orders' lines: no check of the orders.
    EXPECT_TRUE(PickFromToolbar(*window, "chartType_TBSubmenuItem", "Bars").empty());
    EXPECT_EQ(window->ChartType(), 2);

    // Both at once: both warnings, and still no change.
    systems.running = {"Cross MA"};
    std::vector<std::string> both = running;
    both.push_back(orders.front());
    // With both conditions, the running-system warning comes first and the orders warning second.
    EXPECT_EQ(PickFromToolbar(*window, "interval_TBSubmenuItem", IntervalShortName(5)), both);

    systems.running.clear();
    systems.orders.clear();
    EXPECT_TRUE(PickFromToolbar(*window, "interval_TBSubmenuItem", IntervalShortName(5)).empty());
    // The replaced window is deleted by deferred deletion, so those events must be sent before the
    // QPointer can be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "replaced by the five-minute chart";
    // The new five-minute window is found through the window manager and stored in `other`, so the
    // fixture's destructor deletes it.
    for (int i = 0; i < WindowManager().WindowCount(); ++i)
        if (auto* w = dynamic_cast<TGraphBase_Window*>(WindowManager().GetWindow(i)); w && w->Interval() == 5)
            other = w;
}

TEST_F(ChartRebuild, OnlyTheTradingSystemsSayWhetherOneRunsOnTheChart) {
    // A trading system's pane alone does not make one run, bound or not.
    window->Body()->AddPaneWithNewId(panekind::TradingSystem, 0, std::make_unique<TLogicalLayerSet>());
    ASSERT_TRUE(window->Body()->HasTradingSystemPane());
    EXPECT_FALSE(window->TradingSystemRunning());

    // Binding the recording trading systems alone changes nothing; only their running list decides
    // the answer.
    test::TradingSystemsOnCharts systems;
    test::ScopedSeam<IChartTradingSystems> bound(&systems);
    EXPECT_FALSE(window->TradingSystemRunning());
    systems.running = {"Cross MA"};
    EXPECT_TRUE(window->TradingSystemRunning());
}

TEST_F(ChartRebuild, AnotherIntervalOrSideIsANewWindowWithTheSameIndicators) {
    // The submenu action's text is the caption that shows the chart's current interval or side.
    const auto caption = [](const TGraphBase_Window& w, const char* submenu) {
        return w.Body()->findChild<QAction*>(QString::fromLatin1(submenu))->text().toStdString();
    };
    EXPECT_EQ(caption(*window, "interval_TBSubmenuItem"), IntervalShortName(60));
    EXPECT_EQ(caption(*window, "BidAsk_TBSubmenuItem"), "BID");
    const std::vector<double> panes = PaneIds(*window);
    // A different interval gives a different window that keeps the side, the pane ids and the
    // single indicator.
    other = window->ChangeTimeInterval(5);
    ASSERT_TRUE(other);
    ASSERT_NE(other.data(), window.data());
    EXPECT_EQ(other->Interval(), 5);
    EXPECT_EQ(other->Side(), TQuoteSide::Bid);
    const std::vector<double> rebuilt = PaneIds(*other);
    ASSERT_EQ(rebuilt.size(), panes.size()) << "the panes come back with their ids";
    for (size_t i = 0; i < panes.size(); ++i)
        EXPECT_NEAR(rebuilt[i], panes[i], 1e-9); // as saved in a desktop file
    EXPECT_EQ(other->ChartModel()->SignalHolders.Count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "the old window closed";

    EXPECT_EQ(caption(*other, "interval_TBSubmenuItem"), IntervalShortName(5));
    // The rebuilt window is changed in turn and assigned to `window`, reusing the fixture's
    // pointer for the newest chart.
    window = other->ChangeSide(TQuoteSide::Ask);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Side(), TQuoteSide::Ask);
    EXPECT_EQ(caption(*window, "BidAsk_TBSubmenuItem"), "ASK");
    EXPECT_EQ(window->Interval(), 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(other);
}

TEST_F(ChartRebuild, OrdinaryChartTypesChangeInPlace) {
    // Type 1 is changed in place, so the same window comes back and its candle view draws bars.
    EXPECT_EQ(window->SetGraphType(1), window.data());
    EXPECT_EQ(window->ChartType(), 1);
    EXPECT_EQ(window->ChartModel()->CandleView()->ChartType(), TChartGraphType::Bars);

    // Type 8 gives a new window whose only pane is a Renko price pane.
    other = window->SetGraphType(8);
    ASSERT_TRUE(other);
    EXPECT_NE(other.data(), window.data());
    EXPECT_EQ(other->Body()->GetPricePane()->Kind(), panekind::Renko);
    EXPECT_EQ(other->Body()->GetPaneCount(), 1) << "a fresh Renko chart";
}

TEST_F(ChartRebuild, BackFromRenkoTheFormerChartReturnsWithItsIndicators) {
    window->setGeometry(40, 50, 700, 500);
    const std::vector<double> panes = PaneIds(*window);
    ASSERT_EQ(panes.size(), 2u);
    // The Renko window keeps a snapshot of the chart it replaced, with that chart's type 0, and
    // takes over its geometry.
    QPointer<TGraphBase_Window> renko = window->SetGraphType(8);
    ASSERT_TRUE(renko);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    ASSERT_TRUE(renko->ChartWindowSnapshot());
    EXPECT_EQ(renko->ChartWindowSnapshot().attribute("CurrentGraphType").as_int(), 0);
    EXPECT_EQ(renko->geometry(), QRect(40, 50, 700, 500));

    // Back to bars: the first chart's panes, ids and indicator, at the Renko window's place.
    renko->setGeometry(60, 70, 640, 480);
    // Going back rebuilds the former chart from the snapshot, with its panes, ids and indicator,
    // but at the Renko window's geometry, 60,70 640x480.
    other = renko->SetGraphType(1);
    ASSERT_TRUE(other);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(renko);
    EXPECT_EQ(other->ChartType(), 1);
    EXPECT_EQ(other->ChartModel()->CandleView()->ChartType(), TChartGraphType::Bars);
    const std::vector<double> restored = PaneIds(*other);
    ASSERT_EQ(restored.size(), panes.size());
    for (size_t i = 0; i < panes.size(); ++i)
        EXPECT_NEAR(restored[i], panes[i], 1e-9);
    EXPECT_EQ(other->ChartModel()->SignalHolders.Count(), 1);
    EXPECT_EQ(other->Body()->GetPane(1)->FirstGraphicsSet()->ViewCount(), 1);
    EXPECT_EQ(other->geometry(), QRect(60, 70, 640, 480));
    // It keeps the Renko chart in turn; Renko to Kagi goes through the kept chart too.
    ASSERT_TRUE(other->ChartWindowSnapshot());
    EXPECT_EQ(other->ChartWindowSnapshot().attribute("CurrentGraphType").as_int(), 8);
    // From Renko, type 9 is reached through the kept chart as well, and the window before Renko is
    // deleted on the way.
    window = other->SetGraphType(8);
    ASSERT_TRUE(window);
    window = window->SetGraphType(9);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->ChartType(), 9);
    EXPECT_EQ(window->Body()->GetPricePane()->Kind(), panekind::Kagi);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(other);
}

TEST_F(ChartRebuild, ACloneHasItsOwnPaneIdsAndTheOriginalStays) {
    // Cloning keeps the original window open after deferred deletion and gives the copy fresh pane
    // ids that do not clash with the original's.
    other = window->CloneChart();
    ASSERT_TRUE(other);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window);
    const std::vector<double> mine = PaneIds(*window), theirs = PaneIds(*other);
    ASSERT_EQ(theirs.size(), 2u);
    for (double id : theirs)
        EXPECT_EQ(std::count(mine.begin(), mine.end(), id), 0);
    EXPECT_EQ(other->Body()->GetPricePane()->UniqueID(), other->PricePaneUniqueID());
    const TSignalHolder* copied = other->ChartModel()->SignalHolders.Items(0);
    // The copied holder's FrameUniqueID is moved to the clone's second pane id, so the indicator
    // view stays on that pane.
    EXPECT_EQ(copied->FrameUniqueID, theirs[1]) << "the indicator follows its pane to the new id";
    EXPECT_EQ(other->Body()->GetPane(1)->FirstGraphicsSet()->ViewCount(), 1);
}

TEST_F(ChartRebuild, TheTradingSystemsGoAlongToTheNewChartAndItsIntervalKeepsItsHighestInterval) {
    test::TradingSystemsOnCharts systems;
    test::ScopedSeam<IChartTradingSystems> bound(&systems);
    systems.attached = {"A", "C"};
    pugi::xml_document copy;
    // Keeps a copy of each node sent to the factory, replacing the previous one, so the test can
    // inspect what a rebuild wrote.
    WindowManager().SetWindowFactory(ChartWindowType, [&copy](const pugi::xml_node& node) -> IManagedWindow* {
        copy.reset();
        copy.append_copy(node);
        return ChartWindowFromNode(node);
    });
    // The body's own highest interval of 240 is not carried over; the rebuilt body shows 60, the
    // value stored for five-minute charts.
    window->Body()->SetHighestTimeInterval(240);
    IntervalsList().SetHigher(5, 60); // what the five-minute charts remember

    other = window->ChangeTimeInterval(5);
    ASSERT_TRUE(other);
    using Rebuild = test::TradingSystemsOnCharts::Rebuild;
    // Each rebuild is recorded once, with the attached systems, a side code, the interval and the
    // instrument.
    EXPECT_EQ(systems.rebuilds, (std::vector<Rebuild>{{{"A", "C"}, "S", 5, 1}}));
    const pugi::xml_node sent = copy.child("Window");
    // The sent node carries -2 under the attribute name HigestTimeInterval, spelled as the code
    // writes it, and a zoom counter of 0.
    EXPECT_EQ(sent.child("FrameList").child("params").attribute("HigestTimeInterval").as_int(), -2);
    EXPECT_EQ(sent.attribute("ZoomCounter").as_int(), 0);
    EXPECT_EQ(other->Body()->GetHighestTimeInterval(), 60);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The side and the instrument go to the trading systems the same way.
    window = other->ChangeSide(TQuoteSide::Ask);
    ASSERT_TRUE(window);
    EXPECT_EQ(systems.rebuilds.back(), (Rebuild{{"A", "C"}, "B", 5, 1}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Keeps the window that ChangeInstrument replaces, to show that its body already took
    // instrument 2 and the indicator-events flag 1 before it was deleted.
    QPointer<TGraphBase_Window> old = window;
    other = window->ChangeInstrument(2);
    ASSERT_TRUE(other);
    EXPECT_EQ(systems.rebuilds.back(), (Rebuild{{"A", "C"}, "B", 5, 2}));
    EXPECT_EQ(other->InstrumentId(), 2);
    EXPECT_EQ(other->Body()->InstrumentId(), 2);
    ASSERT_TRUE(old) << "closes once the events run";
    EXPECT_EQ(old->Body()->InstrumentId(), 2) << "the old body took the new instrument first";
    EXPECT_EQ(old->Body()->IndicatorEventsFlag, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(old);

    // A chart without trading systems asks nothing of them.
    systems.attached.clear();
    // With no attached systems, the rebuild records nothing, and the count stays at three.
    window = other->ChangeTimeInterval(60);
    ASSERT_TRUE(window);
    EXPECT_EQ(systems.rebuilds.size(), 3u);
}

TEST_F(ChartRebuild, ASpecialTypeKeepsTheSideAndWaitsForTheTradingSystemToStop) {
    test::TradingSystemsOnCharts systems;
    test::ScopedSeam<IChartTradingSystems> bound(&systems);
    systems.running = {"Cross MA"};
    // While a system runs, the switch to Renko gives one warning, returns the same window and
    // leaves type 0.
    EXPECT_EQ(ClosingWarnings([&] { EXPECT_EQ(window->SetGraphType(8), window.data()); }).size(), 1u);
    EXPECT_EQ(window->ChartType(), 0);
    EXPECT_TRUE(ClosingWarnings([&] { window->SetGraphType(1); }).empty()) << "in place: nothing ends";
    EXPECT_EQ(window->ChartType(), 1);

    systems.running.clear();
    // After the system stops, the side is changed first; the Renko window built next keeps the ask
    // side on the window and on its model.
    other = window->ChangeSide(TQuoteSide::Ask);
    ASSERT_TRUE(other);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window = other->SetGraphType(8);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->ChartType(), 8);
    EXPECT_EQ(window->Side(), TQuoteSide::Ask);
    EXPECT_EQ(window->ChartModel()->Side(), TQuoteSide::Ask);
}

TEST_F(ChartRebuild, PanesComeBackInTheirSavedOrderWhateverTheOrderOfTheirIndicators) {
    other = NewChartWindow(1, 60, TQuoteSide::Bid, 0);
    TGraphicsScreen& model = *other->ChartModel();
    // Adds two indicators whose pane ids follow in creation order, giving three panes.
    for (double paneId : {46001.25, 46001.5}) {
        TSignalHolder* instance =
            model.SignalHolders.AddSignalHolder(true, "{RebuildClose}", model.ActiveDataSource());
        instance->SignalValueType = panekind::Indicator;
        instance->FrameUniqueID = paneId;
    }
    PlaceIndicatorInstances(*other->Body(), model, other->LayerContainer());
    TGrFrameSet& body = *other->Body();
    ASSERT_EQ(body.GetPaneCount(), 3);
    // Moving the last pane up puts 46001.5 before 46001.25, so the saved pane order differs from
    // the holders' order.
    body.MovePaneUp(body.GetPane(2));
    const std::vector<double> saved = PaneIds(*other);
    ASSERT_EQ(saved[1], 46001.5);

    pugi::xml_document doc;
    pugi::xml_node node = other->SavePlacementToXML(doc.append_child("Desktop"));
    // Written where the decimal mark is a comma.
    node.attribute("TimeScale").set_value("0,000125");
    node.attribute("ZoomCounter").set_value(2);
    // The loaded window restores the panes in the saved order, not in the order of their
    // indicators.
    std::unique_ptr<TGraphBase_Window> loaded(ChartWindowFromNode(node));
    const std::vector<double> order = PaneIds(*loaded);
    ASSERT_EQ(order.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_NEAR(order[i], saved[i], 1e-9) << i;
    EXPECT_DOUBLE_EQ(loaded->Body()->TimeAxis().TimeScale(), 0.000125);
}
