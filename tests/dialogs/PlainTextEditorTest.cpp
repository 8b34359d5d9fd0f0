// "Edit comments": the comment's look and text in both directions, the defaults mode and the
// values the editor must not lose.
#include "dialogs/DialogsFixture.h"

#include "chart/PlainText.h"
#include "core/ui/ColorButton.h"
#include "dialogs/PlainTextEditor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

using namespace korvane;
using namespace korvane::test;

namespace {

class PlainTextEditorTest : public DialogsTest {
protected:
    // Builds a sample comment: an 11-point italic font in colour 0x0000C0, shown as QColor(0xC0,
    // 0, 0), an opaque background 0xE0FFFF, shown as QColor(0xFF, 0xFF, 0xE0), right alignment and
    // text with a CRLF break.
    std::unique_ptr<TplainText> Comment() {
        auto comment = NewChartObject<TplainText>(TChartObjectContext{}, 0.0, 0.0);
        comment->Font = {"DejaVu Sans", 11, false, true, false, false, TColor(0x0000C0), 1};
        comment->TextColor = TColor(0xE0FFFF);
        comment->Text = "First line\r\nsecond";
        comment->Alignment = TplainText::AlignRight;
        comment->Transparent = false;
        return comment;
    }
    // defaults selects defaults mode. The modal is asserted to be a TPlainTextEditor before it is
    // driven.
    int Open(bool defaults, TplainText* comment, const std::function<void(TPlainTextEditor&)>& drive) {
        return RunModal([&] { return ShowPlainTextEditor(defaults, nullptr, comment); },
                        [&](QDialog* d) {
                            auto* editor = qobject_cast<TPlainTextEditor*>(d);
                            ASSERT_NE(editor, nullptr);
                            drive(*editor);
                        });
    }
};

} // namespace

TEST_F(PlainTextEditorTest, TheCommentComesInAndGoesBackWithTheEdits) {
    auto comment = Comment();
    const int result = Open(false, comment.get(), [](TPlainTextEditor& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Edit comments");
        EXPECT_TRUE(d.Memo->isVisible());
        EXPECT_TRUE(d.Buttons.Default->isVisible());
        // The comment's CRLF appears as a single newline in the text box and is written back as
        // CRLF on OK.
        EXPECT_EQ(d.Memo->toPlainText().toStdString(), "First line\nsecond");
        EXPECT_EQ(d.FontSize->text().toStdString(), "11");
        EXPECT_TRUE(d.ItalicButton->isChecked());
        EXPECT_FALSE(d.BoldButton->isChecked());
        EXPECT_TRUE(d.RightAlign->isChecked());
        EXPECT_EQ(d.FontColorBox->Color(), QColor(0xC0, 0, 0));
        EXPECT_EQ(d.BackColorBox->Color(), QColor(0xFF, 0xFF, 0xE0));
        // Each change shows in the text box at once.
        d.Memo->setPlainText(QStringLiteral("Breakout\nwatch 1.2850"));
        d.BoldButton->click();
        d.CenterAlign->click();
        d.FontColorBox->PickColor(QColor(0, 0x60, 0xC0));
        d.FontSize->setText(QStringLiteral("16"));
        // setText does not emit textEdited in Qt, so the signal is raised by hand for the preview
        // to pick up the new size.
        emit d.FontSize->textEdited(d.FontSize->text());
        EXPECT_TRUE(d.Memo->font().bold());
        EXPECT_EQ(d.Memo->font().pointSize(), 16);
        EXPECT_EQ(d.Memo->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                  Qt::AlignHCenter);
        EXPECT_EQ(d.Memo->palette().color(QPalette::Text), QColor(0, 0x60, 0xC0));
        Shot(&d, "edit-comments");
        Click(&d, "OKButton");
    });
    EXPECT_EQ(result, mrOk);
    // Bold is added while italic is kept. The background was not touched, so TextColor stays
    // 0xE0FFFF. QColor(0, 0x60, 0xC0) is stored as TColor(0xC06000).
    EXPECT_EQ(comment->Text, "Breakout\r\nwatch 1.2850");
    EXPECT_TRUE(comment->Font.Bold);
    EXPECT_TRUE(comment->Font.Italic);
    EXPECT_EQ(comment->Font.Size, 16);
    EXPECT_EQ(comment->Font.Color, TColor(0xC06000));
    EXPECT_EQ(comment->Alignment, TplainText::AlignCentre);
    EXPECT_EQ(comment->TextColor, TColor(0xE0FFFF));
}

TEST_F(PlainTextEditorTest, ValuesTheControlsCannotShowAreKept) {
    auto comment = Comment();
    // Alignment 5 matches none of the three buttons. None is checked, and OK must write 5 back
    // unchanged.
    comment->Alignment = 5;
    Open(false, comment.get(), [](TPlainTextEditor& d) {
        EXPECT_FALSE(d.LeftAlign->isChecked());
        EXPECT_FALSE(d.CenterAlign->isChecked());
        EXPECT_FALSE(d.RightAlign->isChecked());
        // Letters in the size field: the preview and the comment keep the size.
        d.FontSize->setText(QStringLiteral("1x"));
        // "1x" is not a number. The preview stays at 11 points and the comment keeps size 11.
        emit d.FontSize->textEdited(d.FontSize->text());
        EXPECT_EQ(d.Memo->font().pointSize(), 11);
        // Transparent: the background button is off, its colour still taken.
        d.BackColorBox->PickColor(QColor(0x10, 0x20, 0x30));
        // The background colour picked just before turning transparency on is still written, as
        // TColor(0x302010), although the button becomes disabled.
        d.Transparent->click();
        EXPECT_FALSE(d.BackColorBox->isEnabled());
        Click(&d, "OKButton");
    });
    EXPECT_EQ(comment->Alignment, 5);
    EXPECT_EQ(comment->Font.Size, 11);
    EXPECT_TRUE(comment->Transparent);
    EXPECT_EQ(comment->TextColor, TColor(0x302010));
}

TEST_F(PlainTextEditorTest, DefaultsModeAsksAndWritesTheFourOptions) {
    auto scratch = NewChartObject<TplainText>(TChartObjectContext{}, 0.0, 0.0);
    auto drive = [](TPlainTextEditor& d) {
        // Defaults mode hides the text box, the main panel and the set-as-default button.
        EXPECT_FALSE(d.Memo->isVisible());
        EXPECT_FALSE(d.MainPanel->isVisible());
        EXPECT_FALSE(d.Buttons.Default->isVisible());
        d.CenterAlign->click();
        d.UnderlineButton->click();
        d.FontSize->setText(QStringLiteral("14"));
        d.FontColorBox->PickColor(QColor(0x80, 0, 0x80));
        d.BackColorBox->PickColor(QColor(0xF0, 0xF0, 0xF0));
        // Transparency is turned off only if it is on, so the written flag is false whatever the
        // stored default was.
        if (d.Transparent->isChecked())
            d.Transparent->click();
    };
    // Cancel writes nothing.
    const TFontDesc before = Options().GetFont("Comments_Font");
    Open(true, scratch.get(), [&](TPlainTextEditor& d) {
        drive(d);
        Click(&d, "CancelButton");
    });
    EXPECT_EQ(Options().GetFont("Comments_Font"), before);
    EXPECT_TRUE(answered.empty());

    // OK asks first; declined, nothing is written either.
    Open(true, scratch.get(), [&](TPlainTextEditor& d) {
        drive(d);
        // The declined confirmation adds one entry to answered but writes nothing. That entry is
        // why the confirmed one is answered[1].
        AnswerNext(&d, [](QDialog* confirm) { Click(confirm, "CancelBitBtn"); });
        Click(&d, "OKButton");
    });
    EXPECT_EQ(Options().GetFont("Comments_Font"), before);

    Open(true, scratch.get(), [&](TPlainTextEditor& d) {
        Shot(&d, "edit-comments-defaults");
        drive(d);
        AnswerNext(&d, [](QDialog* confirm) { Click(confirm, "OkBitBtn"); });
        Click(&d, "OKButton");
    });
    ASSERT_EQ(answered.size(), 2u);
    EXPECT_EQ(answered[1], "You really want to use these properties by default");
    // Centre alignment is stored as 2 in the option, and the left alignment of the next test as 0.
    EXPECT_EQ(Options().GetInt("Comments_Aligment"), 2);
    EXPECT_FALSE(Options().GetBool("Comments_isTransparent"));
    EXPECT_EQ(Options().GetColor("Comments_TxtBkClr"), TColor(0xF0F0F0));
    const TFontDesc font = Options().GetFont("Comments_Font");
    EXPECT_EQ(font.Size, 14);
    EXPECT_TRUE(font.Underline);
    EXPECT_EQ(font.Color, TColor(0x800080));
    // New comments take them.
    auto next = NewChartObject<TplainText>(TChartObjectContext{}, 0.0, 0.0);
    EXPECT_EQ(next->Alignment, TplainText::AlignCentre);
    EXPECT_EQ(next->Font.Size, 14);
}

TEST_F(PlainTextEditorTest, SetAsDefaultLeavesTheCommentFollowingTheDefaults) {
    auto comment = Comment();
    // Own look is set so the test can show that set-as-default clears it.
    comment->SetOwnLook(true);
    Open(false, comment.get(), [this](TPlainTextEditor& d) {
        d.LeftAlign->click();
        AnswerNext(&d, [](QDialog* confirm) { Click(confirm, "OkBitBtn"); });
        Click(&d, "DefaultlayoutBitBtn");
        EXPECT_TRUE(d.isVisible());
        Click(&d, "CancelButton");
    });
    EXPECT_EQ(Options().GetInt("Comments_Aligment"), 0);
    // The default font size comes from the comment being edited, 11, while left alignment becomes
    // the default alignment.
    EXPECT_EQ(Options().GetFont("Comments_Font").Size, 11);
    EXPECT_FALSE(comment->GetOwnLook());
    // Cancel after set-as-default leaves the comment's text as it was, but the defaults written
    // and the cleared own look remain.
    EXPECT_EQ(comment->Text, "First line\r\nsecond") << "Cancel keeps the text";
}
