// What a pane opens the object dialogs for: the comment tool, a double click and the
// "Properties" of a regression line, and new class defaults reaching the objects that follow
// them. The dialogs are a recording stand-in.
#include "PricePaneFixture.h"
#include "RecordingObjectDialogs.h"

#include "chart/CommentFrame.h"
#include "chart/ObjectGroup.h"
#include "chartwin/PaneObjectProperties.h"
#include "support/ScopedSeam.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class ObjectDialogsOnPane : public ::testing::Test {
protected:
    void SetUp() override {
        pane = test::ShowWithPricePane(body, 1.2, 1.3);
    }
    void TearDown() override {
        Objects().Clear(true);
    }
    Tgroup& Objects() { return pane->FirstGraphicsSet()->UserObjects(); }
    TChartObjectContext Context() {
        return {nullptr, nullptr, &body.TimeAxis(), &pane->FirstGraphicsSet()->PriceAxis(), nullptr, nullptr};
    }
    TRecordingDialogs dialogs;
    TGrFrameSet body{nullptr, 0};
    TGrFrame* pane = nullptr;
};

} // namespace

TEST_F(ObjectDialogsOnPane, AFreeCommentJoinsThePaneAndADoubleClickEditsIt) {
    ScopedSeam<IObjectPropertiesDialogs> seam(&dialogs);
    body.StartCommentTool();
    DragOnPane(*pane, 100, 100, 260, 160);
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
