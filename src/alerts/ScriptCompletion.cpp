#include "alerts/ScriptCompletion.h"

#include "platform/TextCase.h"
#include "script/FuncCategories.h"
#include "script/ScriptTokenizer.h"

#include <algorithm>
#include <string_view>

namespace korvane {

namespace {

constexpr const char* UserIndicators = "User's Indicators";

bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Appends the tokens of text[from, to) with their offsets in the whole text.
void AppendTokens(TIfScriptParser& parser, const std::string& text, size_t from, size_t to,
                  std::vector<TTokenRec>& tokens) {
    for (int i = 0; i < parser.Count(); ++i) {
        const TIFToken& t = *parser.Item(i);
        TTokenRec& rec = tokens.emplace_back();
        rec.Kind = t.Kind;
        rec.Start = static_cast<int>(from) + t.Position;
        if (t.Kind == CSTI_Identifier) {
            size_t end = from + static_cast<size_t>(t.Position);
            while (end < to && IsWordChar(text[end]))
                ++end;
            rec.Text.assign(text, from + static_cast<size_t>(t.Position), end - from - static_cast<size_t>(t.Position));
        } else {
            rec.Text = t.Text;
        }
    }
}

bool BlankLineAt(const std::string& text, size_t at) {
    at = std::min(at, text.size());
    const size_t lineStart = at == 0 ? 0 : text.find_last_of("\r\n", at - 1);
    const size_t from = lineStart == std::string::npos || at == 0 ? 0 : lineStart + 1;
    const size_t lineEnd = text.find_first_of("\r\n", at);
    const size_t to = lineEnd == std::string::npos ? text.size() : lineEnd;
    for (size_t i = from; i < to; ++i)
        if (text[i] != ' ' && text[i] != '\t')
            return false;
    return true;
}

// Sorted ignoring case, the first of equal names kept.
template <class T, class NameOf> void SortByName(std::vector<T>& items, NameOf nameOf, bool unique) {
    std::vector<std::pair<std::string, T>> keyed;
    keyed.reserve(items.size());
    for (T& item : items)
        keyed.emplace_back(FoldCase(nameOf(item)), std::move(item));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (unique)
        keyed.erase(std::unique(keyed.begin(), keyed.end(),
                                [](const auto& a, const auto& b) { return a.first == b.first; }),
                    keyed.end());
    items.clear();
    for (auto& k : keyed)
        items.push_back(std::move(k.second));
}

} // namespace

std::vector<TTokenRec> TokenizeScript(const std::string& text) {
    std::vector<TTokenRec> tokens;
    TIfScriptParser parser;
    size_t from = 0;
    while (from < text.size()) {
        const std::string_view rest = std::string_view(text).substr(from);
        TokenizeError error = TokenizeError::None;
        int errorPos = 0;
        if (parser.Tokenize(rest, error, errorPos)) {
            AppendTokens(parser, text, from, text.size(), tokens);
            break;
        }
        // The tokens before the error, then on after the end of its line.
        const size_t at = from + static_cast<size_t>(errorPos);
        if (parser.Tokenize(rest.substr(0, static_cast<size_t>(errorPos)), error, errorPos))
            AppendTokens(parser, text, from, at, tokens);
        const size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string::npos)
            break;
        from = lineEnd + 1;
    }
    if (tokens.empty() || tokens.back().Kind != CSTI_EOF)
        tokens.push_back({{}, CSTI_EOF, static_cast<int>(text.size()) + 1});
    return tokens;
}

TCompletionMode CompletionMode(const std::string& text, const std::vector<TTokenRec>& tokens, int caretOffset) {
    if (BlankLineAt(text, static_cast<size_t>(std::max(caretOffset, 0))))
        return TCompletionMode::VariablesAndFunctions;
    const auto next = std::find_if(tokens.begin(), tokens.end(),
                                   [caretOffset](const TTokenRec& t) { return t.Start >= caretOffset; });
    const TTokenRec* at = next != tokens.end() ? &*next : (tokens.empty() ? nullptr : &tokens.back());
    return at && at->Kind == CSTI_Assignment ? TCompletionMode::VariablesOnly
                                             : TCompletionMode::VariablesAndFunctions;
}

std::vector<std::string> CollectVariables(const std::vector<TTokenRec>& tokens, int caretOffset) {
    std::vector<std::string> names = {"C", "Close", "O", "Open", "H", "High", "L", "Low"};
    size_t statement = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].Kind != CSTI_SemiColon && tokens[i].Kind != CSTI_EOF)
            continue;
        size_t assignment = statement; // none: nothing is assigned
        for (size_t j = i; j > statement; --j)
            if (tokens[j - 1].Kind == CSTI_Assignment) {
                assignment = j - 1;
                break;
            }
        bool pastCaret = false;
        for (size_t j = statement; j < assignment && !pastCaret; ++j)
            if (tokens[j].Kind == CSTI_Identifier) {
                pastCaret = tokens[j].Start > caretOffset;
                if (!pastCaret)
                    names.push_back(tokens[j].Text);
            }
        if (pastCaret)
            break;
        statement = i + 1;
    }
    SortByName(names, [](const std::string& n) -> const std::string& { return n; }, true);
    return names;
}

std::vector<const TFuncItem*> CollectFunctions(const TFuncCategories& catalogue) {
    std::vector<const TFuncItem*> functions;
    for (int c = 0; c < catalogue.Count(); ++c) {
        const TFuncCategory& category = *catalogue.GetCategory(c);
        if (SameText(category.Name(), UserIndicators))
            continue;
        for (int i = 0; i < category.Count(); ++i)
            functions.push_back(&category.Item(i));
    }
    SortByName(functions, [](const TFuncItem* f) -> const std::string& { return f->Name; }, false);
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
            const size_t close = std::min(paramsText.find('"', i + 1), paramsText.size());
            items.push_back(paramsText.substr(i + 1, close - i - 1));
            next = paramsText.find(',', close);
        } else {
            next = paramsText.find(',', i);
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
    return joined.empty() || joined == "?" ? std::string() : "(" + joined + ")";
}

std::vector<TCompletionItem> CodeCompletionItems(const std::string& text, int caretOffset,
                                                 const TFuncCategories& catalogue) {
    const std::vector<TTokenRec> tokens = TokenizeScript(text);
    std::vector<TCompletionItem> items;
    for (std::string& name : CollectVariables(tokens, caretOffset))
        items.push_back({false, std::move(name), {}});
    if (CompletionMode(text, tokens, caretOffset) == TCompletionMode::VariablesAndFunctions)
        for (const TFuncItem* f : CollectFunctions(catalogue))
            items.push_back({true, f->Name, FormatParamsText(f->ParamsText)});
    return items;
}

} // namespace korvane
