// The running terminal's Fibonacci dialogs: the options tree opens each tool's defaults, and a
// chart pane's "Properties" a horizontal Fibonacci's own.
#include "Composition.h"

#include "chart/FibonachiTools.h"
#include "chart/GraphicsSet.h"
#include "chart/ObjectGroup.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneObjectProperties.h"
#include "core/Seam.h"
#include "core/ui/ColorButton.h"
#include "market/MarketFixture.h"
#include "settings/HandlersProvider.h"
#include "settings/ProgramOptions.h"
#include "settings/TreePrList.h"
#include "shell/TerminalStartup.h"
#include "support/DialogTestKit.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

TEST(FibonacciDialogsTerminal, TheOptionsTreeOpensEachToolsDefaults) {
    TTerminalStartup startup;
    TTerminalComposition composition;
    TProgramOptions* options = ProgramOptions() ? ProgramOptions() : CreateProgramOptions(Seam<ThandlersProvider>());
    const std::pair<const char*, const char*> nodes[] = {
        {"FibVertical", "Vertical fibonacci properties"}, {"FibHorizontal", "Horizontal fibonacci properties"},
        {"FibAngled", "Angled fibonacci properties"},     {"FibArc", "Fibonacci arc properties"},
        {"FibFan", "Fibonacci fan properties"}};
    for (const auto& [name, title] : nodes) {
        TtreePrList* node = options->OptionTree().FindByName(name);
        ASSERT_NE(node, nullptr) << name;
        std::string caption;
        RunModal(
            [&] {
                (Seam<ThandlersProvider>()->*node->Handler().Method)(node);
                return 0;
            },
            [&](QDialog* d) {
                caption = d->windowTitle().toStdString();
                Click(d, "CancelButton");
            });
        EXPECT_EQ(caption, title);
    }
}

TEST(FibonacciDialogsTerminal, APaneOpensAHorizontalFibonaccisOwnProperties) {
    TTerminalStartup startup;
    TTerminalComposition composition;
    if (!ProgramOptions())
        CreateProgramOptions(Seam<ThandlersProvider>());
    LoadPairs(StandardPairs());
    TGraphBase_Window window;
    window.InitChart(1, 5, "S", 0);
    TGrFrame& pane = *window.Body()->GetPricePane();
    TChartObjectContext context{nullptr, nullptr, pane.TimeAxis(), &pane.FirstGraphicsSet()->PriceAxis(), nullptr,
                                nullptr};
    auto* tool = NewChartObject<THorizontalFibonachi>(context, 0.0, 1.31).release();
    tool->PlaceByMouse(2, 1.0, 1.30);
    pane.FirstGraphicsSet()->UserObjects().Add(tool);
    ASSERT_TRUE(HasPropertiesDialog(*tool));
    RunModal(
        [&] {
            EditObjectProperties(pane, *tool);
            return 0;
        },
        [&](QDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("edPercent2"))->setText("40");
            d->findChild<TColorButton*>(QStringLiteral("ColorBox"))->PickColor(QColor(0, 0, 0xFF));
            Click(d, "OKButton");
        });
    EXPECT_DOUBLE_EQ(tool->GetLevelValue(2), 40);
    EXPECT_EQ(tool->Color, TColor(0xFF0000));
    EXPECT_TRUE(tool->GetOwnLook());
}
