// Tips, suggestions and notify-click balloons: where they point, what they carry, how they
// close and what they report.
#include "support/DialogTestKit.h"

#include "core/ui/BalloonControls.h"
#include "core/ui/DlgBalloon.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/MessageDlg.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <optional>

using namespace korvane;
using namespace korvane::test;

namespace {

QPoint TipOf(const TBalloonForm* w) {
    return w->pos() + QPoint(w->Placement().A.x, w->Placement().A.y);
}

// A left press inside the body, away from every control.
void PressOnBody(TBalloonForm* w) {
    const QPoint at(w->width() / 2, BalloonTail + 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

bool ClosesWithin(const QPointer<TBalloonForm>& w, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (w && w->isVisible() && clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return !w || !w->isVisible();
}

// A button for a tip to point at, on a shown host.
QPushButton* ShownButton(QWidget& host, const QRect& hostGeometry, const QRect& geometry) {
    host.setGeometry(hostGeometry);
    auto* button = new QPushButton(QStringLiteral("Buy"), &host);
    button->setGeometry(geometry);
    host.show();
    return button;
}

// A speech bubble on magenta, the colour the shape leaves out.
QPixmap SuggestionPicture() {
    QPixmap picture(220, 130);
    picture.fill(QColor(255, 0, 255));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(40, 90, 160));
    p.setBrush(QColor(225, 238, 255));
    p.drawEllipse(4, 4, 211, 100);
    p.drawPolygon(QPolygon({QPoint(60, 95), QPoint(40, 126), QPoint(95, 100)}));
    return picture;
}

} // namespace

TEST(BalloonKinds, TipPointsWhereTheOrientationAndTheOverridesSay) {
    QWidget host;
    QPushButton* target = ShownButton(host, QRect(400, 300, 200, 80), QRect(0, 0, 120, 40));
    const QPoint origin = target->mapToGlobal(QPoint(0, 0));
    struct Case {
        THandleOrientation how;
        QPoint expected; // relative to the target's top left, unless `balloonX` is set
        int balloonX = 0, balloonY = 0;
        bool target = true;
    };
    const Case cases[] = {
        {THandleOrientation::hoCenter, {60, 20}},
        {THandleOrientation::hoLeftDown, {0, 40}},
        {THandleOrientation::hoLeftUp, {0, 0}},
        {THandleOrientation::hoRightDown, {120, 40}},
        {THandleOrientation::hoRightUp, {120, 0}},
        {THandleOrientation::hoCenter, {700, 0}, 700, 0},
        {THandleOrientation::hoCenter, {0, 650}, 0, 650},
        {THandleOrientation::hoCenter, {250, 600}, 0, 0, false},
    };
    for (const Case& c : cases) {
        TDlgBalloon b;
        b.HandleOrientation = c.how;
        b.BalloonX = c.balloonX;
        b.BalloonY = c.balloonY;
        TBalloonContent content;
        content.Message = QStringLiteral("Click to buy at the ask.");
        content.Point = QPoint(250, 600);
        if (c.target)
            content.TargetWindow = target;
        b.ShowBalloon(bkTip, content);
        const QPoint expected = c.balloonX || c.balloonY || !c.target ? c.expected : origin + c.expected;
        const QPoint tip = TipOf(b.Window());
        EXPECT_NEAR(tip.x(), expected.x(), 1)
            << static_cast<int>(c.how) << " " << c.balloonX << " " << c.balloonY;
        EXPECT_NEAR(tip.y(), expected.y(), 1)
            << static_cast<int>(c.how) << " " << c.balloonX << " " << c.balloonY;
    }
}

TEST(BalloonKinds, TipCheckBoxAndOkButtonReportTheClose) {
    QWidget host;
    QPushButton* target = ShownButton(host, QRect(300, 300, 160, 60), QRect(20, 10, 100, 30));
    TDlgBalloon b;
    b.ButtonImageSize = QSize(86, 24);
    std::optional<std::pair<int, bool>> closed;
    b.OnTipClose = [&](TBalloonForm*, int& id, bool& checked) { closed = {id, checked}; };
    TBalloonContent c;
    c.ID = 42;
    c.TargetWindow = target;
    c.Title = QStringLiteral("One-click trading");
    c.Message = QStringLiteral("A click on a rate sends the order at once.");
    c.CheckBox = true;
    c.CheckBoxCaption = QStringLiteral("Do not show again");
    c.ButtonMask = 0b11; // "Yes" and "No" stand for any mask: a tip has its own OK
    c.Separator = true;
    b.ShowBalloon(bkTip, c);
    TBalloonForm* w = b.Window();
    ASSERT_TRUE(w->isVisible());
    Shot(w, "balloon-tip");
    auto* check = w->findChild<TBlnCheckBox*>(QStringLiteral("CheckBox"));
    auto* ok = w->findChild<TBlnSpeedButton*>(QStringLiteral("Ok"));
    ASSERT_TRUE(check && ok);
    EXPECT_EQ(check->text(), QStringLiteral("Do not show again"));
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("Yes")), nullptr);
    ExpectTidy(w);

    check->click();
    EXPECT_TRUE(check->Checked());
    ok->click();
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->first, 42);
    EXPECT_TRUE(closed->second);
    EXPECT_FALSE(w->isVisible());

    // A balloon narrower than its button widens to hold it.
    TDlgBalloon narrow;
    narrow.ButtonImageSize = QSize(86, 24);
    narrow.SetBalloonWidth(60);
    narrow.OnTipClose = b.OnTipClose;
    narrow.ShowBalloon(bkTip, c);
    EXPECT_EQ(narrow.Window()->width(), 86 + 2 * BalloonMargin + 2 * BalloonTail);
    // A click on the tip itself closes it the same way, with the box as it stands.
    closed.reset();
    PressOnBody(narrow.Window());
    ASSERT_TRUE(closed);
    EXPECT_EQ(*closed, std::make_pair(42, false));
    EXPECT_FALSE(narrow.Window()->isVisible());
}

TEST(BalloonKinds, SuggestionTakesItsPictureCarriesStandardButtonsAndClosesOnAClick) {
    SetBalloonButtonCaptions("Ja;Nein");
    {
        TDlgBalloon b;
        b.SuggestPicture = SuggestionPicture();
        b.ButtonImageSize = QSize(50, 22);
        TBalloonContent c;
        c.ID = 7;
        c.Point = QPoint(500, 500);
        c.Message = QStringLiteral("Tip of the day: right-click a rate for more orders.");
        c.ButtonMask = MsgDlgButtons({mbYes, mbNo, mbHelp});
        b.ShowBalloon(bkSuggestion, c);
        TBalloonForm* w = b.Window();
        Shot(w, "balloon-suggestion");
        EXPECT_EQ(w->size(), QSize(220, 130));
        // One button per set bit, in bit order, captioned from the caption table.
        auto* yes = w->findChild<TBlnSpeedButton*>(QStringLiteral("Yes"));
        auto* no = w->findChild<TBlnSpeedButton*>(QStringLiteral("No"));
        auto* help = w->findChild<TBlnSpeedButton*>(QStringLiteral("Help"));
        ASSERT_TRUE(yes && no && help);
        EXPECT_EQ(yes->text(), QStringLiteral("Ja"));
        EXPECT_EQ(no->text(), QStringLiteral("Nein"));
        EXPECT_EQ(help->text(), QStringLiteral("&Help"));
        EXPECT_LT(yes->x(), no->x());
        EXPECT_LT(no->x(), help->x());
        EXPECT_EQ(yes->ModalResult, mrYes);
        EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("OK")), nullptr);
        help->click(); // shows the help; the balloon stays
        EXPECT_TRUE(w->isVisible());
        no->click();
        EXPECT_EQ(w->ModalResult, mrNo);
        EXPECT_FALSE(w->isVisible());
    }
    ResetBalloonButtonCaptions();

    TDlgBalloon b;
    b.SuggestPicture = SuggestionPicture();
    std::optional<int> clicked;
    b.OnSuggestClick = [&](TBalloonForm*, int& id) { clicked = id; };
    TBalloonContent c;
    c.ID = 8;
    c.Point = QPoint(500, 500);
    b.ShowBalloon(bkSuggestion, c);
    PressOnBody(b.Window());
    EXPECT_EQ(clicked, 8);
    EXPECT_FALSE(b.Window()->isVisible());

    TDlgBalloon timed;
    timed.SuggestPicture = SuggestionPicture();
    c.TimeOut = 300;
    timed.ShowBalloon(bkSuggestion, c);
    EXPECT_TRUE(ClosesWithin(timed.Window(), 5000));
}

TEST(BalloonKinds, NotifyClickClosesOnAClickOnlyWithCloseOnClick) {
    TBalloonContent c;
    c.ID = 5;
    c.Point = QPoint(600, 400);
    c.Title = QStringLiteral("Order filled");
    c.Message = QStringLiteral("Bought 2 lots EUR/USD at 1.3712.");
    c.ShowIcon = true;
    c.IconIndex = 2;
    c.ButtonMask = MsgDlgButtons({mbOK}); // no standard buttons on this kind
    for (const bool closeOnClick : {false, true}) {
        TDlgBalloon b;
        b.CloseOnClick = closeOnClick;
        int clicks = 0;
        b.OnNotifyClick = [&](TBalloonForm*, int& id) { clicks += id == 5; };
        b.ShowBalloon(bkNotifyClick, c);
        TBalloonForm* w = b.Window();
        if (!closeOnClick)
            Shot(w, "balloon-notify-click");
        EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("OK")), nullptr);
        PressOnBody(w);
        EXPECT_EQ(w->isVisible(), !closeOnClick) << closeOnClick;
        EXPECT_EQ(clicks, closeOnClick ? 1 : 0);
    }
    TDlgBalloon timed;
    c.TimeOut = 300;
    timed.ShowBalloon(bkNotifyClick, c);
    EXPECT_TRUE(timed.Window()->AutoClose);
    EXPECT_TRUE(ClosesWithin(timed.Window(), 5000));
}

TEST(BalloonKinds, StoredPropertiesKeepTheirDefaultsAndValues) {
    TDlgBalloon b;
    EXPECT_EQ(b.AgentObjectType, TAgentObjectType::aoAgentControl);
    EXPECT_EQ(b.MaskColor, QColor(255, 0, 255));
    EXPECT_EQ(b.Style, 1);
    EXPECT_EQ(b.BalloonDistanceX, 0);
    EXPECT_EQ(b.BalloonDistanceY, 0);
    EXPECT_FALSE(b.SpeakingAllMsg);
    EXPECT_TRUE(b.URLSuggestPicture.isEmpty() && b.TitleFontName.isEmpty());
    b.AgentObjectType = TAgentObjectType::aoNone;
    b.URLIconPicture = QStringLiteral("http://127.0.0.1/icon.bmp");
    b.Style = 3;
    b.ButtonsFontName = QStringLiteral("DejaVu Sans");
    TBalloonContent c;
    c.Message = QStringLiteral("x");
    b.ShowBalloon(bkNotifyClick, c);
    EXPECT_EQ(b.AgentObjectType, TAgentObjectType::aoNone);
    EXPECT_EQ(b.URLIconPicture, QStringLiteral("http://127.0.0.1/icon.bmp"));
    EXPECT_EQ(b.Style, 3);
    EXPECT_EQ(b.ButtonsFontName, QStringLiteral("DejaVu Sans"));
}
