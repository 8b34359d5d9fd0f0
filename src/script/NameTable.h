#pragma once
#include "script/DataStream.h"
#include "script/ExprArg.h"
#include "script/ScriptErrors.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

class TExprTree;
class TFExprNode;
class TSignal;
class TexprScript;

// How a built-in takes one argument: its value at the bar, its history as well, or the text of
// a string constant.
enum TpKinds : uint8_t { _pKindSimple = 0, _pKindVector = 1, _pKindString = 2 };

// Computes one bar of a built-in from its argument set.
using TBuiltinCallback = void (*)(TargSet& args, TScriptValue& result);
// Declares the private state series of one call site when the script is compiled.
using TPrepareStep = void (*)(TFExprNode& node);
struct TSeriesCall;
// Computes a range of bars of a built-in at once; false when it leaves the call to the per-bar path.
using TSeriesEvaluator = bool (*)(const TSeriesCall& call);
struct TColumnCall;
// Computes every bar of a built-in call from its argument columns for a full calculation;
// false when it leaves the call to the per-bar path.
using TColumnEvaluator = bool (*)(const TColumnCall& call);

// A named value of a name table. Assign copies between objects of exactly the same class and
// raises EexprVarException otherwise.
class TexprVar {
public:
    TexprVar() = default;
    TexprVar(std::string name, TScriptValue value) : Name(std::move(name)), Value(value) {}
    virtual ~TexprVar() = default;
    virtual const char* ClassName() const { return "TexprVar"; }
    virtual void Assign(const TexprVar& other);

    std::string Name;
    TScriptValue Value;

protected:
    void CheckSameClass(const TexprVar& other) const;
};

// A script variable bound to a statement: its expression tree and current value.
class TmountExprVar : public TexprVar {
public:
    const char* ClassName() const override { return "TMountexprVar"; }
    void Assign(const TexprVar& other) override;
    // The history stream of the tree's root; null without a tree or stream.
    IdataStream* GetStream() const;

    TExprTree* Tree = nullptr;
    bool OwnsTree = false;
    TScriptValue Current = UndefinedValue();
    TmountExprVar* Denotes = nullptr; // the statement a public name currently stands for
    bool PlaceholderInStream = false;
};

// A data array: a series the script reads by name.
class TexprDataProvider : public TexprVar {
public:
    TexprDataProvider() = default;
    TexprDataProvider(std::string name, IdataStream* stream)
        : TexprVar(std::move(name), {}), Stream(stream) {}
    const char* ClassName() const override { return "TexprDataProvider"; }
    void Assign(const TexprVar& other) override;

    IdataStream* Stream = nullptr; // not owned
};

// One built-in overload.
class TexprFunc : public TexprVar {
public:
    const char* ClassName() const override { return "TexprFunc"; }
    // Copies everything but AcceptsUndefined.
    void Assign(const TexprVar& other) override;
    int ArgCount() const { return static_cast<int>(ArgKinds.size()); }

    std::vector<TpKinds> ArgKinds;
    bool KeepsResults = false;
    bool AcceptsUndefined = false;
    // Null for an overload declared without a computation: a script that calls it is refused.
    TBuiltinCallback Callback = nullptr;
    TPrepareStep Prepare = nullptr;
    TSeriesEvaluator Series = nullptr;  // a whole-series computation beside the per-bar one
    TColumnEvaluator Columns = nullptr; // a column computation beside the per-bar one
    bool HasPrepare = false;            // the overload declares state series
    // The per-bar computation reads each series argument at the current bar only: a full
    // calculation need not keep the earlier bars in the histories of arguments that are not calls.
    bool CurrentArgs = false;
};

// A user function: another definition of the library called by its short name. Each call site
// owns its own copy with its own compiled script.
class TcustomFunc : public TexprFunc {
public:
    TcustomFunc();
    ~TcustomFunc() override;
    const char* ClassName() const override { return "TcustomFunc"; }
    void Assign(const TexprVar& other) override;
    // Name, parameter names and kinds from the definition.
    void LoadFromDefinition();
    // Position of a parameter (ignoring case) and its kind; -1 when absent.
    int ParamIndex(const std::string& name, TpKinds& kind) const;
    // Compiles this copy's script for the calling tree (its data arrays, package, stream
    // factory and name space); ESparserError on a script error.
    void Compile(TExprTree& caller);
    // Selects the statement of that public name / of the last output's VarName; -1 when absent.
    int SelectOutput(const std::string& name);
    int SelectDefaultOutput();
    // Runs the compiled script for bar i alone; the selected statement's value there, undefined
    // when nothing is selected or the calculation fails.
    TScriptValue CalculateAt(int bar, bool first);

    TSignal* Definition = nullptr; // not owned
    std::vector<std::string> ParamNames;
    std::unique_ptr<TexprScript> Script; // this copy's compiled script
    int SelectedStatement = -1;
    TargSet* CurrentArgs = nullptr;
};

// An ordered table of names that owns its entries. Names compare without regard to case.
class TVarSet {
public:
    TVarSet();
    ~TVarSet();
    TVarSet(const TVarSet&) = delete;
    TVarSet& operator=(const TVarSet&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    TexprVar* Item(int index) const { return items_.at(static_cast<size_t>(index)).get(); }
    // The first entry of that name; null when none.
    TexprVar* Find(const std::string& name) const;
    bool Exists(const std::string& name) const { return Find(name) != nullptr; }

    // With unique set an existing name raises "Var <name> alredy exist !".
    TexprVar& Add(std::unique_ptr<TexprVar> var, bool unique);
    TexprVar& AddVar(std::unique_ptr<TexprVar> var) { return Add(std::move(var), true); }
    TexprVar& AddConstant(const std::string& name, TScriptValue value);
    TexprDataProvider& AddDataArray(const std::string& name, IdataStream* stream);
    // A new overload; one with the same name, count and kinds raises "Function <name> alredy
    // exist !".
    TexprFunc& AddFunction(const std::string& name, const std::vector<TpKinds>& kinds, bool keepsResults);
    // The first overload of that name and count whose kinds match (string against string only).
    TexprFunc* FindOverload(const std::string& name, const std::vector<TpKinds>& kinds) const;

    TcustomFunc& AddUserFunction(TSignal& definition);
    TcustomFunc* FindUserFunction(const TSignal& definition) const;
    // Removes the entry without freeing it; the caller takes it.
    std::unique_ptr<TexprVar> RemoveUserFunction(const TSignal& definition);

    // Typed look-ups: null when absent, std::runtime_error when the name has another class.
    TmountExprVar* FindStatementVar(const std::string& name) const;
    TexprFunc* FindFunction(const std::string& name) const;
    TexprDataProvider* FindDataArray(const std::string& name) const;
    std::unique_ptr<TcustomFunc> CopyUserFunction(const std::string& name) const;

    // Every data array to bar i / loses its values after bar i.
    void SeekDataArrays(int i) const;
    void CutStreams(int i) const;

    void AddNull();
    void AddStdConstants();
    static bool IsConstantName(const std::string& name);
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TexprVar>> items_;
};

// Guards against a user function that calls itself through others.
class TNameSpace {
public:
    void Enter(const std::string& name);
    void Leave(const std::string& name);
    bool IsCompiling(const std::string& name) const;
    bool Contains(const std::string& name) const;
    void Clear();

private:
    std::vector<std::string> used_;
    std::vector<std::string> compiling_;
};

// The tables of user functions visible to a script (not owned).
class Tpackage {
public:
    // A new copy of the first user function of that name in table order; null when none.
    std::unique_ptr<TcustomFunc> FindUserFunction(const std::string& name) const;
    void AddTable(TVarSet* table);
    void AddAllFrom(const Tpackage& other);
    int Count() const { return static_cast<int>(tables_.size()); }

private:
    std::vector<TVarSet*> tables_;
};

} // namespace korvane
