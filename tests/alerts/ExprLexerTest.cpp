// The script highlighter inside a QScintilla editor.
#include "alerts/ui/ExprLexer.h"

#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

using namespace korvane;

namespace {

int StyleAt(QsciScintilla& editor, int line, int index) {
    const long pos = editor.positionFromLineIndex(line, index);
    return static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos));
}

void StyleWhole(QsciScintilla& editor) {
    editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
}

} // namespace

TEST(ExprLexer, StylesTokensAndFollowsABraceCommentAcrossLines) {
    QsciScintilla editor;
    AttachScriptLexer(editor);
    editor.setText("a := 1;\nb := 'x';\nc := 2;\n");
    StyleWhole(editor);
    EXPECT_EQ(StyleAt(editor, 0, 5), TExprHighlighter::aNumber);
    EXPECT_EQ(StyleAt(editor, 1, 5), TExprHighlighter::aString);
    EXPECT_EQ(StyleAt(editor, 2, 0), TExprHighlighter::aText);

    // Opening a brace on the first line turns the lines below into comment until "}".
    editor.insertAt("{ ", 0, 0);
    StyleWhole(editor);
    EXPECT_EQ(StyleAt(editor, 1, 0), TExprHighlighter::aComment);
    EXPECT_EQ(StyleAt(editor, 2, 5), TExprHighlighter::aComment);
    editor.insertAt("}", 1, 0);
    StyleWhole(editor);
    EXPECT_EQ(StyleAt(editor, 1, 0), TExprHighlighter::aComment);
    EXPECT_EQ(StyleAt(editor, 2, 0), TExprHighlighter::aText);
    EXPECT_EQ(StyleAt(editor, 2, 5), TExprHighlighter::aNumber);
}
