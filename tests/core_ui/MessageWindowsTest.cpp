/*
 * Checks the modal message windows, error, confirm, information and yes/no alert, through the
 * dialog test kit. The Case table pairs a call that opens each window modally with the buttons to
 * press and the result each must return; closing by the close box always gives mrCancel. The other
 * tests check captions that come from dictionary defaults or translations, minimum sizes, width
 * and wrapping from the text, stretching on resize, CRLF handling and screenshots.
 */
#include "support/DialogTestKit.h"

#include "core/Dictionary.h"
#include "core/ui/MessageWindows.h"
#include "core/ui/QtText.h"
#include "core/ui/SelfSizingControls.h"

#include <QFontMetrics>
#include <QLabel>
#include <QScreen>

using namespace korvane;
using namespace korvane::test;

namespace {

struct Answer {
    const char* button; // null: the close box
    int result;
};

struct Case {
    const char* name;
    std::function<int()> open;
    std::vector<Answer> answers;
};

const std::string message = "Trading service is unavailable.\nAny requests to the broker will not be sent.";

} // namespace

TEST(MessageWindows, ResultsOfButtonsAndCloseBox) {
    // The alert maps OK to mrYes and Cancel to mrNo. The error window has no Cancel button, so it
    // is answered only with OK or the close box.
    const Case cases[] = {
        {"error", [] { return TErrorWindow::Execute(message); }, {{"OkBitBtn", mrOk}, {nullptr, mrCancel}}},
        {"confirm",
         [] { return TConfirmWindow::Execute(message, nullptr); },
         {{"OkBitBtn", mrOk}, {"CancelBitBtn", mrCancel}, {nullptr, mrCancel}}},
        {"information",
         [] { return InformationWindow().ShowModalText(message); },
         {{"OkBitBtn", mrOk}, {"CancelBitBtn", mrCancel}, {nullptr, mrCancel}}},
        {"alert",
         [] { return TAlertDialogYesNo::Execute(message); },
         {{"OkBitBtn", mrYes}, {"CancelBitBtn", mrNo}, {nullptr, mrCancel}}},
    };
    for (const Case& c : cases)
        for (const Answer& a : c.answers) {
            // The callback runs while the modal window is open: it checks the layout, then presses
            // the named button or closes the window.
            const int result = RunModal(c.open, [&](QDialog* d) {
                ExpectTidy(d);
                if (a.button)
                    Click(d, a.button);
                else
                    d->close();
            });
            EXPECT_EQ(result, a.result) << c.name << " " << (a.button ? a.button : "close box");
        }
}

TEST(MessageWindows, CaptionsComeFromTheDictionaryDefaults) {
    TAlertDialogYesNo alert;
    alert.SetText(QStringLiteral("Close all positions?"));
    EXPECT_EQ(alert.windowTitle(), QStringLiteral("Velmora"));
    EXPECT_EQ(alert.OkBitBtn->text(), QStringLiteral("Yes"));
    EXPECT_EQ(alert.CancelBitBtn->text(), QStringLiteral("No"));
    TConfirmWindow confirm;
    confirm.SetText(QStringLiteral("Send the order?"));
    EXPECT_EQ(confirm.windowTitle(), QStringLiteral("Confirm"));
    EXPECT_EQ(confirm.CancelBitBtn->text(), QStringLiteral("Cancel"));
    TErrorWindow error;
    error.SetText(QStringLiteral("Failed"));
    // The error window pads the text with two spaces on each side, and it builds no Cancel button.
    EXPECT_EQ(error.MsgLabel->text(), QStringLiteral("  Failed  "));
    EXPECT_EQ(error.CancelBitBtn, nullptr);
}

// The error window keeps its laid-out size as a minimum, so a resize to 50 x 30 is ignored. The
// confirm window accepts a size 20 x 10 smaller.
TEST(MessageWindows, ErrorWindowKeepsItsLaidOutSizeAsMinimumConfirmWindowDoesNot) {
    QSize errorSize;
    RunModal([] { return TErrorWindow::Execute(message); },
             [&](QDialog* d) {
                 errorSize = d->size();
                 d->resize(50, 30);
                 EXPECT_EQ(d->size(), errorSize);
                 d->close();
             });
    RunModal([] { return TConfirmWindow::Execute(message, nullptr); },
             [&](QDialog* d) {
                 const QSize laidOut = d->size();
                 d->resize(laidOut.width() - 20, laidOut.height() - 10);
                 EXPECT_EQ(d->size(), laidOut - QSize(20, 10));
                 d->close();
             });
}

// A longer text widens the window. Making the shown window 100 wider and 40 taller moves the
// bottom panel down by 40, widens it by 100 and widens the message label.
TEST(MessageWindows, WidthFollowsTheTextAndResizingStretchesTheMessage) {
    TConfirmWindow w;
    w.SetText(QStringLiteral("Short"));
    const int narrow = w.width();
    w.SetText(QStringLiteral("A somewhat longer confirmation text than before"));
    EXPECT_GT(w.width(), narrow);
    w.show();
    ExpectTidy(&w);
    const QRect label = w.MsgLabel->geometry();
    const QRect bottom = w.BottomPanel->geometry();
    w.resize(w.width() + 100, w.height() + 40);
    EXPECT_EQ(w.BottomPanel->y(), bottom.y() + 40);
    EXPECT_EQ(w.BottomPanel->width(), bottom.width() + 100);
    EXPECT_GT(w.MsgLabel->width(), label.width());
    ExpectTidy(&w);
}

// Twelve repetitions cannot fit on one line, so the label wraps within half the screen width and
// grows beyond three lines.
TEST(MessageWindows, LongMessageWrapsWithinHalfTheScreen) {
    TErrorWindow w;
    const QString longText = QString("The connection to the trading server was lost ").repeated(12);
    w.SetText(longText);
    w.show();
    const int half = w.screen()->geometry().width() / 2;
    EXPECT_LE(w.MsgLabel->width(), half);
    EXPECT_GT(w.MsgLabel->height(), 3 * QFontMetrics(w.MsgLabel->font()).height());
    ExpectTidy(&w);
    Shot(&w, "error-long");
}

TEST(MessageWindows, Screenshots) {
    TErrorWindow error;
    error.SetText(ToQ(message));
    error.show();
    Shot(&error, "error");
    TConfirmWindow confirm;
    confirm.SetText(QStringLiteral("Buy 100,000 EUR/USD at 1.0842?"));
    confirm.show();
    Shot(&confirm, "confirm");
    TAlertDialogYesNo alert;
    alert.SetText(QStringLiteral("Close all open positions?"));
    alert.show();
    Shot(&alert, "alert");
    InformationWindow().SetText(QStringLiteral("Your password was changed."));
    InformationWindow().show();
    Shot(&InformationWindow(), "information-window");
    for (QWidget* w : {static_cast<QWidget*>(&error), static_cast<QWidget*>(&confirm),
                       static_cast<QWidget*>(&alert), static_cast<QWidget*>(&InformationWindow())})
        ExpectTidy(w);
}

TEST(MessageWindows, WindowsLineBreaksShowAsPlainLineBreaks) {
    TErrorWindow w;
    w.SetText(QStringLiteral(
        "\r\nTrading service is unavailable.\r\nAny requests to the broker will not be sent.\r\n"
        "Please wait a few minutes and try again.\r\nIf the problem persists, please contact "
        "technical support.\r\n"));
    w.show();
    // The blanks the error window puts around the text keep the outer line breaks as lines.
    EXPECT_EQ(w.MsgLabel->height(), 6 * (QFontMetrics(w.MsgLabel->font()).height() + 4));
    ExpectTidy(&w);
    Shot(&w, "error-crlf");
}

// Dictionary terms replace the default caption and button text. The button grows past the width of
// its new text. Clearing the dictionary afterwards brings the defaults back for later tests.
TEST(MessageWindows, TranslatedCaptionsResizeTheButtons) {
    Dictionary().AddTerm(1, "ButtonOk", "Confirm and send the order");
    Dictionary().AddTerm(2, "ConfirmWindowCaption", "Order confirmation");
    TConfirmWindow w;
    w.SetText(QStringLiteral("Sell 10,000 USD/JPY?"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Order confirmation"));
    EXPECT_EQ(w.OkBitBtn->text(), QStringLiteral("Confirm and send the order"));
    EXPECT_GT(w.OkBitBtn->width(), QFontMetrics(w.OkBitBtn->font()).horizontalAdvance(w.OkBitBtn->text()));
    w.show();
    ExpectTidy(&w);
    Shot(&w, "confirm-translated");
    Dictionary().Clear();
}
