#pragma once
#include "settings/ColorConstants.h"

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

class TSignal;

// What the script highlighter reports for a token.
enum ExprTokenKind {
    tkComment = 0,
    tkText = 1,
    tkEndOfLine = 2,
    tkNumber = 3,
    tkSpace = 4,
    tkString = 5,
    tkIdentifier = 7, // built-in function, named constant, "null" or "P"
    tkFutureWord = 8, // reserved for future use
    tkOutputVar = 9,
    tkInputVar = 10,
};

// Style bits of an attribute.
enum : unsigned char { fsBold = 1, fsItalic = 2, fsUnderline = 4 };

// The look of one token class: Windows colour values and style bits.
struct THighlighterAttribute {
    std::string Name; // the display name; the editor options find the attribute by it
    TColor Background = clWindow;
    TColor Foreground = clBlack;
    unsigned char Style = 0;
};

// Scans script text one line at a time into tokens of ExprTokenKind. A brace comment that a line
// leaves open is carried to the next line as the range (1). Text is UTF-8; a character beyond
// ASCII is one text token. Main thread.
class TExprHighlighter {
public:
    // The eleven attributes in the order the editor options list them.
    enum TAttribute {
        aComment,
        aString,
        aText,
        aNumber,
        aSpace,
        aSymbol,
        aReserved,
        aIdentifier,
        aFuture,
        aOutput,
        aInput,
        AttributeCount
    };

    TExprHighlighter();

    // Parameter names and output VarNames of the definition are coloured; null for none.
    void SetDefinition(const TSignal* definition) { definition_ = definition; }
    const TSignal* Definition() const { return definition_; }

    std::vector<THighlighterAttribute>& Attributes() { return attributes_; }
    const std::vector<THighlighterAttribute>& Attributes() const { return attributes_; }
    // 0 Comment, 1 Identifier, 2 Reserved Word, 3 String, 4 Space, 5 Symbol; else null.
    const THighlighterAttribute* DefaultAttribute(int index) const;
    // The attribute index of a token kind; -1 for the end of line.
    static int AttributeOfKind(int kind);
    // ASCII letters, digits, "_" and the accented Latin-1 letters.
    static bool IsIdentChar(char32_t c);
    static std::string LanguageName() { return "Script file"; }

    int Range() const { return range_; }
    void SetRange(int range) { range_ = range; }
    void ResetRange() { range_ = 0; }

    // Takes the line (kept by reference until the next SetLine) and scans its first token.
    void SetLine(std::string_view line, int lineNumber);
    void Next();
    bool AtEndOfLine() const { return kind_ == tkEndOfLine; }
    std::string_view Token() const { return line_.substr(start_, pos_ - start_); }
    int TokenPos() const { return static_cast<int>(start_); }
    int TokenKind() const { return kind_; }
    const THighlighterAttribute* TokenAttribute() const;
    int LineNumber() const { return lineNumber_; }

private:
    char At(size_t i) const { return i < line_.size() ? line_[i] : '\0'; }
    void Scan();
    void ContinueBraceComment();
    void LineBreak();
    int ClassifyWord(std::string_view word) const;
    bool IsOutputVar(std::string_view word) const;
    bool IsInputVar(std::string_view word) const;

    std::vector<THighlighterAttribute> attributes_;
    const TSignal* definition_ = nullptr;
    std::string_view line_;
    int lineNumber_ = 0;
    size_t pos_ = 0;
    size_t start_ = 0;
    int kind_ = tkEndOfLine;
    int range_ = 0;
};

} // namespace korvane
