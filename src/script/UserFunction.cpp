#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/ServerClock.h"
#include "script/ExprTree.h"
#include "script/NameTable.h"
#include "script/ScriptFrontEnd.h"
#include "script/Signal.h"

namespace korvane {

TcustomFunc::TcustomFunc() = default;
TcustomFunc::~TcustomFunc() = default;

void TcustomFunc::Compile(TExprTree& caller) {
    auto script = TexprScript::CreateStandard();
    if (caller.NameSpace)
        script->UseNameSpace(caller.NameSpace);
    if (caller.DataArrays)
        for (const std::string& name : PriceArrayNames())
            if (TexprDataProvider* array = caller.DataArrays->FindDataArray(name))
                script->AddDataArray(name, array->Stream);
    if (caller.Package)
        script->Package().AddAllFrom(*caller.Package);
    script->StreamFactory = caller.StreamFactory;
    script->TradingContext = caller.TradingContext;
    script->CompilingFunction = this;
    TNameSpace* space = script->NameSpace();
    space->Enter(Name);
    try {
        script->Compile(Definition ? Definition->ScriptText : std::string());
    } catch (const ESparserError&) {
        space->Leave(Name);
        throw;
    } catch (const std::exception& e) {
        space->Leave(Name);
        throw ESparserError(SE_Unknown, {}, {}, 0,
                            TranslateById(110000, "Unknown error in process script") + e.what());
    }
    space->Leave(Name);
    Script = std::move(script);
}

int TcustomFunc::SelectOutput(const std::string& name) {
    return SelectedStatement = Script ? Script->StatementIndexOf(name) : -1;
}

int TcustomFunc::SelectDefaultOutput() {
    const int outputs = Definition ? Definition->GetOutputCount() : 0;
    if (!Script || outputs == 0)
        return SelectedStatement = -1;
    return SelectedStatement = Script->StatementIndexOf(Definition->GetOutputVarName(outputs - 1));
}

TScriptValue TcustomFunc::CalculateAt(int bar, bool first) {
    if (!Script || SelectedStatement < 0)
        return UndefinedValue();
    try {
        Script->Calculate(bar, bar, -1, bar == 0, first);
        return Script->StatementValue(SelectedStatement);
    } catch (const std::exception& e) {
        // A failing user function gives undefined; the calling script goes on.
        WriteLog("TcustomFunc.CalculateAt " + Name + "  " + e.what(), LogName::Script, LogLevel::Always,
                 ServerNow());
        return UndefinedValue();
    }
}

} // namespace korvane
