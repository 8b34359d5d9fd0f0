// Deleting from a chart window: the Delete key takes every pane's selection, a selected indicator
// line its instance, and the indicator pane it leaves empty closes; a deleted pane takes its
// indicators; the popups of bars and indicators switch their looks and remove an indicator.
#include "chart/CandleView.h"
#include "chart/GrSignal.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/ObjectGroup.h"
#include "chart/OrtLine.h"
#include "chart/SeriesItem.h"
#include "chart/SignalHolder.h"
#include "chart/SignalLabel.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/IndicatorViews.h"
#include "chartwin/PaneLookDialogs.h"
#include "chartwin/PaneMenu.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneSeriesPopups.h"
#include "core/ChartUpdateFlags.h"
#include "core/DateTime.h"
#include "core/Seam.h"
#include "market/MarketFixture.h"
#include "script/BuiltinCatalogue.h"
#include "script/SignalList.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// An indicator whose one output is the bar's close, registered once.
void RegisterCloseIndicator() {
    // Both initialisers run before the lookup. The fixture calls this once per test, and the
    // FindByID check stops a second definition from being added.
    RegisterBuiltinFunctions();
    InitSignalLibraries();
    if (IndicatorLibrary()->FindByID("{CloseLine}"))
        return;
    // A user signal whose script assigns the bar's close to c1, with one unnamed output that reads
    // c1. It is moved into the indicator library.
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
    // The second argument is the chart's interval, as the settings tests' Open helper passes it.
    window.InitChart(1, 5, TQuoteSide::Bid, 0);
    TGraphicsScreen& model = *window.ChartModel();
    TSignalHolder* instance =
        model.SignalHolders.AddSignalHolder(true, "{CloseLine}", model.ActiveDataSource());
    ASSERT_NE(instance, nullptr);
    // Marking the instance as an indicator with a frame id lets PlaceIndicatorInstances give it a
    // pane that IndexOfPaneById can find by the same id.
    instance->SignalValueType = panekind::Indicator;
    instance->FrameUniqueID = 46000.25;
    TGrFrameSet& body = *window.Body();
    PlaceIndicatorInstances(body, model, window.LayerContainer());
    // The pane count is the price pane plus the new indicator pane.
    ASSERT_EQ(body.GetPaneCount(), 2);
    TGrFrame& pane = *body.GetPane(body.IndexOfPaneById(46000.25));
    TGraphicsSet& set = *pane.FirstGraphicsSet();
    // One view for the indicator's one output.
    ASSERT_EQ(set.ViewCount(), 1);

    // One line of the indicator selected on its pane, a horizontal line on the price pane.
    TChartObjectContext context{nullptr, nullptr, &body.TimeAxis(), &set.PriceAxis(), nullptr, nullptr};
    // The selected indicator line is a TGrSignal bound to the pane's view. Adding it to that
    // pane's selection is what the Delete action acts on.
    TGrSignal row(context);
    row.SetView(set.View(0));
    pane.Mouse().Selection()->Add(&row);
    TGrFrame& price = *body.GetPricePane();
    TChartObjectContext priceContext{
        nullptr, nullptr, &body.TimeAxis(), &price.FirstGraphicsSet()->PriceAxis(), nullptr, nullptr};
    // Released from the unique_ptr because the pane's object list takes a raw pointer. The test
    // keeps the pointer only for the Contains check.
    TOrtLine* line = NewChartObject<TOrtLine>(priceContext, 0.0, 1.2).release();
    price.FirstGraphicsSet()->UserObjects().Add(line);
    price.Mouse().Selection()->Add(line);

    // One action clears the selections of both panes: the indicator instance and its view go, and
    // the horizontal line leaves the price pane.
    window.Action("DelElementAction")->trigger();
    EXPECT_EQ(model.SignalHolders.Count(), 0);
    EXPECT_EQ(set.ViewCount(), 0);
    EXPECT_FALSE(price.FirstGraphicsSet()->UserObjects().Contains(line));
    QCoreApplication::processEvents(); // the empty pane goes after the key's handler
    EXPECT_EQ(body.GetPaneCount(), 1);
    // The price pane is still the same object after the indicator pane closes.
    EXPECT_EQ(body.GetPricePane(), &price);
}

namespace {

// A chart with the close indicator on a pane of its own, and bars for it to compute over.
class IndicatorPane : public ::testing::Test {
protected:
    IndicatorPane() {
        test::LoadPairs(test::StandardPairs());
        RegisterCloseIndicator();
        window.InitChart(1, 5, TQuoteSide::Bid, 0);
        TGraphicsScreen& model = *window.ChartModel();
        instance = model.SignalHolders.AddSignalHolder(true, "{CloseLine}", model.ActiveDataSource());
        instance->SignalValueType = panekind::Indicator;
        instance->FrameUniqueID = 46000.25;
        // The same setup as the first test, repeated for each test in this fixture.
        PlaceIndicatorInstances(*window.Body(), model, window.LayerContainer());
    }
    // The tests bind a local dialogs object, and clearing the seam here keeps later tests from
    // seeing it.
    ~IndicatorPane() override { BindSeam<IPaneLookDialogs>(nullptr); }
    // Looks the pane up again by its id on each call, rather than keeping a reference.
    TGrFrame& Pane() { return *window.Body()->GetPane(window.Body()->IndexOfPaneById(46000.25)); }
    TGraphicsView& View() { return *Pane().FirstGraphicsSet()->View(0); }
    // Checks that the named item exists and is enabled before triggering it, so a disabled item
    // fails the test instead of silently doing nothing.
    static void Trigger(QMenu& menu, const char* name) {
        QAction* item = PaneMenuItem(menu, name);
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->isEnabled()) << name;
        item->trigger();
    }

    TGraphBase_Window window;
    TSignalHolder* instance = nullptr;
};

// Answers OK, changing no parameters, and records what it was asked.
struct TRecordedLookDialogs : IPaneLookDialogs {
    // Claiming a dialog for any object is what enables the properties items of a menu built while
    // this is bound.
    bool HasDialog(const TBg&) const override { return true; }
    bool EditBarLook(TGrFrameSet&, TcAncestor& b) override {
        bar = &b;
        return true;
    }
    // Reports no parameter change. Even so, the instance gets a look of its own, because the OK
    // answer alone sets that.
    bool EditInstanceProperties(TGrFrameSet&, TSignalHolder& i, bool& changed) override {
        edited = &i;
        changed = false;
        return true;
    }
    // These answer as if cancelled, and these tests never reach them.
    bool EditObjectProperties(TGrFrameSet&, TBg&) override { return false; }
    bool EditLayer(TGrFrameSet&, Tlayer&) override { return false; }
    TcAncestor* bar = nullptr;
    TSignalHolder* edited = nullptr;
};

} // namespace

TEST_F(IndicatorPane, DeletingThePaneRemovesItsIndicator) {
    ASSERT_EQ(window.ChartModel()->SignalHolders.Count(), 1);
    // RemovePane returns 0 when the pane goes; the pane-stack tests show -1 for a refused removal.
    EXPECT_EQ(window.Body()->RemovePane(&Pane()), 0);
    EXPECT_EQ(window.ChartModel()->SignalHolders.Count(), 0) << "the instance no longer computes unseen";
    // The pane count drops only after queued events run.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.Body()->GetPaneCount(), 1);
}

TEST_F(IndicatorPane, ThePopupOfItsLabelSetsItsLookAndLabelBackAndRemovesIt) {
    TsignalLabel& label = View().AddLabel("Close");
    // A label moved off its default position makes the menu show the item that puts it back.
    label.DefaultPosition = false;
    // An instance with a look of its own enables the item that sets it back to its definition's
    // look.
    instance->MyDifferent = true;
    auto menu = BuildIndicatorMenu(Pane(), *instance, &label);
    EXPECT_FALSE(PaneMenuItem(*menu, "IndicatorInstanceProperties")->isEnabled()) << "no dialog bound";
    EXPECT_TRUE(PaneMenuItem(*menu, "Setdefaultlabelposition1")->isVisible());
    Trigger(*menu, "Setdefaultlabelposition1");
    EXPECT_TRUE(label.DefaultPosition);
    Trigger(*menu, "sgnSetDefProp");
    EXPECT_FALSE(instance->MyDifferent);

    TRecordedLookDialogs dialogs;
    BindSeam<IPaneLookDialogs>(&dialogs);
    // The menu is rebuilt after binding the dialogs, because each item's enabled and visible state
    // is set when the menu is built.
    menu = BuildIndicatorMenu(Pane(), *instance, nullptr);
    // sgnSetDefProp cleared the instance's own look above, so there is nothing left to reset.
    EXPECT_FALSE(PaneMenuItem(*menu, "sgnSetDefProp")->isEnabled()) << "it follows its definition";
    EXPECT_FALSE(PaneMenuItem(*menu, "Setdefaultlabelposition1")->isVisible()) << "not opened on a label";
    Trigger(*menu, "IndicatorInstanceProperties");
    EXPECT_EQ(dialogs.edited, instance);
    EXPECT_TRUE(instance->MyDifferent) << "OK gives it a look of its own";

    // Opened on the label again only to reach the remove item.
    menu = BuildIndicatorMenu(Pane(), *instance, &label);
    Trigger(*menu, "Removeindicator1");
    EXPECT_EQ(window.ChartModel()->SignalHolders.Count(), 0);
    menu.reset(); // closed, as the popup's caller does
    QCoreApplication::processEvents();
    EXPECT_EQ(window.Body()->GetPaneCount(), 1) << "its emptied pane goes after the menu";
}

TEST(BarPopup, PropertiesGiveTheSeriesItsOwnLookAndSetDefaultTakesItBack) {
    test::LoadPairs(test::StandardPairs());
    TGraphBase_Window window;
    // An hourly chart that is large enough to paint the ten bars added below.
    window.InitChart(1, 60, TQuoteSide::Bid, 0);
    window.resize(600, 500);
    TSSGraphicsView& view = *window.ChartModel()->CandleView();
    for (int i = 0; i < 10; ++i) {
        const TDateTime t = EncodeDateTime(2026, 3, 4, i, 0);
        view.AddCandle(true, 1.2, 1.3, 1.35, 1.15, t, t, 1);
    }
    // Rates and layout are updated, then events are pumped so that the view fills its paint group.
    window.WMChartUpdate(chartflag::NewRates | chartflag::Relayout);
    QCoreApplication::processEvents();
    TGrFrame& price = *window.Body()->GetPricePane();
    ASSERT_GT(view.PaintGroup().Count(), 0);
    // The popup and the look dialog both take the painted bar as a TcAncestor.
    auto* bar = dynamic_cast<TcAncestor*>(view.PaintGroup().Items(0));
    ASSERT_NE(bar, nullptr);

    auto menu = BuildBarMenu(price, *bar);
    // With no dialog bound, the properties item stays disabled.
    EXPECT_FALSE(PaneMenuItem(*menu, "cndlProp")->isEnabled());
    EXPECT_FALSE(PaneMenuItem(*menu, "cndlSetDefProp")->isEnabled()) << "it follows the window's look";

    TRecordedLookDialogs dialogs;
    BindSeam<IPaneLookDialogs>(&dialogs);
    menu = BuildBarMenu(price, *bar);
    // The dialog records the bar and answers OK, and that answer gives the bar a look of its own.
    PaneMenuItem(*menu, "cndlProp")->trigger();
    EXPECT_EQ(dialogs.bar, bar);
    EXPECT_TRUE(bar->GetOwnLook());
    // Rebuilt so the set-default item reflects the bar's new own look.
    menu = BuildBarMenu(price, *bar);
    ASSERT_TRUE(PaneMenuItem(*menu, "cndlSetDefProp")->isEnabled());
    PaneMenuItem(*menu, "cndlSetDefProp")->trigger();
    EXPECT_FALSE(bar->GetOwnLook());
    // There is no fixture here, so the test clears the seam itself before the local dialogs object
    // is destroyed.
    BindSeam<IPaneLookDialogs>(nullptr);
}
