// Object groups: membership, layer-ordered painting, hit lists, extremes, freeing shared
// members, candle colours and the pane objects XML.
#include "chart/ChartObjectReaders.h"
#include "chart/ChartTestCanvas.h"
#include "chart/Layers.h"
#include "chart/StandInObjects.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class ObjectGroup : public ::testing::Test {
protected:
    // ChartObjectColors and the reader table are process-wide and outlive each test, so both are
    // reset here after every test.
    void TearDown() override {
        ClearChartObjectReaders();
        ChartObjectColors = {};
    }
    // A stand-in owned by the group that `Add`s it.
    TStandIn* Make(TChartObjectKind kind, const std::string& name, Tlayer* layer = nullptr) {
        TChartObjectContext c;
        c.Layer = layer;
        auto* o = new TStandIn(c, kind, name);
        o->Painted = &painted;
        o->Destroyed = &destroyed;
        return o;
    }
    TLayerSet layers;
    // The group's own layer is layers.Items(0); hiding that layer hides the whole group in the
    // painting test.
    TChartObjectContext context{nullptr, nullptr, nullptr, nullptr, &layers.Items(0), &layers};
    std::vector<std::string> painted, destroyed;
};

} // namespace

// The second Add keeps one entry but sets the owner group and corrector back to this group's,
// undoing the changes made just before it. InsertFirst puts the candle at index 0 and moves the
// line to 1. Remove with true frees only the line.
TEST_F(ObjectGroup, AddingAMemberTwiceKeepsOneButStillBindsIt) {
    Tgroup group(context);
    TPrintingPane pane(0);
    group.SetCorrector(&pane);
    TStandIn* line = Make(TChartObjectKind::PolyLine, "line");
    group.Add(line);
    Tgroup other(context);
    line->SetOwnerGroup(&other);
    line->SetCorrector(nullptr);
    group.Add(line);
    EXPECT_EQ(group.Count(), 1);
    EXPECT_EQ(line->OwnerGroup(), &group);
    EXPECT_EQ(line->Corrector(), &pane);
    EXPECT_EQ(group.IndexOf(line), 0);
    group.InsertFirst(Make(TChartObjectKind::Candle, "candle"));
    EXPECT_EQ(group.IndexOf(line), 1);
    group.Remove(line, true);
    EXPECT_EQ(destroyed, std::vector<std::string>{"line"});
}

// The candle and the indicator are both hit, but only the candle is listed, since one series point
// is enough. Once a trend line is also hit, all three come back in member order. HitTest on a
// member returns the group itself.
TEST_F(ObjectGroup, HitTestAllKeepsOneSeriesPointUnlessSomethingElseIsHit) {
    Tgroup group(context);
    TStandIn* candle = Make(TChartObjectKind::Candle, "candle");
    TStandIn* indicator = Make(TChartObjectKind::IndicatorLine, "indicator");
    TStandIn* trend = Make(TChartObjectKind::PolyLine, "trend");
    for (TStandIn* o : {candle, indicator, trend})
        group.Add(o);
    candle->HitAt = indicator->HitAt = {5, 5};
    EXPECT_EQ(group.HitTestAll({5, 5}), std::vector<TBg*>{candle});
    trend->HitAt = {5, 5};
    EXPECT_EQ(group.HitTestAll({5, 5}), (std::vector<TBg*>{candle, indicator, trend}));
    EXPECT_TRUE(group.HitTestAll({6, 6}).empty());
    EXPECT_EQ(group.HitTest({5, 5}), &group);
}

// The members are added as trend, comment, label, alert, hidden, yet they paint as label, alert,
// trend, comment, so the order follows the layers and not the members. "hidden" sits on a layer
// made invisible and is skipped.
TEST_F(ObjectGroup, PaintsLayerByLayerFromTheEndAndHidesWithItsOwnLayer) {
    Tgroup group(context);
    TStandIn* trend = Make(TChartObjectKind::Other, "trend", &layers.GetLayer("TrendLines"));
    group.Add(trend);
    group.Add(Make(TChartObjectKind::Other, "comment", &layers.GetLayer("Comments")));
    group.Add(Make(TChartObjectKind::Other, "label", &layers.GetLayer("IndicatorLabels")));
    group.Add(Make(TChartObjectKind::Other, "alert", &layers.GetLayer("PriceAlerts")));
    group.Add(Make(TChartObjectKind::Other, "hidden", &layers.GetLayer("GannFans")));
    trend->HitAt = TPoint{1, 1};
    layers.GetLayer("GannFans").SetVisible(false);
    TImageCanvas image(4, 4);
    group.Paint(image.Canvas(), {});
    EXPECT_EQ(painted, (std::vector<std::string>{"label", "alert", "trend", "comment"}));

    painted.clear();
    // With the group's own layer hidden, nothing paints and nothing is hit, and no extreme is
    // found.
    layers.Items(0).SetVisible(false); // the group's own layer
    group.Paint(image.Canvas(), {});
    EXPECT_TRUE(painted.empty());
    EXPECT_EQ(group.HitTest({1, 1}), nullptr);
    EXPECT_FALSE(group.GetExtreme(Tgroup::TExtreme::HighestPrice, false));
}

// A PolyLine at 1.2 and an OrtLine at 1.3 give 1.3 when labelled lines are left out. With true,
// the LabeledOrtLine at 1.9 counts too. "undefined" has no MaxPrice set and must not affect either
// result.
TEST_F(ObjectGroup, ExtremesCountLabelledLinesApart) {
    Tgroup group(context);
    EXPECT_FALSE(group.GetExtreme(Tgroup::TExtreme::HighestPrice, false)) << "empty";
    for (auto [name, price, kind] :
         {std::tuple{"a", 1.2, TChartObjectKind::PolyLine}, std::tuple{"b", 1.3, TChartObjectKind::OrtLine},
          std::tuple{"c", 1.9, TChartObjectKind::LabeledOrtLine}}) {
        TStandIn* o = Make(kind, name);
        o->MaxPrice = price;
        group.Add(o);
    }
    group.Add(Make(TChartObjectKind::Other, "undefined"));
    EXPECT_EQ(group.GetExtreme(Tgroup::TExtreme::HighestPrice, false), 1.3);
    EXPECT_EQ(group.GetExtreme(Tgroup::TExtreme::HighestPrice, true), 1.9);
    EXPECT_FALSE(group.GetExtreme(Tgroup::TExtreme::LowestPrice, false));
}

// Revision is unique per group and moves on every change of the members but not on a repeated Add.
// The lists by kind and by class must follow Add, AddUnchecked, InsertFirst, Remove, RemoveAll and
// Clear.
TEST_F(ObjectGroup, ListsByKindAndClassFollowEveryChangeOfTheMembers) {
    Tgroup group(context), other(context);
    EXPECT_NE(group.Revision(), other.Revision()) << "no two groups share a value";
    TStandIn* label = Make(TChartObjectKind::LabeledOrtLine, "label");
    group.Add(Make(TChartObjectKind::PolyLine, "line"));
    group.Add(label);
    EXPECT_EQ(group.MembersOfKind(TChartObjectKind::LabeledOrtLine), std::vector<TBg*>{label});
    EXPECT_TRUE(group.MembersOfClass<Tgroup>().empty());
    const uint64_t revision = group.Revision();
    group.Add(label);
    EXPECT_EQ(group.Revision(), revision) << "already a member";

    auto* inner = new Tgroup(context);
    group.InsertFirst(inner);
    EXPECT_EQ(group.MembersOfClass<Tgroup>(), std::vector<Tgroup*>{inner});
    TStandIn* second = Make(TChartObjectKind::LabeledOrtLine, "second");
    group.AddUnchecked(second);
    EXPECT_EQ(group.MembersOfKind(TChartObjectKind::LabeledOrtLine), (std::vector<TBg*>{label, second}));
    group.Remove(label, true);
    EXPECT_EQ(group.MembersOfKind(TChartObjectKind::LabeledOrtLine), std::vector<TBg*>{second});
    group.RemoveAll({second}, true);
    EXPECT_TRUE(group.MembersOfKind(TChartObjectKind::LabeledOrtLine).empty());
    EXPECT_EQ(group.MembersOfClass<Tgroup>(), std::vector<Tgroup*>{inner});
    group.Clear(true);
    EXPECT_TRUE(group.MembersOfClass<Tgroup>().empty());
    EXPECT_NE(group.Revision(), revision);
}

// "part" belongs both to the group and to the line's attached group, but Clear(true) must destroy
// it only once and leave the attached group empty. "fib" is marked as freed by its line, so Clear
// does not destroy it, while "standalone" is destroyed.
TEST_F(ObjectGroup, ClearingFreesSharedAttachedObjectsOnce) {
    Tgroup group(context);
    auto attached = std::make_unique<Tgroup>(context);
    TStandIn* line = Make(TChartObjectKind::PolyLine, "line");
    TStandIn* part = Make(TChartObjectKind::Other, "part");
    TStandIn* fib = Make(TChartObjectKind::AngledFibonacci, "fib");
    fib->FreedByLine = true;
    TStandIn* standalone = Make(TChartObjectKind::AngledFibonacci, "standalone");
    line->Attached = attached.get();
    attached->AddUnchecked(part);
    group.Add(part);
    group.Add(line);
    group.Add(fib);
    group.Add(standalone);
    group.Clear(true);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"part", "line", "standalone"}));
    EXPECT_EQ(attached->Count(), 0);
    EXPECT_EQ(group.Count(), 0);
    delete fib; // its line would free it
}

// The bounds 2.0 and 3.0 are both inclusive: objects 2 and 3 are freed and also drop out of view,
// leaving two in each.
TEST_F(ObjectGroup, RemovingByDataTimeAndByAnotherGroup) {
    Tgroup group(context), view(context);
    for (double t : {1.0, 2.0, 3.0, 4.0}) {
        TStandIn* o = Make(TChartObjectKind::Candle, std::to_string(int(t)));
        o->DataTime = t;
        group.Add(o);
        view.AddUnchecked(o);
    }
    group.RemoveByDataTime(true, &view, 2.0, 3.0);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(group.Count(), 2);
    EXPECT_EQ(view.Count(), 2);

    TStandIn* order = Make(TChartObjectKind::OrderLine, "order");
    group.Add(order);
    view.AddUnchecked(order);
    // The list is copied first because view is cleared below and the removed objects must still be
    // freed.
    const std::vector<TBg*> listed = view.Members();
    // Every member listed in view is removed without being freed, except order lines, which stay
    // in the group.
    group.RemoveGroup(view, false);
    EXPECT_EQ(group.Members(), std::vector<TBg*>{order}) << "order lines stay";
    // Clear(false) only drops the pointers. The loop then frees what neither group still owns;
    // order stays with group, which frees it.
    view.Clear(false);
    for (TBg* o : listed)
        if (o != order)
            delete o; // removed without freeing: the caller's to free
}

// NewChartObject fills the colours from the options. CandleLineWidth becomes 3, not 2, because the
// point-and-figure width is written after the candle width.
TEST_F(ObjectGroup, CandleColoursFollowTheOptionsUnlessTheChartHasItsOwn) {
    ChartObjectColors[ChartColorSlot::CloseUp] = 0x00AA00;
    ChartObjectColors[ChartColorSlot::PfGraphicsDown] = 0x0000AA;
    ChartObjectPenWidths[ChartIntSlot::CandlLineWidth] = 2;
    ChartObjectPenWidths[ChartIntSlot::PfLineWidth] = 3;
    auto group = NewChartObject<Tgroup>(context);
    EXPECT_EQ(group->CloseUp, 0x00AA00);
    EXPECT_EQ(group->PFDownColor, 0x0000AA);
    EXPECT_EQ(group->CandleLineWidth, 3) << "the point-and-figure width is written last";

    group->SetOwnLook(true);
    group->CloseUp = 0x111111;
    group->RenkoDownColor = 0x222222;
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("Pane");
    group->SaveCandleProperties(node);
    // With an own look, FMyDiferent is saved as "1".
    EXPECT_STREQ(node.child("CandleProperties").attribute("FMyDiferent").value(), "1");

    Tgroup loaded(context);
    loaded.LoadCandleProperties(node);
    EXPECT_EQ(loaded.CloseUp, 0x111111);
    EXPECT_EQ(loaded.RenkoDownColor, 0x222222);
    // With FMyDiferent 0 the load takes the option colours for CloseUp, yet RenkoDownColor keeps
    // the stored 0x222222 because it is read after the defaults.
    node.child("CandleProperties").attribute("FMyDiferent") = 0;
    loaded.LoadCandleProperties(node);
    EXPECT_EQ(loaded.CloseUp, 0x00AA00) << "a shared look takes the defaults";
    EXPECT_EQ(loaded.RenkoDownColor, 0x222222) << "read after the defaults";
    node.child("CandleProperties").remove_attribute("CloseDown");
    // Without the CloseDown attribute the load throws EXMLError rather than falling back to a
    // default.
    EXPECT_THROW(loaded.LoadCandleProperties(node), EXMLError);
}

// A view's paint group is made as a plain member, not through the object factory: it must still
// start with the options' series colours and follow later option changes at each paint.
TEST_F(ObjectGroup, AMemberGroupTakesTheOptionsColoursAndFollowsThemWhenPainted) {
    ChartObjectColors[ChartColorSlot::CloseUp] = 0x00AA00;
    ChartObjectColors[ChartColorSlot::CloseDownFill] = 0x0000AA;
    Tgroup shared(context), own(context);
    EXPECT_EQ(shared.CloseUp, 0x00AA00);
    EXPECT_EQ(shared.CloseDownFill, 0x0000AA);
    own.SetOwnLook(true);
    own.CloseUp = 0x333333;

    // The option changes after both groups are built. Only the group with a shared look picks up
    // the new CloseUp when it paints.
    ChartObjectColors[ChartColorSlot::CloseUp] = 0x445566;
    TImageCanvas image(20, 20);
    shared.Add(Make(TChartObjectKind::Candle, "a"));
    own.Add(Make(TChartObjectKind::Candle, "b"));
    shared.Paint(image.Canvas(), {});
    own.PaintMembers(image.Canvas(), {});
    EXPECT_EQ(shared.CloseUp, 0x445566);
    EXPECT_EQ(own.CloseUp, 0x333333) << "an own look stays";
}

TEST_F(ObjectGroup, PaneObjectsLoadByElementOntoTheirLayersInDocumentOrder) {
    std::vector<std::string> read;
    // The reader logs each element it is called for and throws on a "bad" attribute. Otherwise it
    // builds an object named after the element and reads its base attributes and properties.
    auto reader = [&](const TChartObjectContext& c, const pugi::xml_node& node) -> std::unique_ptr<TBg> {
        read.push_back(node.name());
        if (node.attribute("bad"))
            throw EbadXMLobjectsFormat("Bad Polyline format");
        auto o = NewChartObject<TStandIn>(c, TChartObjectKind::Other, node.attribute("name").value());
        o->Element = node.name();
        o->ReadBaseXML(c, node);
        o->LoadProperties(node);
        return o;
    };
    // The same reader is registered for every element in PaneObjectElements.
    for (const TPaneObjectElement& e : PaneObjectElements())
        SetChartObjectReader(e.Element, reader);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<Pane>
        <AndrewsPitchFork name="fork" InstrumentId="7"><Properties myColor="1" myLineWidth="1"/></AndrewsPitchFork>
        <Unknown name="x"/>
        <OrtLineHorz name="level"><Properties myColor="2" myLineWidth="1"/></OrtLineHorz>
        <PolyLine name="broken" bad="1"/>
        <GrSymbol name="after"><Properties myColor="3" myLineWidth="1"/></GrSymbol>
    </Pane>)"));
    Tgroup pane(context);
    pane.LoadFromXML(layers, doc.child("Pane"));
    // Unknown has no reader and is never passed to one. PolyLine is read but throws, and loading
    // goes on to GrSymbol.
    EXPECT_EQ(read, (std::vector<std::string>{"AndrewsPitchFork", "OrtLineHorz", "PolyLine", "GrSymbol"}));
    ASSERT_EQ(pane.Count(), 3) << "the broken element is skipped, the one after it loads";
    // Each object lands on the layer that belongs to its element: GrSymbol on Symbols,
    // AndrewsPitchFork on AndrewsPitchfork, OrtLineHorz on HorizontalLines.
    EXPECT_EQ(pane.Items(2)->Layer()->Name(), "Symbols");
    EXPECT_EQ(pane.Items(0)->Layer()->Name(), "AndrewsPitchfork");
    EXPECT_EQ(pane.Items(0)->InstrumentId, 7);
    EXPECT_EQ(pane.Items(1)->Layer()->Name(), "HorizontalLines");
    EXPECT_EQ(pane.Items(1)->OwnerGroup(), nullptr) << "the pane binds them with Add";

    pugi::xml_document saved;
    // The objects are saved and loaded back; the three must survive in the same order with their
    // names.
    pane.SaveMembers(saved.append_child("Pane"), nullptr);
    Tgroup reloaded(context);
    reloaded.LoadFromXML(layers, saved.child("Pane"));
    ASSERT_EQ(reloaded.Count(), 3);
    EXPECT_EQ(static_cast<TStandIn*>(reloaded.Items(1))->Name, "level");
    EXPECT_EQ(reloaded.Items(1)->Color, ChartObjectColors[ChartColorSlot::OrderColor])
        << "a shared look reloads with the defaults";

    // With no class for an element, that element is passed over.
    ClearChartObjectReaders();
    Tgroup empty(context);
    empty.LoadFromXML(layers, saved.child("Pane"));
    EXPECT_EQ(empty.Count(), 0);
}
