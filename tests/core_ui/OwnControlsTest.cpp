// The decimal edit, the vetoable list box, the page control's extra text, the URL opener and
// the grid menu item, driven on the offscreen platform.
#include "core/UrlOpener.h"
#include "core/ui/AdvListBox.h"
#include "core/ui/CurrencyMaskEdit.h"
#include "core/ui/DvPageControl.h"
#include "core/ui/PvlUrl.h"
#include "core/ui/ToolbarItems.h"
#include "support/DialogTestKit.h"
#include "support/ErrorText.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QUrl>
#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Sends only a key press, which is enough for the edit and list behaviour checked here.
void Type(QWidget* w, const QString& text, int key = 0) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

// selStart -1 means no selection: the caret is set to caret instead.
struct EditCase {
    QString text;
    int caret, selStart, selLength;
    QString typed;
    QString expected;
    int expectedCaret; // -1: not checked
};

} // namespace

// With two decimals and a comma, 1234.5 is shown as "1234,50". A value that rounds to zero keeps
// its sign, so -0.004 shows "-0,00".
TEST(CurrencyMaskEdit, ValueTextsAndTheInvalidFlag) {
    TCurrencyMaskEditACT edit;
    edit.SetAfterPoint(2);
    edit.SetDcmSeparator(QLatin1Char(','));
    edit.SetValue(1234.5);
    EXPECT_EQ(edit.text(), QStringLiteral("1234,50"));
    EXPECT_DOUBLE_EQ(edit.Value(), 1234.5);
    edit.SetValue(-0.004);
    EXPECT_EQ(edit.text(), QStringLiteral("-0,00"));

    // With SetNeUmnichat on, zero shows as an empty text, which reads back as 0 without setting
    // the invalid flag.
    edit.SetNeUmnichat(true);
    edit.SetValue(0);
    EXPECT_EQ(edit.text(), QString());
    EXPECT_EQ(edit.Value(), 0);
    EXPECT_FALSE(edit.Invalid());

    // Text that is not a number reads as 0 and sets Invalid; valid text clears the flag again.
    edit.setText(QStringLiteral("12a"));
    EXPECT_EQ(edit.Value(), 0);
    EXPECT_TRUE(edit.Invalid());
    edit.setText(QStringLiteral("7,25"));
    EXPECT_DOUBLE_EQ(edit.Value(), 7.25);
    EXPECT_FALSE(edit.Invalid());
}

TEST(CurrencyMaskEdit, TypingKeepsTheNumberShape) {
    // BeforePoint 3, AfterPoint 2, mark ",".
    const EditCase cases[] = {
        {"12,50", 1, -1, 0, ".", "12,50", 3},   // a second mark only moves the caret behind the first
        {"12,50", 4, -1, 0, ",", "12,50", 4},   // right of the mark: nothing happens
        {"123,45", 1, -1, 0, "7", "123,45", 1}, // a fourth integer digit
        {"123,45", 1, 0, 1, "7", "723,45", 1},  // unless an integer digit is selected
        {"123", 3, -1, 0, "4", "123", 3},       // no mark: three characters take no more
        {"123", 3, 0, 1, "4", "123", -1},       // selection or not
        {"12", 2, -1, 0, "-", "12", 2},         // "-" only at the start
        {"12", 0, -1, 0, "-", "-12", 1},
        {"12", 2, -1, 0, "x", "12", 2},
        {"12345", 5, -1, 0, ".", "123,45", 4}, // the mark goes to BeforePoint
        {"1", 1, -1, 0, ",", "1,", 2},
        {"123", 0, -1, 0, ".", "1,23", 2},  // at most AfterPoint digits behind the mark
        {"1,25", 4, -1, 0, "3", "1,25", 4}, // the decimals are full
        {"1,25", 4, 2, 2, "3", "1,3", 3},   // unless some are selected
        {"1,2", 3, -1, 0, "3", "1,23", 4},
    };
    // Each case starts from a fresh edit with three integer digits, two decimals and a comma, then
    // types one character at the chosen caret or over the chosen selection.
    for (const EditCase& c : cases) {
        TCurrencyMaskEditACT edit;
        edit.SetAfterPoint(2);
        edit.SetBeforePoint(3);
        edit.SetDcmSeparator(QLatin1Char(','));
        edit.setText(c.text);
        if (c.selStart >= 0)
            edit.setSelection(c.selStart, c.selLength);
        else
            edit.setCursorPosition(c.caret);
        Type(&edit, c.typed);
        EXPECT_EQ(edit.text(), c.expected) << c.text.toStdString() << " + " << c.typed.toStdString();
        if (c.expectedCaret >= 0) {
            EXPECT_EQ(edit.cursorPosition(), c.expectedCaret)
                << c.text.toStdString() << " + " << c.typed.toStdString();
        }
    }
    // An edit with default settings still handles Backspace, which deletes the character before
    // the caret.
    TCurrencyMaskEditACT edit;
    edit.setText(QStringLiteral("12"));
    Type(&edit, QStringLiteral("\b"), Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("1"));
}

// Focus rewrites "5" in the full shape "5.00" and selects the decimals, so typing replaces them.
TEST(CurrencyMaskEdit, FocusRewritesTheTextAndSelectsTheDecimals) {
    TCurrencyMaskEditACT edit;
    edit.SetAfterPoint(2);
    edit.SetDcmSeparator(QLatin1Char('.'));
    edit.setText(QStringLiteral("5"));
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &in);
    EXPECT_EQ(edit.text(), QStringLiteral("5.00"));
    EXPECT_EQ(edit.selectedText(), QStringLiteral("00"));

    // Value has flagged this text as invalid, and focus then leaves it unchanged.
    edit.setText(QStringLiteral("5x"));
    edit.Value(); // sets the flag
    QApplication::sendEvent(&edit, &in);
    EXPECT_EQ(edit.text(), QStringLiteral("5x")); // left as typed
}

// The handler is asked before each change and can refuse it. The refused move to 1 leaves no
// selection, -1, so the second request is also asked from -1.
TEST(AdvListBox, VetoedChangesLeaveTheSelection) {
    TAdvListBox list;
    list.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    list.resize(120, 90);
    list.show();
    std::vector<std::pair<int, int>> asked;
    bool allow = false;
    list.onChandeIndex = [&](TAdvListBox*, int from, int to, bool& can) {
        asked.emplace_back(from, to);
        can = allow;
    };
    list.SetItemIndex(1);
    EXPECT_EQ(list.ItemIndex(), -1);
    allow = true;
    list.SetItemIndex(2);
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{-1, 1}, {-1, 2}}));

    int presses = 0;
    // This handler vetoes user selection changes: the mouse press and the Up key are each asked
    // once and both refused, so the index stays 2.
    list.onBeforeSellChanged = [&](TAdvListBox*, bool& can) {
        ++presses;
        can = false;
    };
    const QPoint first = list.visualItemRect(list.item(0)).center();
    QMouseEvent click(QEvent::MouseButtonPress, first, list.viewport()->mapToGlobal(first), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &click);
    Type(&list, QString(), Qt::Key_Up);
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(presses, 2);

    // Without the handler, Up moves from 2 to 1.
    list.onBeforeSellChanged = nullptr;
    Type(&list, QString(), Qt::Key_Up);
    EXPECT_EQ(list.ItemIndex(), 1);
}

// The tab height is the default font's bounding height of "|9" plus 8. At 520 wide the full extra
// text fits.
TEST(DvPageControl, ExtraTextShowsWhatFits) {
    TdvPageControl pages;
    pages.addTab(new QLabel(QStringLiteral("quotes")), QStringLiteral("Quotes"));
    pages.addTab(new QLabel(QStringLiteral("trades")), QStringLiteral("Open positions"));
    pages.SetAddText(QStringLiteral("Server time 12:30:05"));
    pages.SetAddtextShort(QStringLiteral("12:30"));
    pages.resize(520, 160);
    pages.show();
    EXPECT_EQ(pages.TabHeight(), QFontMetrics(QFont()).boundingRect(QStringLiteral("|9")).height() + 8);
    EXPECT_EQ(pages.ShownText(), QStringLiteral("Server time 12:30:05"));
    Shot(&pages, "page-control-wide");

    // Narrowed to the end of the tabs plus 6, the short text's width plus 20, the short form is
    // shown. A short form that does not fit leaves an empty text.
    const int tabsEnd = pages.tabBar()->tabRect(1).right() + 6;
    pages.resize(tabsEnd + QFontMetrics(pages.font()).horizontalAdvance(QStringLiteral("12:30")) + 20, 160);
    EXPECT_EQ(pages.ShownText(), QStringLiteral("12:30"));
    pages.SetAddtextShort(QStringLiteral("Server time short but still too long"));
    EXPECT_EQ(pages.ShownText(), QString()); // only the blank strip
}

namespace {

// Receives URLs in place of a browser, so the test can read what was opened.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls.append(url); }
};

} // namespace

TEST(PvlUrl, OpensThroughTheDesktopHandler) {
    UrlCatcher catcher;
    // Registering the catcher for https makes QDesktopServices pass such URLs to its Open slot.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
    BindUrlOpenerToDesktop();
    // The quotes survive the trip: the fully decoded query matches the original.
    EXPECT_TRUE(OpenUrlInBrowser("https://reports.example/r?ssi=1&a=\"x\""));
    TpvlUrl bad;
    bad.Url = "no scheme at all";
    // A string with no scheme is refused. Execute throws std::runtime_error with this message, and
    // OpenUrlInBrowser returns false; only the https URL reaches the catcher.
    EXPECT_EQ(ErrorText<std::runtime_error>([&] { bad.Execute(); }), "Couldn't launch default browser");
    EXPECT_FALSE(OpenUrlInBrowser("no scheme at all"));
    SetUrlOpenHandler(nullptr);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].query(QUrl::FullyDecoded), QStringLiteral("ssi=1&a=\"x\""));
}

// Setting only tboSystemFontInPopupEh emits no changed signal; adding tboSmallSizeEh emits one. A
// plain QAction has options 0.
TEST(ToolbarItems, OptionsAndGridItemViews) {
    TTBItemEh item(QStringLiteral("Buy"));
    int changes = 0;
    QObject::connect(&item, &QAction::changed, [&] { ++changes; });
    item.SetOptionsEh(tboSystemFontInPopupEh);
    item.SetOptionsEh(tboSystemFontInPopupEh | tboSmallSizeEh);
    EXPECT_EQ(changes, 1); // only the size option tells the views
    EXPECT_EQ(OptionsEhOf(&item), unsigned(tboSystemFontInPopupEh | tboSmallSizeEh));
    QAction plain(QStringLiteral("plain"));
    EXPECT_EQ(OptionsEhOf(&plain), 0u);

    TTBSubmenuItemEh submenu(QStringLiteral("Charts"));
    int clicks = 0;
    QObject::connect(&submenu, &QAction::triggered, [&] { ++clicks; });
    // With tboNoPopupWindow, Popup triggers the item and records the point instead of showing its
    // menu.
    submenu.SetOptionsEh(tboNoPopupWindow);
    submenu.Popup(QPoint(40, 60));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(submenu.Menu()->isVisible());
    EXPECT_EQ(submenu.PopupPoint(), QPoint(40, 60));

    TTBGridItemEh grid;
    grid.SetColCount(2);
    grid.SetRowCount(2);
    grid.SetCell(0, 0, QStringLiteral("Pair"));
    grid.SetCell(1, 0, QStringLiteral("Lots"));
    grid.SetCell(0, 1, QStringLiteral("EUR/USD"));
    grid.SetCell(1, 1, QStringLiteral("1.5"));
    grid.SetColWidth(0, 90);
    grid.SetColWidth(1, 60);
    // Growing the row count keeps the existing cells and adds empty ones.
    grid.SetRowCount(3);
    EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("1.5"));
    EXPECT_EQ(grid.Cell(1, 2), QString());
    grid.SetCell(0, 2, QStringLiteral("GBP/USD"));
    grid.SetCell(1, 2, QStringLiteral("12"));

    {
        QMenu menu;
        menu.addAction(&grid);
        menu.addAction(QStringLiteral("Close all"));
        menu.popup(QPoint(10, 10));
        // Popping the menu creates one viewer. Its hint is the sum of the column widths, 90+60 =
        // 150, by three rows plus 4.
        ASSERT_EQ(grid.Viewers().size(), 1u);
        TTBGridItemViewerEh* viewer = grid.Viewers()[0];
        EXPECT_EQ(viewer->sizeHint(), QSize(150, viewer->RowHeight() * 3 + 4));
        Shot(&menu, "grid-menu-item");
        // Dropping a column clears its width to 0 and keeps the first one.
        grid.SetColCount(1);
        EXPECT_EQ(grid.ColWidth(0), 90);
        EXPECT_EQ(grid.ColWidth(1), 0);
        menu.removeAction(&grid);
    }
    // Once the action leaves the menu and the menu is destroyed, no viewer is left.
    EXPECT_TRUE(grid.Viewers().empty());
}

TEST(ToolbarItems, CompactSizeOfSmallItems) {
    const QSize text(40, 13);
    const QSize image(16, 16);
    // Text alone adds 8 to the width and 2 to the height, 40 x 13 giving 48 x 15. Rotated swaps
    // that to 15 x 48. A drop-down arrow adds 8 to the width, or to the height under VerticalView.
    // A combo adds 11.
    const struct {
        TCompactSizeInput in;
        QSize size;
    } cases[] = {
        {{.Text = text}, {48, 15}},                                     // caption only
        {{.Text = text, .ImageShown = true, .Image = image}, {65, 17}}, // image beside
        {{.Text = text, .ImageShown = true, .Image = image, .ImageBesideCaption = false}, {48, 31}},
        {{.CaptionShown = false, .ImageShown = true, .Image = image}, {19, 17}},
        {{.Text = text, .Rotated = true}, {15, 48}},
        {{.Text = text, .Submenu = true}, {56, 15}}, // drop-down arrow
        {{.Text = text, .Submenu = true, .VerticalView = true}, {48, 23}},
        {{.Text = text, .Submenu = true, .Combo = true}, {59, 15}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompactToolbarItemSize(c.in), c.size);

    QToolBar bar;
    bar.setToolButtonStyle(Qt::ToolButtonTextOnly);
    TTBItemEh small(QStringLiteral("Sell"));
    TTBItemEh normal(QStringLiteral("Sell"));
    bar.addAction(&small);
    bar.addAction(&normal);
    QMenu menu;
    menu.addAction(&small); // a plain item in menus
    bar.show();
    auto* smallView = qobject_cast<QToolButton*>(bar.widgetForAction(&small));
    auto* normalView = qobject_cast<QToolButton*>(bar.widgetForAction(&normal));
    ASSERT_NE(smallView, nullptr);
    ASSERT_NE(normalView, nullptr);
    const QSize before = smallView->sizeHint();
    // Only the view of the item given tboSmallSizeEh shrinks, to 2 + text + 6 by 2 + font height;
    // the other view keeps its hint, and the menu still holds one action.
    small.SetOptionsEh(tboSmallSizeEh);
    const QFontMetrics metrics(smallView->font());
    EXPECT_EQ(smallView->sizeHint(),
              QSize(2 + metrics.horizontalAdvance(QStringLiteral("Sell")) + 6, 2 + metrics.height()));
    EXPECT_NE(smallView->sizeHint(), before);
    EXPECT_EQ(normalView->sizeHint(), before);
    EXPECT_EQ(menu.actions().size(), 1);
    bar.adjustSize();
    Shot(&bar, "toolbar-small-item");
}

#include "OwnControlsTest.moc"
