// The Delete key of a chart window: every pane's selection goes; a selected indicator line takes
// its instance with it, and the indicator pane it leaves empty closes.
#include "chart/CandleView.h"
#include "chart/GrSignal.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/ObjectGroup.h"
#include "chart/OrtLine.h"
#include "chart/SignalHolder.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/IndicatorViews.h"
#include "chartwin/PaneMouse.h"
#include "market/MarketFixture.h"
#include "script/BuiltinCatalogue.h"
#include "script/SignalList.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// An indicator whose one output is the bar's close, registered once.
void RegisterCloseIndicator() {
    RegisterBuiltinFunctions();
    InitSignalLibraries();
    if (IndicatorLibrary()->FindByID("{CloseLine}"))
        return;
    auto d = TSignal::CreateUser();
    d->ID = "{CloseLine}";
    d->ScriptText = "c1 := C;";
    d->Outputs->AddOutput("").VarName = "c1";
    IndicatorLibrary()->Add(std::move(d));
}

} // namespace

TEST(ChartBodyDelete, DeletingAnIndicatorLineRemovesItsInstanceAndItsEmptyPane) {
    test::LoadPairs(test::StandardPairs());
    RegisterCloseIndicator();
    TGraphBase_Window window;
    window.InitChart(1, 5, "S", 0);
    TGraphicsScreen& model = *window.ChartModel();
    TSignalHolder* instance =
        model.SignalHolders.AddSignalHolder(true, "{CloseLine}", model.ActiveDataSource());
    ASSERT_NE(instance, nullptr);
    instance->SignalValueType = panekind::Indicator;
    instance->FrameUniqueID = 46000.25;
    TGrFrameSet& body = *window.Body();
    PlaceIndicatorInstances(body, model, window.LayerContainer());
    ASSERT_EQ(body.GetPaneCount(), 2);
    TGrFrame& pane = *body.GetPane(body.IndexOfPaneById(46000.25));
    TGraphicsSet& set = *pane.FirstGraphicsSet();
    ASSERT_EQ(set.ViewCount(), 1);

    // One line of the indicator selected on its pane, a horizontal line on the price pane.
    TChartObjectContext context{nullptr, nullptr, &body.TimeAxis(), &set.PriceAxis(), nullptr, nullptr};
    TGrSignal row(context);
    row.SetView(set.View(0));
    pane.Mouse().Selection()->Add(&row);
    TGrFrame& price = *body.GetPricePane();
    TChartObjectContext priceContext{
        nullptr, nullptr, &body.TimeAxis(), &price.FirstGraphicsSet()->PriceAxis(), nullptr, nullptr};
    TOrtLine* line = NewChartObject<TOrtLine>(priceContext, 0.0, 1.2).release();
    price.FirstGraphicsSet()->UserObjects().Add(line);
    price.Mouse().Selection()->Add(line);

    window.Action("DelElementAction")->trigger();
    EXPECT_EQ(model.SignalHolders.Count(), 0);
    EXPECT_EQ(set.ViewCount(), 0);
    EXPECT_FALSE(price.FirstGraphicsSet()->UserObjects().Contains(line));
    QCoreApplication::processEvents(); // the empty pane goes after the key's handler
    EXPECT_EQ(body.GetPaneCount(), 1);
    EXPECT_EQ(body.GetPricePane(), &price);
}
