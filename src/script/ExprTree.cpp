/*
 * Turns tokenized script text into an expression tree by recursive descent and gives the tree's
 * nodes their history streams, state tables and look-back depths. SetText tokenizes, and Parse
 * builds the root through or, and, relational, additive, multiplicative, unary and primary levels.
 * ParseChain turns each binary level into one flat node whose children carry the operator joining
 * them to the value on their left. An identifier resolves, in a fixed order, to a data array
 * (wrapped in a "current" call), a constant, a public statement variable, the statement's own name
 * (a "prev" call), a built-in, a user function, a parameter of the function being compiled, or an
 * unresolved forward reference. Failures are raised as ESparserError with a code and a text
 * position.
 */
#include "script/ExprTree.h"

#include "core/Dictionary.h"
#include "core/NumberText.h"
#include "core/VarParser.h"
#include "platform/TextCase.h"
#include "script/BuiltinCatalogue.h"
#include "script/ScriptErrors.h"

#include <cmath>

namespace korvane {

namespace {

// Deeper nesting than this fails as a syntax error instead of exhausting the stack.
constexpr int kMaxNesting = 200;

// The values list is handed to the ESparserError constructor before the names list.
[[noreturn]] void Raise(int code, int position, const std::string& message,
                        std::vector<std::string> names = {}, std::vector<std::string> values = {}) {
    throw ESparserError(code, std::move(values), std::move(names), position, message);
}

// The missing-entry case is turned into a runtime_error; a non-function entry is raised by
// FindFunction itself.
TexprFunc* CatalogueFunction(const TVarSet& functions, const char* name) {
    TexprFunc* f = functions.FindFunction(name); // raises when the entry is not a function
    if (!f)
        throw std::runtime_error(std::string(name) + " is not a TexprFunc");
    return f;
}

// Strips every leading and trailing single quote, keeping inner ones: 'it''s' gives it''s, and a
// text made only of quotes gives an empty string.
std::string StripQuotes(const std::string& text) {
    const size_t first = text.find_first_not_of('\'');
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of('\'');
    return text.substr(first, last - first + 1);
}

} // namespace

// Nodes.

TExprNode& TExprNode::AddChild(std::unique_ptr<TExprNode> child) {
    // The parent link lets PropagateDepth walk from any node up to the root.
    child->Parent = this;
    Children.push_back(std::move(child));
    return *Children.back();
}

// Every history comes from the tree's stream factory; a tree without one cannot give nodes
// histories.
IdataStream* TExprNode::CreateHistoryFromFactory() {
    if (!Tree->StreamFactory)
        throw std::logic_error("The expression tree has no history-stream factory");
    return Tree->StreamFactory->NewStream();
}

// A history made here is owned by the node, so EvaluateAtBar cuts and appends to it.
IdataStream* TExprNode::CreateHistory() {
    HistoryStream = CreateHistoryFromFactory();
    ExternalHistory = false;
    return HistoryStream;
}

// Depth-first, with each node listed before its children.
void TExprNode::CollectUnresolved(std::vector<TmountVarExprNode*>& list) {
    if (Kind == nkStatementVar)
        if (auto* v = static_cast<TmountVarExprNode*>(this); v->Unresolved)
            list.push_back(v);
    for (const auto& c : Children)
        c->CollectUnresolved(list);
}

// Every history from this node up to the root is asked for n bars, so each enclosing series keeps
// enough for the look-back.
void TExprNode::PropagateDepth(int n) {
    for (TExprNode* node = this; node; node = node->Parent)
        if (node->HistoryStream)
            node->HistoryStream->RequestDepth(n);
}

// Each statement variable passes the depth already requested of its target's stream on to the
// histories around it.
void TExprNode::PropagateDepthFromTargets() {
    if (Kind == nkStatementVar)
        if (auto* v = static_cast<TmountVarExprNode*>(this); v->Target)
            if (IdataStream* s = v->Target->GetStream())
                PropagateDepth(s->RequestedDepth());
    for (const auto& c : Children)
        c->PropagateDepthFromTargets();
}

// The base node only recurses. TFExprNode also drops its argument set, so PrepareArgs rebuilds it
// at the next evaluation.
void TExprNode::ResetTree() {
    for (const auto& c : Children)
        c->ResetTree();
}

void TFExprNode::ReleaseState() {
    Args.reset();
    StateTable.reset();
    OwnCopy.reset();
}

void TFExprNode::ResetTree() {
    Args.reset();
    TExprNode::ResetTree();
}

// A statement's stream is the history of its tree's root; it is null while there is no tree or no
// root.
IdataStream* TmountExprVar::GetStream() const {
    return Tree && Tree->Root() ? Tree->Root()->History() : nullptr;
}

// The tree.

TExprTree::TExprTree(TIfScriptParser* tokenizer)
    : Functions(&BuiltinFunctions()), tokenizer_(tokenizer),
      current_(CatalogueFunction(*Functions, "current")), prev_(CatalogueFunction(*Functions, "prev")) {}

// A standalone tree owns its tokenizer, stream pool, constants and data arrays. A given function
// catalogue replaces the built-in one, and it must hold "current" and "prev" as functions or
// CatalogueFunction throws.
std::unique_ptr<TExprTree> TExprTree::CreateStandalone(const TVarSet* functions) {
    auto own = std::make_unique<TIfScriptParser>();
    auto tree = std::make_unique<TExprTree>(own.get());
    tree->ownTokenizer_ = std::move(own);
    if (functions) {
        tree->Functions = functions;
        tree->current_ = CatalogueFunction(*functions, "current");
        tree->prev_ = CatalogueFunction(*functions, "prev");
    }
    tree->ownStreams_ = std::make_unique<TStreamPool>();
    tree->StreamFactory = tree->ownStreams_.get();
    tree->ownConstants_ = std::make_unique<TVarSet>();
    // The constant set starts with the entry AddNull adds.
    tree->ownConstants_->AddNull();
    tree->Constants = tree->ownConstants_.get();
    tree->ownDataArrays_ = std::make_unique<TVarSet>();
    tree->DataArrays = tree->ownDataArrays_.get();
    return tree;
}

TexprDataProvider& TExprTree::MakeResultVar() {
    // The result variable is named after the statement and owned by the tree.
    ownResult_ = std::make_unique<TexprDataProvider>(StatementName, nullptr);
    ResultVar = ownResult_.get();
    return *ownResult_;
}

TExprTree::~TExprTree() {
    // Nodes go before the streams and tables they point into.
    root_.reset();
}

// The tree keeps its own copy of the text. A tokenizer failure becomes a parser error whose code
// is derived from the tokenizer's error kind, raised at the failing position.
void TExprTree::SetText(const std::string& text) {
    text_ = text;
    TokenizeError kind;
    int position = 0;
    if (!tokenizer_->Tokenize(text_, kind, position))
        Raise(TokenizerErrorCode(kind), position,
              "Error in parsing text code = " + std::to_string(static_cast<int>(kind)));
}

// A failed parse never leaves a partial root behind; raiseOnError only chooses between rethrowing
// and returning false.
bool TExprTree::Parse(bool raiseOnError) {
    root_.reset();
    // The nesting counter starts again at zero for each parse.
    depth_ = 0;
    try {
        root_ = ParseExpression();
        return true;
    } catch (const ESparserError&) {
        root_.reset();
        if (raiseOnError)
            throw;
        return false;
    } catch (const std::exception&) {
        root_.reset();
        if (raiseOnError)
            throw;
        return false;
    }
}

// A single operand is returned as it is, with no chain node. For example, a - b + c becomes one
// additive node with children a (opNone), b (opSub) and c (opAdd).
template <class Next, class OperatorOf>
std::unique_ptr<TExprNode> TExprTree::ParseChain(uint8_t kind, Next next, OperatorOf operatorOf) {
    std::unique_ptr<TExprNode> first = (this->*next)();
    uint8_t op = operatorOf(tokenizer_->CurrentKind());
    if (op == opNone)
        return first;
    auto chain = std::make_unique<TExprNode>(this, kind);
    // The first operand has nothing on its left, so it carries no operator.
    first->Operator = opNone;
    chain->AddChild(std::move(first));
    while (op != opNone) {
        tokenizer_->MoveNext();
        std::unique_ptr<TExprNode> operand = (this->*next)();
        operand->Operator = op;
        chain->AddChild(std::move(operand));
        op = operatorOf(tokenizer_->CurrentKind());
    }
    return chain;
}

std::unique_ptr<TExprNode> TExprTree::ParseExpression() {
    // Or binds most loosely: a or b and c parses as a or (b and c).
    return ParseChain(nkOr, &TExprTree::ParseAnd, [](uint8_t k) { return k == CSTII_or ? opOr : opNone; });
}

std::unique_ptr<TExprNode> TExprTree::ParseAnd() {
    return ParseChain(nkAnd, &TExprTree::ParseRelation,
                      [](uint8_t k) { return k == CSTII_and ? opAnd : opNone; });
}

std::unique_ptr<TExprNode> TExprTree::ParseRelation() {
    return ParseChain(nkRelational, &TExprTree::ParseSum, [](uint8_t k) -> uint8_t {
        switch (k) {
        case CSTI_Equal:
            return opEq;
        case CSTI_NotEqual:
            return opNe;
        case CSTI_Greater:
            return opGt;
        case CSTI_GreaterEqual:
            return opGe;
        case CSTI_Less:
            return opLt;
        case CSTI_LessEqual:
            return opLe;
        default:
            return opNone;
        }
    });
}

std::unique_ptr<TExprNode> TExprTree::ParseSum() {
    return ParseChain(nkAdditive, &TExprTree::ParseProduct, [](uint8_t k) -> uint8_t {
        return k == CSTI_Plus ? opAdd : (k == CSTI_Minus ? opSub : opNone);
    });
}

std::unique_ptr<TExprNode> TExprTree::ParseProduct() {
    return ParseChain(nkMultiplicative, &TExprTree::ParseUnary, [](uint8_t k) -> uint8_t {
        return k == CSTI_Divide ? opDiv : (k == CSTI_Multiply ? opMul : opNone);
    });
}

// A unary operator takes only a primary. So -a * b negates a alone, and not a = b parses as (not
// a) = b.
std::unique_ptr<TExprNode> TExprTree::ParseUnary() {
    const uint8_t kind = tokenizer_->CurrentKind();
    if (kind != CSTI_Minus && kind != CSTI_Plus && kind != CSTII_not)
        return ParsePrimary();
    tokenizer_->MoveNext();
    std::unique_ptr<TExprNode> operand = ParsePrimary();
    // A leading plus gives opNone, and the operand is returned without a unary node.
    operand->Operator = kind == CSTI_Minus ? opNeg : (kind == CSTII_not ? opNot : opNone);
    if (operand->Operator == opNone)
        return operand;
    auto unary = std::make_unique<TExprNode>(this, nkUnary);
    unary->AddChild(std::move(operand));
    return unary;
}

std::unique_ptr<TExprNode> TExprTree::ParsePrimary() {
    // Counts nesting through primaries, which every parenthesis and unary operator passes through.
    // The destructor lowers the count again even when a nested parse throws.
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(++d) {}
        ~DepthGuard() { --depth; }
    } guard(depth_);
    if (depth_ > kMaxNesting)
        Raise(SE_Syntax, tokenizer_->CurrentPos(), "Expression nested too deeply");

    switch (tokenizer_->CurrentKind()) {
    case CSTI_OpenRound: {
        tokenizer_->MoveNext();
        std::unique_ptr<TExprNode> inner = ParseExpression();
        if (tokenizer_->CurrentKind() != CSTI_CloseRound)
            Raise(SE_CloseRoundMissing, tokenizer_->CurrentPos(), "Close round missing");
        tokenizer_->MoveNext();
        // The caller sets the operator that joins the parenthesized group to its left.
        inner->Operator = opNone;
        return inner;
    }
    case CSTI_Minus:
    case CSTI_Plus:
    case CSTII_not:
        return ParseUnary();
    case CSTI_Integer:
    case CSTI_Real: {
        const std::string text = tokenizer_->CurrentText();
        double value = 0;
        // A token that TryParseFloat rejects is reported with the token's text.
        if (!TryParseFloat(text, value))
            Raise(SE_InvalidNumber, tokenizer_->CurrentPos(), "Invalid number format: " + text, {"value"},
                  {text});
        auto number = std::make_unique<TExprNode>(this, nkNumber);
        number->Literal = DefinedValue(value);
        tokenizer_->MoveNext();
        return number;
    }
    case CSTI_Identifier:
        return ParseIdentifier();
    default: {
        // A separator where an operand should stand is no identifier: it is not named as one.
        const std::string shown =
            IsSeparatorKind(tokenizer_->CurrentKind()) ? std::string() : TokenDisplayText(*tokenizer_);
        Raise(SE_Undeclared, tokenizer_->CurrentPos(), "Undeclared identifier " + shown, {"name"}, {shown});
    }
    }
}

// A data array read as a value becomes a "current" call that takes the array as its series
// argument.
std::unique_ptr<TExprNode> TExprTree::WrapInCurrent(std::unique_ptr<TExprNode> array) {
    auto call = std::make_unique<TFExprNode>(this, current_);
    array->ArgKind = _pKindVector;
    array->Operator = opNone;
    call->AddChild(std::move(array));
    return call;
}

std::unique_ptr<TExprNode> TExprTree::ParseIdentifier() {
    const std::string name = tokenizer_->CurrentText();
    const int position = tokenizer_->CurrentPos();

    // The order of these lookups decides which meaning wins when one name could be several things;
    // a data array comes first.
    if (TexprDataProvider* array = DataArrays ? DataArrays->FindDataArray(name) : nullptr) {
        tokenizer_->MoveNext();
        return WrapInCurrent(std::make_unique<TDPExprNode>(this, array));
    }
    if (TexprVar* constant = Constants ? Constants->Find(name) : nullptr) {
        tokenizer_->MoveNext();
        return std::make_unique<TVarExprNode>(this, constant);
    }
    if (TmountExprVar* statement = PublicVars ? PublicVars->FindStatementVar(name) : nullptr) {
        tokenizer_->MoveNext();
        auto node = std::make_unique<TmountVarExprNode>(this, name, position);
        // A statement that denotes another one stands for that one.
        node->Target = statement->Denotes ? statement->Denotes : statement;
        return node;
    }
    // Inside a statement, its own name becomes a "prev" call with no arguments; SameText does the
    // comparison.
    if (!StatementName.empty() && SameText(name, StatementName)) {
        tokenizer_->MoveNext();
        return std::make_unique<TFExprNode>(this, prev_);
    }
    // ParseCall moves past the name itself, so these branches skip MoveNext.
    if (TexprFunc* builtin = Functions->FindFunction(name))
        return ParseCall(name, position, builtin, nullptr);
    // The package hands out a fresh function object, which the call node will own.
    if (Package)
        if (std::unique_ptr<TcustomFunc> user = Package->FindUserFunction(name))
            return ParseCall(name, position, nullptr, std::move(user));
    TpKinds kind = _pKindSimple;
    if (CompilingFunction)
        if (const int index = CompilingFunction->ParamIndex(name, kind); index >= 0) {
            tokenizer_->MoveNext();
            auto node = std::make_unique<TExprNode>(this, kind == _pKindVector ? nkParamArray : nkParamValue);
            node->ParamIndex = static_cast<uint8_t>(index);
            node->ArgKind = kind;
            // A series parameter borrows the caller's stream when evaluated, so its history is
            // marked external from the start.
            node->ExternalHistory = kind == _pKindVector;
            return node;
        }
    tokenizer_->MoveNext();
    // Any other name becomes a forward reference; CollectUnresolved finds it later for resolution.
    auto forward = std::make_unique<TmountVarExprNode>(this, name, position);
    forward->Unresolved = true;
    return forward;
}

// The function is chosen only once all the arguments are parsed. Its history and state table exist
// before the arguments are attached, and a user function is compiled last.
std::unique_ptr<TExprNode> TExprTree::ParseCall(const std::string& name, int position, TexprFunc* builtin,
                                                std::unique_ptr<TcustomFunc> user) {
    tokenizer_->MoveNext();
    std::vector<std::unique_ptr<TExprNode>> args = ParseArguments(name);
    TexprFunc* function = user ? user.get() : builtin;
    if (user) {
        // A user function needs exactly as many arguments as it declares; a built-in is checked by
        // overload instead.
        if (static_cast<int>(args.size()) != user->ArgCount())
            Raise(SE_ParamCount, position, "Invalid parameters count in function: " + name, {"name"}, {name});
    } else {
        function = FindBuiltinOverload(name, position, args);
    }
    auto call = std::make_unique<TFExprNode>(this, function);
    call->IsUserFunction = user != nullptr;
    if (function->KeepsResults)
        call->CreateHistory();
    // HasPrepare alone gives the call a state table, even when there is no Prepare to fill it.
    if (function->HasPrepare) {
        call->StateTable = std::make_unique<TVarSet>();
        if (function->Prepare)
            function->Prepare(*call);
    }
    AttachArguments(*call, *function, std::move(args), position);
    if (user)
        CompileUserCall(*call, std::move(user), position);
    return call;
}

// "(a, b, ...)" after a function's name, if present. A string or a lone data array name is taken
// as it stands; anything else is an expression.
std::vector<std::unique_ptr<TExprNode>> TExprTree::ParseArguments(const std::string& name) {
    // A name without "(" is a call with no arguments. The list ends at ")" or at the end of the
    // tokens.
    std::vector<std::unique_ptr<TExprNode>> args;
    if (tokenizer_->CurrentKind() != CSTI_OpenRound)
        return args;
    tokenizer_->MoveNext();
    while (tokenizer_->CurrentKind() != CSTI_CloseRound && tokenizer_->CurrentKind() != CSTI_EOF) {
        const uint8_t kind = tokenizer_->CurrentKind();
        const int index = tokenizer_->CurrentIndex();
        const TIFToken* after = tokenizer_->Item(index + 1);
        // A name counts as a lone data array only when a comma, ")" or nothing follows it: in
        // f(Close, 3) Close is a data array node, while Close * 2 is parsed as an expression.
        const bool single = !after || after->Kind == CSTI_Comma || after->Kind == CSTI_CloseRound;
        TexprDataProvider* array = kind == CSTI_Identifier && single && DataArrays
                                       ? DataArrays->FindDataArray(tokenizer_->CurrentText())
                                       : nullptr;
        if (kind == CSTI_String) {
            args.push_back(
                std::make_unique<TStringConstExprNode>(this, StripQuotes(tokenizer_->CurrentText())));
            tokenizer_->MoveNext();
        } else if (array) {
            args.push_back(std::make_unique<TDPExprNode>(this, array));
            tokenizer_->MoveNext();
        } else {
            args.push_back(ParseExpression());
        }
        if (tokenizer_->CurrentKind() == CSTI_Comma) {
            tokenizer_->MoveNext();
        } else if (tokenizer_->CurrentKind() != CSTI_CloseRound && tokenizer_->CurrentKind() != CSTI_EOF) {
            const std::string token = TokenDisplayText(*tokenizer_);
            Raise(SE_BadParameters, tokenizer_->CurrentPos(),
                  "Bad parameters " + token + " in function: " + name, {"token", "name"}, {token, name});
        }
    }
    if (tokenizer_->CurrentKind() == CSTI_CloseRound)
        tokenizer_->MoveNext();
    return args;
}

// The built-in of that name whose overload takes these arguments (strings as strings, the rest
// as series); it must be callable.
TexprFunc* TExprTree::FindBuiltinOverload(const std::string& name, int position,
                                          const std::vector<std::unique_ptr<TExprNode>>& args) {
    // The overload is matched on how many arguments there are and which of them are string
    // literals; every other argument counts as a series.
    std::vector<TpKinds> kinds;
    for (const auto& a : args)
        kinds.push_back(a->Kind == nkString ? _pKindString : _pKindVector);
    TexprFunc* function = Functions->FindOverload(name, kinds);
    if (!function)
        Raise(SE_NoOverload, position, FillTemplate(ErrorTemplate(SE_NoOverload), {"name"}, {name}), {"name"},
              {name});
    // A built-in found without a callback is refused at parse time, so evaluation never meets one.
    if (!function->Callback)
        Raise(SE_Unknown, 0,
              TranslateById(110000, "Unknown error in process script") + " " + function->Name +
                  ": this built-in function is not available");
    return function;
}

// Gives each argument the kind its parameter takes: a data array read as a value is wrapped in
// the current bar, and a series argument keeps a history of its own (or waits for the statement
// variable it names to be resolved).
void TExprTree::AttachArguments(TFExprNode& call, const TexprFunc& function,
                                std::vector<std::unique_ptr<TExprNode>> args, int position) {
    // Each argument takes the kind its parameter declares: ArgKinds is indexed by position over
    // the overload FindOverload matched.
    for (size_t i = 0; i < args.size(); ++i) {
        std::unique_ptr<TExprNode> arg = std::move(args[i]);
        const TpKinds k = function.ArgKinds[i];
        if (k == _pKindString && arg->Kind != nkString)
            Raise(SE_StringOnly, position, "Only string constant can be placed here");
        if (arg->Kind == nkDataArray && k == _pKindSimple)
            arg = WrapInCurrent(std::move(arg));
        arg->ArgKind = k;
        arg->Operator = opNone;
        // An unresolved statement variable cannot get a history yet, so it goes on its own waiting
        // list. Data arrays and series parameters already read streams, and an argument that has a
        // history keeps it.
        if (k == _pKindVector) {
            if (arg->Kind == nkStatementVar && static_cast<TmountVarExprNode*>(arg.get())->Unresolved)
                static_cast<TmountVarExprNode*>(arg.get())->Waiting.push_back(arg.get());
            else if (arg->Kind != nkDataArray && arg->Kind != nkParamArray && !arg->HistoryStream)
                arg->CreateHistory();
        }
        call.AddChild(std::move(arg));
    }
}

// Compiles the user function's own script (refusing a circular one) and selects the output
// named after a ".", or its default one; the call node keeps the function.
void TExprTree::CompileUserCall(TFExprNode& call, std::unique_ptr<TcustomFunc> user, int position) {
    // A function that the name space is still compiling would call itself, so it is refused.
    if (NameSpace && NameSpace->IsCompiling(user->Name))
        Raise(SE_CircularReference, position, "Nested formula circular reference");
    // A parse error inside the function's script is raised again at the call's position, with the
    // function's name and the inner message.
    try {
        user->Compile(*this);
    } catch (const ESparserError& e) {
        Raise(SE_UserFunction, position,
              "Error in user function named " + user->Name + " with message: " + e.what(), {"FNAME", "MSG"},
              {user->Name, e.what()});
    }
    // "f(...).name" selects a named output, and an unknown name raises undeclared identifier.
    // Without a period the function's default output is used.
    if (tokenizer_->CurrentKind() == CSTI_Period) {
        tokenizer_->MoveNext();
        if (tokenizer_->CurrentKind() != CSTI_Identifier)
            Raise(SE_IdentifierExpected, tokenizer_->CurrentPos(), "Identifier expected");
        const std::string output = tokenizer_->CurrentText();
        if (user->SelectOutput(output) < 0)
            Raise(SE_Undeclared, tokenizer_->CurrentPos(), "Undeclared identifier " + output, {"name"},
                  {output});
        tokenizer_->MoveNext();
    } else {
        user->SelectDefaultOutput();
    }
    call.OwnCopy = std::move(user);
}

} // namespace korvane
