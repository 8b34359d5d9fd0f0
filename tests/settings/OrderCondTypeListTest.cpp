/*
 * Tests the named row-type lists. CreateRowTypeLists builds the preset lists that
 * RowTypeList(name) returns. LoadAllRowColorsFromOptions and LoadColorsFromOptions take each row's
 * grid colour from the program options, which CreateProgramOptions must create first. LoadFromXML
 * and SaveToXML read and write a list's rows, matched by row name.
 */
#include "settings/OrderCondTypeList.h"
#include "settings/ProgramOptions.h"

#include <gtest/gtest.h>

using namespace korvane;

// OrderCondTypeList has 8 presets. The lookup is case-sensitive, so "es" finds nothing. A row's
// Name, Title and OptionKey are separate strings.
TEST(OrderCondTypeList, PresetsAndCaseSensitiveLookup) {
    CreateRowTypeLists();
    TOrderCondTypeList* orders = RowTypeList("OrderCondTypeList");
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->Count(), 8);
    ASSERT_NE(orders->FindByName("ES"), nullptr);
    EXPECT_EQ(orders->FindByName("ES")->ColorInGrid, 0x99FFFF);
    EXPECT_EQ(orders->FindByName("es"), nullptr);
    TOrderCondTypeModel& up = RowTypeList("DealingRatesTypeList")->Items(4);
    EXPECT_EQ(up.Name, "sprFillUpColorModel");
    EXPECT_EQ(up.Title, "Bid/Ask Highlights Up");
    EXPECT_EQ(RowTypeList("AccountTypeList")->Items(1).OptionKey, "AccountTypeListBKColor2");
}

// A row with no matching option gets clSilver, which replaces the 0x123456 set before loading. A
// preset whose option was never set keeps 0x99FFFF.
TEST(OrderCondTypeList, ColoursComeFromTheOptions) {
    CreateProgramOptions(nullptr);
    ProgramOptions()->SetColor("OpenPositionTypeListColor1_BkColor", 0x00FF00);
    LoadAllRowColorsFromOptions();
    EXPECT_EQ(RowTypeList("OpenPositionTypeList")->FindByName("Color1")->ColorInGrid, 0x00FF00);
    EXPECT_EQ(RowTypeList("OrderCondTypeList")->FindByName("EL")->ColorInGrid, 0x99FFFF);

    TOrderCondTypeList stray("Stray");
    stray.AddRowType("Nothing").ColorInGrid = 0x123456;
    stray.LoadColorsFromOptions();
    EXPECT_EQ(stray.Items(0).ColorInGrid, clSilver);
}

// The ZZ row is not added, so the count stays 8. ES takes the file's Description and colour but
// keeps Title "ES", because the element's Title is empty. A root with no rows still sets Loaded
// and changes no colour. The saved form then carries 255 across.
TEST(OrderCondTypeList, DesktopElementMatchesRowsByName) {
    TOrderCondTypeList list;
    list.InitOrderCondTypes();
    pugi::xml_document doc;
    doc.load_string(R"(<OrderCondTypeList>
        <TOrderCondTypeModel Name="ZZ" Description="d" Title="t" ColorInGrid="1"/>
        <TOrderCondTypeModel Name="ES" Description="entry" Title="" ColorInGrid="255"/>
      </OrderCondTypeList>)");
    list.LoadFromXML(doc.document_element());
    EXPECT_EQ(list.Count(), 8);
    EXPECT_EQ(list.FindByName("ES")->Title, "ES");
    EXPECT_EQ(list.FindByName("ES")->Description, "entry");
    EXPECT_EQ(list.FindByName("ES")->ColorInGrid, 255);
    EXPECT_TRUE(list.Loaded);

    TOrderCondTypeList other;
    other.InitOrderCondTypes();
    pugi::xml_document saved;
    list.SaveToXML(saved);
    doc.load_string("<Elsewhere/>");
    other.LoadFromXML(doc.document_element());
    EXPECT_TRUE(other.Loaded);
    EXPECT_EQ(other.FindByName("ES")->ColorInGrid, 0x99FFFF);
    other.LoadFromXML(saved.document_element());
    EXPECT_EQ(other.FindByName("ES")->ColorInGrid, 255);
}
