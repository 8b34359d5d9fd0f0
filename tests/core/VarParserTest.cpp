#include "core/VarParser.h"
#include "core/FloatText.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(VarParser, SubstitutesTemplates) {
    TVarParser p;
    p.AddVar("rate", "1.2345");
    p.AddVar("cur1", "EUR");
    p.AddVar("cur1", "USD");
    p.AddVar("pct", "5%");
    p.AddVar("a b", "spaced");
    struct Case {
        const char* templ;
        const char* expected;
    };
    const Case cases[] = {
        {"Rate %rate%", "Rate 1.2345"},
        {"Rate %Rate%", "Rate %Unknown var-Rate%"},
        {"%cur1%", "USD"},
        {"100%%", "100%"},
        {"%%", "%"},
        {"abc %def", "abc "},
        {"ends in %", "ends in "},
        {"%pct%", "5%"},
        {"%a b%", "spaced"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(p.Substitute(c.templ), c.expected) << c.templ;
}

TEST(VarParser, FindVarGivesTheLastPairForChanging) {
    TVarParser p;
    p.AddVar("ordern", "");
    p.AddVar("ordern", "");
    p.FindVar("ordern")->value = "42";
    EXPECT_EQ(p.Substitute("Order %ordern%"), "Order 42");
    EXPECT_EQ(p.Items(0).value, "");
    EXPECT_EQ(p.FindVar("ORDERN"), nullptr);
    p.Clear();
    EXPECT_EQ(p.Count(), 0);
}

TEST(VarParser, FillTemplateUsesPairsUpToTheShorterList) {
    EXPECT_EQ(FillTemplate("%a%-%b%", {"a", "b"}, {"1"}), "1-%Unknown var-b%");
    EXPECT_EQ(FillTemplate("%DesktopCount% imported", {"DesktopCount"}, {"3", "x"}), "3 imported");
}

TEST(FloatText, GeneralFormatWithFifteenDigits) {
    const std::string s(1, DecimalSeparator());
    struct Case {
        double value;
        std::string expected;
    };
    const Case cases[] = {
        {0, "0"},
        {1.2345, "1" + s + "2345"},
        {-0.5, "-0" + s + "5"},
        {100, "100"},
        {0.1 + 0.2, "0" + s + "3"},
        {0.00001, "0" + s + "00001"},
        {0.0000015, "1" + s + "5E-6"},
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
        {1.0 / 3, "0" + s + "333333333333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value), c.expected) << c.value;
}

TEST(VarParser, AddFloatVarUsesTheGeneralFormat) {
    TVarParser p;
    p.AddFloatVar("rate", 1.5);
    EXPECT_EQ(p.Substitute("%rate%"), "1" + std::string(1, DecimalSeparator()) + "5");
}
