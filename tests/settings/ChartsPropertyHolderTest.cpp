/*
 * Tests TChartsPropertyHolder as it saves to and loads from XML, patches older elements while
 * loading, fails on missing parts and copies to and from the program-wide drawing tables
 * ChartObjectColors, ChartObjectPenWidths and ChartObjectFonts. Filled gives every slot its own
 * value, so a mismatch shows which index went wrong. Saved writes a holder under a Window root,
 * and LoadFromXML reads that root back. The tables are globals shared by every test, so the
 * capture test restores them through the destructor of SavedDrawingGlobals. The last test covers
 * the free helpers SplitPriceDigits, the inch and centimetre conversions, and TneedUpdateList.
 */
#include "settings/ChartsPropertyHolder.h"

#include "core/XMLUtils.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// No two slots share a value. Colour i is 0x010203 times (i+1), so slot 0 is 0x010203 and slot 1
// is 0x020406. Integer i is 1000+i, so slot 200 is 1200, which a later test checks. Font i is
// named "Face"+i with size 7 + i%5, so font 40 is "Face40" with size 7.
TChartsPropertyHolder Filled() {
    TChartsPropertyHolder h;
    for (int i = 0; i < ChartObjectColorCount; ++i)
        h.Colors[i] = 0x010203 * (i + 1);
    for (int i = 0; i < ChartObjectPenWidthCount; ++i)
        h.Integers[i] = 1000 + i;
    for (int i = 0; i < ChartObjectFontCount; ++i)
        h.Fonts[i] =
            TFontDesc{"Face" + std::to_string(i), 7 + i % 5, i % 2 == 0, false, i % 3 == 0, false, i, 1};
    return h;
}

// A holder's element, saved and handed back as the document's root.
pugi::xml_node Saved(const TChartsPropertyHolder& h, pugi::xml_document& doc) {
    pugi::xml_node window = doc.append_child("Window");
    h.SaveToXML(window);
    return window;
}

} // namespace

// The saved counts show what gets written. ObjectsColor_s is "115" and Clr114 exists but Clr115
// does not, so colour slots 0 to 114 are written. ObjectsPenWidth_s gives 246 integer slots.
// Colors comes before Fnt among the children of CrtProperties.
TEST(ChartsPropertyHolder, RoundTripKeepsTheCopiedSlotsOnly) {
    const TChartsPropertyHolder original = Filled();
    pugi::xml_document doc;
    const pugi::xml_node window = Saved(original, doc);
    const pugi::xml_node crt = window.child("CrtProperties");
    EXPECT_STREQ(crt.attribute("patchNumber").value(), "2");
    EXPECT_STREQ(crt.child("Colors").attribute("ObjectsColor_s").value(), "115");
    EXPECT_TRUE(crt.child("Colors").child("Clr114"));
    EXPECT_FALSE(crt.child("Colors").child("Clr115"));
    EXPECT_STREQ(crt.child("IntParam").attribute("ObjectsPenWidth_s").value(), "246");
    EXPECT_STREQ(crt.child("IntParam").attribute("def60").value(), "1");
    EXPECT_STREQ(crt.child("Fnt").child("fnt40").attribute("_name").value(), "Face40");
    EXPECT_STREQ(crt.first_child().name(), "Colors");
    EXPECT_STREQ(crt.last_child().name(), "Fnt");

    // Slots Colors[115] and Integers[246] sit just past the saved counts. They get the sentinels
    // 42 and 43 before loading, and the last two checks show that loading leaves them alone.
    TChartsPropertyHolder loaded;
    loaded.Colors[115] = 42;
    loaded.Integers[246] = 43;
    loaded.LoadFromXML(window);
    for (int i = 0; i < TChartsPropertyHolder::CopiedColors; ++i)
        ASSERT_EQ(loaded.Colors[i], original.Colors[i]) << i;
    for (int i = 0; i < TChartsPropertyHolder::CopiedIntegers; ++i)
        ASSERT_EQ(loaded.Integers[i], original.Integers[i]) << i;
    for (int i = 0; i < TChartsPropertyHolder::CopiedFonts; ++i)
        ASSERT_EQ(loaded.Fonts[i], original.Fonts[i]) << i;
    EXPECT_EQ(loaded.Colors[115], 42);
    EXPECT_EQ(loaded.Integers[246], 43);
}

// Dropping patchNumber and setting PatchNumber to 0 makes the load treat the element as old.
// Integers[10] then becomes 30 rather than the saved 1010, Integers[11] becomes 15, and Colors[80]
// becomes 0x00FFFF. PatchNumber is raised to 2, the same number a save writes.
TEST(ChartsPropertyHolder, OlderElementsArePatchedWhileLoading) {
    pugi::xml_document doc;
    const pugi::xml_node window = Saved(Filled(), doc);
    pugi::xml_node crt = window.child("CrtProperties");
    crt.remove_attribute("patchNumber");
    TChartsPropertyHolder h;
    h.PatchNumber = 0;
    h.LoadFromXML(window);
    EXPECT_EQ(h.Integers[10], 30);
    EXPECT_EQ(h.Integers[11], 15);
    EXPECT_EQ(h.Colors[80], 0x00FFFF);
    EXPECT_EQ(h.PatchNumber, 2);

    // An integer list from before the scroll panel and status line switches existed.
    pugi::xml_node ints = crt.child("IntParam");
    ints.remove_attribute("def59");
    ints.remove_attribute("def60");
    // Cutting IntParam down to 60 children and setting ObjectsPenWidth_s to 60 removes slots 59
    // and 60. The load sets both to 1, while slot 58 is still present and keeps its saved 1058.
    while (std::distance(ints.children().begin(), ints.children().end()) > 60)
        ints.remove_child(ints.last_child());
    WriteIntAttr(ints, "ObjectsPenWidth_s", 60);
    h.Integers[59] = h.Integers[60] = 0;
    h.LoadFromXML(window);
    EXPECT_EQ(h.Integers[59], 1);
    EXPECT_EQ(h.Integers[60], 1);
    EXPECT_EQ(h.Integers[58], 1058);
}

// Without Fnt the load throws EXMLError, yet Integers[200] already holds the saved 1200. The
// integers are read before the failure and are not rolled back. A Window with no CrtProperties
// child throws as well.
TEST(ChartsPropertyHolder, MissingPartsFailAfterWhatWasRead) {
    pugi::xml_document doc;
    const pugi::xml_node window = Saved(Filled(), doc);
    window.child("CrtProperties").remove_child("Fnt");
    TChartsPropertyHolder h;
    EXPECT_THROW(h.LoadFromXML(window), EXMLError);
    EXPECT_EQ(h.Integers[200], 1200);
    pugi::xml_document empty;
    EXPECT_THROW(h.LoadFromXML(empty.append_child("Window")), EXMLError);
}

// Puts the drawing tables back however the test ends.
struct SavedDrawingGlobals {
    decltype(ChartObjectColors) colors = ChartObjectColors;
    decltype(ChartObjectPenWidths) ints = ChartObjectPenWidths;
    decltype(ChartObjectFonts) fonts = ChartObjectFonts;
    ~SavedDrawingGlobals() {
        ChartObjectColors = colors;
        ChartObjectPenWidths = ints;
        ChartObjectFonts = fonts;
    }
};

// CaptureGlobals fills the holder from the tables and leaves Changed false. ApplyToGlobals writes
// colour 5 back. The font edit reaches optionFont itself, because the table holds its address. Pen
// width 246 stays 9, since that slot is not copied back.
TEST(ChartsPropertyHolder, CaptureAndApplyLeaveTheTopSlotsProgramWide) {
    SavedDrawingGlobals saved;
    TFontDesc optionFont{"Options", 9};
    ChartObjectFonts.fill(nullptr); // only fonts that exist are copied
    ChartObjectFonts[3] = &optionFont;
    ChartObjectColors[5] = 0x112233;
    ChartObjectPenWidths[246] = 9;

    TChartsPropertyHolder h;
    h.CaptureGlobals();
    EXPECT_FALSE(h.Changed);
    EXPECT_EQ(h.Colors[5], 0x112233);
    EXPECT_EQ(h.Fonts[3].Name, "Options");
    h.Colors[5] = 0x445566;
    h.Integers[246] = 1;
    h.Fonts[3].Size = 14;
    h.ApplyToGlobals();
    EXPECT_EQ(ChartObjectColors[5], 0x445566);
    EXPECT_EQ(ChartObjectPenWidths[246], 9);
    EXPECT_EQ(optionFont.Size, 14);
}

// SplitPriceDigits formats the price with the given number of decimals and moves the last n
// characters into the second part. For 1.23456 with 5 decimals and n 2, "1.23456" splits into
// "1.234" and "56". For 112.5 with 2 decimals, "112.50" loses its last "0". When n is longer than
// the text, everything goes to the second part. Adding frame twice and removing it once leaves
// only other, and the list holds no reference to frame.
TEST(ChartsPropertyHolder, PriceDigitsUnitsAndUpdateList) {
    EXPECT_EQ(SplitPriceDigits(1.23456, 5, 2), (std::pair<std::string, std::string>{"1.234", "56"}));
    EXPECT_EQ(SplitPriceDigits(112.5, 2, 1), (std::pair<std::string, std::string>{"112.5", "0"}));
    EXPECT_EQ(SplitPriceDigits(1.5, 1, 9), (std::pair<std::string, std::string>{"", "1.5"}));
    EXPECT_DOUBLE_EQ(InchesToCentimeters(2), 5.08);
    EXPECT_DOUBLE_EQ(CentimetersToInches(5.08), 2);

    TneedUpdateList list;
    auto frame = std::make_shared<int>(1);
    auto other = std::make_shared<int>(2);
    list.Add(frame);
    list.Add(other);
    list.Add(frame);
    list.Remove(frame);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(frame.use_count(), 1);
}
