#include "core/XMLValidator.h"
#include "core/XMLUtils.h"

#include "support/ErrorText.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

pugi::xml_document Parse(const char* text) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(text));
    return doc;
}

// A small model binding its fields the way server-filled models do.
struct TOfferLike {
    int32_t id = -1;
    int32_t digits = 7;
    std::string name = "old";
    std::string side = "old";
    TXMLValidatorList validators;
    TOfferLike() {
        TXMLIntValidator::Create(validators, &id, "id");
        TXMLStrValidator::Create(validators, &name, "name");
        TXMLIntValidator::CreateOptional(validators, 0, &digits, "digits");
        TXMLStrValidator::CreateOptional(validators, "B", &side, "side");
    }
};

} // namespace

TEST(XMLValidator, CopiesPresentAttributesAndDefaultsAbsentOptionalOnes) {
    TOfferLike m;
    auto doc = Parse(R"(<offer id="12" name="EUR/USD"/>)");
    m.validators.Apply(doc.first_child());
    EXPECT_EQ(m.id, 12);
    EXPECT_EQ(m.name, "EUR/USD");
    EXPECT_EQ(m.digits, 0); // the default overwrites the earlier value
    EXPECT_EQ(m.side, "B");

    auto full = Parse(R"(<offer id="-3" name="" digits="5" side="S"/>)");
    m.validators.Apply(full.first_child());
    EXPECT_EQ(m.id, -3);
    EXPECT_EQ(m.name, "");
    EXPECT_EQ(m.digits, 5);
    EXPECT_EQ(m.side, "S");
}

TEST(XMLValidator, ReportsOnlyTheFirstMissingRequiredAttribute) {
    TOfferLike m;
    auto doc = Parse(R"(<offer digits="4"/>)");
    EXPECT_EQ(test::ErrorText<std::exception>([&] { m.validators.Apply(doc.first_child()); }),
              "Not find id attribute");
    EXPECT_EQ(m.digits, 7); // later validators did not run

    auto noName = Parse(R"(<offer id="5" ID="1"/>)");
    EXPECT_EQ(test::ErrorText<std::exception>([&] { m.validators.Apply(noName.first_child()); }),
              "Not find name attribute");
    EXPECT_EQ(m.id, 5); // earlier validators keep what they stored
}

TEST(XMLValidator, BadIntegerRaisesConversionError) {
    TOfferLike m;
    auto doc = Parse(R"(<offer id="12x" name="n"/>)");
    EXPECT_THROW(m.validators.Apply(doc.first_child()), std::invalid_argument);
    EXPECT_EQ(m.id, -1);
    auto big = Parse(R"(<offer id="2147483648" name="n"/>)");
    EXPECT_THROW(m.validators.Apply(big.first_child()), std::invalid_argument);
}

TEST(XMLValidator, ClearFreesEveryValidator) {
    TOfferLike m;
    EXPECT_EQ(m.validators.Count(), 4u);
    m.validators.Clear();
    EXPECT_EQ(m.validators.Count(), 0u);
    auto doc = Parse("<offer/>");
    EXPECT_NO_THROW(m.validators.Apply(doc.first_child()));
}

TEST(XMLUtils, TolerantAndStrictReaders) {
    auto doc = Parse(R"(<a n="12" bad="12x" neg="-7" s="text"/>)");
    const pugi::xml_node a = doc.first_child();
    EXPECT_EQ(ReadIntAttrDef(a, "n", 9), 12);
    EXPECT_EQ(ReadIntAttrDef(a, "bad", 9), 9);
    EXPECT_EQ(ReadIntAttrDef(a, "missing", 9), 9);
    EXPECT_EQ(ReadIntAttr(a, "neg"), -7);
    EXPECT_EQ(test::ErrorText<std::exception>([&] { ReadIntAttr(a, "bad"); }), "Attribute read error.");
    EXPECT_THROW(ReadIntAttr(a, "missing"), EXMLError);

    std::string text = "keep";
    EXPECT_FALSE(TryReadAttr(a, "missing", text));
    EXPECT_EQ(text, "keep");
    ReadAttrDef(a, "missing", "def", text);
    EXPECT_EQ(text, "def");
    ReadAttr(a, "s", text);
    EXPECT_EQ(text, "text");
    EXPECT_THROW(ReadAttr(a, "S", text), EXMLError); // names are case-sensitive
    EXPECT_THROW(ReadAttr(pugi::xml_node(), "s", text), std::logic_error);
}

TEST(XMLUtils, WritersSetOrReplaceAttributes) {
    auto doc = NewXMLDocument();
    pugi::xml_node n = doc->append_child("n");
    WriteAttr(n, "s", "one");
    WriteAttr(n, "s", "two");
    WriteIntAttr(n, "i", -42);
    EXPECT_STREQ(n.attribute("s").value(), "two");
    EXPECT_EQ(ReadIntAttr(n, "i"), -42);
    EXPECT_EQ(std::distance(n.attributes_begin(), n.attributes_end()), 2);
}

TEST(XMLUtils, VariantToIntAcceptsOnlyDecimalIntegers) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {{"0", true, 0},   {"+15", true, 15},        {"-2147483648", true, INT32_MIN},
                 {"", false, 0},   {"12x", false, 0},        {"1.5", false, 0},
                 {" 1", false, 0}, {"2147483648", false, 0}, {"0x10", false, 0}};
    for (const Case& c : cases) {
        int32_t v = 99;
        EXPECT_EQ(VariantToInt(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}
