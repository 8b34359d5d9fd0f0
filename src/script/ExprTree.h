#pragma once
#include "script/NameTable.h"
#include "script/PointStream.h"
#include "script/ScriptTokenizer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

class TExprTree;
class TmountVarExprNode;

// Node kinds; the numbers are the language's own and are kept.
enum TExprNodeKind : uint8_t {
    nkUnary = 0,
    nkRelational = 1,
    nkAdditive = 2,
    nkMultiplicative = 3,
    nkConstant = 4,
    nkCall = 5,
    nkDataArray = 6,
    nkParamValue = 7,
    nkParamArray = 8,
    nkStatementVar = 9,
    nkOr = 10,
    nkAnd = 11,
    nkNumber = 12,
    nkString = 13,
};

// The operator joining a node to the siblings before it (0 for a first operand), or the
// prefix of a unary node's operand.
enum TExprOperator : uint8_t {
    opNone = 0, // also unary plus
    opNot = 1,
    opNeg = 2,
    opAdd = 3,
    opSub = 4,
    opDiv = 5,
    opMul = 6,
    opAnd = 7,
    opOr = 8,
    opEq = 9,
    opNe = 10,
    opGt = 11,
    opGe = 12,
    opLt = 13,
    opLe = 14,
};

// One node of a statement's expression tree. Built once per compilation; evaluated bar by bar
// on the calculation thread. Owns its children.
class TExprNode {
public:
    TExprNode(TExprTree* tree, uint8_t kind) : Kind(kind), Tree(tree) {}
    virtual ~TExprNode() = default;
    TExprNode(const TExprNode&) = delete;
    TExprNode& operator=(const TExprNode&) = delete;

    TExprNode& AddChild(std::unique_ptr<TExprNode> child);
    int ChildCount() const { return static_cast<int>(Children.size()); }
    TExprNode& Child(int index) const { return *Children.at(static_cast<size_t>(index)); }
    IdataStream* History() const { return HistoryStream; }
    // A new stream from the tree's factory, kept as this node's own history.
    IdataStream* CreateHistory();
    // A new stream from the tree's factory for the caller (state series).
    IdataStream* CreateHistoryFromFactory();
    void CollectUnresolved(std::vector<TmountVarExprNode*>& list);
    // Asks this node's stream and every ancestor's to keep at least n values.
    void PropagateDepth(int n);
    void PropagateDepthFromTargets();
    virtual void ReleaseState() {}
    virtual void ResetTree();

    uint8_t Kind;
    uint8_t Operator = opNone;
    TpKinds ArgKind = _pKindSimple;
    TScriptValue Literal;
    uint8_t ParamIndex = 0;
    std::vector<std::unique_ptr<TExprNode>> Children;
    TExprNode* Parent = nullptr;
    TExprTree* Tree;
    IdataStream* HistoryStream = nullptr; // not owned (streams belong to the factory)
    bool ExternalHistory = false;         // read, never appended to
};

class TStringConstExprNode : public TExprNode {
public:
    TStringConstExprNode(TExprTree* tree, std::string text)
        : TExprNode(tree, nkString), Text(std::move(text)) {}
    std::string Text;
};

class TVarExprNode : public TExprNode {
public:
    TVarExprNode(TExprTree* tree, TexprVar* constant) : TExprNode(tree, nkConstant), Constant(constant) {}
    TexprVar* Constant;
};

class TDPExprNode : public TExprNode {
public:
    TDPExprNode(TExprTree* tree, TexprDataProvider* array) : TExprNode(tree, nkDataArray), Array(array) {}
    TexprDataProvider* Array;
};

// Reads a statement's history; unresolved while it names a statement not parsed yet.
class TmountVarExprNode : public TExprNode {
public:
    TmountVarExprNode(TExprTree* tree, std::string name, int position)
        : TExprNode(tree, nkStatementVar), Name(std::move(name)), Position(position) {}
    TmountExprVar* Target = nullptr;
    std::string Name;
    int Position;
    bool Unresolved = false;
    std::vector<TExprNode*> Waiting; // argument nodes that take the target's stream
};

// A call of a built-in or of a user function.
class TFExprNode : public TExprNode {
public:
    explicit TFExprNode(TExprTree* tree, TexprFunc* function) : TExprNode(tree, nkCall), Function(function) {}
    void ReleaseState() override;
    void ResetTree() override;

    TexprFunc* Function;
    bool IsUserFunction = false;
    std::unique_ptr<TcustomFunc> OwnCopy;   // a user function's copy for this call site
    std::unique_ptr<TargSet> Args;          // made at the first evaluation
    std::unique_ptr<TVarSet> StateTable;    // built-ins with a prepare step
    std::vector<IdataStream*> StateStreams; // the state table's series, cut back every bar
    bool RequestsDepth = false;
};

// Parses one statement's expression from the shared token cursor into a node tree, resolving
// every name at parse time. Errors are ESparserError with the offending token's position.
class TExprTree {
public:
    // For a script: the statement parser fills in the tables and shares its tokenizer.
    explicit TExprTree(TIfScriptParser* tokenizer);
    // A tree of its own: its own tokenizer, stream pool, constants ("NULL") and data arrays.
    static std::unique_ptr<TExprTree> CreateStandalone(const TVarSet* functions = nullptr);
    ~TExprTree();

    // Tokenizes the text (raising ESparserError with the mapped code on a tokenizer error).
    void SetText(const std::string& text);
    // Parses one expression from the current token; on success the cursor stands after it.
    bool Parse(bool raiseOnError);
    TExprNode* Root() const { return root_.get(); }
    // The statement's result variable, owned by the tree; its stream is the root's history.
    TexprDataProvider& MakeResultVar();
    std::unique_ptr<TExprNode> ReleaseRoot() { return std::move(root_); }
    TIfScriptParser& Tokenizer() const { return *tokenizer_; }
    void ReleaseStreamFactory() { StreamFactory = nullptr; }

    IStreamFactory* StreamFactory = nullptr;
    Tpackage* Package = nullptr;
    ItradingContext* TradingContext = nullptr;
    TVarSet* Constants = nullptr;
    TVarSet* DataArrays = nullptr;
    TVarSet* PublicVars = nullptr; // statements parsed so far
    TexprDataProvider* ResultVar = nullptr;
    std::string StatementName;
    const TVarSet* Functions;
    TNameSpace* NameSpace = nullptr;
    TcustomFunc* CompilingFunction = nullptr; // its parameters resolve inside its script
    int ContextValue = 0;                     // handed to built-ins; the chart's instrument id

private:
    std::unique_ptr<TExprNode> ParseExpression();
    std::unique_ptr<TExprNode> ParseAnd();
    std::unique_ptr<TExprNode> ParseRelation();
    std::unique_ptr<TExprNode> ParseSum();
    std::unique_ptr<TExprNode> ParseProduct();
    std::unique_ptr<TExprNode> ParseUnary();
    std::unique_ptr<TExprNode> ParsePrimary();
    std::unique_ptr<TExprNode> ParseIdentifier();
    std::unique_ptr<TExprNode> ParseCall(const std::string& name, int position, TexprFunc* builtin,
                                         std::unique_ptr<TcustomFunc> user);
    std::vector<std::unique_ptr<TExprNode>> ParseArguments(const std::string& name);
    TexprFunc* FindBuiltinOverload(const std::string& name, int position,
                                   const std::vector<std::unique_ptr<TExprNode>>& args);
    void AttachArguments(TFExprNode& call, const TexprFunc& function,
                         std::vector<std::unique_ptr<TExprNode>> args, int position);
    void CompileUserCall(TFExprNode& call, std::unique_ptr<TcustomFunc> user, int position);
    std::unique_ptr<TExprNode> WrapInCurrent(std::unique_ptr<TExprNode> array);
    template <class Next, class OperatorOf>
    std::unique_ptr<TExprNode> ParseChain(uint8_t kind, Next next, OperatorOf operatorOf);

    TIfScriptParser* tokenizer_;
    std::unique_ptr<TIfScriptParser> ownTokenizer_;
    std::unique_ptr<TStreamPool> ownStreams_;
    std::unique_ptr<TVarSet> ownConstants_;
    std::unique_ptr<TVarSet> ownDataArrays_;
    std::unique_ptr<TExprNode> root_;
    std::unique_ptr<TexprDataProvider> ownResult_;
    std::string text_;
    TexprFunc* current_;
    TexprFunc* prev_;
    int depth_ = 0;
};

// The value of a node at bar i (first: the first bar of a calculation run), appending it to
// the node's own history. A floating-point failure (EScriptMathError) of the node's own
// operation makes its value undefined at that bar and is recorded for TakeScriptMathError;
// other exceptions of built-ins propagate (EScriptAssert).
TScriptValue EvaluateAtBar(TExprNode& node, int bar, bool first);
// The message of the first floating-point failure on this thread since the last call, then
// forgets it; empty when there was none.
std::string TakeScriptMathError();

// Puts the cursor after the last value and appends there.
void AppendAtEnd(IdataStream& stream, const TScriptValue& value);
// Drops every value after index last.
void CutAfter(IdataStream& stream, int last);

} // namespace korvane
