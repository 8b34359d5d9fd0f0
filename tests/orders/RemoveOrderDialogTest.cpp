#include "RecordingRequests.h"
#include "support/DialogTestKit.h"

#include "core/ui/SelfSizingControls.h"
#include "orders/ui/RemoveOrderDialog.h"

#include <QCloseEvent>

using namespace korvane;
using namespace korvane::test;

namespace {

std::string QuestionShown(QDialog* d) {
    auto* label = d->findChild<TlayoutLabel*>(QStringLiteral("MsgLabel"));
    return label ? label->text().toStdString() : std::string("<no label>");
}

} // namespace

TEST(RemoveOrderDialog, AsksWithTheNumberAndAnswersByButton) {
    std::string shown;
    const int ok = RunModal([] { return ShowRemoveOrderDialog("1234"); },
                            [&](QDialog* d) {
                                shown = QuestionShown(d);
                                EXPECT_EQ(d->windowTitle().toStdString(), "VelmoraKO");
                                Shot(d, "remove-order");
                                Click(d, "OkBitBtn");
                            });
    EXPECT_EQ(ok, mrOk);
    EXPECT_EQ(shown, "Do you really want to remove order 1234 ?");

    EXPECT_EQ(
        RunModal([] { return ShowRemoveOrderDialog("1234"); }, [](QDialog* d) { Click(d, "CancelBitBtn"); }),
        mrCancel);
    EXPECT_EQ(RunModal([] { return ShowRemoveOrderDialog(""); },
                       [&](QDialog* d) {
                           shown = QuestionShown(d);
                           d->close();
                       }),
              mrCancel);
    EXPECT_EQ(shown, "Do you really want to remove order  ?");
}

TEST(RemoveOrderDialog, DeletesOnlyAfterOk) {
    RecordingRequests requests;
    EXPECT_FALSE(RunModal([] { return AskAndDeleteOrder("77", "1234") ? 1 : 0; },
                          [](QDialog* d) { Click(d, "CancelBitBtn"); }));
    EXPECT_TRUE(requests.sent.empty());
    EXPECT_TRUE(RunModal([] { return AskAndDeleteOrder("77", "1234") ? 1 : 0; },
                         [](QDialog* d) { Click(d, "OkBitBtn"); }));
    EXPECT_EQ(requests.sent, std::vector<std::string>{"delete 77"});
}
