/*
 * Adapts the script highlighter to QScintilla's custom-lexer interface. Each highlighter attribute
 * index doubles as a Scintilla style number, so colours, papers and fonts are looked up by index,
 * and styles outside the table fall back to the base lexer. styleText re-tokenizes line by line
 * from the first touched line. It stores each line's closing highlighter range as the Scintilla
 * line state, so a later pass can resume inside a comment. ApplyLooks must run after the
 * highlighter's attributes change; ApplyEditorOptions calls it through the editor's attached
 * lexer.
 */
#include "alerts/ui/ExprLexer.h"

#include "alerts/EditorOptions.h"
#include "core/ui/QtText.h"
#include "gridbase/GridFonts.h"

#include <Qsci/qsciscintilla.h>

namespace korvane {

// The base font stays a 10-point monospace face until ApplyLooks replaces it.
TExprLexer::TExprLexer(QObject* parent)
    : QsciLexerCustom(parent), base_(ToQFont(TFontDesc{"Monospace", 10})) {}

const char* TExprLexer::language() const {
    return "Script file";
}

// Null for any style outside the attribute table, which lets each caller fall back to the
// QScintilla defaults.
const THighlighterAttribute* TExprLexer::Attribute(int style) const {
    const auto& a = highlighter_.Attributes();
    return style >= 0 && style < static_cast<int>(a.size()) ? &a[static_cast<size_t>(style)] : nullptr;
}

QString TExprLexer::description(int style) const {
    const THighlighterAttribute* a = Attribute(style);
    return a ? ToQ(a->Name) : QString();
}

QColor TExprLexer::defaultColor(int style) const {
    const THighlighterAttribute* a = Attribute(style);
    return a ? ToQColor(a->Foreground) : QsciLexerCustom::defaultColor(style);
}

QColor TExprLexer::defaultPaper(int style) const {
    const THighlighterAttribute* a = Attribute(style);
    return a ? ToQColor(a->Background) : QsciLexerCustom::defaultPaper(style);
}

QFont TExprLexer::defaultFont(int style) const {
    QFont f = base_;
    if (const THighlighterAttribute* a = Attribute(style)) {
        // Each flag is tested on the attribute's style bitmask; a style with no attribute keeps
        // the plain base font.
        f.setBold(a->Style & fsBold);
        f.setItalic(a->Style & fsItalic);
        f.setUnderline(a->Style & fsUnderline);
    }
    return f;
}

void TExprLexer::ApplyLooks(const QFont& base) {
    base_ = base;
    setDefaultFont(base);
    // The editor's overall background comes from the space attribute, so the area past the text
    // matches blank tokens.
    setDefaultPaper(defaultPaper(TExprHighlighter::aSpace));
    for (int s = 0; s < TExprHighlighter::AttributeCount; ++s) {
        setColor(defaultColor(s), s);
        setPaper(defaultPaper(s), s);
        setFont(defaultFont(s), s);
    }
}

void TExprLexer::styleText(int start, int end) {
    QsciScintilla* ed = editor();
    if (!ed)
        return;
    const auto doc =
        reinterpret_cast<const char*>(ed->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    const long length = ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const int lines = ed->lines();
    int line = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    highlighter_.SetRange(
        line > 0 ? static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, line - 1)) : 0);
    long from = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    startStyling(static_cast<int>(from));
    for (; line < lines; ++line) {
        const long to =
            line + 1 < lines ? ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1) : length;
        // The slice runs to the next line's start, so line-end characters are included; the last
        // line runs to the document length.
        highlighter_.SetLine(std::string_view(doc + from, static_cast<size_t>(to - from)), line);
        // Each token's byte length advances the styling position, so the tokens must cover the
        // slice exactly.
        for (; !highlighter_.AtEndOfLine(); highlighter_.Next())
            setStyling(static_cast<int>(highlighter_.Token().size()),
                       TExprHighlighter::AttributeOfKind(highlighter_.TokenKind()));
        // The old state is read before it is overwritten so the loop can tell whether this line's
        // closing range changed.
        const long before = ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, line);
        ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, highlighter_.Range());
        from = to;
        // Past the asked end, go on only while an opened or closed brace comment changes the
        // lines below.
        if (to >= end && before == highlighter_.Range())
            break;
    }
}

TExprLexer* AttachScriptLexer(QsciScintilla& editor) {
    editor.setUtf8(true);
    auto* lexer = new TExprLexer(&editor);
    editor.setLexer(lexer);
    return lexer;
}

void ApplyEditorOptions(const TEditorOptions& options, QsciScintilla& editor) {
    TFontDesc font;
    auto* lexer = qobject_cast<TExprLexer*>(editor.lexer());
    // Without a script lexer only the font is taken from the options, and the highlighter argument
    // is null.
    options.ApplyTo(lexer ? &lexer->Highlighter() : nullptr, font);
    const QFont qfont = ToQFont(font);
    if (lexer)
        lexer->ApplyLooks(qfont);
    editor.setFont(qfont);
}

} // namespace korvane
