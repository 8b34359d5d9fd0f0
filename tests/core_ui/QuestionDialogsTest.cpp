/*
 * Opens the question, message and symbol dialogs through RunModal, which builds a dialog with the
 * first lambda and hands the shown QDialog to the second, so each test can both work the dialog
 * and read its result code. Button-list windows are reached through NthButton, the symbol picker
 * through the buttons under its mainPanel, and the message form through named buttons, Escape and
 * Ctrl+C. Layout checks compare widget sizes with values worked out here from the form's own font,
 * and each shown dialog also goes through ExpectTidy and Shot.
 */
#include "support/DialogTestKit.h"

#include "core/ui/MessageDlg.h"
#include "core/ui/QuestionDialogs.h"
#include "core/ui/SelfSizingControls.h"
#include "core/ui/SymbolFont.h"
#include "core/ui/Symbols.h"

#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QSet>

using namespace korvane;
using namespace korvane::test;

namespace {

// Sends only a key press, and sends it synchronously, so the dialog's key handling has already run
// when the call returns.
void Press(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &e);
}

// Yields null instead of a button when the dialog is not a TButtonListDialog.
QPushButton* NthButton(QDialog* d, int n) {
    auto* w = dynamic_cast<TButtonListDialog*>(d);
    return w ? w->Buttons().at(n) : nullptr;
}

} // namespace

// Each RunModal opens a fresh window with the same three captions; the result is the zero-based
// index of the clicked button, and both closing the window and pressing Escape give -1.
TEST(QueryWindow, ReturnsThePressedIndexOrMinusOne) {
    const std::vector<std::string> captions = {"Update now", "Later", "Never"};
    auto open = [&] {
        return TQyeryWindow::Execute("New version", "A new version is available.", nullptr, 0, captions);
    };
    EXPECT_EQ(RunModal(open, [](QDialog* d) { NthButton(d, 1)->click(); }), 1);
    EXPECT_EQ(RunModal(open, [](QDialog* d) { NthButton(d, 0)->click(); }), 0);
    EXPECT_EQ(RunModal(open, [](QDialog* d) { d->close(); }), -1);
    EXPECT_EQ(RunModal(open, [](QDialog* d) { Press(d, Qt::Key_Escape); }), -1);
}

// Default index 5 lies past the two buttons, so no button may be the default, while index 1 makes
// the second one default.
TEST(QueryWindow, DefaultIndexOutsideTheListMakesNoDefault) {
    TQyeryWindow w;
    w.Prepare("Question", "Proceed?", 5, {"Yes", "No"});
    w.show();
    for (TlayoutBitBtn* b : w.Buttons())
        EXPECT_FALSE(b->isDefault());
    TQyeryWindow second;
    second.Prepare("Question", "Proceed?", 1, {"Yes", "No"});
    second.show();
    EXPECT_TRUE(second.Buttons()[1]->isDefault());
    EXPECT_EQ(second.windowTitle(), QStringLiteral("Question"));
    EXPECT_EQ(second.Buttons()[0]->text(), QStringLiteral("Yes"));
    // Even a caption as short as "Yes" gets a button at least 50 pixels wide.
    EXPECT_GE(second.Buttons()[0]->width(), 50);
    ExpectTidy(&second);
    Shot(&second, "query");
}

// The first argument picks the icon: kind 4 leaves the image pixmap empty and kind 0 gives it a
// picture, which the two prepared dialogs below check.
TEST(MessageDialog, IconKindsAndResults) {
    auto open = [] {
        return TMessageDialog::Execute(1, "Order", nullptr, 0, {"Retry", "Cancel order"},
                                       "The order was rejected.");
    };
    EXPECT_EQ(RunModal(open, [](QDialog* d) { NthButton(d, 1)->click(); }), 1);
    EXPECT_EQ(RunModal(open, [](QDialog* d) { d->close(); }), -1);

    TMessageDialog plain;
    plain.Prepare(4, "Note", 0, {"OK"}, "Nothing to show.");
    EXPECT_TRUE(plain.Image->pixmap().isNull());
    TMessageDialog warning;
    warning.Prepare(0, "Note", 0, {"OK", "Details"}, "Margin level is low.\nPlease add funds.");
    EXPECT_FALSE(warning.Image->pixmap().isNull());
    // With a two-line message the panel is expected to take exactly the label's size.
    EXPECT_EQ(warning.MsgPanel->size(), warning.MsgLabel->size());
    warning.show();
    ExpectTidy(&warning);
    Shot(&warning, "message-dialog");
}

// A cancelled pick still overwrites the "x" passed in with "+", both in the string and in
// LastSymbol; a clicked button writes its character and returns mrOk.
TEST(Symbols, CancelGivesPlusAndAClickGivesItsCaption) {
    std::string symbol = "x";
    const int cancelled =
        RunModal([&] { return TSymbols::Execute(symbol); }, [](QDialog* d) { Click(d, "CancelButton"); });
    EXPECT_EQ(cancelled, mrCancel);
    EXPECT_EQ(symbol, "+");
    EXPECT_EQ(LastSymbol(), "+");

    const int chosen =
        RunModal([&] { return TSymbols::Execute(symbol); },
                 [](QDialog* d) {
                     auto buttons =
                         d->findChild<QWidget*>(QStringLiteral("mainPanel"))->findChildren<QPushButton*>();
                     // The 65 buttons are the 48 codes 74..121 followed by the 17 codes 161..177,
                     // so index 47 holds the last code of the first range and index 48 the first
                     // code of the second.
                     ASSERT_EQ(buttons.size(), 65);
                     // Each button shows its character's symbol and carries the character.
                     const std::pair<int, int> codes[] = {{0, 74}, {47, 121}, {48, 161}, {64, 177}};
                     for (const auto& [index, code] : codes) {
                         EXPECT_EQ(buttons[index]->property("SymbolCode").toString(), QString(QChar(code)));
                         EXPECT_EQ(buttons[index]->text(), SymbolGlyph(QChar(code)));
                     }
                     EXPECT_EQ(buttons[0]->font().family(), SymbolFont(12).family());
                     // Button 2 carries the third code of the first range, which is why the symbol
                     // expected afterwards is "L".
                     buttons[2]->click();
                 });
    EXPECT_EQ(chosen, mrOk);
    EXPECT_EQ(symbol, "L");
    EXPECT_EQ(LastSymbol(), "L");
    // Closing the picker after a successful pick gives mrCancel and resets the symbol from "L"
    // back to "+".
    EXPECT_EQ(RunModal([&] { return TSymbols::Execute(symbol); }, [](QDialog* d) { d->close(); }), mrCancel);
    EXPECT_EQ(symbol, "+");
}

// Every symbol character has its own symbol, and the installed font draws all of them.
TEST(Symbols, EverySymbolCharacterHasADistinctGlyphInTheInstalledFont) {
    // The family check makes sure the font the metrics measure is the installed one and not a
    // substitute, otherwise inFontUcs4 would be asking a fallback font.
    const QFontMetrics metrics(SymbolFont(12));
    ASSERT_EQ(QFontInfo(SymbolFont(12)).family(), SymbolFont(12).family());
    QSet<QString> seen;
    auto check = [&](int code) {
        const QString glyph = SymbolGlyph(QChar(code));
        // Each code must map to something other than itself, the first code point of its glyph
        // must be in the font, and the set must end with 65 entries, so no two codes share a
        // glyph.
        EXPECT_NE(glyph, QString(QChar(code))) << code;
        EXPECT_TRUE(metrics.inFontUcs4(glyph.toUcs4().value(0))) << code;
        seen.insert(glyph);
    };
    for (int code = 74; code <= 121; ++code)
        check(code);
    for (int code = 161; code <= 177; ++code)
        check(code);
    EXPECT_EQ(seen.size(), 65);
    // Characters outside both ranges are looked up as well: 'A' and 'B' give up and down
    // triangles, and '+' comes back unchanged.
    EXPECT_EQ(SymbolGlyph(QChar('A')), QStringLiteral("▲"));
    EXPECT_EQ(SymbolGlyph(QChar('B')), QStringLiteral("▼"));
    EXPECT_EQ(SymbolGlyph(QChar('+')), QStringLiteral("+"));
}

TEST(Symbols, PickerIsTidy) {
    TSymbols picker;
    picker.Prepare();
    picker.show();
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Select symbol"));
    ExpectTidy(&picker);
    Shot(&picker, "symbols");
}

// Each case gives the expected default button and the result of Escape: Cancel when present,
// otherwise No, and OK alone answers Escape with mrOk; -1 marks a set without a cancel button,
// where Escape is not tried.
TEST(MessageDlg, DefaultAndEscapeButtons) {
    struct Case {
        TMsgDlgButtons buttons;
        const char* defaultName;
        int escape;
    } cases[] = {
        {MsgDlgButtons({mbYes, mbNo, mbCancel}), "Yes", mrCancel},
        {MsgDlgButtons({mbYes, mbNo}), "Yes", mrNo},
        {MsgDlgButtons({mbOK}), "OK", mrOk},
        {MsgDlgButtons({mbOK, mbCancel}), "OK", mrCancel},
        {MsgDlgButtons({mbAbort, mbRetry, mbIgnore}), "Retry", -1},
    };
    for (const Case& c : cases) {
        TMessageForm form("Save changes?", TMsgDlgType::mtConfirmation, c.buttons);
        ASSERT_NE(form.DefaultButton(), nullptr);
        EXPECT_EQ(form.DefaultButton()->objectName(), QString::fromLatin1(c.defaultName));
        EXPECT_TRUE(form.DefaultButton()->isDefault());
        if (c.escape < 0) {
            EXPECT_EQ(form.CancelButton(), nullptr);
            continue;
        }
        const int result =
            RunModal([&] { return form.ShowModal(); }, [](QDialog* d) { Press(d, Qt::Key_Escape); });
        EXPECT_EQ(result, c.escape) << c.defaultName;
    }
    const int yes = RunModal(
        [] {
            return ShowMessageDlg("Close the chart?", TMsgDlgType::mtConfirmation,
                                  MsgDlgButtons({mbYes, mbNo}));
        },
        [](QDialog* d) { Click(d, "Yes"); });
    EXPECT_EQ(yes, mrYes);
}

// The copied text frames title, message and button captions with lines of 27 dashes, ends every
// line with CR LF and follows each caption with three spaces; the form's ClipboardText and the
// system clipboard must agree.
TEST(MessageDlg, CtrlCCopiesTheBoxAsText) {
    TMessageForm form("Please select items to export.", TMsgDlgType::mtWarning,
                      MsgDlgButtons({mbOK, mbCancel}));
    Press(&form, Qt::Key_C, Qt::ControlModifier);
    const QString dashes(27, QLatin1Char('-'));
    const QString expected = dashes + "\r\nWarning\r\n" + dashes + "\r\nPlease select items to export.\r\n" +
                             dashes + "\r\nOK   Cancel   \r\n" + dashes + "\r\n";
    EXPECT_EQ(form.ClipboardText(), expected);
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
}

// Sizes are in dialog units: avg is the mean advance of the 52 letters, and mulDiv rounds
// n*num/den to nearest. With avg 7 and height 16, OK is max(mulDiv(50,7,4)=88, caption width+8)
// wide and mulDiv(14,16,8)=28 high.
TEST(MessageDlg, SizedFromTheAverageCharacterWidth) {
    TMessageForm form("Done.", TMsgDlgType::mtInformation, MsgDlgButtons({mbOK}));
    const QFontMetrics fm(form.font());
    const int avg =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
    const int h = fm.height();
    auto mulDiv = [](int n, int num, int den) { return (n * num + den / 2) / den; };
    auto* ok = form.findChild<QPushButton*>(QStringLiteral("OK"));
    EXPECT_EQ(ok->width(), std::max(mulDiv(50, avg, 4), fm.horizontalAdvance(QStringLiteral("OK")) + 8));
    EXPECT_EQ(ok->height(), mulDiv(14, h, 8));
    EXPECT_EQ(form.Image->geometry(), QRect(mulDiv(8, avg, 4), mulDiv(8, h, 8), 32, 32));
    EXPECT_EQ(form.Message->x(), mulDiv(8, avg, 4) + 32 + mulDiv(10, avg, 4));
    // The expected height adds the 32-pixel image, 10 and 14 vertical units, the latter being the
    // button height, and two 8-unit margins.
    EXPECT_EQ(form.height(), 32 + mulDiv(10, h, 8) + mulDiv(14, h, 8) + 2 * mulDiv(8, h, 8));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Information"));
    form.show();
    ExpectTidy(&form);
    Shot(&form, "message-box");

    // Fifteen repeats make a message long enough that it must wrap to at most half the screen's
    // width and so grow taller than three text lines.
    std::string longText;
    for (int i = 0; i < 15; ++i)
        longText += "The history file of this instrument could not be read. ";
    TMessageForm big(longText, TMsgDlgType::mtError, MsgDlgButtons({mbYes, mbNo, mbCancel, mbHelp}));
    big.show();
    EXPECT_LE(big.Message->width(), big.screen()->geometry().width() / 2);
    EXPECT_GT(big.Message->height(), 3 * h);
    ExpectTidy(&big);
    Shot(&big, "message-box-big");
}
