/*
 * Tests the signal parameter classes: bounded constructors, conversions between number, text and
 * variant, list parameters with long and short texts, the factory that makes a parameter from a
 * type descriptor, XML loading, and the property list's save, load and update by name. Parse and
 * Load read a snippet with pugixml. Load picks TIntegerInListSP or TDoubleSP from the SignalType
 * attribute, then calls LoadFromXML on it.
 */
#include "script/SignalProperty.h"
#include "platform/TextCase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace korvane;

namespace {

// The returned node belongs to doc, so doc must stay alive while the node is used.
pugi::xml_node Parse(pugi::xml_document& doc, const char* xml) {
    EXPECT_TRUE(doc.load_string(xml)) << xml;
    return doc.first_child();
}

std::unique_ptr<TSignalProperty> Load(const char* xml) {
    pugi::xml_document doc;
    const pugi::xml_node node = Parse(doc, xml);
    std::unique_ptr<TSignalProperty> p;
    const std::string type = node.attribute("SignalType").value();
    if (type == "TIntegerInListSP")
        p = std::make_unique<TIntegerInListSP>();
    else
        p = std::make_unique<TDoubleSP>();
    p->LoadFromXML(node);
    return p;
}

} // namespace

TEST(SignalProperty, BoundedConstructorsRefuseValuesOutsideTheBounds) {
    try {
        // The bounds are inclusive: 0 is below 1 and throws, while 255 with a maximum of 255 is
        // accepted.
        TBoundIntegerSP p(0, 1, 255);
        FAIL();
    } catch (const EBoundsPropertyException& e) {
        EXPECT_STREQ(e.what(), "Value of integer bounds property 0 out of range 1..255");
    }
    try {
        TboundDoubleSP p(0.5, 1, 2.25);
        FAIL();
    } catch (const EBoundsPropertyException& e) {
        EXPECT_STREQ(e.what(), "Value of integer bounds property 0.5 out of range 1..2.25");
    }
    EXPECT_EQ(TBoundIntegerSP(255, 1, 255).Value, 255);
    EXPECT_EQ(TboundDoubleSP(1, 1, 2).Value, 1);
}

TEST(SignalProperty, ValueConversions) {
    TIntegerSP i;
    // Halves round to even: 2.5 goes to 2, 3.5 to 4 and -2.5 to -2. Other values go to the nearest
    // integer.
    const std::vector<std::pair<double, int>> ties = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.4, 0}, {-0.6, -1}};
    for (const auto& [x, expected] : ties) {
        i.SetAsFloat(x);
        EXPECT_EQ(i.Value, expected) << x;
    }
    i.SetAsString("17");
    EXPECT_EQ(i.Value, 17);
    // Text that is not a whole number, such as abc or 1.5, is ignored and leaves 17.
    i.SetAsString("abc");
    i.SetAsString("1.5");
    EXPECT_EQ(i.Value, 17);
    // A string variant throws, and the value stays as it was.
    EXPECT_THROW(i.SetAsVariant(std::string("x")), std::invalid_argument);
    EXPECT_EQ(i.Value, 17);

    TDoubleSP d;
    // Either a comma or a point serves as the decimal mark.
    d.SetAsString("2,5");
    EXPECT_EQ(d.Value, 2.5);
    d.SetAsString("abc");
    EXPECT_EQ(d.Value, 2.5);
    EXPECT_THROW(d.GetAsInteger(), EAbstractError);

    TDoubleSP a, b;
    // SameValue compares exactly, so 0.1 + 0.2 differs from 0.3 until the same double is copied.
    a.Value = 0.1 + 0.2;
    b.Value = 0.3;
    EXPECT_FALSE(a.SameValue(b));
    b.Value = a.Value;
    EXPECT_TRUE(a.SameValue(b));
    TIntegerSP zero;
    TDoubleSP fzero;
    // Parameters of different classes do not compare equal, in either order.
    EXPECT_FALSE(zero.SameValue(fzero));
    EXPECT_FALSE(fzero.SameValue(zero));
}

TEST(SignalProperty, ListParametersShowItemsAndShortTexts) {
    // The descriptor at index 4 makes a price list. Value 4 shows the long text Median Price and
    // the short text M.
    auto price = CreateParameterForType(PropertyTypeDescriptors()[4]);
    price->SetAsInteger(4);
    EXPECT_EQ(price->GetAsString(), "Median Price");
    EXPECT_EQ(price->GetDisplayText(), "M");
    auto* list = dynamic_cast<TIntegerInListSP*>(price.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Items.size(), 12u);

    auto enumeration = TIntegerInListSP::CreateWithItems("enumeration", {"slow", "fast"});
    EXPECT_EQ(enumeration->Value, 0);
    // FAST matches the item fast regardless of case, and its short text is F.
    enumeration->SetAsString("FAST");
    EXPECT_EQ(enumeration->Value, 1);
    EXPECT_EQ(enumeration->GetDisplayText(), "F");
    // Text matching no item sets -1, which has an empty short text.
    enumeration->SetAsString("medium");
    EXPECT_EQ(enumeration->Value, -1);
    EXPECT_EQ(enumeration->GetDisplayText(), "");
    // A one-item list starts at -1, while the two-item list above starts at 0.
    EXPECT_EQ(TIntegerInListSP::CreateWithItems("enumeration", {"one"})->Value, -1);

    // ApplyDefault copies DefaultIndex into Value only when ApplyDefaultIndex is set.
    enumeration->DefaultIndex = 1;
    enumeration->ApplyDefault();
    EXPECT_EQ(enumeration->Value, -1);
    enumeration->ApplyDefaultIndex = true;
    enumeration->ApplyDefault();
    EXPECT_EQ(enumeration->Value, 1);
}

TEST(SignalProperty, FactoryMakesEveryTypeWhoseNameMatchesItsKey) {
    for (const TpropertyTypeDiscriptor& d : PropertyTypeDescriptors()) {
        auto p = CreateParameterForType(d);
        ASSERT_NE(p, nullptr) << d.TypeKey;
        // Type names are compared after case folding. The factory does the same, so tintegersp
        // makes a TIntegerSP.
        EXPECT_EQ(FoldCase(p->GetTypeName()), FoldCase(d.TypeKey));
    }
    // A type key with no class behind it gives null.
    EXPECT_EQ(CreateParameterForType({9, "x", "TStringSP"}), nullptr);
    EXPECT_EQ(CreateParameterForType({0, "x", "tintegersp"})->ClassName(), std::string("TIntegerSP"));
    EXPECT_EQ(CreateParameterForType(PropertyTypeDescriptors()[6])->GetAsInteger(), -1);
}

TEST(SignalProperty, PriceListsAlwaysComeFromTheBuiltInList) {
    const char* xml = R"(<SignalProperty Name="Src" DisplayName="Source" SignalType="TIntegerInListSP"
        intvalue="%d" prefics="price" defIDvalue="0"><list><item0 value="only"/></list></SignalProperty>)";
    struct Case {
        int stored;
        int expected;
    };
    // Stored codes 15 and 12 lie outside the twelve price items and become 0. The codes -1, 3 and
    // 11 stay.
    for (const Case& c : {Case{15, 0}, Case{-1, -1}, Case{3, 3}, Case{11, 11}, Case{12, 0}}) {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, xml, c.stored);
        auto p = Load(buffer);
        auto* list = dynamic_cast<TIntegerInListSP*>(p.get());
        EXPECT_EQ(list->Value, c.expected) << c.stored;
        // The list in the file is discarded: a price parameter always takes the built-in items and
        // their twelve short texts.
        EXPECT_EQ(list->Items, PriceSourceItems());
        EXPECT_EQ(list->ShortItems.size(), 12u);
    }
    auto e = Load(R"(<SignalProperty Name="Mode" DisplayName="Mode" SignalType="TIntegerInListSP" intvalue="1"
        prefics="enumeration"><list><a value="slow"/><b value="fast"/></list></SignalProperty>)");
    auto* list = dynamic_cast<TIntegerInListSP*>(e.get());
    // Items come from the list's children in order, whatever their tag names.
    EXPECT_EQ(list->Items, (std::vector<std::string>{"slow", "fast"}));
    EXPECT_EQ(list->DefaultIndex, 1); // taken from the value when the file has none
}

TEST(SignalProperty, FloatsReadWithEitherDecimalMarkAndRequiredAttributesRaise) {
    EXPECT_EQ(
        Load(R"(<p Name="a" DisplayName="a" SignalType="TDoubleSP" DoubleValue="1,25"/>)")->GetAsFloat(),
        1.25);
    EXPECT_EQ(
        Load(R"(<p Name="a" DisplayName="a" SignalType="TDoubleSP" DoubleValue="1.25"/>)")->GetAsFloat(),
        1.25);

    pugi::xml_document doc;
    TDoubleSP d;
    d.Value = 7;
    // DoubleValue is required, and its absence throws.
    EXPECT_ANY_THROW(d.LoadFromXML(Parse(doc, R"(<p Name="n" DisplayName="dn"/>)")));
    EXPECT_EQ(d.Name, "n"); // what was read before the failure stays
    EXPECT_EQ(d.Value, 7);
    // A DoubleValue that is not a number also throws.
    EXPECT_ANY_THROW(d.LoadFromXML(Parse(doc, R"(<p Name="n" DoubleValue="x"/>)")));
}

TEST(SignalPropertyList, LoadsSavesAndUpdatesByNameAndKind) {
    TSignalPropertyList list;
    auto period = std::make_unique<TBoundIntegerSP>(14, 1, 200);
    period->Name = "Period";
    period->KindTag = "BarsForward";
    list.Add(std::move(period));
    auto shift = std::make_unique<TDoubleSP>();
    shift->Name = "Shift";
    shift->Value = 0.5;
    list.Add(std::move(shift));

    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("root");
    list.SaveToXMLNode(root);
    pugi::xml_node local = root.child("SignalProperty").child("LocalPropertyList");
    // An unknown type and an unrelated element are added to the saved list. Loading skips both and
    // leaves two parameters.
    local.append_child("SignalProperty").append_attribute("SignalType").set_value("TStringSP");
    local.append_child("Other");

    TSignalPropertyList copy;
    copy.LoadFromXMLNode(root.child("SignalProperty"), true);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_TRUE(copy.SameValues(list));
    // The bound class, its maximum and its KindTag all survive the round trip.
    const auto* bound = dynamic_cast<const TBoundIntegerSP*>(copy.FindByName("Period"));
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->MaxValue, 200);
    EXPECT_EQ(bound->KindTag, "BarsForward");
    // FindByName matches case-sensitively.
    EXPECT_EQ(copy.FindByName("period"), nullptr);

    // Without append only a parameter of the same name and exact kind takes the values.
    pugi::xml_document other;
    other.load_string(R"(<x><LocalPropertyList>
        <SignalProperty Name="Period" DisplayName="P" SignalType="TIntegerSP" intvalue="99"/>
        <SignalProperty Name="Shift" DisplayName="S" SignalType="TDoubleSP" DoubleValue="2"/>
        <SignalProperty Name="New" DisplayName="N" SignalType="TDoubleSP" DoubleValue="2"/>
    </LocalPropertyList></x>)");
    // Period is stored as TIntegerSP while the list holds a TBoundIntegerSP, so it keeps 14. Shift
    // takes 2, and New is not added.
    copy.LoadFromXMLNode(other.first_child(), false);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.FindByName("Period")->GetAsInteger(), 14);
    EXPECT_EQ(copy.FindByName("Shift")->GetAsFloat(), 2);
    EXPECT_FALSE(copy.SameValues(list));

    TSignalPropertyList empty;
    // The comparison is one-sided: a full list matches an empty one, but not the reverse.
    EXPECT_TRUE(list.SameValues(empty));
    EXPECT_FALSE(empty.SameValues(list));
}
