#pragma once
#include "script/ScriptTokenizer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

class TFuncCategories;
struct TFuncItem;

// The names the script editor offers to complete at the caret: the script's variables and the
// catalogue's functions. Offsets are byte offsets into script text whose lines end in CR LF (each
// line break counts two). Pure functions of their arguments, any thread.

// One token of the script: an identifier keeps the case it was typed in. The text is a view
// into the script the token was read from (empty for kinds without text).
struct TTokenRec {
    std::string_view Text;
    uint8_t Kind = 0; // the tokenizer's kinds (TIFTokenKind)
    int Start = 0;
};

// The whole script's tokens. After a lexical error the rest of that line is skipped and the
// tokens go on from the next line; the list always ends in an end token at the text's length + 1.
// The tokenizer and the list are kept from one call to the next (a long script's list is not
// grown anew each time); the tokens' texts are views into the text given, valid while it lives
// unchanged. One owner, one thread.
class TScriptTokens {
public:
    const std::vector<TTokenRec>& Tokenize(const std::string& text);
    const std::vector<TTokenRec>& Tokens() const { return tokens_; }

private:
    void Append(const std::string& text, size_t from);

    TIfScriptParser parser_;
    std::vector<TTokenRec> tokens_;
};

enum class TCompletionMode { VariablesAndFunctions, VariablesOnly };
// Variables only when the caret stands left of an assignment's ":=" on a line that is not blank.
TCompletionMode CompletionMode(const std::string& text, const std::vector<TTokenRec>& tokens,
                               int caretOffset);

// "C", "Close", "O", "Open", "H", "High", "L", "Low" and every name assigned before the caret,
// sorted and without duplicates, both ignoring case (the first spelling stays).
std::vector<std::string> CollectVariables(const std::vector<TTokenRec>& tokens, int caretOffset);

// Every catalogue entry except the user's indicators, sorted by name ignoring case.
std::vector<const TFuncItem*> CollectFunctions(const TFuncCategories& catalogue);

// The names of a parameter list "\"DATA ARRAY\",\"PERIODS\"": split at commas, leading blanks
// skipped, an item in double quotes taken without them (a comma inside does not split).
std::vector<std::string> SplitParamsText(const std::string& paramsText);
// "\"DATA ARRAY\",\"PERIODS\"" shows as "(DATA ARRAY, PERIODS)"; an empty or "?" list as "".
std::string FormatParamsText(const std::string& paramsText);

// One line of the completion list: its kind, the name it inserts and, for a function, the
// formatted parameters.
struct TCompletionItem {
    bool Function = false;
    std::string Name;
    std::string Params;
};
// The variables, then (unless only variables fit at the caret) the functions.
std::vector<TCompletionItem> CodeCompletionItems(TScriptTokens& tokens, const std::string& text,
                                                 int caretOffset, const TFuncCategories& catalogue);

} // namespace korvane
