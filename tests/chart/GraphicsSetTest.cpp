// Price pane models: the views' combined price range, first and last axis positions, the
// nearest item, objects loaded from a desktop going live, and logical layer sets.
#include "chart/GraphicsSet.h"
#include "chart/CandleView.h"
#include "chart/GrScrollBar.h"
#include "chart/Layers.h"
#include "chart/LogicalLayers.h"
#include "core/DateTime.h"
#include "script/DataContainers.h"
#include "support/DayFractions.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

using korvane::test::Minute;

// An object that counts its time remappings.
struct TRemapped : TBg {
    using TBg::TBg;
    ~TRemapped() override {
        if (freed)
            *freed = true;
    }
    void RemapTimes(IPrimitivProtertyCorrector*) override { ++remaps; }
    int remaps = 0;
    bool* freed = nullptr;
};

struct TFixedInstrument : IPrimitivProtertyCorrector {
    int32_t GetInstrumentId() const override { return 5; }
    TDateTime AxisToTime(double x) const override { return x; }
    double TimeToAxis(TDateTime t) const override { return t; }
};

class PaneModels : public ::testing::Test {
protected:
    std::unique_ptr<TGraphicsView> View(int interval, const std::vector<double>& closes) {
        auto view = std::make_unique<TGraphicsView>(context);
        view->SetName("S");
        view->InstrumentId = 1;
        view->SetInterVal(interval);
        view->SetChartType(TChartGraphType::FilledCandles);
        for (size_t i = 0; i < closes.size(); ++i) {
            const double t = 46000 + 0.5 + static_cast<double>(i) * interval * Minute;
            view->AddCandle(true, closes[i], closes[i], closes[i], closes[i], t, t, 1);
        }
        return view;
    }
    TLayerSet layers;
    TGridDescriptor time;
    TChartObjectContext context{nullptr, nullptr, nullptr, nullptr, &layers.Items(0), &layers};
    TGraphicsSet set{&time, nullptr, &layers.Items(0)};
};

} // namespace

TEST_F(PaneModels, PriceRangeAxisPositionsAndNearestItem) {
    set.AddView(View(5, {}));
    EXPECT_FALSE(set.GetPriceRange(0, 1e9).has_value()) << "no view with data";
    set.AddView(View(5, {1.10, 1.20}));
    set.AddView(View(5, {1.15, 1.30}));
    const auto range = set.GetPriceRange(0, 1e9);
    ASSERT_TRUE(range.has_value());
    EXPECT_DOUBLE_EQ(range->first, 1.10);
    EXPECT_DOUBLE_EQ(range->second, 1.30);
    EXPECT_EQ(set.View(1)->PaintGroup().PriceAxis(), &set.PriceAxis());

    const TGraphicsView& last = *set.View(2);
    const double p = last.GetCandle(1)->AxisTime;
    EXPECT_NEAR(set.GetLastAxisTime(), p + 10 * Minute, 1e-9);
    EXPECT_NEAR(set.GetFirstAxisTime(), 2 * last.GetCandle(0)->AxisTime - p, 1e-9);
    EXPECT_EQ(set.FindNearestItem(p + 1e-6), set.View(1)->GetCandle(1)) << "the earlier view wins a tie";

    TGraphicsSet empty(&time, nullptr, &layers.Items(0));
    EXPECT_EQ(empty.GetLastAxisTime(), 0);
    EXPECT_EQ(empty.FindNearestItem(1), nullptr);
}

// Loading replaces the live objects by the loaded ones of the chart's instrument; those of
// another instrument wait remapped, those of none are dropped.
TEST_F(PaneModels, LoadedObjectsOfTheChartsInstrumentGoLive) {
    TFixedInstrument corrector;
    set.Corrector = &corrector;
    TChartObjectContext c{nullptr, nullptr, &time, &set.PriceAxis(), &layers.Items(0), &layers};
    auto* live = new TRemapped(c);
    auto* other = new TRemapped(c);
    auto* none = new TRemapped(c);
    live->InstrumentId = 5;
    other->InstrumentId = 3;
    none->InstrumentId = -1;
    bool drawnFreed = false, noneFreed = false;
    none->freed = &noneFreed;
    auto* drawn = new TRemapped(c);
    drawn->freed = &drawnFreed;
    set.UserObjects().Add(drawn);
    for (TBg* o : {static_cast<TBg*>(none), static_cast<TBg*>(live), static_cast<TBg*>(other)})
        set.LoadedObjects().Add(o);
    set.ApplyLoadedObjects();
    EXPECT_TRUE(drawnFreed);
    EXPECT_EQ(set.UserObjects().Members(), (std::vector<TBg*>{live}));
    EXPECT_EQ(set.LoadedObjects().Members(), (std::vector<TBg*>{other}));
    EXPECT_TRUE(noneFreed);
    EXPECT_EQ(live->remaps, 1);
    EXPECT_EQ(other->remaps, 1);
}

TEST(LogicalLayers, ScrollBarReachesEveryPaneModelAndEntriesNotify) {
    TGridDescriptor time;
    TLogicalLayerSet pane;
    for (int i = 0; i < 3; ++i)
        pane.AddGraphicsSet(std::make_unique<TGraphicsSet>(&time, nullptr, nullptr));
    TGrScrollBar* bar = reinterpret_cast<TGrScrollBar*>(&time); // only its identity is compared
    pane.SetScrollBar(bar);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pane.Items(i)->PriceAxis().ScrollBar(), bar);
    EXPECT_EQ(pane.FirstGraphicsSet(), pane.Items(0));

    TLayerContainer layers;
    EXPECT_EQ(layers.FirstLogicalLayer(), nullptr);
    int changes = 0;
    layers.OnChange = [&](TLayerContainer&) { ++changes; };
    TLogicalLayer* usd = layers.AddNew("USD/EUR", 100);
    EXPECT_EQ(layers.LastLogicalLayer(), usd);
    EXPECT_EQ(usd->Value, 100);
    EXPECT_EQ(changes, 1);

    struct TRecordingTree : ITreeBrowserView {
        TTreeNode* AddChildNode(TTreeNode* parent, const std::string& text, TTreeBrowserObject* data) override {
            nodes.push_back({parent, text, data});
            return nullptr;
        }
        struct Node {
            TTreeNode* parent;
            std::string text;
            TTreeBrowserObject* data;
        };
        std::vector<Node> nodes;
    } tree;
    TLogicalLayer* gbp = layers.AddNew("GBP/USD", 7);
    layers.FillTree(tree);
    ASSERT_EQ(tree.nodes.size(), 2u);
    EXPECT_EQ(tree.nodes[0].text, "USD/EUR");
    EXPECT_EQ(tree.nodes[0].data, usd);
    EXPECT_EQ(tree.nodes[1].data, gbp);
    EXPECT_EQ(tree.nodes[1].parent, nullptr) << "top-level nodes";
}

TEST_F(PaneModels, AddedViewsTakeThePanesAxesAndLayerInEveryGroup) {
    EXPECT_EQ(set.PriceAxis().FlagWord, 1);
    auto view = View(5, {1.1});
    TBg* level = new TBg(context);
    view->LevelGroup().Add(level);
    TGraphicsView* raw = view.get();
    set.AddView(std::move(view));
    EXPECT_EQ(raw->LevelGroup().PriceAxis(), &set.PriceAxis());
    EXPECT_EQ(level->PriceAxis(), &set.PriceAxis());
    EXPECT_EQ(level->TimeAxis(), &time);
    EXPECT_EQ(raw->SeriesGroup().Items(0)->PriceAxis(), &set.PriceAxis());
}

TEST_F(PaneModels, BarsFindTheirStoredCommentsByKey) {
    auto view = View(5, {});
    TBg* comment = new TBg(context);
    comment->SetCommentKey("15" + FormatDateTime("yyyy.mm.dd_hh:nn:ss", 46000.5 + 5 * Minute));
    view->CommentGroup()->Add(comment);
    view->AddCandle(true, 1, 1, 1, 1, 46000.5, 46000.5, 1);
    view->AddCandle(true, 1, 1, 1, 1, 46000.5 + 5 * Minute, 46000.5 + 5 * Minute, 1);
    const Tgroup& bars = view->SeriesGroup();
    ASSERT_EQ(bars.Count(), 2);
    EXPECT_EQ(bars.Items(0)->GetComment(), nullptr);
    EXPECT_EQ(bars.Items(1)->GetComment(), comment) << "the bar of the comment's time";
    EXPECT_EQ(comment->Layer(), &layers.GetLayer("Comments"));

    static_cast<TcAncestor*>(bars.Items(1))->AttachStoredComment(nullptr);
    set.AddView(std::move(view));
    set.ReattachCandleComments();
    EXPECT_EQ(bars.Items(1)->GetComment(), comment);
    EXPECT_EQ(comment->PriceAxis(), &set.PriceAxis());
}
