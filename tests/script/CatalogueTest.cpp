/*
 * Checks the built-in function catalogue. It covers registration that adds nothing when repeated,
 * the eight categories in fixed order with their entry counts, lookup of categories, entries and
 * reserved words ignoring case, and the call-form parsing that gives each entry its name, paste
 * text and hint parameters. A local TFuncCategories shows how overloads are ordered and how
 * descriptions are localised through Dictionary terms. BuiltinFunctions is checked for overload
 * resolution by name, argument count and argument kinds. Later tests read the process-wide
 * catalogue without registering, so they rely on the first test having run before them.
 */
#include "core/Dictionary.h"
#include "script/BuiltinCatalogue.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// Matches the full signature text rather than Name, because several entries in one category can
// share a Name (PREV has two). Returns nullptr for an unknown category or when no LongName matches
// exactly, and the callers turn that into a failed ASSERT.
const TFuncItem* Entry(const std::string& category, const std::string& longName) {
    const TFuncCategory* c = FunctionCatalogue().GetCategory(category);
    // The c && guard ends the loop at once for an unknown category instead of dereferencing null.
    for (int i = 0; c && i < c->Count(); ++i)
        if (c->Item(i).LongName == longName)
            return &c->Item(i);
    return nullptr;
}

} // namespace

TEST(BuiltinCatalogue, HoldsEveryOverloadEntryConstantAndReservedWord) {
    RegisterBuiltinFunctions();
    RegisterBuiltinFunctions(); // a second run adds nothing
    // The overload set and the catalogue are counted separately: 111 callable overloads against
    // the 105 listed entries summed below.
    EXPECT_EQ(BuiltinFunctions().Count(), 111);
    const TFuncCategories& catalogue = FunctionCatalogue();
    ASSERT_EQ(catalogue.Count(), 8);
    // The expected order is alphabetical, so categories are kept sorted by name whatever order
    // they were registered in.
    const char* order[] = {"Analysis tools", "Data Arrays", "DateTime",     "Indicators",
                           "Logical",        "Math",        "Trading Info", "User's Indicators"};
    int entries = 0;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(catalogue.GetCategory(i)->Name(), order[i]);
        entries += catalogue.GetCategory(i)->Count();
    }
    EXPECT_EQ(entries, 105);
    // Category lookup by name ignores case.
    EXPECT_EQ(catalogue.GetCategory("user's indicators")->Count(), 0);
    EXPECT_EQ(StdConstants().size(), 13u);
    EXPECT_EQ(ReservedWords().size(), 99u);
    EXPECT_TRUE(IsReservedWord("lowestsince"));
    EXPECT_TRUE(IsReservedWord("Trix"));
    EXPECT_FALSE(IsReservedWord("mov"));
    // AddCategory throws for a name that equals an existing one ignoring case, and the message
    // quotes the name as passed, not the stored spelling "Math".
    try {
        FunctionCatalogue().AddCategory("math");
        ADD_FAILURE() << "a second \"Math\" was added";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Category with name \"math\" already exists");
    }
    // The rejected add leaves the catalogue unchanged.
    EXPECT_EQ(catalogue.Count(), 8);
    // Indexes out of range, on either side, give nullptr instead of throwing.
    EXPECT_EQ(catalogue.GetCategory(8), nullptr);
    EXPECT_EQ(catalogue.GetCategory(-1), nullptr);
    EXPECT_EQ(catalogue.GetCategory("Nope"), nullptr);
}

TEST(BuiltinCatalogue, LooksEntriesUpByNameAcrossCategories) {
    const TFuncCategories& catalogue = FunctionCatalogue();
    const TFuncCategory* math = catalogue.GetCategory("MATH");
    ASSERT_NE(math, nullptr);
    // GetFunction by name ignores case but searches only its own category; by index it gives
    // nullptr past the end.
    EXPECT_EQ(math->GetFunction("ATAN")->Name, "atan");
    EXPECT_EQ(math->GetFunction(math->Count()), nullptr);
    EXPECT_EQ(math->GetFunction("mov"), nullptr); // in another category
    // Through any category the whole catalogue is searched, in category order.
    const TFuncItem* mov = FindCatalogueFunction(*math, "MOV");
    ASSERT_NE(mov, nullptr);
    // Both paths give the same object, not a copy.
    EXPECT_EQ(mov, catalogue.GetCategory("Indicators")->GetFunction("mov"));
    EXPECT_EQ(mov->ParamsText, "\"DATA ARRAY\",\"PERIODS\",\"METHOD\"");
    EXPECT_EQ(FindCatalogueFunction(*math, "nosuchname"), nullptr);
}

TEST(FuncCategories, KeepsOverloadsAndLocalisesByTermOrNameIgnoringCase) {
    TFuncCategories catalogue;
    // The reference b must stay valid after "Alpha" is inserted before it, since b is used for all
    // the adds below.
    TFuncCategory& b = catalogue.AddCategory("beta");
    catalogue.AddCategory("Alpha");
    EXPECT_EQ(catalogue.GetCategory(0)->Name(), "Alpha");
    b.AddFunction("zed", "zed( A )", "\"A\"", "one", 1);
    b.AddFunction("Avg", "Avg( A, B )", "\"A\",\"B\"", "two", 2);
    b.AddFunction("avg", "avg( A )", "\"A\"", "three", 1);
    b.AddFunctionWithTerm("Termed", "Termed", 424242, "four", -1);
    ASSERT_EQ(b.Count(), 4);
    EXPECT_EQ(b.Item(0).LongName, "Avg( A, B )"); // equal names keep the order they came in
    EXPECT_EQ(b.Item(1).LongName, "avg( A )");
    // Sorted ignoring case, the entries are Avg, avg, Termed, zed, so index 2 is the termed entry;
    // it was given no parameter list and shows "?".
    EXPECT_EQ(b.Item(2).ParamsText, "?");
    EXPECT_EQ(b.Item(3).ParamsText, "\"A\"");

    // Termed is matched by its term number 424242, while zed is matched by comparing the term key
    // "ZED" with its name.
    Dictionary().AddTerm(424242, "Termed help", "by term");
    Dictionary().AddTerm(5, "ZED", "by name");
    catalogue.Localise();
    // Dictionary is global, so it is cleared straight after Localise to keep these terms out of
    // other tests; the descriptions already copied stay.
    Dictionary().Clear();
    EXPECT_EQ(b.Item(2).Description, "by term");
    EXPECT_EQ(b.Item(3).Description, "by name"); // the key compared ignoring case
    EXPECT_EQ(b.Item(0).Description, "two");     // no text: the description stays
}

TEST(BuiltinCatalogue, SignaturesAndPasteTexts) {
    struct Case {
        const char* category;
        const char* longName;
        const char* name;
        const char* paste;
        const char* params; // the hint's names, read from the call form
    };
    // For "mov( DATA ARRAY, PERIODS, METHOD)" the three comma-separated parameters give the paste
    // "mov( , , )" and three quoted hint names; "()" gives "()" and empty params. Forms without
    // parentheses differ by entry: PREV pastes bare, SymbolDigits adds "()", DPO adds "( )". The
    // space before "(" in valuewhen is dropped from the paste.
    const Case cases[] = {
        {"Indicators", "stdev( DATA ARRAY, PERIODS, TYPE )", "stdev", "stdev( , , )",
         "\"DATA ARRAY\",\"PERIODS\",\"TYPE\""},
        {"Indicators", "mov( DATA ARRAY, PERIODS, METHOD)", "mov", "mov( , , )",
         "\"DATA ARRAY\",\"PERIODS\",\"METHOD\""},
        {"Data Arrays", "BarCount()", "BarCount", "BarCount()", ""},
        {"Data Arrays", "PREV", "PREV", "PREV", "?"},
        {"Data Arrays", "PREV(default value)", "PREV", "PREV( )", "\"default value\""},
        {"Math", "atan( Y DATA ARRAY, X DATA ARRAY )", "atan", "atan( , )",
         "\"Y DATA ARRAY\",\"X DATA ARRAY\""},
        {"Math", "Random()", "Random", "Random()", ""},
        {"Logical", "error(condition,\"message\")", "error", "error( , )", "\"condition\",\"message\""},
        {"Indicators", "Detrended Price Oscillator", "DPO", "DPO( )", "?"}, // the form names no parameter
        {"Indicators", "Sar( DATA_ARRAY, HIGH_DATA_ARRAY, LOW_DATA_ARRAY, STEP, MAXIMUM )", "Sar",
         "Sar( , , , , )", "\"DATA_ARRAY\",\"HIGH_DATA_ARRAY\",\"LOW_DATA_ARRAY\",\"STEP\",\"MAXIMUM\""},
        {"Trading Info", "SymbolDigits", "SymbolDigits", "SymbolDigits()", ""},
        {"Analysis tools", "valuewhen ( Nth, EXPRESSION, DATA ARRAY )", "valuewhen", "valuewhen( , , )",
         "\"Nth\",\"EXPRESSION\",\"DATA ARRAY\""},
        {"DateTime", "DayOfWeek()", "DayOfWeek", "DayOfWeek()", ""},
    };
    for (const Case& c : cases) {
        const TFuncItem* item = Entry(c.category, c.longName);
        ASSERT_NE(item, nullptr) << c.longName;
        EXPECT_EQ(item->Name, c.name);
        EXPECT_EQ(item->PasteText(), c.paste) << c.longName;
        EXPECT_EQ(item->ParamsText, c.params) << c.longName;
    }
    const TFuncCategory* arrays = FunctionCatalogue().GetCategory("Data Arrays");
    EXPECT_EQ(arrays->Item(0).Name, "BarCount"); // sorted ignoring case
    const TFuncItem* high = nullptr;
    // HIGH is found by Name because its long form is not checked here.
    for (int i = 0; i < arrays->Count(); ++i)
        if (arrays->Item(i).Name == "HIGH")
            high = &arrays->Item(i);
    ASSERT_NE(high, nullptr);
    // A data array entry pastes as its bare name, with no parentheses.
    EXPECT_EQ(high->PasteText(), "HIGH");
    EXPECT_EQ(high->Description, "High price's data array");
    // The bare PREV entry carries a dictionary term number for localisation.
    EXPECT_EQ(Entry("Data Arrays", "PREV")->DescriptionTerm, 120058);
    // Only a 29-character prefix of the stored text is compared, spelled exactly as stored.
    EXPECT_EQ(Entry("Trading Info", "AccountStatus")->Description.substr(0, 29),
              "Returm trading status of acco");
}

TEST(BuiltinCatalogue, OverloadsResolveByNameCountAndStrings) {
    const TVarSet& f = BuiltinFunctions();
    // Arguments are given only by kind; these lists say one or two data arrays.
    const std::vector<TpKinds> v1 = {_pKindVector}, v2 = {_pKindVector, _pKindVector};
    // Overload lookup ignores case and returns the same object for both spellings.
    EXPECT_EQ(f.FindOverload("HHV", v2), f.FindOverload("hhv", v2));
    const TexprFunc* prev0 = f.FindOverload("prev", {});
    const TexprFunc* prev1 = f.FindOverload("prev", v1);
    const TexprFunc* prev2 = f.FindOverload("prev", v2);
    ASSERT_TRUE(prev0 && prev1 && prev2);
    // The lookup passed vectors but finds overloads declared with simple parameters, so a vector
    // argument matches a simple parameter slot.
    EXPECT_EQ(prev1->ArgKinds, std::vector<TpKinds>{_pKindSimple});
    EXPECT_EQ(prev2->ArgKinds, (std::vector<TpKinds>{_pKindVector, _pKindSimple}));
    EXPECT_TRUE(prev1->AcceptsUndefined);
    EXPECT_EQ(f.FindOverload("CCI", v1)->ArgKinds, std::vector<TpKinds>{_pKindSimple});
    EXPECT_EQ(f.FindOverload("cci", v2)->ArgKinds, (std::vector<TpKinds>{_pKindVector, _pKindSimple}));
    // A vector does not match eventCount's string parameter, so the widening above does not reach
    // strings.
    EXPECT_EQ(f.FindOverload("eventCount", v1), nullptr);
    EXPECT_NE(f.FindOverload("eventCount", {_pKindString}), nullptr);
    const TexprFunc* mov = f.FindOverload("mov", {_pKindVector, _pKindVector, _pKindVector});
    EXPECT_TRUE(mov->KeepsResults);
    EXPECT_TRUE(mov->HasPrepare);
    EXPECT_FALSE(mov->AcceptsUndefined);
}
