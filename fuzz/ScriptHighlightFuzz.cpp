// Script text through the editor's highlighter, line by line: every token must lie inside its
// line and move the scan on; nothing may crash or hang.
#include "alerts/ExprHighlighter.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    const std::string text = fuzz::Text(data, size);
    TExprHighlighter highlighter;
    size_t from = 0;
    for (int line = 0; from <= text.size(); ++line) {
        size_t end = text.find('\n', from);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string_view view(text.data() + from, end - from);
        size_t covered = 0;
        for (highlighter.SetLine(view, line); !highlighter.AtEndOfLine(); highlighter.Next()) {
            if (highlighter.Token().empty() || static_cast<size_t>(highlighter.TokenPos()) != covered)
                std::abort();
            covered += highlighter.Token().size();
        }
        if (covered != view.size() && view.find('\0') == std::string_view::npos)
            std::abort();
        if (end == text.size())
            break;
        from = end;
    }
    return 0;
}
