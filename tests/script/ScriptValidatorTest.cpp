/*
 * Checks the script validator. A trial compile of a script text reports a code, a message and a
 * position. The name checks for a definition, its input variables and its output variables each
 * return a numbered code, and ValidatorErrorText supplies the text for a code.
 */
#include "script/ScriptValidator.h"
#include "script/BuiltinCatalogue.h"
#include "script/Signal.h"
#include "script/SignalProperty.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// Builtins are registered before every check so that the trial compile knows mov and HHV. The info
// starts as 99, 99, "stale" so that each test shows ValidateScript overwrote it; a good script
// leaves the code 0 and the message emptied.
TscriptValidateInfo Validate(const std::string& script) {
    RegisterBuiltinFunctions();
    auto definition = TSignal::CreateUser();
    definition->ScriptText = script;
    TscriptValidateInfo info{99, 99, "stale"};
    ValidateScript(*definition, info);
    return info;
}

} // namespace

TEST(ScriptValidator, TrialCompilation) {
    // Position 5 falls on the ';' of "x := ;", where an identifier was expected.
    const TscriptValidateInfo missing = Validate("  x := ;");
    EXPECT_EQ(missing.Code, 14);
    EXPECT_EQ(missing.Message, "Undeclared identifier "); // a separator is never named as one
    EXPECT_EQ(missing.Position, 5); // counted in the text without its leading blanks

    const TscriptValidateInfo good = Validate("x := mov(CLOSE, 10, S);\r\n");
    EXPECT_EQ(good.Code, 0);
    EXPECT_EQ(good.Message, "");

    // HHV given only one argument fails the trial compile with its own code, 27.
    EXPECT_EQ(Validate("x := HHV(C);").Code, 27);
}

TEST(ScriptValidator, NameChecks) {
    auto d = TSignal::CreateUser();
    // The rows show the order of checks. A blank name gives 3 even when the short name is empty. A
    // blank short name gives 4. A short name with a space or a leading digit gives 2, while "_a1"
    // passes.
    const struct {
        const char* name;
        const char* shortName;
        int code;
    } names[] = {{"My RSI", "MyRSI", 0}, {"My RSI", "My RSI", 2}, {"", "MyRSI", 3}, {"  ", "", 3},
                 {"My RSI", "  ", 4},    {"x", "_a1", 0},         {"x", "1a", 2}};
    for (const auto& n : names) {
        d->SigName = n.name;
        d->ShortName = n.shortName;
        EXPECT_EQ(ValidateNames(*d), n.code) << n.name << "/" << n.shortName;
    }

    // A blank input name gives 5, a leading digit gives 6, and an empty display name gives 7.
    TIntegerSP p;
    const struct {
        const char* name;
        const char* displayName;
        int code;
    } inputs[] = {{"period", "Period", 0}, {" ", "Period", 5}, {"1period", "Period", 6}, {"Period", "", 7}};
    for (const auto& in : inputs) {
        p.Name = in.name;
        p.DisplayName = in.displayName;
        EXPECT_EQ(ValidateInputVariable(p), in.code) << in.name;
    }

    // An empty output variable name gives 8, and one with a '-' gives 9.
    TsignalPointDescriptor& out = d->Outputs->AddOutput("");
    out.VarName = "";
    EXPECT_EQ(ValidateOutputVarName(out), 8);
    out.VarName = "a-b";
    EXPECT_EQ(ValidateOutputVarName(out), 9);
    out.VarName = "line1";
    EXPECT_EQ(ValidateOutputVarName(out), 0);

    EXPECT_EQ(ValidatorErrorText(9), "Output variable name includes bad characters");
    // Code 10 has no text.
    EXPECT_EQ(ValidatorErrorText(10), "");
}
