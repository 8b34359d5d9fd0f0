// The pane's popups on a real chart window: priced trading captions, item states by pane kind,
// the Hi/Lo submenu, the blinking menu line, and the mouse on the Sell/Buy box.
#include "chartwin/PaneMenu.h"
#include "chartwin/PaneRateBox.h"
#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/ObjectGroup.h"
#include "chart/OrderLines.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartPropertiesDialog.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneRateBox.h"
#include "chartwin/TimeRule.h"
#include "chartwin/TradeLineLooks.h"
#include "core/ChartUpdateFlags.h"
#include "core/DateTime.h"
#include "core/ui/CurrencyMaskEdit.h"
#include "market/CandleIntervals.h"
#include "market/MarketFixture.h"
#include "market/OrderListModel.h"
#include "market/SettingsContainer.h"
#include "orders/ui/OrderRequestWinEx.h"
#include "settings/DrawingGlobals.h"
#include "support/DialogTestKit.h"
#include "support/ScopedSeam.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

using namespace korvane;

namespace {
// EUR/USD at 1.23450/1.23470 with a point of 0.00001.
std::string Pairs() {
    // The last two fields feed the captions: the Buy price reads 1.23470 and the Sell price
    // 1.23450, so the gap between them is 20 points.
    return "<pairs>" + test::PairXml({1, 1, "EUR", "USD", "0.00001", "1.23470", "1.23450"}) + "</pairs>";
}

// Each test builds its fixture anew: the constructor loads the pair and the distance settings,
// Open then creates and shows a chart window, and the helpers locate rows and menu items on its
// price pane.
class PaneMenuTest : public ::testing::Test {
protected:
    // Both distances start at 20. The rate box entry test lowers them to 0 to see the items
    // without distances.
    PaneMenuTest() {
        test::LoadPairs(Pairs());
        test::LoadSettings(
            R"(<settings><setting name="STOP_RATE_FROM_MARKET" type="1" system_id="0" value="20"/>)"
            R"(<setting name="LIMIT_RATE_FROM_MARKET" type="1" system_id="0" value="20"/></settings>)");
    }
    // PaneMenuCommands keeps its entries between calls, as the Editstudies test relies on, so
    // clearing it here keeps a command registered by one test from enabling an item in the next.
    ~PaneMenuTest() override { PaneMenuCommands().clear(); }

    // A shown chart at that interval with bars between 1.2340 and 1.2370.
    void Open(int interval = 60) {
        // Open replaces any earlier window, so each call starts from a new chart.
        window = std::make_unique<TGraphBase_Window>();
        // Pair id 1 is the pair loaded in the constructor, so the chart reads its rates from that
        // pair.
        window->InitChart(1, interval, TQuoteSide::Bid, 0);
        window->Body()->Properties().Integers[29] = 1; // BSwndVisible, on in the program options
        // The 700 by 700 size leaves enough rows for RowOf to tell five-decimal prices apart, and
        // it keeps the fixed click points such as (20, 45) and (400, 300) inside the chart area.
        window->resize(700, 700);
        window->show();
        TSSGraphicsView& view = *window->ChartModel()->CandleView();
        // There are 60 bars, one hour apart (i / 24.0 of a day). Their lows are 1.2340 and their
        // highs alternate 1.2360 and 1.2370, so the fitted range holds the market rates and the
        // 1.23600 row that the tests click on.
        for (int i = 0; i < 60; ++i) {
            const TDateTime t = EncodeDateTime(2026, 3, 4, 0, 0, 0, 0) + i / 24.0;
            view.AddCandle(true, 1.2350, 1.2355, i % 2 ? 1.2370 : 1.2360, 1.2340, t, t, 1);
        }
        // The update asks for new rates and a relayout, and the event pump lets the layout and
        // painting finish before any test reads rows from the pane.
        window->WMChartUpdate(chartflag::NewRates | chartflag::Relayout);
        QCoreApplication::processEvents();
    }
    TGrFrame& Price() { return *window->Body()->GetPricePane(); }
    // The chart-area row whose price shows as that text at five decimals.
    int RowOf(const std::string& price) {
        // Every row is scanned top down, and the first row whose price formats to the same
        // five-decimal text wins. When no row matches, a non-fatal failure is recorded and row 0
        // is returned, so the test runs on.
        for (int y = 0; y < Price().ChartArea()->height(); ++y)
            if (FormatFixed(PanePriceAt(Price(), y), 15, 5) == test::Dec(price))
                return y;
        ADD_FAILURE() << price << " not on the pane";
        return 0;
    }
    // Rows whose price lies strictly between the two.
    int RowBetween(double low, double high) {
        // Returns the first row strictly inside the interval. The captions test uses it to land
        // between the Sell and Buy rates.
        for (int y = 0; y < Price().ChartArea()->height(); ++y)
            if (const double p = PanePriceAt(Price(), y); p > low && p < high)
                return y;
        ADD_FAILURE() << "no row between " << low << " and " << high;
        return 0;
    }
    // Runs the event loop in 5 ms slices until done holds or ms have passed. It checks done once
    // more at the end, so a condition met just at the deadline still counts.
    static bool Pump(const std::function<bool()>& done, int ms) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }
    static std::string Caption(const QMenu& menu, const char* name) {
        QAction* a = PaneMenuItem(menu, name);
        return a ? a->text().toStdString() : "<none>";
    }
    static bool Enabled(const QMenu& menu, const char* name) { return PaneMenuItem(menu, name)->isEnabled(); }
    static bool Visible(const QMenu& menu, const char* name) { return PaneMenuItem(menu, name)->isVisible(); }

    std::unique_ptr<TGraphBase_Window> window;
};
} // namespace

// The click row is priced at 1.23600, above both market rates, so the buy entry is read as a stop
// and the sell entry as a limit. Both carry the clicked price, while the market items carry the
// pair's Sell and Buy rates.
TEST_F(PaneMenuTest, TradingCaptionsArePricedAtTheMarketAndTheClick) {
    Open();
    // Any x inside the area works here, because only the row sets the price.
    auto menu = BuildPaneMenu(Price(), {300, RowOf("1.23600")});
    EXPECT_EQ(Caption(*menu, "SellMarketOrder"), "Sell price:  (" + test::Dec("1.23450") + ")");
    EXPECT_EQ(Caption(*menu, "BuyMarketOrder"), "Buy  price:  (" + test::Dec("1.23470") + ")");
    EXPECT_TRUE(Enabled(*menu, "SellMarketOrder"));
    EXPECT_EQ(Caption(*menu, "NEWEntryBuy"), "Entry Stop Buy  price:  (" + test::Dec("1.23600") + ")");
    EXPECT_EQ(Caption(*menu, "NEWEntrySell"), "Entry Limit Sell price:  (" + test::Dec("1.23600") + ")");
    EXPECT_TRUE(Enabled(*menu, "NEWEntryBuy"));
    EXPECT_EQ(Caption(*menu, "ALertItem"), "Price Alert (" + test::Dec("1.23600") + ")");

    // Inside the no-entry zone around the market.
    menu = BuildPaneMenu(Price(), {300, RowBetween(1.23452, 1.23468)});
    // Between the two market rates the entry captions lose their price and type, and both entry
    // items are disabled.
    EXPECT_EQ(Caption(*menu, "NEWEntryBuy"), "Entry Buy ");
    EXPECT_EQ(Caption(*menu, "NEWEntrySell"), "Entry Sell ");
    EXPECT_FALSE(Enabled(*menu, "NEWEntryBuy"));
    EXPECT_FALSE(Enabled(*menu, "NEWEntrySell"));

    // Without live rates.
    TDealingRatesModel* rates = DealingRatesContainer().FindByCurrencies("EUR", "USD");
    rates->SellRate = rates->BuyRate = 0;
    // With no rates the market captions carry no price and both market items are disabled,
    // whatever the row.
    menu = BuildPaneMenu(Price(), {300, 100});
    EXPECT_EQ(Caption(*menu, "SellMarketOrder"), "Sell ");
    EXPECT_EQ(Caption(*menu, "BuyMarketOrder"), "Buy  ");
    EXPECT_FALSE(Enabled(*menu, "SellMarketOrder"));
    EXPECT_FALSE(Enabled(*menu, "BuyMarketOrder"));
}

// The price pane is first and the added indicator pane is last, so each pane enables only the move
// that keeps it within the list. Trading, alert, Hi/Lo and trading-system items appear only on the
// price pane.
TEST_F(PaneMenuTest, ItemsFollowThePaneKindAndPlace) {
    Open();
    // The new indicator pane lands after the price pane, which is why MoveUpFrame on it makes it
    // the first.
    TGrFrame* indicator =
        window->Body()->AddPaneWithNewId(panekind::Indicator, 0, std::make_unique<TLogicalLayerSet>());
    QCoreApplication::processEvents();

    // The price pane cannot be deleted or moved up, but it shows the trading items.
    auto price = BuildPaneMenu(Price(), {300, 100});
    EXPECT_FALSE(Enabled(*price, "MoveUpFrame"));
    EXPECT_TRUE(Enabled(*price, "MoveDownFrame"));
    EXPECT_FALSE(Visible(*price, "DelFrame"));
    EXPECT_TRUE(Visible(*price, "BuyMarketOrder"));
    EXPECT_FALSE(Enabled(*price, "IndicatorsOrderBuyItem"));
    EXPECT_FALSE(Enabled(*price, "IndicatorsOrderSellItem"));
    EXPECT_FALSE(Visible(*price, "TRADINGSYSTEMTEST"));
    EXPECT_EQ(Caption(*price, "crtPropMenuItem"), "Chart properties");
    EXPECT_FALSE(Enabled(*price, "crtPropMenuItem")); // no properties dialog is set
    EXPECT_EQ(Caption(*price, "AddTradingSystems"), "Trading System QuickList");
    // The grid toggle starts checked on a new chart.
    EXPECT_TRUE(PaneMenuItem(*price, "OnOffGrimMenuItem")->isChecked());

    // Row 20 of the indicator pane is used; only the pane kind matters for these items.
    auto last = BuildPaneMenu(*indicator, {300, 20});
    EXPECT_TRUE(Enabled(*last, "MoveUpFrame"));
    EXPECT_FALSE(Enabled(*last, "MoveDownFrame"));
    EXPECT_TRUE(Visible(*last, "DelFrame"));
    EXPECT_TRUE(Enabled(*last, "DelFrame"));
    for (const char* item : {"BuyMarketOrder", "SellMarketOrder", "NEWEntryBuy", "NEWEntrySell", "ALertItem",
                             "HiLowIntervalItem", "AddTradingSystems"})
        EXPECT_FALSE(Visible(*last, item)) << item;

    // A registered command enables its item and gets the pane.
    TGrFrame* got = nullptr;
    // An entry under an item's object name enables that item, and triggering it calls the entry
    // with the pane the menu was built for. The double argument is not used here.
    PaneMenuCommands()["Editstudies"] = [&](TGrFrame& pane, double) { got = &pane; };
    price = BuildPaneMenu(Price(), {300, 100});
    ASSERT_TRUE(Enabled(*price, "Editstudies"));
    PaneMenuItem(*price, "Editstudies")->trigger();
    EXPECT_EQ(got, &Price());

    // Moving the indicator pane up makes it the first.
    PaneMenuItem(*last, "MoveUpFrame")->trigger();
    EXPECT_EQ(window->Body()->IndexOfPane(indicator), 0);
}

// At interval 31 the submenu offers only "None", which starts unchecked. Once chosen, it is
// checked in the next menu and its name is added to the item's caption.
TEST_F(PaneMenuTest, HiLoSubmenuHoldsOnlyNoneAtTheHighestInterval) {
    Open(31);
    auto menu = BuildPaneMenu(Price(), {300, 100});
    QAction* item = PaneMenuItem(*menu, "HiLowIntervalItem");
    ASSERT_TRUE(item->isVisible());
    // The entries are the actions of the Hi/Lo item's submenu.
    QList<QAction*> entries = item->menu()->actions();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0]->text(), "None");
    // A month chart starts with the day, which ranks below it and is not offered.
    EXPECT_FALSE(entries[0]->isChecked());
    EXPECT_EQ(item->text(), "Hi/Lo interval");
    // The choice outlives the menu: the rebuilt menu reads it back from the chart.
    entries[0]->trigger();
    menu = BuildPaneMenu(Price(), {300, 100});
    item = PaneMenuItem(*menu, "HiLowIntervalItem");
    entries = item->menu()->actions();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(entries[0]->isChecked());
    EXPECT_EQ(item->text(), "Hi/Lo interval (None)");
}

TEST_F(PaneMenuTest, AHiLoChoiceIsTheChartsHighestIntervalAndIsSaved) {
    // Flags for intervals 24 and 7 are set before Open so that the submenu of the 60 chart lists
    // them. Each entry's object name is "HiLo_" followed by its interval.
    SetIntervalFlag(24);
    SetIntervalFlag(7);
    Open(60);
    auto menu = BuildPaneMenu(Price(), {300, 100});
    QAction* week = PaneMenuItem(*menu, "HiLowIntervalItem")->menu()->findChild<QAction*>("HiLo_7");
    ASSERT_NE(week, nullptr);
    week->trigger();
    // The chosen interval is stored on the chart model, not on the menu.
    EXPECT_EQ(window->ChartModel()->HighLowInterval(), 7) << "what the high and low lines read";
    menu = BuildPaneMenu(Price(), {300, 100});
    EXPECT_TRUE(PaneMenuItem(*menu, "HiLowIntervalItem")->menu()->findChild<QAction*>("HiLo_7")->isChecked());
    // Saving the placement writes the choice as the HigestTimeInterval attribute of
    // FrameList/params, spelled as the code reads it.
    pugi::xml_document doc;
    const pugi::xml_node node = window->SavePlacementToXML(doc.append_child("Desktop"));
    EXPECT_EQ(node.child("FrameList").child("params").attribute("HigestTimeInterval").as_int(), 7);
}

// The loop runs twice: once the popup is closed without a choice, and once after an item is
// triggered. In both cases the line must go away with the popup.
TEST_F(PaneMenuTest, MenuLineBlinksUntilThePopupCloses) {
    Open();
    QWidget* area = Price().ChartArea();
    for (const bool choose : {false, true}) {
        auto menu = BuildPaneMenu(Price(), {300, 120});
        // popup does not block, so the test can inspect the line while the menu is open.
        menu->popup(area->mapToGlobal(QPoint(300, 120)));
        // The line is a child of the chart area named PaneMenuLine, one pixel high and as wide as
        // the area, at the clicked row 120.
        QWidget* line = area->findChild<QWidget*>("PaneMenuLine");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->geometry(), QRect(0, 120, area->width(), 1));
        // The state is recorded first, then the event loop is pumped for up to 2 s until the
        // visibility flips, which shows that a timer toggles it.
        const bool shown = line->isVisible();
        EXPECT_TRUE(Pump([&] { return line->isVisible() != shown; }, 2000)) << "blinks";
        if (choose)
            PaneMenuItem(*menu, "OnOffGrimMenuItem")->trigger();
        // Hiding the menu removes the line child entirely, not just hiding it.
        menu->hide();
        EXPECT_EQ(area->findChild<QWidget*>("PaneMenuLine"), nullptr);
    }
}

TEST_F(PaneMenuTest, RateBoxMenuAndMouse) {
    Open();
    TchartWND* box = Price().RateBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->Shown);
    // The box starts at its default rectangle, from (5, 5) to (120, 60).
    EXPECT_EQ(box->Outer, (TRect{5, 5, 120, 60}));
    EXPECT_EQ(box->Title, "EUR/USD");

    auto menu = BuildRateBoxMenu(Price(), {20, 45}); // the Sell half
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Caption(*menu, "Sell1"), "Sell price:  (" + test::Dec("1.23450") + ")");
    EXPECT_TRUE(Visible(*menu, "EntryStopSell"));
    EXPECT_FALSE(Visible(*menu, "EntryStopBuy"));
    EXPECT_FALSE(Visible(*menu, "EntryBuy1"));
    EXPECT_FALSE(Enabled(*menu, "BSWNDSetDefPos")); // at its default place
    // A point outside the box gives no box menu, so the caller falls back to the pane menu.
    EXPECT_EQ(BuildRateBoxMenu(Price(), {300, 300}), nullptr);

    QWidget* area = Price().ChartArea();
    // Each event is built at an area-local point with its global position mapped from it, and sent
    // synchronously to the chart area.
    const auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(p), area->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(area, &e);
    };
    // Hovering the handles.
    send(QEvent::MouseMove, {120, 60}, Qt::NoButton, Qt::NoButton);
    // The bottom-right corner (120, 60) is the diagonal resize handle. The right edge at
    // mid-height (120, 32) is the horizontal one.
    EXPECT_EQ(area->cursor().shape(), Qt::SizeFDiagCursor);
    send(QEvent::MouseMove, {120, 32}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(area->cursor().shape(), Qt::SizeHorCursor);

    // A press on the bottom-right handle resizes and opens nothing.
    send(QEvent::MouseButtonPress, {120, 60}, Qt::LeftButton, Qt::LeftButton);
    // A press on a handle opens no dialog or menu.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Dragging the corner to (160, 80) moves only the right and bottom sides, so the box leaves
    // its default position.
    send(QEvent::MouseMove, {160, 80}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {160, 80}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(box->Outer, (TRect{5, 5, 160, 80}));
    EXPECT_FALSE(box->DefaultPosition);

    // Dragged by its title half outside: it comes back inside, same size.
    send(QEvent::MouseButtonPress, {40, 14}, Qt::LeftButton, Qt::LeftButton);
    // The title is dragged 54 pixels up, which would put the top at -49. The box keeps its 155 by
    // 75 size and is pushed back to top 0, so it ends at (5, 0) to (160, 75).
    send(QEvent::MouseMove, {40, -40}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {40, -40}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(box->Outer, (TRect{5, 0, 160, 75}));

    // Once the box is away from its default place, the reset item is enabled and restores both the
    // default rectangle and the flag.
    menu = BuildRateBoxMenu(Price(), {20, 45});
    ASSERT_TRUE(Enabled(*menu, "BSWNDSetDefPos"));
    PaneMenuItem(*menu, "BSWNDSetDefPos")->trigger();
    EXPECT_EQ(box->Outer, (TRect{5, 5, 120, 60}));
    EXPECT_TRUE(box->DefaultPosition);

    // The chart properties dialog is not in the program yet: its item stays disabled. Hide
    // turns the box off for this chart only; its place then belongs to the chart.
    menu = BuildRateBoxMenu(Price(), {20, 45});
    EXPECT_FALSE(Enabled(*menu, "BSWNDProperties"));
    ASSERT_TRUE(Enabled(*menu, "BSWNDHid"));
    // Hide writes 0 into the pane's chart setting 29. After that the box gives no menu, and a
    // press on it reports no hit.
    PaneMenuItem(*menu, "BSWNDHid")->trigger();
    EXPECT_EQ(Price().GetChartInt(29), 0);
    EXPECT_EQ(BuildRateBoxMenu(Price(), {20, 45}), nullptr);
    EXPECT_FALSE(RateBoxMouseDown(Price(), {20, 45}));
    // The setting goes back to 1 so that only the Shown flag decides the last check.
    Price().SetChartInt(29, 1);

    // Without rates the box is neither painted nor hit.
    box->Shown = false;
    // The setting is still 1, but Shown false alone is enough to hide the box from hits.
    EXPECT_EQ(BuildRateBoxMenu(Price(), {20, 45}), nullptr);
}

namespace {
// Records the pages it was opened on and closes with the given answer.
class TPropertiesDialog : public IChartPropertiesDialog {
public:
    // Records each page it is opened on. When ok is set it also clears the body's box setting, and
    // it returns ok as the dialog's answer.
    bool ShowChartParams(TGrFrameSet& body, int page) override {
        pages.push_back(page);
        if (ok)
            body.Properties().Integers[29] = 0; // the user hid the box
        return ok;
    }
    // Pages are kept in call order.
    std::vector<int> pages;
    bool ok = true;
};
} // namespace

// The pane menu opens page 2, the rate box Properties item opens page 7 and the time rule opens
// page 4. Any OK takes the chart off the program settings, and Set Default puts it back on them.
TEST_F(PaneMenuTest, ChartPropertiesOpenTheirPageAndSetDefaultReturnsToTheProgramSettings) {
    Open();
    TGrFrameSet& body = *window->Body();
    auto menu = BuildPaneMenu(Price(), {300, 300});
    EXPECT_FALSE(Enabled(*menu, "crtPropMenuItem")) << "no dialog in the program yet";
    EXPECT_FALSE(Enabled(*menu, "DefaultChartProp")) << "the chart follows the program settings";

    TPropertiesDialog dialog;
    // While this binding lives, the menus use the recording dialog, and that is what enables their
    // Properties items.
    test::ScopedSeam<IChartPropertiesDialog> bound(&dialog);
    dialog.ok = false;
    menu = BuildPaneMenu(Price(), {300, 300});
    ASSERT_TRUE(Enabled(*menu, "crtPropMenuItem"));
    // The first trigger is answered with Cancel. The same menu object is then triggered again with
    // OK.
    PaneMenuItem(*menu, "crtPropMenuItem")->trigger();
    EXPECT_TRUE(body.DefaultSettings) << "Cancel changes nothing";
    dialog.ok = true;
    PaneMenuItem(*menu, "crtPropMenuItem")->trigger();
    EXPECT_FALSE(body.DefaultSettings);
    // The box is gone because the dialog set the box setting to 0 on OK.
    auto boxMenu = BuildRateBoxMenu(Price(), {300, 300});
    EXPECT_EQ(boxMenu, nullptr) << "the box the dialog hid is gone";
    // Both triggers came from the pane menu, so both opened page 2.
    EXPECT_EQ(dialog.pages, (std::vector<int>{2, 2}));

    menu = BuildPaneMenu(Price(), {300, 300});
    // Now that the chart has its own settings, Set Default is enabled.
    ASSERT_TRUE(Enabled(*menu, "DefaultChartProp"));
    PaneMenuItem(*menu, "DefaultChartProp")->trigger();
    EXPECT_TRUE(body.DefaultSettings);
    // After the reset, the box setting matches the program-wide value in ChartObjectPenWidths.
    EXPECT_EQ(body.Properties().Integers[29], ChartObjectPenWidths[29]);

    // The box's own Properties item opens the currency board page.
    body.Properties().Integers[29] = 1;
    // Setting 29 to 1 brings the box back, so a box menu exists at (20, 45).
    boxMenu = BuildRateBoxMenu(Price(), {20, 45});
    ASSERT_NE(boxMenu, nullptr);
    ASSERT_TRUE(Enabled(*boxMenu, "BSWNDProperties"));
    PaneMenuItem(*boxMenu, "BSWNDProperties")->trigger();
    EXPECT_EQ(dialog.pages.back(), 7);

    // The time rule's Properties opens the time rule's page; OK leaves the program settings too.
    body.DefaultSettings = true;
    // The zero-delay timer fires inside the event loop of the context menu that the click opens.
    // So by the time sendEvent returns, the timer has triggered the rule's Properties item, if
    // enabled, and closed the menu.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) {
                if (auto* a = menu->findChild<QAction*>("VrulesProperties"); a && a->isEnabled())
                    a->trigger();
                menu->close();
            }
    });
    QWidget* rule = body.TimeRule();
    // A mouse-type context menu event at (10, 5) on the time rule widget, sent synchronously.
    QContextMenuEvent click(QContextMenuEvent::Mouse, {10, 5}, rule->mapToGlobal(QPoint(10, 5)));
    QApplication::sendEvent(rule, &click);
    EXPECT_EQ(dialog.pages.back(), 4);
    EXPECT_FALSE(body.DefaultSettings);
}

// Set Default Position For All Labels restores the default places of the order line's label, the
// high line's label and the current-rate line's label. It also puts the rate box back in its
// default rectangle and stores the order's default place in the chart's look records.
TEST_F(PaneMenuTest, SetDefaultPositionForAllLabelsResetsLinesPriceLabelsAndTheBox) {
    Open();
    TGrFrame& pane = Price();
    TGraphicsSet& set = *pane.FirstGraphicsSet();
    // The order id "31" is also the key that OrderLooks is read with later.
    auto order = std::make_shared<TOrderListModel>();
    order->SetOrderId("31");
    order->SetCondType("ES");
    order->SetRate(1.2345);
    // Only the time and price axes are given; the other context fields are null.
    TChartObjectContext context{nullptr, nullptr, pane.TimeAxis(), &set.PriceAxis(), nullptr, nullptr};
    auto owned = NewChartObject<Torder>(context, 0.0, 1.2345);
    Torder* line = owned.get();
    line->SetModel(order);
    line->Label().DefaultPlace = false;
    // The group takes the object from the unique_ptr, and the raw line pointer stays usable for
    // the checks.
    set.UserObjects().Add(owned.release());
    TGraphicsView& view = *pane.GetGraphicsView();
    view.HighLine().Label().DefaultPlace = false;
    // The box is moved away from (5, 5, 120, 60), so its reset can be seen.
    pane.RateBox()->SetOuter({50, 50, 170, 110});
    pane.RateBox()->DefaultPosition = false;
    // Storing the looks records order 31 with DefaultRect false, as the assertion confirms, before
    // the menu runs.
    StoreTradeLineLooks(*window->ChartModel(), set.UserObjects());
    ASSERT_FALSE(window->ChartModel()->OrderLooks.GetOrAdd(31).DefaultRect);

    auto menu = BuildPaneMenu(pane, {300, 300});
    ASSERT_TRUE(Enabled(*menu, "Setdefaultpositionforalllabels1"));
    // A single trigger resets every label shown and the box together.
    PaneMenuItem(*menu, "Setdefaultpositionforalllabels1")->trigger();
    EXPECT_TRUE(line->Label().DefaultPlace);
    EXPECT_TRUE(view.HighLine().Label().DefaultPlace);
    EXPECT_TRUE(view.CurrentRateLine().Label().DefaultPlace);
    EXPECT_EQ(pane.RateBox()->Outer, (TRect{5, 5, 120, 60}));
    EXPECT_TRUE(pane.RateBox()->DefaultPosition);
    // Stored, so that the next rebuild of the order's line keeps the default place.
    EXPECT_TRUE(window->ChartModel()->OrderLooks.GetOrAdd(31).DefaultRect);
}

// A right click inside the rate box opens the box's popup. Anywhere else on the pane it opens the
// pane popup, named "OrderMenu".
TEST_F(PaneMenuTest, RightClickOpensTheBoxMenuOrThePaneMenu) {
    Open();
    QWidget* area = Price().ChartArea();
    // Sends a right press and release, then closes any visible top-level QMenu and returns its
    // object name. It returns the last name found if several are open, and an empty string if none
    // is.
    const auto rightClick = [&](QPoint p) -> std::string {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), area->mapToGlobal(QPointF(p)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(area, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), area->mapToGlobal(QPointF(p)),
                            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(area, &release);
        std::string shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) {
                shown = menu->objectName().toStdString();
                menu->close();
            }
        // The pump lets the closed menu go before the next click.
        QCoreApplication::processEvents();
        return shown;
    };
    // (20, 45) lies inside the box's default rectangle, and (400, 300) lies outside it.
    EXPECT_EQ(rightClick({20, 45}), "BSWNDPopupMenu");
    EXPECT_EQ(rightClick({400, 300}), "OrderMenu");
}

// Without distance settings each entry item of the box still opens the kind it names, one point
// beyond the market on that kind's side.
TEST_F(PaneMenuTest, RateBoxEntryItemsOpenTheirKindWithoutDistances) {
    // With both distances at 0, each entry rate sits one point (0.00001) beyond the market on its
    // side. Stop buy is 1.23470 + 0.00001 = 1.23471 and limit buy is 1.23469. Stop sell is 1.23450
    // - 0.00001 = 1.23449 and limit sell is 1.23451.
    SettingsContainer().GetSetting("STOP_RATE_FROM_MARKET").Value = "0";
    SettingsContainer().GetSetting("LIMIT_RATE_FROM_MARKET").Value = "0";
    Open();
    const TchartWND& box = *Price().RateBox();
    // The centre uses integer halves of the rectangle's sides.
    const auto centre = [](const TRect& r) { return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); };
    struct Case {
        const char* item;
        bool sell;
        const char* title;
        const char* rate;
    };
    // Each case gives the item name, whether it sits in the Sell half, the expected dialog title
    // and the rate text expected in the dialog.
    for (const Case& c : {Case{"EntryStopBuy", false, "Entry Stop order.", "1.23471"},
                          Case{"EntryLimitBuy", false, "Entry Limit order.", "1.23469"},
                          Case{"EntryStopSell", true, "Entry Stop order.", "1.23449"},
                          Case{"EntryLimitSell", true, "Entry Limit order.", "1.23451"}}) {
        SCOPED_TRACE(c.item);
        // The menu is built at the centre of the half that holds the case's item, so that item is
        // visible.
        auto menu = BuildRateBoxMenu(Price(), centre(c.sell ? box.SellArea : box.BuyArea));
        ASSERT_NE(menu, nullptr);
        QAction* item = PaneMenuItem(*menu, c.item);
        ASSERT_TRUE(item && item->isVisible());
        std::string title, rate;
        // The first function triggers the item, which opens the order dialog modally. The second
        // reads its title and rate field, then presses Cancel. The values are copied to locals
        // because an ASSERT inside the function only ends that function.
        test::RunModal(
            [&] {
                item->trigger();
                return 0;
            },
            [&](QDialog* d) {
                auto* dialog = qobject_cast<TOrderRequestWinEx*>(d);
                ASSERT_NE(dialog, nullptr);
                title = dialog->windowTitle().toStdString();
                rate = dialog->Rate_Edit->text().toStdString();
                test::Click(d, "CancelBitBtn");
            });
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(rate, test::Dec(c.rate));
    }
}
