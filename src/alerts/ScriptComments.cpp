/*
 * Wraps a selection in a brace comment, or strips brace pairs from it in one pass. Example:
 * "a{b}c{d" uncomments to "abc{d". The first pair goes, and the last "{", never closed, stays as
 * text.
 */
#include "alerts/ScriptComments.h"

namespace korvane {

std::string CommentSelection(const std::string& selection) {
    if (selection.empty() || selection.front() == '{' || selection.back() == '}')
        return selection;
    return "{" + selection + "}";
}

bool UncommentSelection(std::string& selection) {
    std::string result;
    result.reserve(selection.size());
    size_t open = std::string::npos; // position of the pending "{" in result
    bool removed = false;
    for (char c : selection) {
        if (c == '{' && open == std::string::npos) {
            open = result.size();
        } else if (c == '}' && open != std::string::npos) {
            result.erase(open, 1);
            open = std::string::npos;
            removed = true;
            continue;
        }
        result += c;
    }
    if (removed)
        selection = std::move(result);
    return removed;
}

} // namespace korvane
