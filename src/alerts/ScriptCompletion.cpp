/*
 * Builds the script editor's completion list. TScriptTokens turns the whole script into tokens,
 * recovering past lexical errors line by line. CompletionMode reads those tokens at the caret to
 * decide whether functions fit. CollectVariables takes the names assigned up to the caret and
 * CollectFunctions takes the catalogue's entries. Both lists pass through SortByName, which folds
 * case once per name and sorts stably.
 */
#include "alerts/ScriptCompletion.h"

#include "platform/TextCase.h"
#include "script/FuncCategories.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace korvane {

namespace {

constexpr const char* UserIndicators = "User's Indicators";

bool BlankLineAt(const std::string& text, size_t at) {
    at = std::min(at, text.size());
    // The line runs from after the last CR or LF before `at` to the first one at or after it.
    // Example: in "x:=1;\r\n  " at 9, the line is bytes 7 to 9, both spaces, so it is blank; an
    // empty line is blank too.
    const size_t lineStart = at == 0 ? 0 : text.find_last_of("\r\n", at - 1);
    const size_t from = lineStart == std::string::npos || at == 0 ? 0 : lineStart + 1;
    const size_t lineEnd = text.find_first_of("\r\n", at);
    const size_t to = lineEnd == std::string::npos ? text.size() : lineEnd;
    for (size_t i = from; i < to; ++i)
        if (text[i] != ' ' && text[i] != '\t')
            return false;
    return true;
}

// Sorted by name ignoring case; equal names keep their order.
template <class T, class NameOf> void SortByName(std::vector<T>& items, NameOf nameOf) {
    std::vector<std::pair<std::string, T>> keyed;
    keyed.reserve(items.size());
    for (T& item : items)
        keyed.emplace_back(FoldCase(nameOf(item)), std::move(item));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    items.clear();
    for (auto& k : keyed)
        items.push_back(std::move(k.second));
}

} // namespace

// Appends the tokens the tokenizer holds of the text from `from` on, with their offsets in the whole text.
void TScriptTokens::Append(const std::string& text, size_t from) {
    // The extra slot is for the end token Tokenize may add.
    tokens_.reserve(tokens_.size() + static_cast<size_t>(parser_.Count()) + 1);
    for (int i = 0; i < parser_.Count(); ++i) {
        const TIFToken& t = *parser_.Item(i);
        TTokenRec& rec = tokens_.emplace_back();
        rec.Kind = t.Kind;
        // Token positions are relative to the text the tokenizer got, which begins at `from`.
        const size_t start = from + static_cast<size_t>(t.Position);
        rec.Start = static_cast<int>(start);
        // The tokenizer's text has the token's length (an identifier only changed to upper case,
        // a number as written): the view shows it as typed.
        rec.Text = std::string_view(text).substr(start, t.Text.size());
    }
}

const std::vector<TTokenRec>& TScriptTokens::Tokenize(const std::string& text) {
    tokens_.clear();
    size_t from = 0;
    while (from < text.size()) {
        const std::string_view rest = std::string_view(text).substr(from);
        TokenizeError error = TokenizeError::None;
        int errorPos = 0;
        if (parser_.Tokenize(rest, error, errorPos)) {
            Append(text, from);
            break;
        }
        // The tokens before the error, then on after the end of its line.
        const size_t at = from + static_cast<size_t>(errorPos);
        // `at` was taken before this call, which overwrites errorPos. Example: an error at 12 with
        // the next "\n" at 20 keeps the tokens before 12, when that prefix tokenizes, and starts
        // again at 21. An error on the last line ends the scan.
        if (parser_.Tokenize(rest.substr(0, static_cast<size_t>(errorPos)), error, errorPos))
            Append(text, from);
        const size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string::npos)
            break;
        from = lineEnd + 1;
    }
    // An end token is added unless the tokenizer gave one; its start of length + 1 lies past any
    // caret within the text.
    if (tokens_.empty() || tokens_.back().Kind != CSTI_EOF)
        tokens_.push_back({{}, CSTI_EOF, static_cast<int>(text.size()) + 1});
    return tokens_;
}

TCompletionMode CompletionMode(const std::string& text, const std::vector<TTokenRec>& tokens,
                               int caretOffset) {
    if (BlankLineAt(text, static_cast<size_t>(std::max(caretOffset, 0))))
        return TCompletionMode::VariablesAndFunctions;
    const auto next = std::find_if(tokens.begin(), tokens.end(),
                                   [caretOffset](const TTokenRec& t) { return t.Start >= caretOffset; });
    // This is the first token starting at or after the caret, or the last token when the caret is
    // past them all. Example: with the caret right after "x" in "x := 1", the next token is the
    // assignment, so only variables are offered.
    const TTokenRec* at = next != tokens.end() ? &*next : (tokens.empty() ? nullptr : &tokens.back());
    return at && at->Kind == CSTI_Assignment ? TCompletionMode::VariablesOnly
                                             : TCompletionMode::VariablesAndFunctions;
}

std::vector<std::string> CollectVariables(const std::vector<TTokenRec>& tokens, int caretOffset) {
    static const char* const Prices[] = {"C", "Close", "O", "Open", "H", "High", "L", "Low"};
    std::vector<std::string> names(std::begin(Prices), std::end(Prices));
    // A script assigns most names many times: only the first spelling goes on to the sort.
    std::unordered_set<std::string_view, TextCaseHash, TextCaseEqual> seen(std::begin(Prices),
                                                                           std::end(Prices));
    // `statement` indexes the current statement's first token; a statement ends at each semicolon
    // or end token.
    size_t statement = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].Kind != CSTI_SemiColon && tokens[i].Kind != CSTI_EOF)
            continue;
        size_t assignment = statement; // none: nothing is assigned
        // Searches back for the statement's last assignment token; the identifiers before it are
        // the assigned names.
        for (size_t j = i; j > statement; --j)
            if (tokens[j - 1].Kind == CSTI_Assignment) {
                assignment = j - 1;
                break;
            }
        bool pastCaret = false;
        for (size_t j = statement; j < assignment && !pastCaret; ++j)
            if (tokens[j].Kind == CSTI_Identifier) {
                // The first such name that starts after the caret ends the whole scan, so later
                // statements are not read. Example: in "x := 1; y := x" with the caret at 3, "x"
                // is added and "y", at 8, stops the scan.
                pastCaret = tokens[j].Start > caretOffset;
                if (!pastCaret && seen.insert(tokens[j].Text).second)
                    names.emplace_back(tokens[j].Text);
            }
        if (pastCaret)
            break;
        statement = i + 1;
    }
    SortByName(names, [](const std::string& n) -> const std::string& { return n; });
    return names;
}

std::vector<const TFuncItem*> CollectFunctions(const TFuncCategories& catalogue) {
    std::vector<const TFuncItem*> functions;
    for (int c = 0; c < catalogue.Count(); ++c) {
        const TFuncCategory& category = *catalogue.GetCategory(c);
        // The category whose name SameText matches to UserIndicators is left out.
        if (SameText(category.Name(), UserIndicators))
            continue;
        for (int i = 0; i < category.Count(); ++i)
            functions.push_back(&category.Item(i));
    }
    // The pointers refer to the catalogue's own items.
    SortByName(functions, [](const TFuncItem* f) -> const std::string& { return f->Name; });
    return functions;
}

std::vector<std::string> SplitParamsText(const std::string& paramsText) {
    std::vector<std::string> items;
    size_t i = 0;
    while (i != std::string::npos) {
        while (i < paramsText.size() && (paramsText[i] == ' ' || paramsText[i] == '\t'))
            ++i;
        size_t next;
        if (i < paramsText.size() && paramsText[i] == '"') {
            // An unclosed quote takes the rest of the text. Example: "\"DATA ARRAY\",\"PERIODS\""
            // gives "DATA ARRAY" (quotes at 0 and 11); the comma at 12 moves on to 13, which gives
            // "PERIODS".
            const size_t close = std::min(paramsText.find('"', i + 1), paramsText.size());
            items.push_back(paramsText.substr(i + 1, close - i - 1));
            next = paramsText.find(',', close);
        } else {
            next = paramsText.find(',', i);
            // An empty text yields one empty item, and a trailing comma yields a last empty one.
            items.push_back(paramsText.substr(i, next == std::string::npos ? next : next - i));
        }
        i = next == std::string::npos ? next : next + 1;
    }
    return items;
}

std::string FormatParamsText(const std::string& paramsText) {
    const std::vector<std::string> items = SplitParamsText(paramsText);
    std::string joined;
    for (size_t i = 0; i < items.size(); ++i)
        joined += (i ? ", " : "") + items[i];
    // A single empty item joins to "" and so formats to nothing.
    return joined.empty() || joined == "?" ? std::string() : "(" + joined + ")";
}

std::vector<TCompletionItem> CodeCompletionItems(TScriptTokens& scriptTokens, const std::string& text,
                                                 int caretOffset, const TFuncCategories& catalogue) {
    // Tokenize runs again on every request and replaces the tokens kept from the last one.
    const std::vector<TTokenRec>& tokens = scriptTokens.Tokenize(text);
    std::vector<TCompletionItem> items;
    for (std::string& name : CollectVariables(tokens, caretOffset))
        items.push_back({false, std::move(name), {}});
    if (CompletionMode(text, tokens, caretOffset) == TCompletionMode::VariablesAndFunctions)
        for (const TFuncItem* f : CollectFunctions(catalogue))
            items.push_back({true, f->Name, FormatParamsText(f->ParamsText)});
    return items;
}

} // namespace korvane
