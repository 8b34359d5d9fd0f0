#pragma once
#include <optional>
#include <string>

namespace korvane {

class TSignalProperty;

// The texts a constants check fills: "%VarName%" and "%range%" stand for the parameter's name
// and its bounds.
struct TConstantsTexts {
    std::string Format = "Parameter %VarName% has invalid integer format";
    std::string Range = "Parameter %VarName% mast be in bounds %range%";
};

// Whether a typed value suits the parameter's kind and bounds: none when it does, else the
// message. Integer bounds read "1..100", real bounds "0...1"; the name stands in single quotes.
// Kinds without a check (lists, texts) accept anything. Pure; any thread.
std::optional<std::string> CheckConstantText(const TSignalProperty& parameter, const std::string& text,
                                             const TConstantsTexts& texts);

} // namespace korvane
