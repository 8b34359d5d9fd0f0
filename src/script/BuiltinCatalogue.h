#pragma once
#include "script/FuncCategories.h"
#include "script/NameTable.h"

#include <string>
#include <vector>

namespace korvane {

// A named constant of the language.
struct TstdConst {
    const char* Name;
    double Value;
};
// "S", "W", "E", "SW", "TRI", "EP", "POINTS", "PERCENT", "PI" and the four account states.
const std::vector<TstdConst>& StdConstants();

// Words kept for future built-ins: a statement may not be named after one.
const std::vector<std::string>& ReservedWords();
bool IsReservedWord(const std::string& name);

// The computation of one overload, found by name and kinds ("S,V" written "SV").
struct TBuiltinImpl {
    const char* Name;
    const char* Kinds;
    TBuiltinCallback Callback;
    TPrepareStep Prepare;
    TColumnEvaluator Columns = nullptr; // the same over whole columns, where it has that form
    bool CurrentArgs = false;           // reads its series arguments at the current bar only
};
// Every built-in computation that exists; an overload without one fails to compile.
const std::vector<TBuiltinImpl>& BuiltinImplementations();

// Registers every overload and catalogue entry once (any later call does nothing). Run by the
// start-up sequence before definitions load; thread-safe.
void RegisterBuiltinFunctions();
// The global table of built-in overloads (registered on first use). Read-only after that.
const TVarSet& BuiltinFunctions();
// The function catalogue of the script editor (registered on first use). Main thread.
TFuncCategories& FunctionCatalogue();

} // namespace korvane
