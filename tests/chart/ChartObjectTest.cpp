// The chart object base: defaults against own looks, printing colours, the properties XML and
// the attached comment.
#include "chart/ChartObjectReaders.h"
#include "chart/ChartTestCanvas.h"
#include "chart/OrderLineOptions.h"
#include "chart/StandInObjects.h"

#include "settings/ProgramOptions.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class ChartObject : public ::testing::Test {
protected:
    void SetUp() override { ChartObjectColors[ChartColorSlot::OrderColor] = 0x112233; }
    void TearDown() override {
        ClearChartObjectReaders();
        ChartObjectPenWidths[ChartIntSlot::BlackOrWhitePrint] = 0;
    }
    TChartObjectContext context;
};

pugi::xml_node Properties(pugi::xml_document& doc, const char* attributes) {
    const std::string text = std::string("<Obj><Properties ") + attributes + "/></Obj>";
    EXPECT_TRUE(doc.load_string(text.c_str()));
    return doc.child("Obj");
}

} // namespace

TEST_F(ChartObject, SharedLookFollowsTheDefaultsOwnLookKeepsItsColour) {
    auto shared = NewChartObject<TStandIn>(context);
    EXPECT_EQ(shared->Color, 0x112233) << "defaults applied at creation";

    pugi::xml_document doc;
    Properties(doc, R"(myColor="255" myLineWidth="3" FmyDiferent="0" myLBcolor="7" myPenStyle="2")");
    shared->LoadProperties(doc.child("Obj"));
    EXPECT_EQ(shared->Color, 0x112233);
    EXPECT_EQ(shared->LineWidth, 3) << "the stand-in's defaults leave the width";
    EXPECT_EQ(shared->LabelColor, 7) << "label colours are kept either way";
    EXPECT_EQ(shared->PenStyle, TPenStyle::Dot);
    EXPECT_FALSE(shared->GetOwnLook());

    pugi::xml_document own;
    Properties(own, R"(myColor="255" myLineWidth="2" FmyDiferent="1")");
    shared->LoadProperties(own.child("Obj"));
    EXPECT_EQ(shared->Color, 255);
    EXPECT_TRUE(shared->GetOwnLook());
    ChartObjectColors[ChartColorSlot::OrderColor] = 0x445566;
    shared->ApplyDefaultsIfShared();
    EXPECT_EQ(shared->Color, 255);

    pugi::xml_document broken;
    Properties(broken, R"(myLineWidth="2" FmyDiferent="1")");
    EXPECT_THROW(shared->LoadProperties(broken.child("Obj")), EXMLError) << "a colour is required";
}

TEST_F(ChartObject, BlackAndWhitePrintingColours) {
    TStandIn line(context);
    line.Color = 0x0000FF;
    line.LabelColor = 0x00FF00;
    line.LabelDownColor = 0xFF0000;
    line.LabelDownBkColor = 0x00FFFF;
    line.TextColor = 0x808080;
    TPrintingPane printing(1), screen(0);

    struct Case {
        bool option;
        IDrawingPropertyProvider* provider;
        bool blackAndWhite;
    } cases[] = {
        {true, &printing, true}, {false, &printing, false}, {true, &screen, false}, {true, nullptr, false}};
    for (const Case& c : cases) {
        ChartObjectPenWidths[ChartIntSlot::BlackOrWhitePrint] = c.option ? 1 : 0;
        line.SetCorrector(c.provider);
        EXPECT_EQ(line.GetColor(), c.blackAndWhite ? clBlack : 0x0000FF);
        EXPECT_EQ(line.GetLabelColor(), c.blackAndWhite ? clBlack : 0x00FF00);
        EXPECT_EQ(line.GetLabelDownColor(), c.blackAndWhite ? clBlack : 0xFF0000);
        EXPECT_EQ(line.GetLabelDownBkColor(), c.blackAndWhite ? clWhite : 0x00FFFF);
        EXPECT_EQ(line.GetTextColor(), 0x808080) << "the text colour asks the group, not the object";
    }

    // The owner group's provider decides the text colour.
    ChartObjectPenWidths[ChartIntSlot::BlackOrWhitePrint] = 1;
    Tgroup group(context);
    group.SetCorrector(&printing);
    line.SetOwnerGroup(&group);
    line.SetCorrector(nullptr);
    EXPECT_EQ(line.GetTextColor(), clWhite);
    line.SetOwnerGroup(nullptr);
}

TEST_F(ChartObject, PropertiesWrittenWhilePrintingAreBlackAndReadBack) {
    TStandIn line(context);
    line.SetOwnLook(true);
    line.Color = 0x0000FF;
    line.LineWidth = 4;
    line.LabelDownBkColor = 0x00FFFF;
    line.Font.Name = "DejaVu Sans";
    line.Font.Size = 11;
    line.Font.Bold = true;
    TPrintingPane printing(1);
    ChartObjectPenWidths[ChartIntSlot::BlackOrWhitePrint] = 1;
    line.SetCorrector(&printing);
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("Obj");
    line.SaveProperties(node, nullptr);
    pugi::xml_node props = node.child("Properties");
    EXPECT_STREQ(props.attribute("myColor").value(), "0");
    EXPECT_STREQ(props.attribute("myLBdownBColor").value(), "16777215");
    EXPECT_STREQ(props.attribute("FmyDiferent").value(), "1");
    EXPECT_STREQ(props.attribute("_name").value(), "DejaVu Sans");
    EXPECT_FALSE(props.attribute("hasComment"));

    line.ReleaseCorrector();
    EXPECT_EQ(line.Corrector(), nullptr);
    TStandIn copy(context);
    copy.LoadProperties(node);
    EXPECT_EQ(copy.Color, clBlack);
    EXPECT_EQ(copy.LineWidth, 4);
    EXPECT_EQ(copy.Font.Size, 11);
    EXPECT_TRUE(copy.Font.Bold);
}

TEST_F(ChartObject, TheLastStoredCommentIsAttachedAndFollowsItsObject) {
    SetChartObjectReader("PlainText", [](const TChartObjectContext& c, const pugi::xml_node& node) {
        auto comment = NewChartObject<TStandIn>(c, TChartObjectKind::Comment, node.attribute("name").value());
        comment->ReadBaseXML(c, node);
        return comment;
    });
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<PolyLine InstrumentId="42"><Properties myColor="1" myLineWidth="1"
        hasComment="1"><PlainText name="first"/><PlainText name="second"/></Properties></PolyLine>)"));
    TStandIn line(context);
    TPrintingPane pane(0);
    line.SetCorrector(&pane);
    line.ReadBaseXML(context, doc.child("PolyLine"));
    EXPECT_EQ(line.InstrumentId, 42);
    auto* comment = static_cast<TStandIn*>(line.GetComment());
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->Name, "second");
    EXPECT_EQ(comment->CommentOwner(), &line);
    EXPECT_EQ(comment->Corrector(), &pane);
    line.SetCorrector(nullptr);
    EXPECT_EQ(comment->Corrector(), nullptr);

    pugi::xml_document saved;
    line.SaveProperties(saved.append_child("Obj"), nullptr);
    pugi::xml_node props = saved.child("Obj").child("Properties");
    EXPECT_STREQ(props.attribute("hasComment").value(), "1");
    EXPECT_STREQ(props.child("PolyLine").attribute("name").value(), "second") << "the comment's own element";

    pugi::xml_document none;
    ASSERT_TRUE(none.load_string(R"(<PolyLine><Properties><PlainText name="x"/></Properties></PolyLine>)"));
    line.ReadBaseXML(context, none.child("PolyLine"));
    EXPECT_EQ(line.GetComment(), nullptr) << "without hasComment the comment goes";
    EXPECT_EQ(line.InstrumentId, -1);
}

TEST_F(ChartObject, FlatBoundsStillMeetACrossingRectangle) {
    TStandIn line(context);
    EXPECT_FALSE(line.IntersectsRect({0, 0, 100, 100})) << "no bounds";
    line.Bounds = TBounds{10, 20, 5, 5};
    EXPECT_TRUE(line.IntersectsRect({0, 0, 15, 100}));
    EXPECT_TRUE(line.IntersectsRect({15, 100, 0, 0})) << "corners in any order";
    EXPECT_FALSE(line.IntersectsRect({0, 7, 100, 100}));
    line.Bounds = TBounds{10.4, 10.4, 0, 50};
    EXPECT_TRUE(line.IntersectsRect({9, 0, 10, 100}));
    EXPECT_FALSE(line.IntersectsRect({11, 0, 30, 100}));
}

TEST_F(ChartObject, RubberBandingDrawsInTheComplementColour) {
    TStandIn line(context);
    line.Color = 0x0000FF;
    TImageCanvas image(4, 4);
    line.SetXorPenColor(image.Canvas(), TPenMode::Copy);
    EXPECT_EQ(image.Canvas().Pen().Color, clBlack);
    line.SetXorPenColor(image.Canvas(), TPenMode::NotXor);
    EXPECT_EQ(image.Canvas().Pen().Color, 0xFFFF00);
}

TEST(OrderLineLook, KindsSelectTheirFiveOptions) {
    TProgramOptions* options = ProgramOptions() ? ProgramOptions() : CreateProgramOptions(nullptr);
    const TOrderLineLook stop = ReadOrderLineLook('S');
    EXPECT_EQ(stop.Color, options->GetColor("oStop_Color"));
    EXPECT_EQ(stop.Width, options->GetInt("oStop_LineWidth"));
    EXPECT_EQ(stop.Font, options->GetFont("oStop_Font"));

    const TOrderLineLook before = ReadOrderLineLook('?');
    TOrderLineLook entry = before;
    entry.Color = 0x102030;
    entry.Width = 3;
    entry.LabelColor = 0x405060;
    WriteOrderLineLook(options->OptionTree(), 'E', entry); // any other letter: the entry orders
    EXPECT_EQ(options->GetColor("OrderColor"), 0x102030);
    EXPECT_EQ(options->GetInt("EntrOrderLineWidth"), 3);
    EXPECT_EQ(ReadOrderLineLook('x').LabelColor, 0x405060);
    WriteOrderLineLook(options->OptionTree(), 'E', before);
}
