/*
 * Checks the text typed for a script parameter by the parameter's runtime type. The result is no
 * message when the text is accepted or not checked, and otherwise the format or range template
 * with the parameter's name and bounds substituted. The list-of-integers case is tested first and
 * is never checked.
 */
#include "alerts/ui/ConstantsCheck.h"

#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "core/VarParser.h"
#include "script/SignalProperty.h"

#include <cstdint>

namespace korvane {

namespace {

// The placeholders are the display name in single quotes and the range text, which is empty for
// format messages.
std::string Fill(const std::string& templ, const TSignalProperty& parameter, const std::string& range) {
    TVarParser vars;
    vars.AddVar("VarName", "'" + parameter.DisplayName + "'");
    vars.AddVar("range", range);
    return vars.Substitute(templ);
}

} // namespace

std::optional<std::string> CheckConstantText(const TSignalProperty& parameter, const std::string& typed,
                                             const TConstantsTexts& texts) {
    // Surrounding blanks are trimmed, so they never fail the parse.
    const std::string text = TrimBlanks(typed);
    if (dynamic_cast<const TIntegerInListSP*>(&parameter))
        return std::nullopt;
    if (const auto* integer = dynamic_cast<const TIntegerSP*>(&parameter)) {
        int32_t value = 0;
        if (!TryParseInt(text, value))
            return Fill(texts.Format, parameter, "");
        const auto* bound = dynamic_cast<const TBoundIntegerSP*>(integer);
        // The integer range is written as min..max, for example 1..100.
        if (bound && !bound->InBounds(value))
            return Fill(texts.Range, parameter,
                        std::to_string(bound->MinValue) + ".." + std::to_string(bound->MaxValue));
        return std::nullopt;
    }
    if (const auto* real = dynamic_cast<const TDoubleSP*>(&parameter)) {
        double value = 0;
        if (!TryParseFloat(text, value))
            return Fill(texts.Format, parameter, "");
        const auto* bound = dynamic_cast<const TboundDoubleSP*>(real);
        // The real range uses three dots between its bounds, as FloatToStr writes them.
        if (bound && !bound->InBounds(value))
            return Fill(texts.Range, parameter,
                        FloatToStr(bound->MinValue) + "..." + FloatToStr(bound->MaxValue));
    }
    // A valid real number and any other parameter type pass here.
    return std::nullopt;
}

} // namespace korvane
