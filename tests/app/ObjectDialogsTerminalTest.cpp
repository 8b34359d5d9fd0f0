// The options tree of the running terminal opens the regression line's and the comments'
// defaults through the composition step's dialogs.
#include "Composition.h"

#include "core/ui/SelfSizingControls.h"
#include "settings/ProgramOptions.h"
#include "settings/TreePrList.h"
#include "settings/ui/HandlersOwner.h"
#include "shell/TerminalStartup.h"
#include "support/DialogTestKit.h"

#include <QTabWidget>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

TEST(ObjectDialogsTerminal, TheOptionsTreeOpensTheRegressionAndCommentDefaults) {
    TTerminalStartup startup;
    TTerminalComposition composition(startup);
    TProgramOptions* options = ProgramOptions() ? ProgramOptions() : CreateProgramOptions(HandlersOwner());
    struct Case {
        const char* node;
        const char* caption;
    };
    for (const Case c : {Case{"RL", "Regression line properties"}, Case{"Comments", "Edit comments"}}) {
        TtreePrList* node = options->OptionTree().FindByName(c.node);
        ASSERT_NE(node, nullptr) << c.node;
        std::string caption;
        bool defaultShown = true;
        RunModal(
            [&] {
                (HandlersOwner()->*node->Handler().Method)(node);
                return 0;
            },
            [&](QDialog* d) {
                caption = d->windowTitle().toStdString();
                defaultShown = d->findChild<QWidget*>(QStringLiteral("DefaultlayoutBitBtn"))->isVisible();
                Click(d, "CancelButton");
            });
        EXPECT_EQ(caption, c.caption);
        EXPECT_FALSE(defaultShown) << c.node;
    }
}
