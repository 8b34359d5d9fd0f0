// Script text through the editor's completion and parameter hints at several caret places: the
// tokens must lie in order inside the text and end in the end token; nothing may crash or hang.
#include "alerts/ScriptCallHint.h"
#include "alerts/ScriptCompletion.h"
#include "fuzz/FuzzSupport.h"
#include "script/BuiltinCatalogue.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    const std::string text = fuzz::Text(data, size);
    static TScriptTokens tokens; // kept between inputs, as the editor keeps it
    const std::vector<TTokenRec>& list = tokens.Tokenize(text);
    if (list.empty() || list.back().Kind != CSTI_EOF)
        std::abort();
    for (size_t i = 0; i + 1 < list.size(); ++i)
        if (list[i].Start < 0 || static_cast<size_t>(list[i].Start) + list[i].Text.size() > text.size() ||
            list[i].Start >= list[i + 1].Start)
            std::abort();
    for (const size_t caret : {size_t{0}, text.size() / 2, text.size()}) {
        CodeCompletionItems(tokens, text, static_cast<int>(caret), FunctionCatalogue());
        const TCallAtCaret call = FindCallAtCaret(text.substr(0, caret), FunctionCatalogue());
        if (call.Function)
            ParameterHint(call.Function->ParamsText, call.Argument);
    }
    return 0;
}
