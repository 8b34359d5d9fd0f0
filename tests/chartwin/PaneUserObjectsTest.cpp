// A pane's drawings travel with the chart window's saved element: a trend line and a comment
// come back on a new window once its data has loaded, trade lines stay out of the file, and a
// damaged object element costs only itself.
#include "chart/CandleView.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/OrderLines.h"
#include "chart/PlainText.h"
#include "chart/PolyLine.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneMouseGeometry.h"
#include "core/ChartUpdateFlags.h"
#include "core/DateTime.h"
#include "core/FontSubstituting.h"
#include "market/MarketFixture.h"
#include "market/OrderListModel.h"
#include "settings/ProgramOptions.h"

#include <QApplication>
#include <algorithm>
#include <gtest/gtest.h>

using namespace korvane;

namespace {

// Thirty one-minute bars, then the end of the history, as a chart receives its data.
void FeedBars(TGraphBase_Window& window) {
    // Each bar's prices sit 0.0001 above the previous bar's, and bar i is stamped 10:i on one day,
    // so the thirty bars run from 10:00 to 10:29.
    TSSGraphicsView& view = *window.ChartModel()->CandleView();
    for (int i = 0; i < 30; ++i) {
        const double open = 1.2 + i * 1e-4;
        const TDateTime t = EncodeDateTime(2026, 3, 4, 10, i, 0, 0);
        view.AddCandle(true, open, open + 1e-4, open + 2e-4, open - 1e-4, t, t, 1);
    }
    // Ending the history and then sending NewRates is the step after which objects read before the
    // data show up on the chart; the tests count LoadedObjects before and after it.
    view.EndOfData();
    window.WMChartUpdate(chartflag::NewRates);
}

pugi::xml_node PaneUserObjects(pugi::xml_node window) {
    // The element names must match the saved file exactly, `grRrame` included. A missing step
    // yields an empty node rather than an error, so a wrong path only shows up as failed checks
    // later.
    return window.child("FrameList").child("Frames").child("Frame0").child("grRrame").child("UserObjects");
}

double AxisTimeOf(TGraphBase_Window& window, int bar) {
    // Axis times come from the given window's own bars, so positions match across windows only
    // when both were fed the same bars.
    return window.ChartModel()->CandleView()->GetCandle(bar)->AxisTime;
}

class PaneUserObjectsTest : public ::testing::Test {
protected:
    PaneUserObjectsTest() {
        test::LoadPairs(test::StandardPairs());
        LoadFontSubstitutions("ENU");
        InitChartDrawingGlobals({1024, 768, 96}); // also the readers of the stored objects
    }
    TProgramOptions options_{nullptr};

    // A chart with a trend line, a comment and an order line whose label was moved, saved as the
    // desktop saves it.
    pugi::xml_node SaveChart(pugi::xml_node list) {
        // The window is local, so only the XML it appends outlives this call. The returned node is
        // the window element added last under `list`.
        TGraphBase_Window window;
        window.InitChart(1, 1, TQuoteSide::Bid, 0);
        FeedBars(window);
        TGrFrameSet& body = *window.Body();
        TGraphicsSet& set = *body.GetPricePane()->FirstGraphicsSet();
        TChartObjectContext context{nullptr, nullptr, &body.TimeAxis(), &set.PriceAxis(), nullptr, nullptr};
        auto trend = NewChartObject<TPolyLine>(context, AxisTimeOf(window, 3), 1.2003);
        // Moving the second vertex to bar 20 makes the trend span bars 3 to 20, the positions
        // checked after loading.
        trend->Vertices[1] = {AxisTimeOf(window, 20), 1.2025};
        // The line gets its own look so that the colour set next is what the loaded line is
        // compared against.
        trend->SetOwnLook(true);
        trend->Color = 0xC06000;
        trend->InstrumentId = 1;
        auto comment = NewChartObject<TplainText>(context, AxisTimeOf(window, 10), 1.2030);
        comment->Text = "breakout";
        comment->InstrumentId = 1;
        // The order line's model gives it an id, a condition type and a rate. The first test
        // checks that no Torder comes back from the file.
        auto order = std::make_shared<TOrderListModel>();
        order->SetOrderId("55");
        order->SetCondType("EL");
        order->SetRate(1.2);
        auto line = NewChartObject<Torder>(context, 0.0, 1.2);
        line->SetModel(order);
        line->Label().DefaultPlace = false; // a label placed by hand: its look is saved
        // Each object is handed to the pane's user group as a raw pointer; from here on the group
        // holds it, not the unique_ptr.
        set.UserObjects().Add(trend.release());
        set.UserObjects().Add(comment.release());
        set.UserObjects().Add(line.release());
        window.SavePlacementToXML(list);
        return list.last_child();
    }
};

} // namespace

TEST_F(PaneUserObjectsTest, ATrendLineAndACommentComeBackAndTradeLinesStayOut) {
    pugi::xml_document doc;
    // Every test starts from this saved window element, so each test works on its own document.
    const pugi::xml_node node = SaveChart(doc.append_child("WindowsList"));
    const pugi::xml_node pane = node.child("FrameList").child("Frames").child("Frame0").child("grRrame");
    std::vector<std::string> attributes;
    for (pugi::xml_attribute a : pane.attributes())
        attributes.emplace_back(a.name());
    // The attributes are compared in order, so adding, removing or reordering any attribute the
    // pane writes fails this check.
    EXPECT_EQ(attributes, (std::vector<std::string>{"grType", "UniqueID", "SignalValueType",
                                                    "TSIndicatorOutPutFrameID", "TSIndicatorOutPutTSID", "width",
                                                    "height", "heightRate", "heightRateIsNull", "autoZoom",
                                                    "scale", "arcScalerate"}));
    std::vector<std::string> children;
    for (pugi::xml_node child : pane.children())
        children.emplace_back(child.name());
    EXPECT_EQ(children, (std::vector<std::string>{"Labels", "WNDlist", "UserObjects"}));
    std::vector<std::string> labels, label;
    for (pugi::xml_node child : pane.child("Labels").children())
        labels.emplace_back(child.name());
    EXPECT_EQ(labels, (std::vector<std::string>{"LastPay", "HiPay", "LowPay"}));
    for (pugi::xml_attribute a : pane.child("Labels").child("HiPay").attributes())
        label.emplace_back(a.name());
    EXPECT_EQ(label, (std::vector<std::string>{"Top", "Left", "Bottom", "Right", "DP", "realValue", "intShift"}));
    const pugi::xml_node objects = pane.child("UserObjects");
    ASSERT_TRUE(objects);
    std::vector<std::string> names;
    for (pugi::xml_node child : objects.children())
        names.emplace_back(child.name());
    // The trading systems' groups first (none attached), then the drawings and the layers.
    EXPECT_EQ(names, (std::vector<std::string>{"TSGroups", "PolyLine", "PlainText", "layers"}));
    // With no trading system attached, TSGroups is still written, with exist set to 1 and no
    // children.
    EXPECT_STREQ(objects.child("TSGroups").attribute("exist").value(), "1");
    EXPECT_FALSE(objects.child("TSGroups").first_child());
    // The hasLayers attribute only has to be present; its value is not checked.
    EXPECT_TRUE(objects.attribute("hasLayers"));

    TGraphBase_Window loaded;
    // Loading into a fresh window happens before it has any bars, so the drawings cannot be placed
    // yet.
    loaded.LoadPlacementFromXML(node);
    TGraphicsSet& set = *loaded.Body()->GetPricePane()->FirstGraphicsSet();
    // Both saved drawings wait in LoadedObjects. The order line was never written, so it adds no
    // entry.
    EXPECT_EQ(set.LoadedObjects().Count(), 2) << "waiting for the chart's data";
    FeedBars(loaded);
    // Feeding the bars empties the waiting list, which means every waiting object was moved onto
    // the pane.
    EXPECT_EQ(set.LoadedObjects().Count(), 0);
    TPolyLine* trend = nullptr;
    TplainText* comment = nullptr;
    // The last trend line and comment found are kept; every member is also checked not to be an
    // order line.
    for (TBg* object : set.UserObjects().Members()) {
        if (auto* p = dynamic_cast<TPolyLine*>(object))
            trend = p;
        if (auto* c = dynamic_cast<TplainText*>(object))
            comment = c;
        EXPECT_EQ(dynamic_cast<Torder*>(object), nullptr) << "an order line read from the file";
    }
    ASSERT_NE(trend, nullptr);
    ASSERT_NE(comment, nullptr);
    // Times are compared against the loaded chart's own bars 3 and 20, to within 1e-9.
    EXPECT_NEAR(trend->Vertices[0].x, AxisTimeOf(loaded, 3), 1e-9);
    EXPECT_NEAR(trend->Vertices[1].x, AxisTimeOf(loaded, 20), 1e-9);
    EXPECT_NEAR(trend->Vertices[1].y, 1.2025, 1e-9);
    EXPECT_EQ(trend->Color, 0xC06000u);
    // A loaded object must end up owned by the pane's user group.
    EXPECT_EQ(trend->OwnerGroup(), &set.UserObjects());
    EXPECT_EQ(comment->Text, "breakout");

    // Saved again, the pane writes the same objects.
    pugi::xml_document again;
    loaded.SavePlacementToXML(again.append_child("WindowsList"));
    // Two first_child steps reach the window element under the new WindowsList, the same element
    // SaveChart returns.
    const pugi::xml_node objectsAgain = again.first_child().first_child().child("FrameList").child("Frames")
                                            .child("Frame0").child("grRrame").child("UserObjects");
    // The value is read as text, so InstrumentId must be written as the string "1".
    EXPECT_EQ(std::string(objectsAgain.child("PolyLine").attribute("InstrumentId").value()), "1");
    EXPECT_TRUE(objectsAgain.child("PlainText"));
}

// A rebuilt chart whose bars the program already holds has its data before its panes read
// their objects (another interval of a chart shown earlier): the objects still come onto it.
TEST_F(PaneUserObjectsTest, ObjectsReadAfterTheDataHasLoadedComeOntoTheChart) {
    pugi::xml_document doc;
    const pugi::xml_node node = SaveChart(doc.append_child("WindowsList"));
    TGraphBase_Window loaded;
    loaded.InitChart(1, 1, TQuoteSide::Bid, 0);
    // Here the bars come before LoadUserObjects, the reverse of the first test, so the objects
    // must go onto the chart at once instead of waiting.
    FeedBars(loaded);
    TGrFrame& pane = *loaded.Body()->GetPricePane();
    TGraphicsSet& set = *pane.FirstGraphicsSet();
    // The pane may already hold objects of its own, so the check counts only what the load adds.
    const int before = set.UserObjects().Count();
    // The pane reads only its UserObjects element, using the chart model's corrector.
    pane.LoadUserObjects(PaneUserObjects(node), loaded.ChartModel()->Corrector());
    EXPECT_EQ(set.LoadedObjects().Count(), 0);
    // Both drawings go straight into the user group and none is left waiting.
    ASSERT_EQ(set.UserObjects().Count(), before + 2);
    TPolyLine* trend = nullptr;
    for (TBg* object : set.UserObjects().Members())
        if (auto* p = dynamic_cast<TPolyLine*>(object))
            trend = p;
    ASSERT_NE(trend, nullptr);
    EXPECT_NEAR(trend->Vertices[1].x, AxisTimeOf(loaded, 20), 1e-9) << "on the chart's own axis";
}

TEST_F(PaneUserObjectsTest, ADamagedObjectIsSkippedAndTheRestLoad) {
    pugi::xml_document doc;
    const pugi::xml_node node = SaveChart(doc.append_child("WindowsList"));
    pugi::xml_node objects =
        node.child("FrameList").child("Frames").child("Frame0").child("grRrame").child("UserObjects");
    // Two elements are put before the good ones: a PolyLine whose only attribute is a non-numeric
    // InstrumentId, and an element naming no known tool. Loading must get past both to read the
    // rest.
    objects.prepend_child("PolyLine").append_attribute("InstrumentId") = "x"; // nothing else
    objects.prepend_child("NoSuchTool");

    TGraphBase_Window loaded;
    loaded.LoadPlacementFromXML(node);
    TGraphicsSet& set = *loaded.Body()->GetPricePane()->FirstGraphicsSet();
    // Only the two valid drawings are waiting for data; neither damaged element adds an entry.
    EXPECT_EQ(set.LoadedObjects().Count(), 2);
}

namespace {
pugi::xml_node PaneElement(pugi::xml_node window) {
    return window.child("FrameList").child("Frames").child("Frame0").child("grRrame");
}
} // namespace

TEST_F(PaneUserObjectsTest, AMovedBoxAndADraggedPriceLabelComeBackInTheirPlaces) {
    pugi::xml_document doc;
    const pugi::xml_node node = SaveChart(doc.append_child("WindowsList"));
    // Move the box and the last-price label in the saved chart, as a user would have.
    TGraphBase_Window window;
    // The saved chart is loaded and fed first, so the pane's box and labels exist and carry data
    // before they are moved.
    window.LoadPlacementFromXML(node);
    FeedBars(window);
    TGrFrame& pane = *window.Body()->GetPricePane();
    // The box moves to left 200 and top 40; only Left and Top are checked after the round trip.
    pane.RateBox()->SetOuter({200, 40, 315, 95});
    // The first price label is the one written as LastPay.
    T_o_Label& last = *pane.PriceLabels()[0];
    last.Rect = {300, 70, 360, 84};
    // With DefaultPlace false, the label's rectangle, price and pixel shift are written and must
    // come back unchanged.
    last.DefaultPlace = false;
    last.PriceValue = 1.20125;
    last.PixelShift = -7;
    pugi::xml_document saved;
    window.SavePlacementToXML(saved.append_child("WindowsList"));

    TGraphBase_Window loaded;
    // The box and label are checked before any bars are fed, so they must come from the file
    // alone.
    loaded.LoadPlacementFromXML(saved.first_child().first_child());
    TGrFrame& again = *loaded.Body()->GetPricePane();
    EXPECT_EQ(again.RateBox()->Outer.Left, 200);
    EXPECT_EQ(again.RateBox()->Outer.Top, 40);
    const T_o_Label& label = *again.PriceLabels()[0];
    EXPECT_FALSE(label.DefaultPlace);
    EXPECT_EQ(label.Rect.Left, 300);
    EXPECT_EQ(label.Rect.Bottom, 84);
    EXPECT_DOUBLE_EQ(label.PriceValue, 1.20125);
    EXPECT_EQ(label.PixelShift, -7);
    // The bars are fed last so the drawings still come onto the pane after the box and labels have
    // been read.
    FeedBars(loaded);
    int objects = 0;
    for (TBg* object : again.FirstGraphicsSet()->UserObjects().Members())
        objects += dynamic_cast<TPolyLine*>(object) || dynamic_cast<TplainText*>(object);
    EXPECT_EQ(objects, 2);
}

TEST_F(PaneUserObjectsTest, ADamagedLabelIsSkippedAndTheBoxStillLoads) {
    pugi::xml_document doc;
    const pugi::xml_node node = SaveChart(doc.append_child("WindowsList"));
    pugi::xml_node pane = PaneElement(node);
    // A non-numeric Top damages the LastPay label, and the box's Left and Right become 210 and 325
    // to show the box still loads.
    pane.child("Labels").child("LastPay").attribute("Top").set_value("high");
    pane.child("WNDlist").first_child().attribute("Left").set_value("210");
    pane.child("WNDlist").first_child().attribute("Right").set_value("325");

    TGraphBase_Window loaded;
    loaded.LoadPlacementFromXML(node);
    TGrFrame& again = *loaded.Body()->GetPricePane();
    // The damaged label falls back to its default place, while the box takes the edited Left of
    // 210.
    EXPECT_TRUE(again.PriceLabels()[0]->DefaultPlace);
    EXPECT_EQ(again.RateBox()->Outer.Left, 210);
}

TEST_F(PaneUserObjectsTest, AKeptScaleOpensAThirtiethHigherOnEveryLoadFromAFreshPane) {
    pugi::xml_document doc;
    pugi::xml_node node = SaveChart(doc.append_child("WindowsList"));
    // Turning autoZoom off and giving an explicit scale and arcScalerate makes the pane keep that
    // scale when it loads.
    PaneElement(node).attribute("autoZoom").set_value("0");
    PaneElement(node).attribute("scale").set_value("0.00002");
    PaneElement(node).attribute("arcScalerate").set_value("0.75");

    // Loaded onto the price pane of a fresh window, then saved from there.
    auto load = [](pugi::xml_node from, pugi::xml_document& to) {
        TGraphBase_Window window;
        window.LoadPlacementFromXML(from);
        TGrFrame& pane = *window.Body()->GetPricePane();
        const TVGridDescr& axis = pane.FirstGraphicsSet()->PriceAxis();
        EXPECT_FALSE(pane.IsAutoSize());
        EXPECT_DOUBLE_EQ(axis.TimeScale(), 0.00002);
        EXPECT_DOUBLE_EQ(axis.arcScalerate, 0.75);
        window.SavePlacementToXML(to.append_child("WindowsList"));
        return axis.TopExtension();
    };
    const int height = PaneElement(node).attribute("height").as_int();
    // The expected extension is one thirtieth of the scale times the pane height less the price
    // pane's bottom margin. For example, a height of 330 with a margin of 30 gives 0.00002 * 300 /
    // 30 = 0.0002.
    const double thirtieth = 0.00002 * (height - PaneBottomMargin(panekind::Price)) / 30.0;
    ASSERT_GT(thirtieth, 0);
    pugi::xml_document first, second;
    const double once = load(node, first);
    EXPECT_NEAR(once, thirtieth, 1e-12);
    // Loading the resaved file gives the same extension, not twice as much, because the extension
    // is computed fresh on each load and never written.
    EXPECT_DOUBLE_EQ(load(first.first_child().first_child(), second), once) << "the extension is not saved";
}

TEST_F(PaneUserObjectsTest, AShareIsTakenOnlyWhenSaved) {
    pugi::xml_document doc;
    pugi::xml_node node = SaveChart(doc.append_child("WindowsList"));
    // A heightRate together with heightRateIsNull of 0 sets the pane's share.
    PaneElement(node).attribute("heightRate").set_value("0.375");
    PaneElement(node).attribute("heightRateIsNull").set_value("0");
    TGraphBase_Window withShare;
    withShare.LoadPlacementFromXML(node);
    EXPECT_DOUBLE_EQ(withShare.Body()->GetPricePane()->HeightRate, 0.375);
    EXPECT_FALSE(withShare.Body()->GetPricePane()->HeightRateIsNull);

    // With both attributes removed, the pane keeps whatever share it had; the check only asserts
    // that it did not become the saved 0.375.
    PaneElement(node).remove_attribute("heightRate");
    PaneElement(node).remove_attribute("heightRateIsNull");
    TGraphBase_Window without;
    without.LoadPlacementFromXML(node);
    TGrFrame& loaded = *without.Body()->GetPricePane();
    EXPECT_NE(loaded.HeightRate, 0.375) << "the pane keeps the share it had";
}

namespace {
// The elements under a node, in document order.
std::vector<pugi::xml_node> ElementsUnder(pugi::xml_node node) {
    // Builds a depth-first, preorder list: each element comes before its own descendants and text
    // nodes are skipped. Index n therefore names the same element in every copy of one tree.
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        out.push_back(child);
        const std::vector<pugi::xml_node> below = ElementsUnder(child);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}
} // namespace

TEST_F(PaneUserObjectsTest, AChartMissingAnyOneElementStillLoadsWhatIsThere) {
    pugi::xml_document doc;
    const pugi::xml_node saved = SaveChart(doc.append_child("WindowsList"));
    // The looks of a trade line travel in the chart model's element too.
    pugi::xml_node looks = saved.child("GraphicsScreen").child("TOrderPropertyList");
    ASSERT_TRUE(looks.child("TOrderPropertyModel")) << "the saved chart has a trade line's look";
    // The count is taken once from the original. Each round copies the whole chart, so every
    // removal starts from an intact tree and exactly one element is missing.
    const size_t count = ElementsUnder(saved).size();
    for (size_t n = 0; n < count; ++n) {
        pugi::xml_document copy;
        pugi::xml_node node = copy.append_copy(saved);
        pugi::xml_node removed = ElementsUnder(node)[n];
        const std::string name = removed.name();
        // Removing the trend line's element, a part of it or an element that holds it loses it.
        const pugi::xml_node trend =
            node.find_node([](pugi::xml_node e) { return std::string(e.name()) == "PolyLine"; });
        // Walks up from `inner` through its parents and returns true on reaching `outer`,
        // including when both are the same node; an empty `inner` gives false.
        const auto within = [](pugi::xml_node inner, pugi::xml_node outer) {
            for (; inner; inner = inner.parent())
                if (inner == outer)
                    return true;
            return false;
        };
        const bool objectPart = within(trend, removed) || within(removed, trend);
        removed.parent().remove_child(removed);
        SCOPED_TRACE(std::to_string(n) + " " + name);
        TGraphBase_Window loaded;
        // Whatever single element is missing, loading must not throw and the window must keep
        // instrument 1.
        ASSERT_NO_THROW(loaded.LoadPlacementFromXML(node));
        EXPECT_EQ(loaded.InstrumentId(), 1);
        // When the trend line's own element, a part of it or an element above it is gone, the line
        // need not come back, so only the load itself is checked.
        if (objectPart)
            continue;
        FeedBars(loaded);
        const std::vector<TBg*>& objects =
            loaded.Body()->GetPricePane()->FirstGraphicsSet()->UserObjects().Members();
        // In every other round the trend line must still reach the pane once its bars are fed.
        EXPECT_TRUE(std::any_of(objects.begin(), objects.end(), [](TBg* o) {
            return dynamic_cast<TPolyLine*>(o);
        })) << "the trend line still comes back";
    }
}
