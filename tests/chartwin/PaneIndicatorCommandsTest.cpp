// The indicator commands of a pane: the quick lists of the pane menu and the indicator popup,
// removing an instance whose family has indicator orders, renaming orders after new parameters,
// the script editor behind the editing password, and the broadcasts of a changed or deleted
// definition to every pane of every chart.
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/ObjectGroup.h"
#include "chart/RegrLine.h"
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
#include "chartwin/PaneStudies.h"
#include "core/Seam.h"
#include "market/MarketFixture.h"
#include "script/BuiltinCatalogue.h"
#include "script/SignalList.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>

using namespace korvane;

namespace {

// A user definition of the indicator library, added once: one output named after its id.
TSignal& LibraryIndicator(const std::string& id, const std::string& shortName, const std::string& script) {
    // Built-in functions are registered first, so the user scripts can compile.
    RegisterBuiltinFunctions();
    if (!IndicatorLibrary())
        InitSignalLibraries(); // a new library would free the definitions held so far
    // An id already in the library returns its stored definition, so the name and script of a
    // later call with the same id are ignored. Definitions persist from test to test.
    if (TSignal* there = IndicatorLibrary()->FindByID(id))
        return *there;
    auto d = TSignal::CreateUser();
    d->ID = id;
    d->ShortName = shortName;
    d->SigName = shortName;
    d->ScriptText = script;
    // A single output whose variable is `res`, the name every script here assigns.
    d->Outputs->AddOutput("").VarName = "res";
    // Returns the library's own stored definition, which later edits modify.
    return IndicatorLibrary()->Add(std::move(d));
}

struct TRecordedStudies : IPaneStudies {
    // Records the id, the parent instance and the body, then reports success. The parent is null
    // when attaching from a pane's own menu.
    bool AttachStudy(TGrFrameSet& b, const std::string& id, TSignalHolder* p) override {
        attached.push_back(id);
        parent = p;
        body = &b;
        return true;
    }
    // Counts each password prompt and gives the scripted answer.
    bool AskEditPassword(const TSignal&) override {
        ++asked;
        return answer;
    }
    bool AttachTradingSystem(TGrFrameSet&, const std::string& id) override {
        attachedSystems.push_back(id);
        return true;
    }
    std::vector<std::string> attachedSystems;
    std::vector<std::string> attached;
    TSignalHolder* parent = nullptr;
    TGrFrameSet* body = nullptr;
    int asked = 0;
    bool answer = false;
};

struct TRecordedScriptEditor : IIndicatorScriptEditor {
    void OpenScriptEditor(TSignal& d) override { opened = &d; }
    TSignal* opened = nullptr;
};

// Orders bound to the instances listed in `with`.
struct TRecordedOrders : IPaneIndicatorOrders {
    // An instance has orders only if its address is in `with`; `deleted` and `renamed` record
    // every call.
    bool HasOrders(const TSignalHolder& i) override { return std::count(with.begin(), with.end(), &i) > 0; }
    void DeleteOrders(const TSignalHolder& i) override { deleted.push_back(&i); }
    void RenameInstanceOrders(const TSignalHolder& i, const std::string& text) override {
        renamed.emplace_back(&i, text);
    }
    // Records the suspended value with its pane id, one pair per call.
    void SetSuspendedForFrame(int32_t, int suspended, double paneId) override {
        suspensions.emplace_back(suspended, paneId);
    }
    std::vector<TPaneOrder> PaneOrders(int32_t, double, bool) override { return {}; }
    void RemoveOrder(const std::string&) override {}
    std::vector<const TSignalHolder*> with, deleted;
    std::vector<std::pair<const TSignalHolder*, std::string>> renamed;
    std::vector<std::pair<int, double>> suspensions;
};

// Answers OK with changed parameters.
struct TChangingLookDialogs : IPaneLookDialogs {
    bool HasDialog(const TBg&) const override { return true; }
    bool EditBarLook(TGrFrameSet&, TcAncestor&) override { return false; }
    // Always reports OK with changed parameters, which drives the renaming of orders.
    bool EditInstanceProperties(TGrFrameSet&, TSignalHolder&, bool& changed) override {
        changed = true;
        return true;
    }
    bool EditObjectProperties(TGrFrameSet&, TBg&) override { return false; }
    bool EditLayer(TGrFrameSet&, Tlayer&) override { return false; }
};

// A chart with an instance of the definition on a pane of its own (pane id 47000.5).
class PaneIndicators : public ::testing::Test {
protected:
    // Loads the standard pairs, defines {QuickClose}, starts the chart, and adds one instance of
    // it on pane 47000.5.
    PaneIndicators() {
        test::LoadPairs(test::StandardPairs());
        LibraryIndicator("{QuickClose}", "QuickClose", "res := C;");
        window.InitChart(1, 5, TQuoteSide::Bid, 0);
        instance = AddInstance(window, "{QuickClose}", 47000.5);
    }
    // The seams point at objects on a test's stack, so all four are cleared here.
    ~PaneIndicators() override {
        BindSeam<IPaneStudies>(nullptr);
        BindSeam<IIndicatorScriptEditor>(nullptr);
        BindSeam<IPaneIndicatorOrders>(nullptr);
        BindSeam<IPaneLookDialogs>(nullptr);
    }
    // Adds a compiled instance to the chart's model. Its time id comes from the pane id;
    // std::to_string of 47000.5 gives "47000.500000". If a pane with that id already has a
    // graphics set, the view joins it. Otherwise a new layer set and graphics set are built and
    // registered with the model, and a new indicator pane is added under that id.
    static TSignalHolder* AddInstance(TGraphBase_Window& chart, const std::string& id, double paneId) {
        TGraphicsScreen& model = *chart.ChartModel();
        TSignalHolder* added = model.SignalHolders.AddSignalHolder(true, id, model.ActiveDataSource());
        added->SignalValueType = panekind::Indicator;
        added->FrameUniqueID = paneId;
        added->SetTimeID("inst-" + std::to_string(paneId));
        added->CompileScript();
        TGrFrameSet& body = *chart.Body();
        if (TGrFrame* pane = FindInstancePane(body, *added); pane && pane->FirstGraphicsSet()) {
            AddIndicatorView(model, *pane->FirstGraphicsSet(), *added);
            return added;
        }
        auto contents = std::make_unique<TLogicalLayerSet>();
        contents->Layers = &chart.LayerContainer();
        auto set = std::make_unique<TGraphicsSet>(&body.TimeAxis(), &model, body.Layers().FirstLayer());
        set->LogicalLayer = chart.LayerContainer().FirstLogicalLayer();
        // The model takes the raw pointer before ownership moves into contents. Moving a
        // unique_ptr does not move the set itself, so the pointer stays valid.
        model.GraphicsSets().Add(set.get());
        AddIndicatorView(model, *set, *added);
        contents->AddGraphicsSet(std::move(set));
        body.AddPane(panekind::Indicator, panekind::Indicator, std::move(contents), paneId);
        return added;
    }
    TGrFrame& PaneOf(double id) { return *window.Body()->GetPane(window.Body()->IndexOfPaneById(id)); }
    static QAction* Item(const QMenu& menu, const std::string& name) {
        return PaneMenuItem(menu, name.c_str());
    }

    TGraphBase_Window window;
    TSignalHolder* instance = nullptr;
};

} // namespace

TEST_F(PaneIndicators, QuickListsOfferTheFlaggedDefinitionsInLibraryOrderAndAttachThem) {
    TSignal& first = LibraryIndicator("{QuickFirst}", "QuickFirst", "res := O;");
    TSignal& hidden = LibraryIndicator("{QuickHidden}", "QuickHidden", "res := H;");
    TSignal& last = LibraryIndicator("{QuickLast}", "QuickLast", "res := L;");
    hidden.QuickListFlag = false;
    first.QuickListFlag = last.QuickListFlag = true;
    TGrFrame& price = *window.Body()->GetPricePane();

    // Without the studies seam, the add-studies list is present but disabled.
    auto menu = BuildPaneMenu(price, {10, 10});
    QAction* list = PaneMenuItem(*menu, "Addstudies");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isEnabled()) << "nothing attaches while the indicator windows are not there";

    TRecordedStudies studies;
    BindSeam<IPaneStudies>(&studies);
    menu = BuildPaneMenu(price, {10, 10});
    list = PaneMenuItem(*menu, "Addstudies");
    ASSERT_TRUE(list->isEnabled());
    const QList<QAction*> items = list->menu()->actions();
    // Finds an item's position by its object name, "QuickList_" followed by the id, or -1 when it
    // is absent.
    const auto at = [&](const std::string& id) {
        for (qsizetype i = 0; i < items.size(); ++i)
            if (items[i]->objectName().toStdString() == "QuickList_" + id)
                return int(i);
        return -1;
    };
    ASSERT_GE(at("{QuickFirst}"), 0);
    EXPECT_LT(at("{QuickFirst}"), at("{QuickLast}"));
    EXPECT_EQ(at("{QuickHidden}"), -1);
    EXPECT_EQ(items[at("{QuickFirst}")]->text(), "QuickFirst");
    // Triggering attaches to the chart body with no parent instance.
    items[at("{QuickLast}")]->trigger();
    EXPECT_EQ(studies.attached, std::vector<std::string>{"{QuickLast}"});
    EXPECT_EQ(studies.body, window.Body());
    EXPECT_EQ(studies.parent, nullptr);

    // A flag cleared in the library is gone at the next opening; the indicator popup attaches
    // to its instance.
    last.QuickListFlag = false;
    auto popup = BuildIndicatorMenu(PaneOf(47000.5), *instance, nullptr);
    // An ordinary indicator's popup hides the trading-system items, which do nothing on it.
    for (const char* name : {"EditTS", "StartStopTS", "EditTSS", "DelTS", "DetachTS", "ParamsEnabledTS",
                             "WievEventTS", "ShowSystem"}) {
        QAction* item = Item(*popup, name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_FALSE(item->isVisible());
        item->trigger();
    }
    QAction* attach = Item(*popup, "AttachStudies");
    ASSERT_NE(attach, nullptr);
    EXPECT_EQ(Item(*attach->menu(), "QuickList_{QuickLast}"), nullptr);
    Item(*attach->menu(), "QuickList_{QuickFirst}")->trigger();
    EXPECT_EQ(studies.attached.back(), "{QuickFirst}");
    EXPECT_EQ(studies.parent, instance);
}

TEST_F(PaneIndicators, RemovingFromTheLabelAsksWhenAChildHasOrdersAndTakesOrdersAndRegressionLines) {
    // The raw pointer is kept after the instance takes ownership, for comparing with the recorded
    // orders.
    TSignalHolder* child = new TSignalHolder(window.ChartModel()->ActiveDataSource());
    instance->AddChild(std::unique_ptr<TSignalHolder>(child));
    TRecordedOrders orders;
    // Only the child has orders, yet the question must still be asked when the parent is removed.
    orders.with = {child};
    BindSeam<IPaneIndicatorOrders>(&orders);
    TGrFrame& pane = PaneOf(47000.5);
    TGraphicsView& view = *pane.FirstGraphicsSet()->View(0);
    TsignalLabel& label = view.AddLabel("QuickClose 9");
    TGraphicsSet& set = *pane.FirstGraphicsSet();
    TChartObjectContext context{nullptr,          nullptr, &window.Body()->TimeAxis(),
                                &set.PriceAxis(), nullptr, nullptr};
    auto* bound = NewChartObject<TRegrLine>(context, 0.0, 1.2).release();
    // A regression line belongs to an instance through the instance's time id. The other line
    // names a different instance and must survive.
    bound->SignalInstanceId = instance->TimeID;
    auto* other = NewChartObject<TRegrLine>(context, 0.0, 1.2).release();
    other->SignalInstanceId = "someone else";
    set.UserObjects().Add(bound);
    set.UserObjects().Add(other);

    std::vector<std::pair<std::string, std::string>> asked;
    bool ok = false;
    // Every confirmation is recorded, and the answer is taken from `ok` at the moment of asking.
    pane.Mouse().Hooks.Confirm = [&](const std::string& caption, const std::string& text) {
        asked.emplace_back(caption, text);
        return ok;
    };
    auto menu = BuildIndicatorMenu(pane, *instance, &label);
    PaneMenuItem(*menu, "Removeindicator1")->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, "Attention");
    // The question quotes the label's text.
    EXPECT_EQ(asked[0].second,
              "This indicator (QuickClose 9) has linked orders ! Do you really want to delete it ?");
    EXPECT_EQ(window.ChartModel()->SignalHolders.Count(), 1) << "Cancel keeps everything";
    EXPECT_TRUE(orders.deleted.empty());
    EXPECT_TRUE(set.UserObjects().Contains(bound));

    // This time the answer is yes: the instance goes, and orders are deleted for both it and its
    // child, although only the child had any.
    ok = true;
    menu = BuildIndicatorMenu(pane, *instance, &label);
    PaneMenuItem(*menu, "Removeindicator1")->trigger();
    EXPECT_EQ(window.ChartModel()->SignalHolders.Count(), 0);
    EXPECT_EQ(orders.deleted.size(), 2u) << "the instance's and its child's orders";
    EXPECT_NE(std::find(orders.deleted.begin(), orders.deleted.end(), child), orders.deleted.end());
    EXPECT_FALSE(set.UserObjects().Contains(bound));
    EXPECT_TRUE(set.UserObjects().Contains(other));
}

TEST_F(PaneIndicators, NewParametersRenameTheOrdersAndTheScriptOpensAfterTheRightPassword) {
    TRecordedOrders orders;
    BindSeam<IPaneIndicatorOrders>(&orders);
    TChangingLookDialogs looks;
    BindSeam<IPaneLookDialogs>(&looks);
    TGrFrame& pane = PaneOf(47000.5);
    // The dialog reports changed parameters, so the instance's orders are renamed once, to its new
    // parameter text.
    ASSERT_TRUE(EditInstanceOnPane(pane, *instance));
    ASSERT_EQ(orders.renamed.size(), 1u);
    EXPECT_EQ(orders.renamed[0].first, instance);
    EXPECT_EQ(orders.renamed[0].second, instance->GetParamsText());

    auto menu = BuildIndicatorMenu(pane, *instance, nullptr);
    // Without the script-editor seam, the edit item is disabled.
    EXPECT_FALSE(PaneMenuItem(*menu, "EditindicatorItems")->isEnabled()) << "no script editor yet";
    TRecordedScriptEditor editor;
    BindSeam<IIndicatorScriptEditor>(&editor);
    TRecordedStudies studies;
    BindSeam<IPaneStudies>(&studies);
    TSignal& definition = *IndicatorLibrary()->FindByID("{QuickClose}");
    definition.SetEditPassword("owl");
    menu = BuildIndicatorMenu(pane, *instance, nullptr);
    // With a password set, the studies seam is asked first. Its false answer leaves the editor
    // closed, and the second trigger, with a true answer, opens the definition.
    PaneMenuItem(*menu, "EditindicatorItems")->trigger();
    EXPECT_EQ(studies.asked, 1);
    EXPECT_EQ(editor.opened, nullptr) << "a wrong password opens nothing";
    studies.answer = true;
    PaneMenuItem(*menu, "EditindicatorItems")->trigger();
    EXPECT_EQ(editor.opened, &definition);
    // Clearing the password keeps the shared library definition usable in other tests.
    definition.SetEditPassword("");
}

TEST_F(PaneIndicators, ADeletedDefinitionTakesItsCallersFromEveryChartAndAChangedOneRebuildsThem) {
    LibraryIndicator("{CalledBase}", "CalledBase", "res := C * 2;");
    // The caller's script calls CalledBase, so both instances count as instances of the base
    // definition.
    LibraryIndicator("{CallerOfBase}", "CallerOfBase", "res := CalledBase() + 1;");
    TGraphBase_Window other;
    other.InitChart(2, 5, TQuoteSide::Bid, 0);
    for (TGraphBase_Window* chart : {&window, &other}) {
        AddInstance(*chart, "{CalledBase}", 47100.5);
        AddInstance(*chart, "{CallerOfBase}", 47200.5);
    }
    TSignal& base = *IndicatorLibrary()->FindByID("{CalledBase}");
    // Two instances, its own and its caller's, on this chart.
    ASSERT_EQ(window.Body()->CollectIndicatorInstances(base).size(), 2u) << "its own and its caller";

    // Rebuilt: new instances on the same panes, the old ones gone.
    const int panes = window.Body()->GetPaneCount();
    std::vector<TSignalHolder*> before = window.Body()->CollectIndicatorInstances(base);
    // Rebuilding replaces both instances with new ones, none of them at an old address. The model
    // then holds {QuickClose} plus the two rebuilt instances, three in all.
    window.RebuildIndicatorInstances(base);
    std::vector<TSignalHolder*> after = window.Body()->CollectIndicatorInstances(base);
    ASSERT_EQ(after.size(), 2u);
    for (TSignalHolder* rebuilt : after)
        EXPECT_EQ(std::find(before.begin(), before.end(), rebuilt), before.end());
    EXPECT_EQ(window.ChartModel()->SignalHolders.Count(), 3);
    // Events are processed before counting panes, and the rebuilt instances must reuse their old
    // panes.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.Body()->GetPaneCount(), panes);
    EXPECT_EQ(PaneOf(47200.5).FirstGraphicsSet()->ViewCount(), 1);
    // The caller's pane shows exactly one view, and that view belongs to whichever rebuilt
    // instance has pane id 47200.5.
    EXPECT_EQ(PaneOf(47200.5).FirstGraphicsSet()->View(0)->SignalHolder(),
              after[0]->FrameUniqueID == 47200.5 ? after[0] : after[1]);

    // Removal on both charts takes out the base and its caller together with their panes.
    for (TGraphBase_Window* chart : {&window, &other})
        chart->RemoveIndicatorInstances(base);
    QCoreApplication::processEvents();
    for (TGraphBase_Window* chart : {&window, &other}) {
        // Only {QuickClose} remains on the first chart, and nothing remains on the second.
        EXPECT_EQ(chart->ChartModel()->SignalHolders.Count(), chart == &window ? 1 : 0);
        EXPECT_EQ(chart->Body()->IndexOfPaneById(47100.5), -1);
        EXPECT_EQ(chart->Body()->IndexOfPaneById(47200.5), -1);
    }
    EXPECT_NE(window.Body()->IndexOfPaneById(47000.5), -1) << "an indicator that does not call it stays";
}

TEST_F(PaneIndicators, TheEventsFlagSuspendsTheOrdersOfEveryPane) {
    TRecordedOrders orders;
    BindSeam<IPaneIndicatorOrders>(&orders);
    // Setting the flag reports one suspension per pane. The last report is for the indicator pane
    // 47000.5, with value 1.
    window.SetIndicatorEventsFlag(1);
    ASSERT_EQ(orders.suspensions.size(), size_t(window.Body()->GetPaneCount()));
    EXPECT_EQ(orders.suspensions.back(), std::make_pair(1, 47000.5));
}
