/*
 * Finds the call the caret stands in within the script text up to the caret, and which argument
 * the caret is at, then builds the parameter hint for it. FindCallAtCaret first runs forward to
 * learn whether the text ends inside a quoted string or a brace comment. It then runs backward
 * from the caret with that state, counting commas at its own level until it meets an unmatched "("
 * preceded by a name.
 */
#include "alerts/ScriptCallHint.h"

#include "alerts/ScriptCompletion.h"
#include "script/FuncCategories.h"

namespace korvane {

namespace {

enum class TLexState { Code, String, Comment };

// Non-ASCII bytes count as letters: the highlighter's identifiers take accented letters.
bool IsWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_';
}

} // namespace

TCallAtCaret FindCallAtCaret(const std::string& beforeCaret, const TFuncCategories& catalogue) {
    TLexState state = TLexState::Code;
    char quote = 0;
    for (char c : beforeCaret) {
        if (state == TLexState::Code) {
            if (c == '"' || c == '\'') {
                state = TLexState::String;
                quote = c;
            } else if (c == '{') {
                state = TLexState::Comment;
            }
        } else if (state == TLexState::String ? c == quote : c == '}') {
            state = TLexState::Code;
        }
    }
    int depth = 0;
    int argument = 0;
    // Example: "MA(X(1,2), " scanned backward. The ")" opens a closed group at depth 1, its comma
    // is ignored and its "(" closes it. The next comma makes argument 1, and the "(" before it
    // finds "MA".
    for (int i = static_cast<int>(beforeCaret.size()) - 1; i >= 0; --i) {
        const char c = beforeCaret[static_cast<size_t>(i)];
        if (state == TLexState::String) {
            if (c == quote)
                state = TLexState::Code;
        } else if (state == TLexState::Comment) {
            if (c == '{')
                state = TLexState::Code;
        } else if (depth > 0) {
            depth += c == ')' ? 1 : c == '(' ? -1 : 0;
        } else if (c == ')') {
            depth = 1;
        } else if (c == '"' || c == '\'') {
            state = TLexState::String;
            quote = c;
        } else if (c == '}') {
            state = TLexState::Comment;
        } else if (c == ',') {
            ++argument;
        } else if (c == '(') {
            // Spaces between the name and "(" are allowed, as in "MA (x".
            int end = i;
            while (end > 0 && beforeCaret[static_cast<size_t>(end) - 1] == ' ')
                --end;
            int start = end;
            while (start > 0 && IsWordChar(beforeCaret[static_cast<size_t>(start) - 1]))
                --start;
            if (end - start >= 2)
                return {catalogue.FindFunction(
                            beforeCaret.substr(static_cast<size_t>(start), static_cast<size_t>(end - start))),
                        argument};
            i = start; // the scan goes on before the short word
        }
    }
    // No unmatched "(" before the caret: no function and argument -1.
    return {};
}

TParameterHint ParameterHint(const std::string& paramsText, int argument) {
    if (paramsText.empty())
        return {"* No parameters expected *"};
    TParameterHint hint;
    const std::vector<std::string> names = SplitParamsText(paramsText);
    for (size_t i = 0; i < names.size(); ++i) {
        if (i)
            hint.Text += ", ";
        // An argument of -1, or one past the last name, never matches and leaves the empty range
        // 0..0. Example: "\"A\",\"B\"" at argument 1 gives "A, B" with the range 3..4.
        if (static_cast<int>(i) == argument) {
            hint.HighlightStart = hint.Text.size();
            hint.HighlightEnd = hint.Text.size() + names[i].size();
        }
        hint.Text += names[i];
    }
    return hint;
}

} // namespace korvane
