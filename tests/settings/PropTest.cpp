/*
 * Tests the property types of Prop.h. Each keeps a current value and an edited one: SetValue sets
 * the current value, which Cancel keeps, while SetEdited needs Apply to take effect. LoadFromXML
 * and SaveToXML use the element's value attribute. Fonts use one attribute per field instead, and
 * string lists use String attributes.
 */
#include "settings/Prop.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {
// load_string replaces the document's whole content, so a node taken from the same document
// earlier no longer belongs to it.
pugi::xml_node Element(pugi::xml_document& doc, const char* xml) {
    doc.load_string(xml);
    return doc.document_element();
}
} // namespace

// Cancel puts the edited value back to the current 7, while Apply copies the edited 9 into the
// current value.
TEST(Prop, SetValueSurvivesCancelWhileEditsNeedApply) {
    TintDef prop(1, 0, 10);
    prop.SetValue(7);
    prop.Cancel();
    EXPECT_EQ(prop.Value(), 7);

    prop.SetEdited(9);
    prop.Cancel();
    EXPECT_EQ(prop.Value(), 7);
    EXPECT_EQ(prop.Edited(), 7);
    prop.SetEdited(9);
    prop.Apply();
    EXPECT_EQ(prop.Value(), 9);
}

// clWindow is written as the signed decimal -16777211. Any nonzero value loads as true. A comma
// works as the decimal sign. A missing or non-numeric value leaves the float at 61.8, which is
// saved as "61.8".
TEST(Prop, ValuesRoundTripThroughXml) {
    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("e");
    TcolorDef color(clWindow);
    color.SaveToXML(e);
    EXPECT_STREQ(e.attribute("value").value(), "-16777211");
    TcolorDef back(0);
    back.LoadFromXML(e);
    EXPECT_EQ(back.Value(), clWindow);

    TboolDef flag(false);
    flag.LoadFromXML(Element(doc, "<e value='5'/>"));
    EXPECT_TRUE(flag.Value());
    flag.LoadFromXML(Element(doc, "<e value='0'/>"));
    EXPECT_FALSE(flag.Value());

    TfloatDef number(0);
    number.LoadFromXML(Element(doc, "<e value='1,5'/>"));
    EXPECT_DOUBLE_EQ(number.Value(), 1.5);
    number.LoadFromXML(Element(doc, "<e value='61.8'/>"));
    EXPECT_DOUBLE_EQ(number.Value(), 61.8);
    number.LoadFromXML(Element(doc, "<e/>"));
    number.LoadFromXML(Element(doc, "<e value='x'/>"));
    EXPECT_DOUBLE_EQ(number.Value(), 61.8);
    pugi::xml_node out = doc.append_child("out");
    number.SaveToXML(out);
    EXPECT_STREQ(out.attribute("value").value(), "61.8");
}

// Colour and bool let std::invalid_argument out of a bad number. The int catches it and keeps 4.
TEST(Prop, BadNumbersEscapeOnlyFromColourAndBool) {
    pugi::xml_document doc;
    pugi::xml_node bad = Element(doc, "<e value='abc'/>");
    TcolorDef color(3);
    EXPECT_THROW(color.LoadFromXML(bad), std::invalid_argument);
    TboolDef flag(true);
    EXPECT_THROW(flag.LoadFromXML(bad), std::invalid_argument);
    TintDef number(4, 0, 9);
    EXPECT_NO_THROW(number.LoadFromXML(bad));
    EXPECT_EQ(number.Value(), 4);
}

// Saving numbers the attributes from String0. Loading replaces the list with every attribute whose
// name starts with "String", in any case and with any suffix, in document order. nodename and
// propertyType are skipped.
TEST(Prop, StringListUsesStringAttributesInOrder) {
    TStringListDef list;
    list.Items = {"a", "b"};
    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("e");
    list.SaveToXML(e);
    EXPECT_STREQ(e.attribute("String0").value(), "a");
    EXPECT_STREQ(e.attribute("String1").value(), "b");

    list.LoadFromXML(
        Element(doc, "<e nodename='n' propertyType='TStringListDef' String0='x' STRING1='y' Stringx='z'/>"));
    EXPECT_EQ(list.Items, (std::vector<std::string>{"x", "y", "z"}));
}

// Without _name nothing is read. A _fsItalic of 2 leaves Italic false. When _size is bad after
// _name, the current font keeps the new name but the edited font stays "Mono", and no exception
// comes out of LoadFromXML.
TEST(Prop, FontNeedsItsNameAndKeepsWhatWasReadBeforeAFailure) {
    TFontDesc initial;
    initial.Name = "Serif";
    initial.Size = 9;
    TfontDef font(initial);
    pugi::xml_document doc;
    font.LoadFromXML(Element(doc, "<e _size='20' _color='255' _fsBold='1' _fsItalic='1' _fsUnderline='1' "
                                  "_fsStrikeOut='1'/>"));
    EXPECT_EQ(font.Font(), initial);

    font.LoadFromXML(Element(doc, "<e _name='Mono' _size='12' _color='255' _fsBold='1' _fsItalic='2'/>"));
    EXPECT_EQ(font.Font().Name, "Mono");
    EXPECT_EQ(font.Font().Size, 12);
    EXPECT_EQ(font.Font().Color, 255);
    EXPECT_TRUE(font.Font().Bold);
    EXPECT_FALSE(font.Font().Italic);
    EXPECT_EQ(font.EditedFont(), font.Font());

    font.LoadFromXML(Element(doc, "<e _name='Sans' _size='big'/>"));
    EXPECT_EQ(font.Font().Name, "Sans");
    EXPECT_EQ(font.EditedFont().Name, "Mono");
}
