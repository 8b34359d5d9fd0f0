// Line looks kept per order or position id: lookup, loading by list kind, saving only what the
// chart asked for.
#include "chart/OrderLooks.h"
#include "chart/ChartObjectReaders.h"
#include "chart/StandInObjects.h"
#include "core/XMLUtils.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// The look with orderid 5 has an own look and writes realValue with a comma decimal mark. The look
// with 7 has a shared look, a label background and a PlainText child but no hasComment attribute.
const char* TwoLooks = R"(<TOrderPropertyList>
  <TOrderPropertyModel orderid="5"><defRect rdf="1"/>
    <GP myColor="255" myLineWidth="2" FmyDiferent="1" myLabelColor="3" _name="DejaVu Sans" _size="9" _color="0"/>
    <TRect Left="1" Top="2" Right="3" Bottom="4" realValue="1,2345" intShift="6"/></TOrderPropertyModel>
  <TOrderPropertyModel orderid="7"><defRect rdf="0"/>
    <GP myColor="65280" myLineWidth="3" FmyDiferent="0" myLabelColor="4" myLBColor="99">
      <PlainText name="ignored"/></GP>
    <TRect Left="10" Top="20" Right="30" Bottom="40" realValue="1.5" intShift="-2"/></TOrderPropertyModel>
</TOrderPropertyList>)";

} // namespace

TEST(OrderLooks, GetOrAddFindsOrCreatesAUsedModel) {
    TOrderPropertyList list;
    TOrderPropertyModel& five = list.GetOrAdd(5);
    EXPECT_EQ(five.Id, 5);
    EXPECT_TRUE(five.Used);
    // A second GetOrAdd with the same id returns the same model and adds nothing.
    EXPECT_EQ(&list.GetOrAdd(5), &five);
    EXPECT_EQ(list.Count(), 1);

    // A desktop may hold an id twice: both count as asked for, the later one answers.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(TwoLooks));
    // Renames the second look to 5, so both looks carry id 5.
    doc.first_child().last_child().attribute("orderid").set_value("5");
    TChartObjectContext context;
    TOrderPropertyList loaded;
    loaded.LoadFromXML(context, doc.first_child());
    // The later look answers GetOrAdd, and the earlier one is marked Used as well.
    EXPECT_EQ(&loaded.GetOrAdd(5), &loaded.Items(1));
    EXPECT_TRUE(loaded.Items(0).Used);
    loaded.Clear();
    // After Clear the lookup makes a fresh model, whose LabelShift is 0.
    EXPECT_EQ(loaded.GetOrAdd(5).LabelShift, 0) << "a new one after Clear";
    EXPECT_EQ(loaded.Count(), 1);
}

TEST(OrderLooks, OnlyTheLooksTheChartAskedForAreSavedAgain) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(TwoLooks));
    TChartObjectContext context;
    TOrderPropertyList orders;
    orders.LoadFromXML(context, doc.first_child());
    ASSERT_EQ(orders.Count(), 2);
    const TOrderPropertyModel& seven = orders.Items(1);
    EXPECT_FALSE(seven.DefaultRect);
    EXPECT_EQ(seven.LineColor, 65280);
    EXPECT_EQ(seven.LabelBackground, 99);
    EXPECT_EQ(seven.LabelRect, (TRect{10, 20, 30, 40}));
    EXPECT_EQ(seven.LabelShift, -2);
    EXPECT_EQ(seven.Comment(), nullptr) << "no hasComment: the PlainText child is ignored";
    // "1,2345" reads as 1.2345.
    EXPECT_EQ(orders.Items(0).LabelValue, 1.2345) << "either decimal mark";
    EXPECT_EQ(orders.Items(0).Font.Size, 9);

    // Loaded looks are not asked for until GetOrAdd. Only 7 is asked for here, so only 7 is saved.
    orders.GetOrAdd(7);
    pugi::xml_document out;
    pugi::xml_node saved = orders.SaveToXML(out.append_child("Chart"));
    EXPECT_STREQ(saved.name(), "TOrderPropertyList");
    ASSERT_EQ(std::distance(saved.children().begin(), saved.children().end()), 1);
    pugi::xml_node model = saved.first_child();
    EXPECT_STREQ(model.attribute("orderid").value(), "7");
    EXPECT_FALSE(model.child("GP").attribute("hasComment"));
    // The value is written with a point, "1.5", whatever mark it was read with.
    EXPECT_STREQ(model.child("TRect").attribute("realValue").value(), "1.5");

    TOpenPositionPropertyList positions;
    positions.LoadFromXML(context, doc.first_child());
    // The position list reads only its own element name, so the order list's looks give it
    // nothing.
    EXPECT_EQ(positions.Count(), 0) << "another list's element";
    EXPECT_EQ(positions.SaveToXML(out.append_child("Chart")).name(),
              std::string("TOpenPositionPropertyList"));

    // A look with a missing attribute or a missing part is left out; the others still load.
    for (const char* damage : {"intShift", "GP", "defRect", "TRect"}) {
        pugi::xml_document copy;
        copy.append_copy(doc.first_child());
        pugi::xml_node first = copy.first_child().first_child();
        if (std::string(damage) == "intShift")
            first.child("TRect").remove_attribute("intShift");
        else
            first.remove_child(damage);
        TOrderPropertyList damaged;
        damaged.LoadFromXML(context, copy.first_child());
        ASSERT_EQ(damaged.Count(), 1) << damage;
        EXPECT_EQ(damaged.Items(0).LabelRect, (TRect{10, 20, 30, 40})) << damage;
    }
}

TEST(OrderLooks, CommentsReadFromADesktopMoveOntoTheLine) {
    // Comments are read through the reader table, so a PlainText reader is registered for this
    // test and removed at the end.
    SetChartObjectReader("PlainText", [](const TChartObjectContext& c, const pugi::xml_node& node) {
        return std::unique_ptr<TBg>(
            new TStandIn(c, TChartObjectKind::Comment, node.attribute("name").value()));
    });
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<TOrderPropertyModel orderid="9"><defRect rdf="1"/>
        <GP myColor="1" myLineWidth="1" FmyDiferent="0" myLabelColor="0" hasComment="1">
        <PlainText name="a"/><PlainText name="b"/></GP>
        <TRect Left="0" Top="0" Right="0" Bottom="0" realValue="0" intShift="0"/></TOrderPropertyModel>)"));
    TOrderPropertyModel model;
    model.LoadFromXML({}, doc.first_child());
    ASSERT_NE(model.Comment(), nullptr);
    // Of the two PlainText children, only the last, "b", is kept as the comment.
    EXPECT_EQ(static_cast<TStandIn*>(model.Comment())->Name, "b");
    // TakeComment moves ownership out and leaves the model with no comment.
    std::unique_ptr<TBg> moved = model.TakeComment();
    EXPECT_EQ(model.Comment(), nullptr);
    model.ReferComment(moved.get()); // the line's comment, referred to for saving
    pugi::xml_document out;
    pugi::xml_node saved = model.SaveToXML(out.append_child("L"));
    // A referred comment is still saved, with hasComment "1", but the model holds only a pointer
    // to it.
    EXPECT_STREQ(saved.child("GP").attribute("hasComment").value(), "1");
    EXPECT_EQ(model.TakeComment(), nullptr) << "a referred comment is not the model's to give";
    ClearChartObjectReaders();
}
