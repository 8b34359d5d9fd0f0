/*
 * Compiles a script into one expression tree per statement and evaluates those trees bar by bar.
 * Compile trims and tokenizes the text, ParseStatements builds a tree for each statement against
 * the shared constants, data arrays and name space, and ResolveForwardReferences then links names
 * that a statement reads before the statement that assigns them. Each statement is stored in
 * statements_ under a name tagged with its position, while publics_ maps the name the script sees
 * to the latest statement assigned to it. Calculate first tries to compute statements over the
 * whole range or a column at a time, and falls back to the per-bar loop for the rest. Reset
 * deletes the trees that the statements own.
 */
#include "script/ScriptFrontEnd.h"

#include "core/Dictionary.h"
#include "core/TextUtils.h"
#include "platform/TextCase.h"
#include "script/BuiltinCatalogue.h"
#include "script/BuiltinSeries.h"
#include "script/ExprColumns.h"

#include <algorithm>

namespace korvane {

namespace {

// A full calculation of at least this many bars evaluates built-ins over the whole series.
constexpr int kWholeSeriesBars = 64;

// Statement targets that match one of these, ignoring case, are refused with SE_ConstantMisused,
// so "close := 1" or "prev := 2" fails before the reserved-word checks run; the list holds the
// price array names plus a few further fixed words.
const std::vector<std::string> kFixedWords = {
    "LOW",    "HIGH",         "CLOSE",       "OPEN",  "L",         "H",   "C",      "O",
    "PREV",   "TypicalPrice", "MedianPrice", "NULL",  "INDICATOR", "P",   "VOLUME", "V",
    "HAOPEN", "HACLOSE",      "HAHIGH",      "HALOW", "HAO",       "HAC", "HAH",    "HAL"};

// Never returns. With a name, the error carries it as its single value under the placeholder
// "name", so the code's template can show it; without a name it carries no values.
[[noreturn]] void RaiseCompileError(int code, int position, const std::string& message,
                                    const std::string& name = {}) {
    if (name.empty())
        throw ESparserError(code, {}, {}, position, message);
    throw ESparserError(code, {name}, {"name"}, position, message);
}

} // namespace

// Built once on the first call and shared by every caller; the long names come first, then their
// short forms.
const std::vector<std::string>& PriceArrayNames() {
    static const std::vector<std::string> names = {
        "CLOSE",       "OPEN",         "LOW",    "HIGH",    "VOLUME", "C",     "O",   "L",   "H",   "V",
        "MedianPrice", "TypicalPrice", "HAOPEN", "HACLOSE", "HAHIGH", "HALOW", "HAO", "HAC", "HAH", "HAL"};
    return names;
}

TexprScript::TexprScript() = default;

// Points the three table pointers at tables the script owns; UseConstants and the like may later
// redirect them, and the owned tables then stay unused until the script is destroyed.
std::unique_ptr<TexprScript> TexprScript::CreateStandard() {
    auto script = std::make_unique<TexprScript>();
    script->ownConstants_ = std::make_unique<TVarSet>();
    script->ownConstants_->AddNull();
    script->ownConstants_->AddStdConstants();
    script->constants_ = script->ownConstants_.get();
    script->ownDataArrays_ = std::make_unique<TVarSet>();
    script->dataArrays_ = script->ownDataArrays_.get();
    script->ownNameSpace_ = std::make_unique<TNameSpace>();
    script->nameSpace_ = script->ownNameSpace_.get();
    return script;
}

// Reset deletes the trees the statements own before the member tables are destroyed.
TexprScript::~TexprScript() {
    Reset();
}

// The value goes into whatever table constants_ points at, which may be one shared through
// UseConstants. A script built by the default constructor has no table until one is given, so this
// needs UseConstants or CreateStandard first.
void TexprScript::AddParameter(const std::string& name, TScriptValue value) {
    constants_->AddConstant(name, value);
}

void TexprScript::AddDataArray(const std::string& name, IdataStream* stream) {
    dataArrays_->AddDataArray(name, stream);
}

// Only the names in PriceArrayNames are looked up. A name the other script lacks is skipped, and
// when the other script has no data array table nothing is copied. Both scripts then read the same
// stream object.
void TexprScript::CopyDataArraysFrom(const TexprScript& other) {
    for (const std::string& name : PriceArrayNames())
        if (TexprDataProvider* array = other.dataArrays_ ? other.dataArrays_->FindDataArray(name) : nullptr)
            AddDataArray(name, array->Stream);
}

// The tokenizer's error position is an offset into the trimmed text kept in text_, not into the
// caller's text. Forward references are resolved only after every statement is parsed, because a
// name may be assigned by a later statement.
void TexprScript::Compile(const std::string& text) {
    text_ = TrimBlanksAndControls(text);
    TokenizeError kind;
    int position = 0;
    if (!tokenizer_.Tokenize(text_, kind, position))
        RaiseCompileError(TokenizerErrorCode(kind), position,
                          "Exception on parsing script! code = " + std::to_string(static_cast<int>(kind)));
    ParseStatements();
    ResolveForwardReferences();
}

// The three checks run in this order, and a name matching more than one list gets the code of the
// first match: fixed words and named constants give SE_ConstantMisused, built-in functions and
// token words such as "div" give SE_AssignReserved, and reserved words give SE_FutureWord.
void TexprScript::CheckStatementName(const std::string& name, int position) const {
    const bool fixed = std::any_of(kFixedWords.begin(), kFixedWords.end(),
                                   [&](const std::string& w) { return SameText(w, name); });
    if (TVarSet::IsConstantName(name) || fixed)
        RaiseCompileError(SE_ConstantMisused, position, "This constant is being used incorrectly: " + name,
                          name);
    if (BuiltinFunctions().Exists(name) || IsTokenWord(name))
        RaiseCompileError(SE_AssignReserved, position,
                          "Assignment to reserved word, constant, expression or function: " + name, name);
    if (IsReservedWord(name))
        RaiseCompileError(SE_FutureWord, position, "Assignment to word, reserved for future use: " + name,
                          name);
}

// Each pass reads one statement, either "name := expression" or a bare expression; looking one
// token ahead tells the two forms apart.
void TexprScript::ParseStatements() {
    while (tokenizer_.CurrentKind() != CSTI_EOF) {
        const std::string firstText = tokenizer_.CurrentText();
        const uint8_t firstKind = tokenizer_.CurrentKind();
        const int firstPos = tokenizer_.CurrentPos();
        tokenizer_.MoveNext();
        // A lone operand at the end is the last statement without its ";"; a separator left
        // there begins no statement: the text ended where one was expected.
        if (tokenizer_.CurrentKind() == CSTI_EOF && IsSeparatorKind(firstKind))
            RaiseCompileError(SE_UnexpectedEnd, firstPos, "Unexpected end of file");
        std::string name;
        if (tokenizer_.CurrentKind() == CSTI_Assignment) {
            if (firstKind != CSTI_Identifier) {
                // Only a name can be assigned to; a keyword or a number before ":=" is refused.
                tokenizer_.SeekTo(firstPos);
                const std::string shown = firstText.empty() ? TokenDisplayText(tokenizer_) : firstText;
                RaiseCompileError(SE_AssignReserved, firstPos,
                                  "Assignment to reserved word, constant, expression or function: " + shown,
                                  shown);
            }
            name = firstText;
            CheckStatementName(name, firstPos);
            // Steps past ":=" onto the expression; a script that ends right after ":=" has no
            // expression and fails just below.
            tokenizer_.MoveNext();
            if (tokenizer_.CurrentKind() == CSTI_EOF)
                RaiseCompileError(SE_UnexpectedEnd, firstPos, "Unexpected end of file");
        } else {
            // For a bare expression the parse starts again at its first token, and name stays
            // empty.
            tokenizer_.SeekTo(firstPos);
        }

        // Every tree shares the script's tables, its package and the publics_ table as it stands
        // at this point in the parse.
        auto tree = std::make_unique<TExprTree>(&tokenizer_);
        tree->StreamFactory = StreamFactory;
        tree->Constants = constants_;
        tree->DataArrays = dataArrays_;
        tree->Package = &package_;
        tree->TradingContext = TradingContext;
        tree->PublicVars = &publics_;
        tree->NameSpace = nameSpace_;
        tree->CompilingFunction = CompilingFunction;
        tree->StatementName = name;
        tree->MakeResultVar();
        // A parse error already carries its code and position and passes through unchanged. Any
        // other standard exception becomes SE_Unknown at position 0, with its message appended to
        // the translated prefix. On either path the unique_ptr frees the tree.
        try {
            tree->Parse(true);
        } catch (const ESparserError&) {
            throw;
        } catch (const std::exception& e) {
            RaiseCompileError(SE_Unknown, 0,
                              TranslateById(110000, "Unknown error in process script") + e.what());
        }

        // The root's history is created here when the parse left none, so ResultVar always gets a
        // stream.
        TExprNode* root = tree->Root();
        if (!root->History())
            root->CreateHistory();
        tree->ResultVar->Stream = root->History();
        // An unnamed statement is public as "#" plus its offset, e.g. "#12". The private name adds
        // "$" and the offset even for named statements, so "X := 1; X := X + 1" stores "$X0" and
        // "$X8" while both share the public name "X".
        const std::string publicName = name.empty() ? "#" + std::to_string(firstPos) : name;
        auto statement = std::make_unique<TmountExprVar>();
        statement->Name = "$" + (name.empty() ? std::string("#") : name) + std::to_string(firstPos);
        // The tree now belongs to the statement, and because OwnsTree is set, Reset deletes it.
        statement->Tree = tree.release();
        statement->OwnsTree = true;
        TmountExprVar& added = static_cast<TmountExprVar&>(statements_.Add(std::move(statement), false));
        // A reassigned name reuses its public entry and re-points it, so the public name always
        // denotes the tree of the latest statement assigned to it.
        TmountExprVar* pub = publics_.FindStatementVar(publicName);
        if (!pub) {
            auto fresh = std::make_unique<TmountExprVar>();
            fresh->Name = publicName;
            pub = &static_cast<TmountExprVar&>(publics_.Add(std::move(fresh), false));
        }
        pub->Denotes = &added;
        pub->Tree = added.Tree;
        // The token after the expression ends the statement (at the end, moving on would wrap).
        if (tokenizer_.CurrentKind() != CSTI_EOF)
            tokenizer_.MoveNext();
    }
}

// For each statement, every name the parse left unresolved must be the public name of a later
// statement. A name that is never assigned, or whose latest assignment is this statement or an
// earlier one, raises SE_Undeclared at the name; so "X := X + 1" as the only assignment fails,
// while in "A := B + 1; B := 2;" the B of statement 0 resolves to statement 1.
void TexprScript::ResolveForwardReferences() {
    for (int i = 0; i < statements_.Count(); ++i) {
        std::vector<TmountVarExprNode*> unresolved;
        Statement(i).Tree->Root()->CollectUnresolved(unresolved);
        for (TmountVarExprNode* node : unresolved) {
            TmountExprVar* pub = publics_.FindStatementVar(node->Name);
            // target is -1 when there is no public entry, and -1 is never above i, so pub is
            // dereferenced below only when it exists.
            const int target = pub && pub->Denotes ? StatementIndexOf(node->Name) : -1;
            if (target <= i)
                RaiseCompileError(SE_Undeclared, node->Position, "Undeclared identifier " + node->Name,
                                  node->Name);
            node->Target = pub->Denotes;
            node->Unresolved = false;
            // Turns on the per-bar placeholders in Calculate and rules out the whole-series path.
            hasForwardReferences_ = true;
            // Nodes waiting on this name read the target statement's stream as an external
            // history.
            for (TExprNode* waiting : node->Waiting) {
                waiting->HistoryStream = pub->Denotes->GetStream();
                waiting->ExternalHistory = true;
            }
        }
    }
}

// The lookup goes through publics_, so for a reassigned name this is the index of the latest
// assignment; the index is found by a linear scan that compares addresses.
int TexprScript::StatementIndexOf(const std::string& name) const {
    const TmountExprVar* pub = publics_.FindStatementVar(name);
    if (!pub || !pub->Denotes)
        return -1;
    for (int i = 0; i < statements_.Count(); ++i)
        if (&Statement(i) == pub->Denotes)
            return i;
    return -1;
}

// nullptr when the name has no statement; otherwise the latest statement assigned to the name.
TmountExprVar* TexprScript::FindVariable(const std::string& name) const {
    const int index = StatementIndexOf(name);
    return index < 0 ? nullptr : &Statement(index);
}

TmountExprVar& TexprScript::Statement(int index) const {
    return static_cast<TmountExprVar&>(*statements_.Item(index));
}

TScriptValue TexprScript::StatementValue(int index) const {
    // An index out of range gives the undefined value rather than failing.
    return index >= 0 && index < StatementCount() ? Statement(index).Current : UndefinedValue();
}

// Reading moves the statement stream's position to bar; an index out of range, or a statement
// without a stream, gives the undefined value.
TScriptValue TexprScript::StatementValueAt(int index, int bar) const {
    if (index < 0 || index >= StatementCount())
        return UndefinedValue();
    IdataStream* s = Statement(index).GetStream();
    if (!s)
        return UndefinedValue();
    s->SeekTo(bar);
    return s->GetCurrent();
}

// A statement whose root is not of the whole-series form keeps an empty vector. The result turns
// false as soon as one statement fails, but the vectors already prepared stay in place for
// CalculateColumns and the bar loop.
bool TexprScript::PrepareWholeSeries(int from, int to) {
    wholeSeries_.resize(static_cast<size_t>(StatementCount()));
    bool all = true;
    for (int k = 0; k < StatementCount(); ++k) {
        std::vector<double>& out = wholeSeries_[static_cast<size_t>(k)];
        out.clear();
        TExprNode* root = Statement(k).Tree ? Statement(k).Tree->Root() : nullptr;
        if (!root || !IsWholeSeriesRoot(*root) ||
            !korvane::PrepareWholeSeries(*root, from, to, seriesInput_, out))
            all = false;
    }
    return all;
}

// Reached only when from is 0 and after PrepareWholeSeries has sized wholeSeries_. A prepared
// statement is appended from bar 0 and its vector is cleared, so the bar loop does not append it
// again. The other statements go through EvaluateColumns, which also receives the streams of the
// statements finished so far. A statement that fails stays unmarked and is left to the per-bar
// loop.
bool TexprScript::CalculateColumns(int to) {
    // The scratch is emptied before and after, so nothing carries over between calls.
    columnScratch_.Forget();
    std::vector<IdataStream*> complete;
    for (int k = 0; k < StatementCount(); ++k) {
        TmountExprVar& s = Statement(k);
        TExprNode& root = *s.Tree->Root();
        std::vector<double>& prepared = wholeSeries_[static_cast<size_t>(k)];
        if (!prepared.empty()) {
            s.Current = AppendWholeSeries(root, 0, to, prepared);
            prepared.clear();
        } else if (!EvaluateColumns(root, to, complete, columnScratch_, s.Current)) {
            continue;
        }
        columnDone_[static_cast<size_t>(k)] = 1;
        complete.push_back(s.GetStream());
    }
    columnScratch_.Forget();
    return static_cast<int>(complete.size()) == StatementCount();
}

void TexprScript::Calculate(int from, int to, int context, bool finish, bool first) {
    from = std::max(from, 0);
    // The state series a full calculation kept as tails hold no bar before StatesFrom: going on
    // from one of those bars means starting over.
    if (first && from > 0 && from - 1 < columnScratch_.StatesFrom) {
        // A caller that rolls back this deep will do so on every new bar: keep enough bars
        // from now on, with room for the bars to come.
        columnScratch_.TailBars = std::max(columnScratch_.TailBars, 2 * (to - from + 1));
        // E.g. with StatesFrom at 500 and a call for bars 300..1000, 299 < 500, so TailBars grows
        // to at least 1402 and everything is recomputed from bar 0.
        from = 0;
    }
    // A calculation from bar 0 holds every state from its start.
    if (from == 0)
        columnScratch_.StatesFrom = 0;
    // Every tree sees this call's context value.
    for (int i = 0; i < StatementCount(); ++i)
        Statement(i).Tree->ContextValue = context;
    // A statement that reads only a data array through a built-in with a whole-series evaluation
    // depends on no other statement: its bars are computed before the bar loop.
    // Reading a data array costs its whole length, so only a range that is a good part of it goes
    // this way: a few new bars after a long history stay per bar, at a cost that does not grow.
    const bool whole =
        first && !hasForwardReferences_ && to - from + 1 >= kWholeSeriesBars && to - from + 1 >= (to + 1) / 4;
    // For bars 0..999 the range is 1000 bars, which is at least 64 and at least a quarter of 1000,
    // so it goes whole; for bars 900..999 the range of 100 is under 250 and stays per bar.
    // wholeFrom keeps the first bar because from is moved past the range when whole computing
    // succeeds.
    const int wholeFrom = from;
    // Reset on every call, so a statement marked in an earlier call is evaluated again.
    columnDone_.assign(static_cast<size_t>(StatementCount()), 0);
    // The second branch runs only when the first fails, and only from bar 0. Because of the order
    // of the && tests, PrepareWholeSeries has already run by then, and CalculateColumns relies on
    // the vectors it sized. Either success leaves the bar loop with no bars.
    if (whole && PrepareWholeSeries(from, to)) {
        for (int k = 0; k < StatementCount(); ++k)
            Statement(k).Current =
                AppendWholeSeries(*Statement(k).Tree->Root(), from, to, wholeSeries_[static_cast<size_t>(k)]);
        from = to + 1;
    } else if (whole && from == 0 && CalculateColumns(to)) {
        from = to + 1;
    }
    for (int bar = from; bar <= to; ++bar) {
        const bool firstBar = first && bar == from;
        // Placeholders: while statement k runs for this bar, later statements still show their
        // previous bar's value here, which is what a forward reference reads.
        for (int k = 0; hasForwardReferences_ && k < StatementCount(); ++k) {
            TmountExprVar& s = Statement(k);
            IdataStream& stream = *s.GetStream();
            s.PlaceholderInStream = false;
            // On the first bar this drops what an earlier calculation left from this bar on, so
            // the placeholder lands on the right bar.
            if (firstBar)
                CutAfter(stream, bar - 1);
            // The placeholder copies the last value, or is the undefined value when the stream is
            // empty; the flag tells the next loop to remove it.
            const int last = stream.LastIndex();
            if (last < 0) {
                AppendAtEnd(stream, UndefinedValue());
            } else {
                stream.SeekTo(last);
                AppendAtEnd(stream, stream.GetCurrent());
            }
            s.PlaceholderInStream = true;
        }
        // Statements run in script order, and each first removes its own placeholder so that its
        // evaluation appends the real value for this bar.
        for (int k = 0; k < StatementCount(); ++k) {
            if (columnDone_[static_cast<size_t>(k)])
                continue;
            TmountExprVar& s = Statement(k);
            IdataStream& stream = *s.GetStream();
            if (s.PlaceholderInStream) {
                CutAfter(stream, stream.LastIndex() - 1);
                s.PlaceholderInStream = false;
            }
            // Prepared values are read only when this call went whole, so vectors left by an
            // earlier call are ignored. The index counts from wholeFrom: bar 150 of a range
            // starting at 100 reads entry 50.
            const std::vector<double>* ready = whole ? &wholeSeries_[static_cast<size_t>(k)] : nullptr;
            s.Current =
                ready && !ready->empty()
                    ? AppendPrepared(*s.Tree->Root(), bar, (*ready)[static_cast<size_t>(bar - wholeFrom)])
                    : EvaluateAtBar(*s.Tree->Root(), bar, firstBar);
        }
    }
    // Runs only after all bars, and only when finish is set.
    if (finish)
        for (int k = 0; k < StatementCount(); ++k)
            Statement(k).Tree->Root()->PropagateDepthFromTargets();
}

// Clears the public names before deleting the trees they point at, deletes only owned trees, and
// clears the name space only when the script owns it. The constants and data arrays, and so any
// added parameters, stay.
void TexprScript::Reset() {
    hasForwardReferences_ = false;
    publics_.Clear();
    for (int i = 0; i < statements_.Count(); ++i) {
        TmountExprVar& s = Statement(i);
        if (s.OwnsTree)
            delete s.Tree;
        s.Tree = nullptr;
    }
    statements_.Clear();
    if (ownNameSpace_)
        ownNameSpace_->Clear();
}

} // namespace korvane
