// The script editor's options: the defaults from the program options, the dialog, and how an
// editor and later editors get them.
#include "alerts/EditorOptions.h"
#include "alerts/ui/EditorOptionsForm.h"
#include "alerts/ui/ExprLexer.h"
#include "core/FontSubstituting.h"
#include "core/ui/ColorButton.h"
#include "settings/ProgramOptions.h"
#include "settings/TreePrList.h"
#include "support/DialogTestKit.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QListWidget>
#include <QTabWidget>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::Click;
using korvane::test::RunModal;

namespace {

// The program loads the substitutions of its language before it builds its options.
bool SubstitutionsLoaded() {
    // "ENU" loads the English-language substitutions.
    LoadFontSubstitutions("ENU");
    return true;
}

struct EditorOptionsFixture : ::testing::Test {
    // Members initialise in declaration order, so the substitutions are loaded before
    // programOptions builds its option tree.
    bool substituted = SubstitutionsLoaded();
    TProgramOptions programOptions{nullptr};
    // A reference into programOptions; the editor options load from this tree and the dialog
    // writes into it.
    TtreePrList& tree = programOptions.OptionTree();
    TEditorOptions options;
    QsciScintilla editor;

    // The lexer is attached before the options are applied, so Lexer() finds a TExprLexer showing
    // the loaded defaults.
    void SetUp() override {
        options.Load(tree);
        AttachScriptLexer(editor);
        ApplyEditorOptions(options, editor);
    }
    // Assumes the attached lexer is a TExprLexer; the cast result is dereferenced without a check.
    TExprLexer& Lexer() { return *qobject_cast<TExprLexer*>(editor.lexer()); }
    // Picks the attribute of that row in the open dialog and gives it a foreground colour.
    static void Recolour(QDialog* d, int row, const QColor& colour) {
        // The row is selected before the colour is picked, so the colour belongs to that row's
        // attribute.
        d->findChild<QListWidget*>("AttrListBox")->setCurrentRow(row);
        d->findChild<TColorButton*>("ForegroundColorButton")->PickColor(colour);
    }
};

} // namespace

TEST_F(EditorOptionsFixture, LoadsTheDefaultsAndShowsThemInTheEditor) {
    // Attribute index 8 is the future-use identifier checked below.
    ASSERT_EQ(options.AttributeCount(), 11);
    const THighlighterAttibutesDesc& future = options.Attributes(8);
    EXPECT_EQ(future.DisplayName, "Future use identifier");
    EXPECT_EQ(future.Key, "FutureIdentifier");
    // Colours are stored with red in the low byte: 0x0000FF is the red QColor(255, 0, 0) the lexer
    // shows as the paper.
    EXPECT_EQ(future.Background, 0x0000FF);
    // clWindow stays a named colour in the options; the lexer shows it as white.
    EXPECT_EQ(future.Foreground, clWindow);
    EXPECT_EQ(future.Style, fsBold);
    EXPECT_EQ(options.Attributes(0).Foreground, 0x808080);
    EXPECT_EQ(options.Attributes(0).Style, 0);         // the options, not the highlighter, say italic or not
    EXPECT_EQ(options.Font().Name, "Liberation Mono"); // "Courier New" through the font substitution
    EXPECT_EQ(options.Font().Size, 10);
    EXPECT_FALSE(options.CodeParameters);
    EXPECT_FALSE(options.CodeCompletion);

    // Reserved words for the future: bold window-coloured text on red.
    EXPECT_EQ(Lexer().paper(TExprHighlighter::aFuture), QColor(255, 0, 0));
    EXPECT_EQ(Lexer().color(TExprHighlighter::aFuture), QColor(255, 255, 255));
    EXPECT_TRUE(Lexer().font(TExprHighlighter::aFuture).bold());
    EXPECT_FALSE(Lexer().font(TExprHighlighter::aComment).italic());
    EXPECT_EQ(Lexer().font(TExprHighlighter::aText).family(), "Liberation Mono");
}

TEST_F(EditorOptionsFixture, OkKeepsEveryChangedAttributeAndCancelChangesNothing) {
    // EditEditorOptions answering true becomes result 1, and false becomes 0.
    RunModal([&] { return EditEditorOptions(options, editor, tree) ? 1 : 0; },
             [](QDialog* d) {
                 Recolour(d, 0, QColor(1, 2, 3));
                 Recolour(d, 3, QColor(4, 5, 6)); // selecting another stores the first
                 // The italic box applies to the selected row 3, the number attribute, as the tree
                 // key and lexer check below show.
                 d->findChild<QCheckBox*>("ItalicCheckBox")->setChecked(true);
                 d->findChild<QCheckBox*>("CodeCompletionCheckBox")->setChecked(true);
                 Click(d, "OKButton");
             });
    // QColor(1, 2, 3) is stored as 0x030201, with red in the low byte.
    EXPECT_EQ(options.Attributes(0).Foreground, 0x030201);
    EXPECT_EQ(options.Attributes(3).Foreground, 0x060504);
    EXPECT_EQ(options.Attributes(3).Style, fsItalic);
    EXPECT_EQ(options.Attributes(8).Foreground, clWindow); // untouched colours keep their value
    EXPECT_TRUE(options.CodeCompletion);
    // OK writes the changes into the option tree as well as into the options and the lexer.
    EXPECT_EQ(tree.GetColor("ScriptEditorCommentForeground"), 0x030201);
    EXPECT_TRUE(tree.GetBool("ScriptEditorNumberItalic"));
    EXPECT_TRUE(tree.GetBool("ScriptEditorCodeCompletionEnabled"));
    EXPECT_EQ(Lexer().color(TExprHighlighter::aNumber), QColor(4, 5, 6));

    // A copy taken so the cancelled dialog can be compared against it.
    const TEditorOptions before = options;
    const int answer = RunModal([&] { return EditEditorOptions(options, editor, tree) ? 1 : 0; },
                                [](QDialog* d) {
                                    Recolour(d, 1, QColor(9, 9, 9));
                                    Recolour(d, 2, QColor(9, 9, 9));
                                    Click(d, "CancelButton");
                                });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(options.Attributes(1).Foreground, before.Attributes(1).Foreground);
    // After Cancel, the string colour is still 0xFF0000 in the tree, which the lexer shows as blue
    // QColor(0, 0, 255).
    EXPECT_EQ(tree.GetColor("ScriptEditorStringForeground"), 0xFF0000);
    EXPECT_EQ(Lexer().color(TExprHighlighter::aString), QColor(0, 0, 255));
}

TEST_F(EditorOptionsFixture, ANewFontReachesTheEditorAndLaterEditors) {
    QFont chosen;
    RunModal([&] { return EditEditorOptions(options, editor, tree) ? 1 : 0; },
             [&](QDialog* d) {
                 // The timer is queued before the click because the font dialog runs modally
                 // inside it; the lambda runs in that dialog's event loop.
                 QTimer::singleShot(0, d, [&] {
                     auto* fonts = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
                     ASSERT_NE(fonts, nullptr);
                     // Whatever face the platform has; the size is what shows the change.
                     fonts->setCurrentFont(QFont(QStringLiteral("DejaVu Sans Mono"), 14));
                     chosen = fonts->currentFont();
                     fonts->accept();
                 });
                 d->findChild<QPushButton*>("FontButton")->click(); // back once the font is chosen
                 Click(d, "OKButton");
             });
    ASSERT_EQ(chosen.pointSize(), 14);
    EXPECT_EQ(Lexer().font(TExprHighlighter::aComment).family(), chosen.family());
    EXPECT_EQ(Lexer().font(TExprHighlighter::aText).pointSize(), 14);
    EXPECT_EQ(tree.GetFont("ScriptEditorFont").Name, chosen.family().toStdString());

    // A fresh options object loaded from the tree sees size 14, so the chosen font is kept in the
    // tree for later editors.
    TEditorOptions later;
    later.Load(tree);
    EXPECT_EQ(later.Font().Size, 14);
}

TEST_F(EditorOptionsFixture, AppliesOnlyToAttributesOfTheSameName) {
    // A highlighter on its own, to show how ApplyTo matches attributes by display name.
    TExprHighlighter highlighter;
    TEditorOptions renamed = options;
    // "comment" does not match the highlighter's attribute name exactly, so aComment keeps
    // 0x808080 while attribute 2 reaches aText.
    renamed.Attributes(0).DisplayName = "comment"; // names compare exactly
    renamed.Attributes(0).Foreground = 0x123456;
    renamed.Attributes(2).Foreground = 0x654321;
    // A default font description, filled by ApplyTo with the options' font.
    TFontDesc font;
    renamed.ApplyTo(&highlighter, font);
    EXPECT_EQ(highlighter.Attributes()[TExprHighlighter::aComment].Foreground, 0x808080);
    EXPECT_EQ(highlighter.Attributes()[TExprHighlighter::aText].Foreground, 0x654321);
    EXPECT_EQ(font, options.Font());
}
