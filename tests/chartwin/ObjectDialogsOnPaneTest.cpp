// What a pane opens the object dialogs for: "Add Comment" on a trade line, the comment tool, a
// double click and the "Properties" of a regression line, and new class defaults reaching the
// objects that follow them. The dialogs are a recording stand-in.
#include "market/AccountsFixture.h"

#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/CommentFrame.h"
#include "chart/ObjectGroup.h"
#include "chart/PlainText.h"
#include "chart/PositionLines.h"
#include "chart/RegrLine.h"
#include "chart/VGridDescr.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ObjectPropertiesDialogs.h"
#include "chartwin/PaneCommentTool.h"
#include "chartwin/PaneMenu.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneObjectProperties.h"
#include "chartwin/TradeLinePopups.h"
#include "market/OrderListModel.h"
#include "support/ScopedSeam.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include "PricePaneFixture.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Types `text` into every comment it is shown and answers `ok`.
struct TRecordingDialogs : IObjectPropertiesDialogs {
    std::string text = "Stop above here";
    bool ok = true;
    std::vector<const TBg*> opened;
    bool EditRegressionLine(TGrFrame&, TRegrLine& line) override {
        opened.push_back(&line);
        line.LineWidth = 3;
        return ok;
    }
    bool EditComment(TGrFrameSet*, TplainText& comment) override {
        opened.push_back(&comment);
        if (ok)
            comment.Text = text;
        return ok;
    }
};

class ObjectDialogsOnPane : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        pane = test::ShowWithPricePane(body, 1.2, 1.3);
    }
    void TearDown() override {
        Objects().Clear(true);
        AccountsTest::TearDown();
    }
    Tgroup& Objects() { return pane->FirstGraphicsSet()->UserObjects(); }
    TChartObjectContext Context() {
        return {nullptr, nullptr, &body.TimeAxis(), &pane->FirstGraphicsSet()->PriceAxis(), nullptr, nullptr};
    }
    Torder* Order(const std::string& id, double rate) {
        auto model = std::make_shared<TOrderListModel>();
        model->SetOrderId(id);
        model->SetCondType("ES");
        model->SetSide("S");
        model->SetRate(rate);
        auto line = NewChartObject<Torder>(Context(), 0.0, rate);
        line->SetModel(model);
        Torder* raw = line.release();
        Objects().Add(raw);
        return raw;
    }
    // A press and a release of the left button through the pane's current handlers.
    void Drag(int x0, int y0, int x1, int y1) {
        TPaneMouse& mouse = pane->Mouse();
        if (auto down = mouse.OnMouseDown)
            down(mousebutton::Left, keystate::LeftHeld, x0, y0);
        if (auto move = mouse.PaneMoveHandler)
            move(keystate::LeftHeld, x1, y1);
        if (auto up = mouse.OnMouseUp)
            up(mousebutton::Left, 0, x1, y1);
    }

    TRecordingDialogs dialogs;
    TGrFrameSet body{nullptr, 0};
    TGrFrame* pane = nullptr;
};

} // namespace

TEST_F(ObjectDialogsOnPane, AddCommentOnATradeLineGivesItTheTypedComment) {
    ScopedSeam<IObjectPropertiesDialogs> seam(&dialogs);
    TTradeLinePopups& popups = *TradeLinePopupsOf(*pane);
    struct Case {
        const char* text;
        bool ok, lineStays, commented;
    };
    for (const Case c : {Case{"Stop above here", true, true, true}, Case{"   ", true, true, false},
                         Case{"Stop above here", false, true, false}, Case{"Gone", true, false, false}}) {
        Objects().Clear(true);
        dialogs.opened.clear();
        dialogs.text = c.text;
        dialogs.ok = c.ok;
        Torder* line = Order("31", 1.25);
        auto menu = popups.Build(line, false);
        QAction* add = PaneMenuItem(*menu, "EnterComments_order");
        ASSERT_TRUE(add && add->isVisible() && add->isEnabled());
        add->trigger();
        EXPECT_EQ(pane->Mouse().DrawToolCode(), 4);
        EXPECT_EQ(pane->Mouse().ToolStateNumber(), 11);
        if (!c.lineStays)
            Objects().Remove(line, true);
        Drag(100, 100, 220, 140);
        EXPECT_EQ(pane->Mouse().ToolStateNumber(), 0) << "back to the selection: " << c.text;
        if (!c.lineStays) {
            EXPECT_TRUE(dialogs.opened.empty()) << "no editor for a line that went";
            continue;
        }
        EXPECT_EQ(dialogs.opened.size(), 1u) << c.text;
        EXPECT_EQ(line->GetComment() != nullptr, c.commented) << c.text << " " << c.ok;
        EXPECT_EQ(Objects().Members().size(), 1u) << "the comment is the line's, not the pane's";
        if (!c.commented)
            continue;
        const auto* comment = dynamic_cast<const TplainText*>(line->GetComment());
        ASSERT_NE(comment, nullptr);
        EXPECT_EQ(comment->Text, "Stop above here");
        EXPECT_TRUE(comment->GetOwnLook());
        // The line's popups show the comment items from now on.
        auto again = popups.Build(line, false);
        EXPECT_FALSE(PaneMenuItem(*again, "EnterComments_order")->isVisible());
        EXPECT_TRUE(PaneMenuItem(*again, "delComment_order")->isVisible());
        EXPECT_TRUE(PaneMenuItem(*again, "commentToDefPosition_order")->isVisible());
    }
}

TEST_F(ObjectDialogsOnPane, AFreeCommentJoinsThePaneAndADoubleClickEditsIt) {
    ScopedSeam<IObjectPropertiesDialogs> seam(&dialogs);
    body.StartCommentTool();
    Drag(100, 100, 260, 160);
    ASSERT_EQ(Objects().Members().size(), 1u);
    auto* comment = dynamic_cast<TplainText*>(Objects().Members().front());
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->Text, "Stop above here");

    // A press on it in the selection mode, then a double click there.
    dialogs.text = "Edited";
    QWidget* area = pane->ChartArea();
    QApplication::processEvents(); // painted: the frame fits its text
    const TPoint c0 = comment->Frame().Corner(0), c2 = comment->Frame().Corner(2);
    const QPoint at((c0.x + c2.x) / 2, (c0.y + c2.y) / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, area->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(area, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, area->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(area, &release);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, area->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(area, &twice);
    QElapsedTimer deadline;
    deadline.start();
    while (dialogs.opened.size() < 2 && deadline.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(dialogs.opened.size(), 2u);
    EXPECT_EQ(dialogs.opened.back(), comment);
    EXPECT_EQ(comment->Text, "Edited");
    EXPECT_EQ(pane->Mouse().ToolStateNumber(), 0);
}

TEST_F(ObjectDialogsOnPane, ARegressionLineOpensItsDialogAndKeepsItsLookOnlyAfterOK) {
    auto* line = NewChartObject<TRegrLine>(Context(), 0.0, 1.25).release();
    Objects().Add(line);
    EXPECT_FALSE(HasPropertiesDialog(*line)) << "no dialogs bound";
    EXPECT_FALSE(EditObjectProperties(*pane, *line));
    ScopedSeam<IObjectPropertiesDialogs> seam(&dialogs);
    EXPECT_TRUE(HasPropertiesDialog(*line));
    auto* trend = NewChartObject<TPolyLine>(Context(), 0.0, 1.22).release();
    Objects().Add(trend);
    EXPECT_FALSE(HasPropertiesDialog(*trend)) << "its dialog is not there yet";

    dialogs.ok = false;
    EXPECT_TRUE(EditObjectProperties(*pane, *line));
    EXPECT_FALSE(line->GetOwnLook());
    dialogs.ok = true;
    EXPECT_TRUE(EditObjectProperties(*pane, *line));
    EXPECT_TRUE(line->GetOwnLook());
    EXPECT_EQ(dialogs.opened, (std::vector<const TBg*>{line, line}));

    // New defaults of the class reach it again; the trend line keeps its own look.
    trend->SetOwnLook(true);
    body.ApplyClassDefaults("tregrline");
    EXPECT_FALSE(line->GetOwnLook());
    EXPECT_TRUE(trend->GetOwnLook());
}
