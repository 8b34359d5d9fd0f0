#pragma once
#include "alerts/ExprHighlighter.h"

#include <Qsci/qscilexercustom.h>

class QsciScintilla;

namespace korvane {

class TEditorOptions;

// The script highlighter in a QScintilla editor: one style per attribute (the style number is
// the attribute's index), each line's closing range kept as the line state so that a brace
// comment runs on into the next lines. Main thread.
class TExprLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit TExprLexer(QObject* parent = nullptr);

    TExprHighlighter& Highlighter() { return highlighter_; }
    // Gives the styles the attributes' looks over the base font; call after attributes change.
    void ApplyLooks(const QFont& base);

    const char* language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;

private:
    const THighlighterAttribute* Attribute(int style) const;

    TExprHighlighter highlighter_;
    QFont base_;
};

// Prepares a QScintilla editor for scripts: UTF-8 text and the script lexer, owned by it.
TExprLexer* AttachScriptLexer(QsciScintilla& editor);
// The options' looks onto the editor's script lexer and its font onto the editor.
void ApplyEditorOptions(const TEditorOptions& options, QsciScintilla& editor);

} // namespace korvane
