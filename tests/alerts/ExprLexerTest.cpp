// The script highlighter inside a QScintilla editor.
#include "alerts/ui/ExprLexer.h"
#include "alerts/ui/EditorOptionsForm.h"
#include "core/FontSubstituting.h"
#include "script/Signal.h"
#include "script/SignalProperty.h"
#include "settings/ProgramOptions.h"
#include "support/DialogTestKit.h"

#include <QListWidget>
#include <QTabWidget>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

using namespace korvane;

namespace {

// Converts a line and index to a document position and reads the style Scintilla stored there; the
// lexer stores the highlighter's attribute indices as styles, which is what the tests compare
// against.
int StyleAt(QsciScintilla& editor, int line, int index) {
    const long pos = editor.positionFromLineIndex(line, index);
    return static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos));
}

void StyleWhole(QsciScintilla& editor) {
    // Styles the whole text at once, with an end of -1 meaning the end of the document, so results
    // do not depend on painting.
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

// Options come from the default program option tree after font substitutions, then are applied to
// the editor to give each style its looks.
TEST(ExprLexer, ShowsEveryTokenKindInTheOptionsLooks) {
    LoadFontSubstitutions("ENU");
    TProgramOptions programOptions(nullptr);
    TEditorOptions options;
    options.Load(programOptions.OptionTree());
    TSignal definition;
    definition.Outputs->AddOutput("").VarName = "Result";
    auto period = std::make_unique<TIntegerSP>();
    period->Name = "Periods";
    definition.Parameters.Add(std::move(period));

    QsciScintilla editor;
    TExprLexer* lexer = AttachScriptLexer(editor);
    // The definition supplies Result as an output and Periods as an input; without it both would
    // be plain text.
    lexer->Highlighter().SetDefinition(&definition);
    ApplyEditorOptions(options, editor);
    editor.resize(520, 200);
    editor.setText("{ Crossing averages }\n"
                   "Result := mov(CLOSE, Periods, S) - 1.5; // smoothed\n"
                   "label := 'up';\n"
                   "FMLVAR(1, a, b);\n");
    StyleWhole(editor);
    struct Case {
        int line, index, style;
    };
    const Case cases[] = {
        {0, 2, TExprHighlighter::aComment},     {1, 0, TExprHighlighter::aOutput},
        {1, 6, TExprHighlighter::aSpace},       {1, 7, TExprHighlighter::aText},
        {1, 10, TExprHighlighter::aIdentifier}, {1, 21, TExprHighlighter::aInput},
        {1, 35, TExprHighlighter::aNumber},     {1, 42, TExprHighlighter::aComment},
        {2, 9, TExprHighlighter::aString},      {3, 0, TExprHighlighter::aFuture},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StyleAt(editor, c.line, c.index), c.style) << c.line << ":" << c.index;
    editor.show();
    korvane::test::Shot(&editor, "script-token-kinds");

    TEditorOptionsForm form;
    form.LoadControls(options);
    form.findChild<QTabWidget*>("PageControl")->setCurrentIndex(2);
    form.findChild<QListWidget*>("AttrListBox")->setCurrentRow(8);
    form.show();
    korvane::test::ExpectTidy(&form);
    korvane::test::Shot(&form, "editor-options-color");
}
