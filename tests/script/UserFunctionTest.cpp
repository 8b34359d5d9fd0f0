/*
 * Tests scripts that call user-defined functions. Each definition is a user TSignal with a short
 * name, script text, named outputs and parameters, registered in a TVarSet that a Tpackage passes
 * to TScriptRun. Calls are checked bar by bar against built-ins, and failed compiles are checked
 * through the ESparserError that constructing TScriptRun throws.
 */
#include "script/PriceArrays.h"
#include "script/ScriptTestSupport.h"
#include "script/Signal.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// Each output's VarName names the definition's variable that a call returns. Parameters are moved
// into Parameters in the given order.
std::unique_ptr<TSignal> Definition(const std::string& shortName, const std::string& script,
                                    const std::vector<std::string>& outputs,
                                    std::vector<std::unique_ptr<TSignalProperty>> parameters = {}) {
    auto d = TSignal::CreateUser();
    d->ShortName = shortName;
    d->ScriptText = script;
    for (const std::string& name : outputs)
        d->Outputs->AddOutput("").VarName = name;
    for (auto& p : parameters)
        d->Parameters.Add(std::move(p));
    return d;
}

std::unique_ptr<TSignalProperty> Integer(const std::string& name) {
    auto p = std::make_unique<TIntegerSP>();
    p->Name = name;
    return p;
}

// The package holds the table's address, so definitions added later are seen by runs compiled
// afterwards, as with Fine below.
struct TFunctionLibrary {
    std::vector<std::unique_ptr<TSignal>> definitions;
    TVarSet table;
    Tpackage package;
    TFunctionLibrary() { package.AddTable(&table); }
    void Add(std::unique_ptr<TSignal> d) {
        table.AddUserFunction(*d);
        definitions.push_back(std::move(d));
    }
};

// Constructing TScriptRun compiles the script. A missing throw records a failure and returns a
// placeholder with code -1.
ESparserError CompileFailure(TPriceArrays& prices, const std::string& script, const TFunctionLibrary& library) {
    try {
        TScriptRun run(prices, script, &library.package);
    } catch (const ESparserError& e) {
        return e;
    }
    ADD_FAILURE() << "no error for " << script;
    return ESparserError(-1, {}, {}, -1, "");
}

} // namespace

// Closes are 1, 2, 3, 4 and 6. At bar 4, MyAvg(3) gives (3+4+6)/3 = 13/3, equal to mov(C, 3, S).
// myavg(2).hi matches the name regardless of case and reads the non-output hi: (4+6)/2+1 = 6.
// Dbl(H-1) gives 5*2+3 = 13. NoOut has no output, so n is undefined.
TEST(UserFunctions, CallOtherDefinitionsWithTheirOwnHistories) {
    TFunctionLibrary library;
    std::vector<std::unique_ptr<TSignalProperty>> avgParams;
    avgParams.push_back(Integer("Period"));
    library.Add(Definition("MyAvg", "m := mov(C, Period, S); hi := m + 1;", {"m"}, std::move(avgParams)));
    std::vector<std::unique_ptr<TSignalProperty>> dblParams;
    auto src = CreateParameterForType(PropertyTypeDescriptors()[4]);
    src->Name = "Src";
    dblParams.push_back(std::move(src));
    library.Add(Definition("Dbl", "dv := Src * 2 + prev(Src, 1);", {"dv"}, std::move(dblParams)));
    library.Add(Definition("NoOut", "z := 1;", {}));

    TPriceArrays prices;
    for (double c : {1.0, 2.0, 3.0, 4.0, 6.0})
        prices.AddCandle(c, c, c, c);
    TScriptRun run(
        prices,
        "a := MyAvg(3); b := mov(C, 3, S); g := myavg(2).hi; d := Dbl(C); f := Dbl(H - 1); n := NoOut()",
        &library.package);
    run.CalculateAll();
    for (int bar = 0; bar < prices.Count(); ++bar)
        EXPECT_EQ(run.ValueAt("a", bar), run.ValueAt("b", bar)) << bar;
    EXPECT_EQ(run.ValueAt("a", 4), DefinedValue(13.0 / 3));
    EXPECT_EQ(run.ValueAt("g", 4), DefinedValue(6));
    EXPECT_EQ(run.ValueAt("d", 4), DefinedValue(16)); // 6 * 2 + 4: the caller's close series
    EXPECT_EQ(run.ValueAt("f", 4), DefinedValue(13)); // 5 * 2 + 3
    EXPECT_TRUE(run.ValueAt("n", 4).Undefined);
}

// Rec and Other call each other, and Bad's body names an undeclared ZZ. Errors inside a
// definition, and the circular calls, give code 22 with a message naming the function. A missing
// member of Fine gives 14 and an empty member gives 20, while the same missing member on Other
// still gives 22.
TEST(UserFunctions, ErrorsOfCallsAndDefinitions) {
    TFunctionLibrary library;
    std::vector<std::unique_ptr<TSignalProperty>> params;
    params.push_back(Integer("P"));
    library.Add(Definition("Rec", "r := Other(P);", {"r"}, std::move(params)));
    std::vector<std::unique_ptr<TSignalProperty>> otherParams;
    otherParams.push_back(Integer("Q"));
    library.Add(Definition("Other", "o := Rec(Q) + 1;", {"o"}, std::move(otherParams)));
    library.Add(Definition("Bad", "x := zz;", {"x"}));

    TPriceArrays prices;
    prices.AddCandle(1, 1, 1, 1);
    EXPECT_EQ(CompileFailure(prices, "x := Rec(1, 2);", library).Code(), 13);

    const ESparserError circular = CompileFailure(prices, "x := Rec(1);", library);
    EXPECT_EQ(circular.Code(), 22);
    ASSERT_EQ(circular.Values().size(), 2u);
    EXPECT_EQ(circular.Values()[0], "Rec");

    const ESparserError inner = CompileFailure(prices, "x := Bad();", library);
    EXPECT_EQ(inner.Code(), 22);
    EXPECT_EQ(inner.DisplayText(), "Error in user function named Bad with message: Undeclared identifier ZZ");
    EXPECT_EQ(CompileFailure(prices, "x := Other(1).nothing;", library).Code(), 22);
    library.Add(Definition("Fine", "f := C;", {"f"}));
    EXPECT_EQ(CompileFailure(prices, "x := Fine().nothing;", library).Code(), 14);
    EXPECT_EQ(CompileFailure(prices, "x := Fine().;", library).Code(), 20);
}
