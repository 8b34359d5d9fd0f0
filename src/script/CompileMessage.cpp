#include "script/CompileMessage.h"

#include "core/Dictionary.h"
#include "core/VarParser.h"
#include "script/ScriptErrors.h"

namespace korvane {

std::string CompileMessage(const std::function<void()>& compile) {
    try {
        compile();
        return "";
    } catch (const ESparserError& e) {
        return FillTemplate(ParserErrorText(e.Code()), e.Names(), e.Values());
    } catch (const std::exception&) {
        return ParserErrorText(21);
    }
}

std::string StudiesCompilationErrorText(const std::string& message) {
    return FillTemplate(TranslateById(110023, "Error in studies compilation with message \"%MSG%\""), {"MSG"},
                        {message});
}

} // namespace korvane
