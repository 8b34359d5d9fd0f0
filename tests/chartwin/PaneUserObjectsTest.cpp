// A pane's drawings travel with the chart window's saved element: a trend line and a comment
// come back on a new window once its data has loaded, trade lines stay out of the file, and a
// damaged object element costs only itself.
#include "chart/CandleView.h"
#include "chart/ChartPens.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/OrderLines.h"
#include "chart/PlainText.h"
#include "chart/PolyLine.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "core/ChartUpdateFlags.h"
#include "core/DateTime.h"
#include "core/FontSubstituting.h"
#include "market/MarketFixture.h"
#include "market/OrderListModel.h"
#include "settings/ProgramOptions.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace korvane;

namespace {

// Thirty one-minute bars, then the end of the history, as a chart receives its data.
void FeedBars(TGraphBase_Window& window) {
    TSSGraphicsView& view = *window.ChartModel()->CandleView();
    for (int i = 0; i < 30; ++i) {
        const double open = 1.2 + i * 1e-4;
        const TDateTime t = EncodeDateTime(2026, 3, 4, 10, i, 0, 0);
        view.AddCandle(true, open, open + 1e-4, open + 2e-4, open - 1e-4, t, t, 1);
    }
    view.EndOfData();
    window.WMChartUpdate(chartflag::NewRates);
}

double AxisTimeOf(TGraphBase_Window& window, int bar) {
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

    // A chart with a trend line, a comment and an order line, saved as the desktop saves it.
    pugi::xml_node SaveChart(pugi::xml_node list) {
        TGraphBase_Window window;
        window.InitChart(1, 1, "S", 0);
        FeedBars(window);
        TGrFrameSet& body = *window.Body();
        TGraphicsSet& set = *body.GetPricePane()->FirstGraphicsSet();
        TChartObjectContext context{nullptr, nullptr, &body.TimeAxis(), &set.PriceAxis(), nullptr, nullptr};
        auto trend = NewChartObject<TPolyLine>(context, AxisTimeOf(window, 3), 1.2003);
        trend->Vertices[1] = {AxisTimeOf(window, 20), 1.2025};
        trend->SetOwnLook(true);
        trend->Color = 0xC06000;
        trend->InstrumentId = 1;
        auto comment = NewChartObject<TplainText>(context, AxisTimeOf(window, 10), 1.2030);
        comment->Text = "breakout";
        comment->InstrumentId = 1;
        auto order = std::make_shared<TOrderListModel>();
        order->SetOrderId("55");
        order->SetCondType("EL");
        order->SetRate(1.2);
        auto line = NewChartObject<Torder>(context, 0.0, 1.2);
        line->SetModel(order);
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
    const pugi::xml_node node = SaveChart(doc.append_child("WindowsList"));
    const pugi::xml_node pane = node.child("FrameList").child("Frames").child("Frame0").child("grRrame");
    std::vector<std::string> attributes;
    for (pugi::xml_attribute a : pane.attributes())
        attributes.emplace_back(a.name());
    EXPECT_EQ(attributes, (std::vector<std::string>{"grType", "UniqueID", "SignalValueType",
                                                    "TSIndicatorOutPutFrameID", "TSIndicatorOutPutTSID", "width",
                                                    "height", "autoZoom", "scale", "arcScalerate"}));
    const pugi::xml_node objects = pane.child("UserObjects");
    ASSERT_TRUE(objects);
    std::vector<std::string> names;
    for (pugi::xml_node child : objects.children())
        names.emplace_back(child.name());
    EXPECT_EQ(names, (std::vector<std::string>{"PolyLine", "PlainText", "layers"}));
    EXPECT_TRUE(objects.attribute("hasLayers"));

    TGraphBase_Window loaded;
    loaded.LoadPlacementFromXML(node);
    TGraphicsSet& set = *loaded.Body()->GetPricePane()->FirstGraphicsSet();
    EXPECT_EQ(set.LoadedObjects().Count(), 2) << "waiting for the chart's data";
    FeedBars(loaded);
    EXPECT_EQ(set.LoadedObjects().Count(), 0);
    TPolyLine* trend = nullptr;
    TplainText* comment = nullptr;
    for (TBg* object : set.UserObjects().Members()) {
        if (auto* p = dynamic_cast<TPolyLine*>(object))
            trend = p;
        if (auto* c = dynamic_cast<TplainText*>(object))
            comment = c;
        EXPECT_EQ(dynamic_cast<Torder*>(object), nullptr) << "an order line read from the file";
    }
    ASSERT_NE(trend, nullptr);
    ASSERT_NE(comment, nullptr);
    EXPECT_NEAR(trend->Vertices[0].x, AxisTimeOf(loaded, 3), 1e-9);
    EXPECT_NEAR(trend->Vertices[1].x, AxisTimeOf(loaded, 20), 1e-9);
    EXPECT_NEAR(trend->Vertices[1].y, 1.2025, 1e-9);
    EXPECT_EQ(trend->Color, 0xC06000u);
    EXPECT_EQ(trend->OwnerGroup(), &set.UserObjects());
    EXPECT_EQ(comment->Text, "breakout");

    // Saved again, the pane writes the same objects.
    pugi::xml_document again;
    loaded.SavePlacementToXML(again.append_child("WindowsList"));
    const pugi::xml_node objectsAgain = again.first_child().first_child().child("FrameList").child("Frames")
                                            .child("Frame0").child("grRrame").child("UserObjects");
    EXPECT_EQ(std::string(objectsAgain.child("PolyLine").attribute("InstrumentId").value()), "1");
    EXPECT_TRUE(objectsAgain.child("PlainText"));
}

TEST_F(PaneUserObjectsTest, ADamagedObjectIsSkippedAndTheRestLoad) {
    pugi::xml_document doc;
    const pugi::xml_node node = SaveChart(doc.append_child("WindowsList"));
    pugi::xml_node objects =
        node.child("FrameList").child("Frames").child("Frame0").child("grRrame").child("UserObjects");
    objects.prepend_child("PolyLine").append_attribute("InstrumentId") = "x"; // nothing else
    objects.prepend_child("NoSuchTool");

    TGraphBase_Window loaded;
    loaded.LoadPlacementFromXML(node);
    TGraphicsSet& set = *loaded.Body()->GetPricePane()->FirstGraphicsSet();
    EXPECT_EQ(set.LoadedObjects().Count(), 2);
}
