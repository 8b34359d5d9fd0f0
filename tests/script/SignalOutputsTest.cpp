/*
 * Checks the output side of a definition: horizontal level lists read from XML, and output
 * descriptors that are matched by variable name and saved back to XML. Expected captions use Mark,
 * so they hold on any machine's decimal separator.
 */
#include "script/SignalOutputs.h"
#include "core/FloatText.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// Turns each '.' into the current decimal separator, so "-20.5000" matches the caption format
// wherever it runs.
std::string Mark(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '.')
            c = DecimalSeparator();
    return out;
}

} // namespace

TEST(HorizontalLevels, ReadOnlyWhenMarkedAndWithEitherDecimalMark) {
    pugi::xml_document doc;
    doc.load_string(
        R"(<a><levels><HorLevel value="70" color="255" penStyle="0" penWidth="1"/></levels></a>)");
    THRlist levels;
    levels.LoadFromXML(doc.first_child());
    // Without the exist attribute on levels, nothing loads. A null node also loads nothing.
    EXPECT_EQ(levels.Count(), 0);
    levels.LoadFromXML(pugi::xml_node()); // no definition element at all
    EXPECT_EQ(levels.Count(), 0);

    // Child element names are not checked, and both "-20,5" and "-20.5" parse to the same value.
    // Captions carry a sign and four decimals, and a default level is coloured 0x0000FF.
    doc.load_string(R"(<a><levels exist="1">
        <HorLevel value="-20,5" color="255" penStyle="2" penWidth="1"/>
        <x value="-20.5" color="16711680" penStyle="0" penWidth="3"/></levels></a>)");
    levels.LoadFromXML(doc.first_child());
    ASSERT_EQ(levels.Count(), 2);
    EXPECT_EQ(levels.GetItem(0).Value, levels.GetItem(1).Value);
    EXPECT_EQ(levels.GetItem(1).Color, 0xFF0000u);
    EXPECT_EQ(HorizontalLevelCaption(levels.GetItem(0)), Mark("-20.5000"));
    EXPECT_EQ(HorizontalLevelCaption(ThorizontalLevel{}), Mark("+0.0000"));
    EXPECT_EQ(ThorizontalLevel{}.Color, 0x0000FFu);

    doc.load_string(R"(<a><levels exist="1"><HorLevel value="1" color="255" penStyle="0"/></levels></a>)");
    // A level without penWidth makes loading throw.
    EXPECT_ANY_THROW(levels.LoadFromXML(doc.first_child()));
}

TEST(OutputDescriptors, MatchByVarName) {
    TsignalPointDescriptorList mine, theirs;
    mine.AddOutput("p").VarName = "MACD";
    mine.AddOutput("q").VarName = "Signal";
    TsignalPointDescriptor& look = theirs.AddOutput("");
    look.VarName = "macd";
    look.Color = 0x00FF00;
    look.Width = 3;
    look.DisplayName = "Main";
    // ApplyAppearanceFrom matches var names ignoring case. It copies colour, width and display
    // name but keeps its own VarName. An unmatched output keeps width 0.
    mine.ApplyAppearanceFrom(theirs);
    EXPECT_EQ(mine.GetItem(0).Color, 0x00FF00u);
    EXPECT_EQ(mine.GetItem(0).DisplayName, "Main");
    EXPECT_EQ(mine.GetItem(0).VarName, "MACD");
    EXPECT_EQ(mine.GetItem(1).Width, 0);
    // FindByVarName is case-sensitive, so "macd" misses.
    EXPECT_EQ(mine.FindByVarName("macd"), nullptr);
    EXPECT_EQ(mine.FindByVarName("MACD"), &mine.GetItem(0));

    // SameVarNames ignores case and order but needs the same count.
    EXPECT_TRUE(mine.SameVarNames({"signal", "macd"}));
    EXPECT_FALSE(mine.SameVarNames({"signal", "macd", "c"}));
    EXPECT_FALSE(mine.SameVarNames({"signal"}));
    std::vector<std::string> missing;
    theirs.AddOutput("").VarName = "Hist";
    // CollectMissingNames lists their var names that have no match in this list.
    mine.CollectMissingNames(theirs, missing);
    EXPECT_EQ(missing, std::vector<std::string>{"Hist"});

    // Returns the name given to AddOutput, or "" for an index out of range.
    EXPECT_EQ(GetPointDescriptorName(mine, 1), "q");
    EXPECT_EQ(GetPointDescriptorName(mine, -1), "");
    EXPECT_EQ(GetPointDescriptorName(mine, 2), "");
}

TEST(OutputDescriptors, IncompleteOutputIsKeptAndReported) {
    pugi::xml_document doc;
    doc.load_string(R"(<Indicator><OUTpointList>
        <OUTpoint VarName="A" PointColors="255" PointStyle="1" PointWidth="2" HideInInspect="1"><Name><TXT>Line A</TXT></Name></OUTpoint>
        <OUTpoint VarName="B" PointColors="16" PointStyle="3"/>
    </OUTpointList></Indicator>)");
    TsignalPointDescriptorList list;
    // LoadFromXML returns false when an output lacks attributes but keeps the output, with a
    // missing width read as 0.
    EXPECT_FALSE(list.LoadFromXML(doc.first_child()));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(0).DisplayName, "Line A");
    EXPECT_TRUE(list.GetItem(0).HideInInspect);
    EXPECT_EQ(list.GetItem(1).VarName, "B");
    EXPECT_EQ(list.GetItem(1).Style, 3);
    EXPECT_EQ(list.GetItem(1).Width, 0);

    pugi::xml_document out;
    pugi::xml_node root = out.append_child("Indicator");
    list.SaveToXML(root);
    TsignalPointDescriptorList back;
    // Once saved, the same list reloads with true, keeping colour 255 and the display name.
    EXPECT_TRUE(back.LoadFromXML(root));
    EXPECT_EQ(back.GetItem(0).Color, 255u);
    EXPECT_EQ(back.GetItem(0).DisplayName, "Line A");
    EXPECT_EQ(back.GetItem(0).PointText, "");
}
