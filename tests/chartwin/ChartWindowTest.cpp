// A chart window built for an instrument: caption, body kind and price pane by chart type, its
// mailbox bound to the instrument and interval, and its desktop attributes.
#include "chartwin/ChartWindow.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/ObjectGroup.h"
#include "chart/OrderLines.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "core/ChartUpdateFlags.h"
#include "core/KOInternalMessageHolder.h"
#include "core/XMLUtils.h"
#include "market/MarketFixture.h"
#include "market/OrderListModel.h"

#include <gtest/gtest.h>

#include <new>

using namespace korvane;

namespace {
// Every test loads the standard pairs afresh before it builds windows.
class ChartWindowTest : public ::testing::Test {
protected:
    ChartWindowTest() { test::LoadPairs(test::StandardPairs()); }
};
} // namespace

TEST_F(ChartWindowTest, CaptionFromTheDefaultTemplate) {
    TGraphBase_Window bid;
    bid.InitChart(1, 1, TQuoteSide::Bid, 0);
    // With no bars, the template leaves its later parts empty, hence the two trailing spaces. The
    // side decides BID or ASK.
    EXPECT_EQ(bid.WindowCaption(), "EUR/USD 1 min BID  ");
    TGraphBase_Window ask;
    ask.InitChart(1, 1, TQuoteSide::Ask, 0);
    EXPECT_EQ(ask.WindowCaption(), "EUR/USD 1 min ASK  ");
    EXPECT_EQ(bid.Currency1(), "EUR");
    EXPECT_EQ(bid.Currency2(), "USD");
}

// Each chart type fixes the body's kind and the kind and signal value type of the body's single
// pane, which in every case is also the price pane. Type 0 gives zeros throughout.
TEST_F(ChartWindowTest, ChartTypeFixesBodyKindAndPricePane) {
    struct Case {
        int chartType;
        int bodyKind;
        uint32_t paneKind;
        int16_t valueType;
    };
    for (const Case& c :
         {Case{8, 2, 0xFFFD, -3}, Case{6, 1, 0xFFFF, -1}, Case{9, 3, 0xFFFA, -6}, Case{0, 0, 0, 0}}) {
        TGraphBase_Window window;
        window.InitChart(1, 5, TQuoteSide::Bid, c.chartType);
        ASSERT_NE(window.Body(), nullptr);
        EXPECT_EQ(window.Body()->Kind(), c.bodyKind) << c.chartType;
        ASSERT_EQ(window.Body()->GetPaneCount(), 1) << c.chartType;
        EXPECT_EQ(window.Body()->GetPane(0)->Kind(), c.paneKind) << c.chartType;
        EXPECT_EQ(window.Body()->GetPane(0)->SignalValueType(), c.valueType) << c.chartType;
        EXPECT_EQ(window.Body()->GetPricePane(), window.Body()->GetPane(0));
    }
}

// Both windows use instrument 3 and interval 15 but different sides. Each has its own mailbox, yet
// one post tagged with the instrument and interval lands in both.
TEST_F(ChartWindowTest, WindowsOfOneInstrumentAndIntervalShareTheAddressNotTheMailbox) {
    TGraphBase_Window a, b;
    a.InitChart(3, 15, TQuoteSide::Bid, 0);
    b.InitChart(3, 15, TQuoteSide::Ask, 0);
    TKOInternalMessage& boxA = KOInternalMessageHolder().MessageOf(a.MailboxTarget(), 0);
    TKOInternalMessage& boxB = KOInternalMessageHolder().MessageOf(b.MailboxTarget(), 0);
    EXPECT_NE(&boxA, &boxB);
    KOInternalMessageHolder().PostToBoundTag(3, 15, chartflag::IndicatorData);
    EXPECT_EQ(boxA.TakeFlags() & chartflag::IndicatorData, chartflag::IndicatorData);
    EXPECT_EQ(boxB.TakeFlags() & chartflag::IndicatorData, chartflag::IndicatorData);
}

TEST_F(ChartWindowTest, AWindowMadeWhereAClosedOneWasStartsWithoutItsBits) {
    // The same storage twice: the second window has the first one's address.
    alignas(TGraphBase_Window) unsigned char storage[sizeof(TGraphBase_Window)];
    // The buffer is aligned and sized for the window, so placement new builds two windows one
    // after the other at the same address. Each is destroyed by an explicit destructor call.
    auto* closed = new (storage) TGraphBase_Window;
    closed->InitChart(3, 15, TQuoteSide::Bid, 0);
    const void* target = closed->MailboxTarget();
    // The bits posted to instrument 3 are pending for the closed window when it is destroyed.
    KOInternalMessageHolder().PostToBound(3, chartflag::NewRates | chartflag::PriceAlerts);
    closed->~TGraphBase_Window();
    // FindMessage looks a mailbox up by target and index. It returns null here because destroying
    // the window removed the mailbox.
    EXPECT_EQ(KOInternalMessageHolder().FindMessage(target, 0), nullptr) << "its mailbox went with it";

    auto* made = new (storage) TGraphBase_Window;
    ASSERT_EQ(made->MailboxTarget(), target);
    // The new window at the old address starts with no bits, so the ones posted to the closed
    // window did not carry over.
    EXPECT_EQ(KOInternalMessageHolder().MessageOf(target, 0).TakeFlags(), 0u);
    made->~TGraphBase_Window();
}

TEST_F(ChartWindowTest, DesktopAttributesComeBack) {
    pugi::xml_document doc;
    pugi::xml_node list = doc.append_child("WindowsList");
    {
        TGraphBase_Window window;
        window.InitChart(2, 5, TQuoteSide::Ask, 5);
        window.SavePlacementToXML(list);
    }
    pugi::xml_node node = list.child("Window");
    EXPECT_STREQ(node.attribute("WindowType").value(), "TGraphBase_Window");
    EXPECT_EQ(node.attribute("CurrentInstrument").as_int(), 2);
    EXPECT_STREQ(node.attribute("CurrentCur1").value(), "USD");
    EXPECT_STREQ(node.attribute("CurrentCur2").value(), "JPY");
    EXPECT_EQ(node.attribute("CurrentTimeInterval").as_int(), 5);
    // The window was built for the ask side, which is saved as "B".
    EXPECT_STREQ(node.attribute("ChartBuySell").value(), "B");
    EXPECT_EQ(node.attribute("CurrentGraphType").as_int(), 5);

    // Instrument 2 comes back through the saved USD/JPY pair.
    node.attribute("CurrentInstrument").set_value(77); // unknown now: the currencies decide
    node.attribute("ChartBuySell").set_value("b");     // anything but "B" is the bid side
    TGraphBase_Window loaded;
    loaded.LoadPlacementFromXML(node);
    EXPECT_EQ(loaded.InstrumentId(), 2);
    EXPECT_EQ(loaded.Interval(), 5);
    EXPECT_EQ(loaded.Side(), TQuoteSide::Bid);
    EXPECT_EQ(loaded.ChartType(), 5);
    ASSERT_NE(loaded.Body()->GetPricePane(), nullptr);
    EXPECT_EQ(loaded.Body()->GetPricePane()->UniqueID(), loaded.PricePaneUniqueID());
}

// AddPaneForNewModel adds one graphics set to the chart model and a pane with the given id at
// index 1, after the price pane. RemovePane returns 0 here and takes the graphics set away again.
TEST_F(ChartWindowTest, APaneForANewModelJoinsAndLeavesTheChartModel) {
    TGraphBase_Window window;
    window.InitChart(1, 5, TQuoteSide::Bid, 0);
    TGraphicsScreen& model = *window.ChartModel();
    const int before = model.GraphicsSets().Count();
    TGrFrame* pane = window.Body()->AddPaneForNewModel(panekind::TradingSystem, 0, 46000.75);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(model.GraphicsSets().Count(), before + 1);
    EXPECT_EQ(window.Body()->IndexOfPaneById(46000.75), 1);
    EXPECT_EQ(window.Body()->RemovePane(pane), 0);
    EXPECT_EQ(model.GraphicsSets().Count(), before);
}

// Every case starts from a node that has every attribute, then drops or overwrites one of them.
// Each case must make loading throw EXMLError.
TEST_F(ChartWindowTest, AWindowNodeWithoutWhatFixesTheChartIsRefused) {
    struct Case {
        const char* attribute;
        const char* value; // null: left out
    };
    const Case cases[] =
        {
            {"CandleFrameUniqueID", nullptr}, {"CandleFrameUniqueID", "soon"},
            {"CurrentTimeInterval", nullptr}, {"CurrentGraphType", "x"},
            {"CurrentInstrument", "99"}, // known neither by id nor by its currencies
        };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        pugi::xml_node node = doc.append_child("Window");
        node.append_attribute("WindowType") = "TGraphBase_Window";
        node.append_attribute("CurrentInstrument") = 1;
        node.append_attribute("CurrentCur1") = "EUR";
        node.append_attribute("CurrentCur2") = "USD";
        node.append_attribute("CurrentTimeInterval") = 5;
        node.append_attribute("CurrentGraphType") = 0;
        node.append_attribute("CandleFrameUniqueID") = "46000.5";
        // Removing first and then appending means a case leaves at most one attribute of that
        // name.
        node.remove_attribute(c.attribute);
        if (c.value) {
            node.append_attribute(c.attribute) = c.value;
            // For the unknown id, the first currency is changed as well, so the currency pair
            // cannot find the instrument either.
            if (std::string(c.attribute) == "CurrentInstrument")
                node.attribute("CurrentCur1").set_value("XAU");
        }
        TGraphBase_Window window;
        EXPECT_THROW(window.LoadPlacementFromXML(node), EXMLError) << c.attribute;
    }
}

// Body settings, the rate box's place, a hidden rate box and a moved order label all go through a
// save and a load.
TEST_F(ChartWindowTest, BodyModesBoxPlaceAndTheChartsSettingsComeBack) {
    pugi::xml_document doc;
    pugi::xml_node list = doc.append_child("WindowsList");
    {
        TGraphBase_Window window;
        window.InitChart(1, 5, TQuoteSide::Bid, 0);
        TGrFrameSet& body = *window.Body();
        // AllAccounts false is saved as accountID "sel", as the check below reads.
        body.TradeLineSettings.AllAccounts = false;
        body.TradeLineSettings.DisplayMode = 2;
        body.LocalcndlZazor = 3;
        TchartWND& box = *body.GetPricePane()->RateBox();
        box.SetOuter({40, 30, 170, 90});
        box.DefaultPosition = false;
        body.GetPricePane()->SetChartInt(29, 0); // the box hidden for this chart
        // An order line whose label the user moved.
        TGraphicsSet& set = *body.GetPricePane()->FirstGraphicsSet();
        // The order model gets id 55, which is how the saved look is found below.
        auto order = std::make_shared<TOrderListModel>();
        order->SetOrderId("55");
        order->SetCondType("EL");
        order->SetRate(1.2);
        TChartObjectContext context{nullptr, nullptr, &body.TimeAxis(), &set.PriceAxis(), nullptr, nullptr};
        auto line = NewChartObject<Torder>(context, 0.0, 1.2);
        line->SetModel(order);
        line->Label().DefaultPlace = false;
        line->Label().PixelShift = 12;
        // release hands the raw pointer to the set's user objects.
        set.UserObjects().Add(line.release());
        window.SavePlacementToXML(list);
    }
    const pugi::xml_node node = list.child("Window");
    const pugi::xml_node params = node.child("FrameList").child("params");
    EXPECT_STREQ(params.attribute("accountID").value(), "sel");
    EXPECT_EQ(params.attribute("positionDisplayMode").as_int(), 2);
    // The rate box is found under Frame0 of the frame list, and its left edge is saved as the text
    // "40".
    const pugi::xml_node box = node.child("FrameList").child("Frames").child("Frame0").child("grRrame");
    EXPECT_EQ(box.attribute("grType").as_int(), 0);
    EXPECT_EQ(std::string(box.child("WNDlist").child("BuySell").attribute("Left").value()), "40");
    // The moved label's look is kept with the chart model under the order's id.
    const pugi::xml_node look = node.child("GraphicsScreen").find_node([](const pugi::xml_node& n) {
        return std::string(n.name()) == "TOrderPropertyModel" &&
               std::string(n.attribute("orderid").value()) == "55";
    });
    EXPECT_TRUE(look) << "no stored look of order 55";
    // The body's element comes before the chart model's.
    EXPECT_STREQ(node.first_child().name(), "FrameList");

    // Loading into a fresh window gives back every setting changed above.
    TGraphBase_Window loaded;
    loaded.LoadPlacementFromXML(node);
    TGrFrameSet& body = *loaded.Body();
    EXPECT_FALSE(body.TradeLineSettings.AllAccounts);
    EXPECT_EQ(body.TradeLineSettings.DisplayMode, 2);
    EXPECT_EQ(body.LocalcndlZazor, 3);
    EXPECT_EQ(body.GetPricePane()->RateBox()->Outer, (TRect{40, 30, 170, 90}));
    EXPECT_FALSE(body.GetPricePane()->RateBox()->DefaultPosition);
    EXPECT_EQ(body.GetPricePane()->GetChartInt(29), 0);

    // An older element without the display mode shows trades one by one.
    pugi::xml_node older = list.append_copy(node);
    older.child("FrameList").child("params").remove_attribute("positionDisplayMode");
    TGraphBase_Window old;
    old.LoadPlacementFromXML(older);
    EXPECT_EQ(old.Body()->TradeLineSettings.DisplayMode, 0);
}
