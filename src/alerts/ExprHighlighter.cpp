/*
 * Tokenises one line at a time for syntax colouring: SetLine resets the position and scans the
 * first token, and each Next scans the one after, until the kind is tkEndOfLine. Scan picks the
 * token kind from its first byte. Words are looked up in a case-insensitive table of the
 * language's names, then among the definition's outputs and parameters. A brace comment left open
 * sets range_ to 1, which SetLine leaves alone, so the caller carries it across lines through
 * Range and SetRange.
 */
#include "alerts/ExprHighlighter.h"

#include "core/Dictionary.h"
#include "platform/TextCase.h"
#include "script/BuiltinCatalogue.h"
#include "script/Signal.h"

#include <unordered_map>

namespace korvane {

namespace {

bool IsAsciiWordChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// The length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
size_t Utf8Length(unsigned char lead) {
    // Examples: 0xE2 gives 3, 0xC3 gives 2, and 0xF8 or above, or a continuation byte such as
    // 0x80, gives 1.
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    if (lead >= 0xE0)
        return lead < 0xF0 ? 3 : 1;
    return lead >= 0xC0 ? 2 : 1;
}

// The language's own names and their kinds, looked up per word while painting: built-ins and
// named constants (with "null" and "P") are identifiers, the other reserved words future ones.
// The built-in table is fixed once registered.
const std::unordered_map<std::string, int, TextCaseHash, TextCaseEqual>& LanguageWords() {
    // Built once on first use. Reserved words go in first, so a built-in or constant with the same
    // name overwrites its entry as an identifier.
    static const auto words = [] {
        std::unordered_map<std::string, int, TextCaseHash, TextCaseEqual> map;
        for (const std::string& w : ReservedWords())
            map[w] = tkFutureWord;
        const TVarSet& builtins = BuiltinFunctions();
        // Only entries that are TexprFunc count among the built-ins.
        for (int i = 0; i < builtins.Count(); ++i)
            if (dynamic_cast<const TexprFunc*>(builtins.Item(i)))
                map[builtins.Item(i)->Name] = tkIdentifier;
        for (const TstdConst& c : StdConstants())
            map[c.Name] = tkIdentifier;
        map["null"] = tkIdentifier;
        map["P"] = tkIdentifier;
        return map;
    }();
    return words;
}

} // namespace

TExprHighlighter::TExprHighlighter() {
    struct TDefault {
        int Term;
        const char* Name;
        TColor Foreground;
        unsigned char Style;
    };
    // A platform default look is black on the window colour.
    const TDefault defaults[AttributeCount] = {
        {90301, "Comment", 0x808080, fsItalic},
        {90302, "String", 0xFF0000, 0},
        {90303, "Text", clBlack, 0},
        {90304, "Number", 0xFF00FF, 0},
        {90305, "Space", clBlack, 0},
        {90306, "Symbol", clBlack, 0},
        {90307, "Reserved Word", clBlack, fsBold},
        {90308, "Identifier", clBlack, fsBold},
        {90309, "Future use identifier", 0x0000FF, fsBold},
        {90310, "Output variable", 0x008000, 0},
        {90311, "Input variable", 0x808000, 0},
    };
    for (const TDefault& d : defaults)
        attributes_.push_back({Dictionary().TextById(d.Term, d.Name), clWindow, d.Foreground, d.Style});
}

const THighlighterAttribute* TExprHighlighter::DefaultAttribute(int index) const {
    // Maps the six indices onto the attribute order, e.g. index 1 to aIdentifier.
    static const TAttribute byIndex[] = {aComment, aIdentifier, aReserved, aString, aSpace, aSymbol};
    return index >= 0 && index < 6 ? &attributes_[byIndex[index]] : nullptr;
}

int TExprHighlighter::AttributeOfKind(int kind) {
    // No token kind maps to aSymbol or aReserved, and tkEndOfLine falls to default (-1), so
    // TokenAttribute gives null at line end.
    switch (kind) {
    case tkComment:
        return aComment;
    case tkText:
        return aText;
    case tkNumber:
        return aNumber;
    case tkSpace:
        return aSpace;
    case tkString:
        return aString;
    case tkIdentifier:
        return aIdentifier;
    case tkFutureWord:
        return aFuture;
    case tkOutputVar:
        return aOutput;
    case tkInputVar:
        return aInput;
    default:
        return -1;
    }
}

bool TExprHighlighter::IsIdentChar(char32_t c) {
    return (c < 128 && IsAsciiWordChar(static_cast<char>(c))) || (c >= 192 && c <= 214) ||
           (c >= 216 && c <= 246) || (c >= 248 && c <= 255);
}

const THighlighterAttribute* TExprHighlighter::TokenAttribute() const {
    const int a = AttributeOfKind(kind_);
    return a < 0 ? nullptr : &attributes_[static_cast<size_t>(a)];
}

void TExprHighlighter::SetLine(std::string_view line, int lineNumber) {
    line_ = line;
    lineNumber_ = lineNumber;
    // range_ is left as the previous line ended it, so an open brace comment continues.
    pos_ = 0;
    Next();
}

void TExprHighlighter::Next() {
    start_ = pos_;
    // Inside an open brace comment nothing else is recognised until a '}' is found.
    if (range_ == 1) {
        ContinueBraceComment();
        return;
    }
    range_ = 0;
    Scan();
}

void TExprHighlighter::LineBreak() {
    kind_ = tkSpace;
    // CR LF is one space token; a lone CR or LF is one byte.
    if (At(pos_) == '\r' && At(pos_ + 1) == '\n')
        pos_ += 2;
    else
        ++pos_;
}

void TExprHighlighter::ContinueBraceComment() {
    const char c = At(pos_);
    if (c == '\0') {
        kind_ = tkEndOfLine;
        return;
    }
    if (c == '\n' || c == '\r') {
        LineBreak();
        return;
    }
    kind_ = tkComment;
    while (At(pos_) != '\0' && At(pos_) != '\n' && At(pos_) != '\r') {
        // The '}' belongs to the comment token; without one the token runs to the line break and
        // range_ stays 1.
        if (At(pos_++) == '}') {
            range_ = 0;
            return;
        }
    }
}

void TExprHighlighter::Scan() {
    const char c = At(pos_);
    const auto u = static_cast<unsigned char>(c);
    if (c == '\0') {
        kind_ = tkEndOfLine;
    } else if (c == '\n' || c == '\r') {
        LineBreak();
    } else if (u <= 32) {
        kind_ = tkSpace;
        // Any byte up to 32 other than a line break, so tabs and control characters join one space
        // token.
        while (At(pos_) != '\0' && static_cast<unsigned char>(At(pos_)) <= 32 && At(pos_) != '\n' &&
               At(pos_) != '\r')
            ++pos_;
    } else if (c == '\'') {
        kind_ = tkString;
        ++pos_;
        // Right after the opening quote a doubled quote is skipped, so '''a' is one token; an
        // empty '' ends at its second quote.
        if (At(pos_) == '\'' && At(pos_ + 1) == '\'')
            pos_ += 2;
        while (At(pos_) != '\0' && At(pos_) != '\'' && At(pos_) != '\n' && At(pos_) != '\r')
            ++pos_;
        if (At(pos_) != '\0')
            ++pos_; // the closing quote, or the line break that ended it
    } else if (c == '/') {
        if (At(pos_ + 1) == '/') {
            kind_ = tkComment;
            while (At(pos_) != '\0' && At(pos_) != '\n' && At(pos_) != '\r')
                ++pos_;
        } else {
            kind_ = tkText;
            ++pos_;
        }
    } else if (c >= '0' && c <= '9') {
        kind_ = tkNumber;
        ++pos_;
        // Digits, dots and E in any order: 1.5e3 is one token, while 1e-3 splits at the minus.
        while ((At(pos_) >= '0' && At(pos_) <= '9') || At(pos_) == '.' || At(pos_) == 'E' || At(pos_) == 'e')
            ++pos_;
    } else if (IsAsciiWordChar(c)) {
        while (IsAsciiWordChar(At(pos_)))
            ++pos_;
        // Words are ASCII only; an accented letter ends the word and becomes its own text token.
        kind_ = ClassifyWord(line_.substr(start_, pos_ - start_));
    } else if (c == '{') {
        kind_ = tkComment;
        // range_ stays 1 only if no '}' follows on this line.
        range_ = 1;
        ++pos_;
        while (At(pos_) != '\0' && At(pos_) != '\n' && At(pos_) != '\r') {
            if (At(pos_++) == '}') {
                range_ = 0;
                break;
            }
        }
    } else {
        kind_ = tkText;
        // min keeps a sequence cut short by the line end within the line.
        pos_ = std::min(line_.size(), pos_ + Utf8Length(u));
    }
}

int TExprHighlighter::ClassifyWord(std::string_view word) const {
    const auto& words = LanguageWords();
    // Language names are checked first, so a parameter or output named like a built-in is coloured
    // as an identifier.
    if (const auto found = words.find(word); found != words.end())
        return found->second;
    if (IsOutputVar(word))
        return tkOutputVar;
    if (IsInputVar(word))
        return tkInputVar;
    return tkText;
}

bool TExprHighlighter::IsOutputVar(std::string_view word) const {
    if (!definition_)
        return false;
    for (int i = 0; i < definition_->GetOutputCount(); ++i)
        if (SameText(definition_->GetOutputVarName(i), word))
            return true;
    return false;
}

bool TExprHighlighter::IsInputVar(std::string_view word) const {
    if (!definition_)
        return false;
    for (int i = 0; i < definition_->Parameters.Count(); ++i)
        if (SameText(definition_->Parameters.GetItem(i)->Name, word))
            return true;
    return false;
}

} // namespace korvane
