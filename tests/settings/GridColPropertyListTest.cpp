/*
 * Tests TGridColPropertyList. It holds a grid's columns, each with name, alignment, width,
 * position and visibility, plus a sort column and a sort mode. Lists start from a fixed column set
 * made by InitSummaryByAccountColumns or InitOrderListColumns. LoadFromXML then only adjusts
 * existing columns whose names match exactly, and SaveToXML writes them back. Further tests cover
 * the option keys built from grid and column names, Exchange and SortByPosition, and Assign.
 */
#include "settings/GridColPropertyList.h"
#include "settings/ProgramOptions.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {
// EXPECT_TRUE fails the test when the text does not parse. The function returns the first child of
// the document either way.
pugi::xml_node Parse(pugi::xml_document& doc, const char* text) {
    EXPECT_TRUE(doc.load_string(text));
    return doc.first_child();
}
} // namespace

// The entry gives only HAlign, so the other fields take defaults: width 10, visible, and position
// Count()-1. The root has no sort attributes, so the earlier "Cur1" and mode 1 are cleared to ""
// and 0.
TEST(GridColPropertyList, LoneEntryFillsTheDefaults) {
    TGridColPropertyList list;
    InitSummaryByAccountColumns(list);
    list.SortColName = "Cur1";
    list.SortColMode = 1;
    pugi::xml_document doc;
    list.LoadFromXML(
        Parse(doc, R"(<GridColPropertyList><GridColProperty Name="Lot" HAlign="2"/></GridColPropertyList>)"));
    const TGridColProperty& lot = list.Items(2);
    EXPECT_EQ(lot.HAlign, 2);
    EXPECT_EQ(lot.ColWidth, 10);
    EXPECT_TRUE(lot.Visible);
    EXPECT_EQ(lot.ColPosition, list.Count() - 1);
    EXPECT_EQ(list.SortColName, "");
    EXPECT_EQ(list.SortColMode, 0);
}

// Entries that match no existing column are skipped: "lot" in the wrong case, "Gone", one without
// a name, and the Other element. Cur1 stays visible with Visible="false", and Cur2 is hidden by
// "0". The second load shows that a root named Layout loads nothing at all, not even its
// SortColName.
TEST(GridColPropertyList, LoadSkipsWhatTheListDoesNotHave) {
    TGridColPropertyList list;
    InitSummaryByAccountColumns(list);
    const int count = list.Count();
    pugi::xml_document doc;
    list.LoadFromXML(Parse(doc, R"(<GridColPropertyList SortColName="Lot" SortColMode="1">
        <GridColProperty Name="lot" HAlign="2" ColWidth="50"/>
        <GridColProperty Name="Gone" HAlign="2"/>
        <GridColProperty HAlign="2"/>
        <GridColProperty Name="Cur1" HAlign="1" ColWidth="33" ColPosition="4" Visible="false"/>
        <GridColProperty Name="Cur2" HAlign="1" ColWidth="34" ColPosition="5" Visible="0"/>
        <Other Name="NH" HAlign="2" ColWidth="99"/>
    </GridColPropertyList>)"));
    EXPECT_EQ(list.Count(), count) << "a saved file never adds columns";
    EXPECT_EQ(list.SortColName, "Lot");
    EXPECT_EQ(list.SortColMode, 1);
    EXPECT_EQ(list.Items(2).ColWidth, 0) << "names differing in case are skipped";
    EXPECT_EQ(list.Items(0).ColWidth, 33);
    EXPECT_EQ(list.Items(0).ColPosition, 4);
    EXPECT_TRUE(list.Items(0).Visible) << "only \"0\" hides";
    EXPECT_FALSE(list.Items(1).Visible);
    EXPECT_EQ(list.Items(3).ColWidth, 0) << "an element of another name is ignored";

    pugi::xml_document other;
    TGridColPropertyList untouched;
    InitSummaryByAccountColumns(untouched);
    untouched.LoadFromXML(
        Parse(other, R"(<Layout SortColName="Lot"><GridColProperty Name="Lot" ColWidth="50"/></Layout>)"));
    EXPECT_EQ(untouched.SortColName, "");
    EXPECT_EQ(untouched.Items(2).ColWidth, 0);
}

// Init puts OrderId first. Exchange moves AcctId to index 0, and the positions are then set to
// match, so AcctId is the first saved child. A fresh list keeps its Init order after loading, with
// OrderId at index 0 holding position 1, until SortByPosition brings AcctId to the front.
TEST(GridColPropertyList, SavedFormRoundTrips) {
    TGridColPropertyList list;
    InitOrderListColumns(list);
    list.SortColName = "rate";
    list.SortColMode = 1;
    list.Items(3).ColWidth = 77;
    list.Items(3).Visible = false;
    list.Items(3).HAlign = 1;
    list.Exchange(0, 1);
    list.Items(0).ColPosition = 0;
    list.Items(1).ColPosition = 1;
    pugi::xml_document doc;
    const pugi::xml_node saved = list.SaveToXML(doc);
    EXPECT_STREQ(saved.attribute("SortColMode").value(), "1");
    EXPECT_STREQ(saved.first_child().attribute("Name").value(), "AcctId");
    EXPECT_STREQ(saved.find_child_by_attribute("Name", "Cur1").attribute("Visible").value(), "0");

    TGridColPropertyList back;
    InitOrderListColumns(back);
    back.LoadFromXML(saved);
    EXPECT_EQ(back.SortColName, "rate");
    EXPECT_EQ(back.Items(3).ColWidth, 77);
    EXPECT_FALSE(back.Items(3).Visible);
    EXPECT_EQ(back.Items(3).HAlign, 1);
    EXPECT_EQ(back.Items(0).Name, "OrderId");
    EXPECT_EQ(back.Items(0).ColPosition, 1);
    back.SortByPosition();
    EXPECT_EQ(back.Items(0).Name, "AcctId");
}

// Keys join grid name, column name and field, for example "SummaryByAccount" + "Cur1" +
// "_Visible". Assign copies the entries but keeps the target's GridName in each of them and leaves
// its SortColName "X" alone.
TEST(GridColPropertyList, KeysAndAssign) {
    TGridColPropertyList list;
    InitSummaryByAccountColumns(list);
    EXPECT_EQ(list.Items(0).HAlignKey(), "SummaryByAccountCur1_HAlign");
    EXPECT_EQ(list.Items(0).OptionKey("Visible"), "SummaryByAccountCur1_Visible");

    TGridColPropertyList copy("Copy");
    copy.SortColName = "X";
    list.Items(4).ColWidth = 12;
    copy.Assign(list);
    EXPECT_EQ(copy.Count(), list.Count());
    EXPECT_EQ(copy.Items(4).ColWidth, 12);
    EXPECT_EQ(copy.Items(4).GridName, "Copy") << "entries keep the copying list's name";
    EXPECT_EQ(copy.SortColName, "X");
}
