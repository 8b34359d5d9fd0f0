/*
 * Keeps the script editor's look as a list of attribute descriptions plus a font and two switches.
 * Each value is read from and written to its own option, named from "ScriptEditor", the attribute
 * key and a part such as "Foreground" or "Bold". Load builds the list, ApplyTo copies it onto a
 * highlighter's attributes by display name, and Save writes it back.
 */
#include "alerts/EditorOptions.h"

#include "alerts/ExprHighlighter.h"
#include "core/Dictionary.h"
#include "settings/TreePrList.h"

namespace korvane {

namespace {

const char* const FontOption = "ScriptEditorFont";
const char* const CodeParametersOption = "ScriptEditorCodeParametersEnabled";
const char* const CodeCompletionOption = "ScriptEditorCodeCompletionEnabled";

struct TStyleBit {
    const char* Suffix;
    unsigned char Bit;
};
// One boolean option per style bit, so a style of fsBold | fsUnderline (5) is saved as Bold true,
// Italic false, Underline true.
const TStyleBit StyleBits[] = {{"Bold", fsBold}, {"Italic", fsItalic}, {"Underline", fsUnderline}};

std::string OptionName(const std::string& key, const char* part) {
    return "ScriptEditor" + key + part;
}

} // namespace

void TEditorOptions::Load(TtreePrList& options) {
    struct TRow {
        const char* Key;
        int Term;
        const char* Name;
    };
    // Terms and fallback names match the highlighter's defaults, so both sides translate to the
    // same display name and ApplyTo can pair them.
    const TRow rows[] = {
        {"Comment", 90301, "Comment"},
        {"String", 90302, "String"},
        {"Text", 90303, "Text"},
        {"Number", 90304, "Number"},
        {"Space", 90305, "Space"},
        {"Symbol", 90306, "Symbol"},
        {"ReservedWord", 90307, "Reserved Word"},
        {"Identifier", 90308, "Identifier"},
        {"FutureIdentifier", 90309, "Future use identifier"},
        {"OutputVar", 90310, "Output variable"},
        {"InputVar", 90311, "Input variable"},
    };
    // Attributes are appended, not replaced; the list is not cleared here.
    for (const TRow& r : rows)
        AddAttribute(options, Dictionary().TextById(r.Term, r.Name), r.Key);
    font_ = options.GetFont(FontOption);
    CodeParameters = options.GetBool(CodeParametersOption);
    CodeCompletion = options.GetBool(CodeCompletionOption);
}

void TEditorOptions::AddAttribute(TtreePrList& options, const std::string& displayName,
                                  const std::string& key) {
    THighlighterAttibutesDesc d{displayName, key};
    d.Background = options.GetColor(OptionName(key, "Background"));
    d.Foreground = options.GetColor(OptionName(key, "Foreground"));
    // For example, key "Comment" reads "ScriptEditorCommentBold"; each style option that is true
    // is ORed into Style, which starts at 0.
    for (const TStyleBit& s : StyleBits)
        if (options.GetBool(OptionName(key, s.Suffix)))
            d.Style |= s.Bit;
    attributes_.push_back(std::move(d));
}

void TEditorOptions::ApplyTo(TExprHighlighter* highlighter, TFontDesc& editorFont) const {
    if (highlighter)
        for (const THighlighterAttibutesDesc& d : attributes_)
            for (THighlighterAttribute& a : highlighter->Attributes())
                if (a.Name == d.DisplayName) {
                    a.Foreground = d.Foreground;
                    a.Background = d.Background;
                    a.Style = d.Style;
                    break;
                }
    // The font is set even when highlighter is null.
    editorFont = font_;
}

void TEditorOptions::Save(TtreePrList& options) const {
    for (const THighlighterAttibutesDesc& d : attributes_) {
        options.SetColor(OptionName(d.Key, "Background"), d.Background);
        options.SetColor(OptionName(d.Key, "Foreground"), d.Foreground);
        for (const TStyleBit& s : StyleBits)
            options.SetBool(OptionName(d.Key, s.Suffix), (d.Style & s.Bit) != 0);
    }
    options.SetFont(FontOption, font_);
    options.SetBool(CodeParametersOption, CodeParameters);
    options.SetBool(CodeCompletionOption, CodeCompletion);
}

} // namespace korvane
