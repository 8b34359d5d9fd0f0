#pragma once
#include "settings/FontDesc.h"

#include <string>
#include <vector>

namespace korvane {

class TExprHighlighter;
class TtreePrList;

// The settings of one highlighter attribute as the program options keep them.
struct THighlighterAttibutesDesc {
    std::string DisplayName; // also the name of the matching highlighter attribute
    std::string Key;         // the options are "ScriptEditor" + Key + "Background" and so on
    TColor Background = clWindow;
    TColor Foreground = clBlack;
    unsigned char Style = 0; // bit 0 bold, bit 1 italic, bit 2 underline
};

// The script editor's settings: the look of each highlighter attribute, the editor font and the
// "Code parameters" and "Code completion" switches, loaded from and saved to the "ScriptEditor"
// options. Each editor keeps its own copy. Main thread.
class TEditorOptions {
public:
    // The eleven attributes, the font and the switches as the option tree holds them now.
    void Load(TtreePrList& options);
    void AddAttribute(TtreePrList& options, const std::string& displayName, const std::string& key);
    // Each description's look onto the first highlighter attribute of exactly its name (none
    // skipped otherwise); the editor font becomes the options font.
    void ApplyTo(TExprHighlighter* highlighter, TFontDesc& editorFont) const;
    // Writes every value into its option (current and edited); the file is written later.
    void Save(TtreePrList& options) const;
    void Assign(const TEditorOptions& other) { *this = other; }
    void Clear() { attributes_.clear(); }

    THighlighterAttibutesDesc& Attributes(int index) { return attributes_.at(static_cast<size_t>(index)); }
    const THighlighterAttibutesDesc& Attributes(int index) const {
        return attributes_.at(static_cast<size_t>(index));
    }
    int AttributeCount() const { return static_cast<int>(attributes_.size()); }
    const TFontDesc& Font() const { return font_; }
    void SetFont(const TFontDesc& font) { font_ = font; }

    bool CodeParameters = false;
    bool CodeCompletion = false;

private:
    std::vector<THighlighterAttibutesDesc> attributes_;
    TFontDesc font_;
};

} // namespace korvane
