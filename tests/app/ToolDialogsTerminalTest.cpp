// The running terminal's dialogs of the Gann tools, the equidistant channel and the pitchfork:
// the options tree opens each in defaults mode, and a chart pane offers their "Properties".
#include "ChartDialogTerminal.h"

#include "chart/AndrewsPitchFork.h"
#include "chart/EquidistantChannel.h"
#include "chart/GannGrid.h"
#include "chartwin/PaneObjectProperties.h"
#include "settings/ui/HandlersOwner.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

TEST(ToolDialogsTerminal, TheOptionsTreeOpensTheGannChannelAndPitchforkDefaults) {
    TDialogTerminal terminal;
    struct Case {
        const char* node;
        const char* caption;
    };
    for (const Case c : {Case{"GannLine", "Gann line properties"}, Case{"GannFan", "Gann Fan properties"},
                         Case{"GannGrid", "Gann Grid properties"},
                         Case{"EquidistantChannel", "Equidistant Channel properties"},
                         Case{"AndrewsPitchFork", "Andrews PitchFork properties"}}) {
        EXPECT_EQ(OpenAndCancel(terminal.Options, c.node).Caption, c.caption);
    }
}

TEST(ToolDialogsTerminal, APaneOffersThePropertiesOfTheseTools) {
    TTerminalStartup startup;
    TTerminalComposition composition;
    auto grid = NewChartObject<TGannGrid>(TChartObjectContext{}, 0.0, 1.3);
    auto channel = NewChartObject<TEquidistantChannel>(TChartObjectContext{}, 0.0, 1.3);
    auto fork = NewChartObject<TAndrewsPitchFork>(TChartObjectContext{}, 0.0, 1.3);
    EXPECT_TRUE(HasPropertiesDialog(*grid));
    EXPECT_TRUE(HasPropertiesDialog(*channel));
    EXPECT_TRUE(HasPropertiesDialog(*fork));
}
