#pragma once
#include <string>

namespace korvane {

class TFuncCategories;
class TFuncItem;

// The catalogued function whose call holds the caret, and the caret's argument (0-based).
struct TCallAtCaret {
    const TFuncItem* Function = nullptr;
    int Argument = -1;
};

// Looks back from the end of `beforeCaret` (the script up to the caret) for the "(" of the call
// it stands in, leaving first a brace comment or a quoted string the caret is in, and skipping
// closed groups; a word of one character before "(" is no function name, the scan goes on
// outwards. No function when the word names none in the catalogue.
TCallAtCaret FindCallAtCaret(const std::string& beforeCaret, const TFuncCategories& catalogue);

// The hint shown for a call: the entry's parameter names joined by ", " ("* No parameters
// expected *" for none), and the byte range of the current argument's name (empty when the
// argument is past the names).
struct TParameterHint {
    std::string Text;
    size_t HighlightStart = 0;
    size_t HighlightEnd = 0;
};
TParameterHint ParameterHint(const std::string& paramsText, int argument);

} // namespace korvane
