#pragma once
#include "script/ExprColumns.h"
#include "script/ExprTree.h"
#include "script/NameTable.h"
#include "script/ScriptTokenizer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

// A compiled script: its statements in script order, each with its own expression tree, and
// the tables the trees resolve names against. Compiled on the main thread; calculated on one
// calculation thread at a time. Compile reports every failure as ESparserError.
class TexprScript {
public:
    // Empty tables; the caller supplies constants, data arrays and the name space.
    TexprScript();
    // With its own constants ("NULL" and the named constants), data arrays and name space.
    static std::unique_ptr<TexprScript> CreateStandard();
    ~TexprScript();

    // A duplicate name raises "Var <name> alredy exist !".
    void AddParameter(const std::string& name, TScriptValue value);
    // A duplicate raises "Input data vector <name> alredy exist !".
    void AddDataArray(const std::string& name, IdataStream* stream);
    // The price arrays ("CLOSE", "C", "MedianPrice", ...) that the other script has.
    void CopyDataArraysFrom(const TexprScript& other);

    void Compile(const std::string& text);
    int StatementIndexOf(const std::string& name) const;
    TmountExprVar* FindVariable(const std::string& name) const;
    int StatementCount() const { return statements_.Count(); }
    TmountExprVar& Statement(int index) const;
    TScriptValue StatementValue(int index) const;
    TScriptValue StatementValueAt(int index, int bar) const;
    // How many statements the last calculation computed a column at a time.
    int ColumnStatementCount() const {
        return static_cast<int>(std::count(columnDone_.begin(), columnDone_.end(), 1));
    }
    // Evaluates every statement for the bars from..to (from -1 counts as 0). finish: the
    // caller's first calculation, which settles the look-back depths.
    void Calculate(int from, int to, int context, bool finish, bool first);
    void Reset();

    TVarSet& Constants() const { return *constants_; }
    TVarSet& DataArrays() const { return *dataArrays_; }
    Tpackage& Package() { return package_; }

    IStreamFactory* StreamFactory = nullptr;
    ItradingContext* TradingContext = nullptr;
    TcustomFunc* CompilingFunction = nullptr;

    // Shared tables of a user function's script (not owned).
    void UseConstants(TVarSet* table) { constants_ = table; }
    void UseDataArrays(TVarSet* table) { dataArrays_ = table; }
    void UseNameSpace(TNameSpace* space) { nameSpace_ = space; }
    TNameSpace* NameSpace() const { return nameSpace_; }

private:
    void CheckStatementName(const std::string& name, int position) const;
    void ParseStatements();
    void ResolveForwardReferences();
    // Computes the whole-series statements for bars from..to into wholeSeries_; true when every
    // statement is one.
    bool PrepareWholeSeries(int from, int to);
    // A full calculation of bars 0..to a column at a time for every statement that has that
    // form (after PrepareWholeSeries), marking them in columnDone_; true when all have it.
    bool CalculateColumns(int to);

    std::string text_;
    TVarSet statements_;
    TVarSet publics_;
    TIfScriptParser tokenizer_;
    TVarSet* constants_ = nullptr;
    TVarSet* dataArrays_ = nullptr;
    TNameSpace* nameSpace_ = nullptr;
    std::unique_ptr<TVarSet> ownConstants_;
    std::unique_ptr<TVarSet> ownDataArrays_;
    std::unique_ptr<TNameSpace> ownNameSpace_;
    Tpackage package_;
    bool hasForwardReferences_ = false;            // without them no statement needs a placeholder
    std::vector<std::vector<double>> wholeSeries_; // per statement; empty: computed per bar
    std::vector<double> seriesInput_;
    std::vector<char> columnDone_; // per statement: computed before the bar loop
    TColumnScratch columnScratch_;
};

// The 20 price array names a user function shares with its caller.
const std::vector<std::string>& PriceArrayNames();

} // namespace korvane
