#include "support/DialogTestKit.h"

#include "core/ui/DlgBalloon.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/ReconnectBalloon.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>

#include <optional>

using namespace korvane;
using namespace korvane::test;

namespace {

// Lets a fade-in and a pending fade-out run to their ends without waiting for the timers.
void FinishEffects(TBalloonForm* w) {
    while (w->ShowEffectRunning())
        w->ShowEffectTick();
}

void FinishFade(QPointer<TBalloonForm> w) {
    for (int i = 0; w && w->FadingOut() && i < 20; ++i)
        w->FadeOutTick();
}

} // namespace

TEST(BalloonWindow, NotifyBalloonSizesItsRowAndCountdownAndPointsAtTheTarget) {
    QWidget target;
    target.setGeometry(400, 300, 120, 40);
    target.show();
    TDlgBalloon b(nullptr, TShowEffect::seNone);
    b.ButtonImageSize = QSize(86, 24);
    b.TimeOut = 60000;
    b.SetTitle(QStringLiteral("Notice"));
    b.SetMessage(QStringLiteral("Market closes in ten minutes."));
    b.NotifyForm().Title = b.Title();
    b.NotifyForm().Message = b.Message();
    b.NotifyForm().Buttons = {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
    b.NotifyForm().TargetWindow = &target;
    b.NotifyForm().Orientation = 0;
    b.ShowNotifyBalloon();
    TBalloonForm* w = b.Window();
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Title"))->text(), QStringLiteral("Korvane Notice"));
    // Row of three 86 px buttons = 268, plus the margins = 284, plus the tail room on both sides.
    EXPECT_EQ(w->width(), 284 + 36);
    auto* bar = w->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum(), 600);
    const TBalloonPlacement& p = w->Placement();
    EXPECT_EQ(w->x() + p.A.x, 460);
    EXPECT_NEAR(w->y() + p.A.y, 320, 1);
    ExpectTidy(w);

    int chosen = -1;
    b.OnNotiBlnButtonClick = [&](TBalloonForm*, int index, const QString&) { chosen = index; };
    w->findChild<QAbstractButton*>(QStringLiteral("Btn2"))->click();
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(b.NotifyForm().ChosenButton, 2);
    EXPECT_EQ(b.NotifyForm().ChosenOption, -1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->ProgressRunning()); // a row button stops the countdown
}

TEST(BalloonWindow, FadeOutWaitsNineStepsAndKeepsTheModalResult) {
    TBalloonForm w(TShowEffect::seFadeInOut);
    w.resize(200, 120);
    w.PlaceAt(QPoint(300, 300), 0);
    w.show();
    EXPECT_EQ(w.Alpha(), 0);
    FinishEffects(&w);
    EXPECT_EQ(w.Alpha(), 255);
    w.ModalResult = mrYes;
    w.close();
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(w.isVisible()) << i;
        w.FadeOutTick();
    }
    EXPECT_TRUE(w.isVisible());
    w.FadeOutTick();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), mrYes);

    TBalloonForm flashing(TShowEffect::seFlashing);
    for (int i = 0; i < 4; ++i)
        flashing.ShowEffectTick();
    EXPECT_FALSE(flashing.ShowEffectRunning());
    EXPECT_TRUE(flashing.Flashed());
}

namespace {

struct Ending {
    bool called = false;
    bool relogOn = false;
    TKOReconnectBalloonResult result = TKOReconnectBalloonResult::brTimeOut;
};

// A reconnect balloon as the navigator opens it, pointing at a toolbar.
struct ReconnectKit {
    QWidget toolbar;
    TKOReconnectBalloon* balloon = new TKOReconnectBalloon;
    QPointer<TBalloonForm> window;
    Ending ending;

    explicit ReconnectKit(bool autoRelogin, int minutes = 1) {
        toolbar.setGeometry(500, 400, 300, 30);
        toolbar.show();
        balloon->Icon = TMsgDlgType::mtError;
        balloon->TimeOut = minutes * 60000;
        balloon->PosHandle = &toolbar;
        balloon->SetBalloonPosition(QPoint(0, 0));
        balloon->SetTitle(QStringLiteral("Alert"));
        balloon->SetMessage(
            QStringLiteral("\rConnection Lost. If problem continues contact technical support."));
        balloon->CheckBoxText = QStringLiteral("Auto reconnect");
        balloon->SetAutoRelogin(autoRelogin);
        balloon->SetComment(QStringLiteral("Check internet connection..."));
        balloon->OnDone = [this](TKOReconnectBalloon*, bool relogOn, TKOReconnectBalloonResult r) {
            ending = {true, relogOn, r};
        };
        balloon->SetErrorColor();
        balloon->ShowReconnect(false);
        window = balloon->Window();
        FinishEffects(window);
    }
    ~ReconnectKit() { delete balloon; }
    void Click(const char* name) { window->findChild<QAbstractButton*>(QLatin1String(name))->click(); }
    void RunCountdown() {
        for (int i = 0; window && window->ProgressRunning() && i < 10000; ++i)
            window->ProgressTick();
    }
};

} // namespace

TEST(ReconnectBalloon, ShowsTheNoticeTheNavigatorFills) {
    ReconnectKit kit(true);
    TBalloonForm* w = kit.window;
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Title"))->text(), QStringLiteral("Korvane Alert"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Comment"))->text(),
              QStringLiteral("Check internet connection..."));
    EXPECT_EQ(w->findChild<QAbstractButton*>(QStringLiteral("Btn1"))->text(), QStringLiteral("Work Offline"));
    EXPECT_EQ(w->findChild<QProgressBar*>(QStringLiteral("ProgressBar"))->maximum(), 600);
    EXPECT_EQ(w->BackColor(), TKOReconnectBalloon::NormalColor);
    EXPECT_TRUE(w->findChild<QCheckBox*>(QStringLiteral("CheckBox"))->isChecked());
    EXPECT_EQ(kit.balloon->Result(), TKOReconnectBalloonResult::brTimeOut);
    ExpectTidy(w);
    Shot(w, "reconnect-balloon");
    kit.balloon->ConnectionRestored();
    Shot(w, "reconnect-balloon-restored");
}

TEST(ReconnectBalloon, EachEndingReportsItsResultOnce) {
    using R = TKOReconnectBalloonResult;
    struct Case {
        const char* name;
        bool autoRelogin;
        std::function<void(ReconnectKit&)> act;
        R result;
        bool relogOn;
    };
    const Case cases[] = {
        {"relogin", false, [](ReconnectKit& k) { k.Click("Btn0"); }, R::brRelogin, false},
        {"offline", true, [](ReconnectKit& k) { k.Click("Btn1"); }, R::brWorkOffline, true},
        {"exit while ticked", true, [](ReconnectKit& k) { k.Click("Btn2"); }, R::brExit, true},
        {"countdown", true, [](ReconnectKit& k) { k.RunCountdown(); }, R::brTimeOut, true},
        {"restored", false,
         [](ReconnectKit& k) {
             k.balloon->ConnectionRestored();
             k.balloon->Close();
         },
         R::brConnectionRestored, false},
        {"fatal", true, [](ReconnectKit& k) { k.balloon->ShowFatalError(); }, R::brTimeOut, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReconnectKit kit(c.autoRelogin);
        c.act(kit);
        EXPECT_FALSE(kit.ending.called) << "the fade-out comes first";
        FinishFade(kit.window);
        EXPECT_TRUE(kit.ending.called);
        EXPECT_EQ(kit.ending.result, c.result);
        EXPECT_EQ(kit.ending.relogOn, c.relogOn);
    }
}

TEST(ReconnectBalloon, UntickedCountdownKeepsTheBalloonOpen) {
    ReconnectKit kit(true);
    auto* check = kit.window->findChild<QCheckBox*>(QStringLiteral("CheckBox"));
    check->click();
    EXPECT_FALSE(kit.window->ClosingByProgress);
    kit.RunCountdown();
    ASSERT_TRUE(kit.window);
    EXPECT_TRUE(kit.window->isVisible());
    EXPECT_EQ(kit.window->ProgressCount(), 601);
    check->click(); // ticking it after the end does not close it
    EXPECT_TRUE(kit.window->isVisible());
    EXPECT_FALSE(kit.ending.called);

    kit.balloon->ShowFatalError();
    EXPECT_EQ(kit.balloon->CommentLabel()->text(), QStringLiteral("Fatal Error"));
    kit.Click("Btn2");
    FinishFade(kit.window);
    EXPECT_EQ(kit.ending.result, TKOReconnectBalloonResult::brExit);
    EXPECT_TRUE(kit.ending.relogOn);
}
