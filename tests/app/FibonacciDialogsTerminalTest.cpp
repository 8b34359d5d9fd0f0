// The running terminal's Fibonacci dialogs: the options tree opens each tool's defaults, and a
// chart pane's "Properties" a horizontal Fibonacci's own.
#include "ChartDialogTerminal.h"

#include "chart/FibonachiTools.h"
#include "chart/ObjectGroup.h"
#include "chartwin/PaneObjectProperties.h"
#include "core/ui/ColorButton.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

// Each pair gives an options tree node and the caption its dialog must show. OpenAndCancel opens
// the node's dialog, cancels it and returns what it captured.
TEST(FibonacciDialogsTerminal, TheOptionsTreeOpensEachToolsDefaults) {
    TDialogTerminal terminal;
    const std::pair<const char*, const char*> nodes[] = {
        {"FibVertical", "Vertical fibonacci properties"}, {"FibHorizontal", "Horizontal fibonacci properties"},
        {"FibAngled", "Angled fibonacci properties"},     {"FibArc", "Fibonacci arc properties"},
        {"FibFan", "Fibonacci fan properties"}};
    for (const auto& [name, title] : nodes) {
        EXPECT_EQ(OpenAndCancel(terminal.Options, name).Caption, title);
    }
}

TEST(FibonacciDialogsTerminal, APaneOpensAHorizontalFibonaccisOwnProperties) {
    TDialogChart chart;
    TGrFrame& pane = chart.Pane();
    // The tool is released from its owner before its raw pointer is added to the pane's user
    // objects.
    auto* tool = NewChartObject<THorizontalFibonachi>(chart.PaneContext(), 0.0, 1.31).release();
    tool->PlaceByMouse(2, 1.0, 1.30);
    pane.FirstGraphicsSet()->UserObjects().Add(tool);
    ASSERT_TRUE(HasPropertiesDialog(*tool));
    RunModal(
        [&] {
            EditObjectProperties(pane, *tool);
            return 0;
        },
        [&](QDialog* d) {
            // Level 2's percent is set to 40, which GetLevelValue(2) must then return.
            d->findChild<QLineEdit*>(QStringLiteral("edPercent2"))->setText("40");
            d->findChild<TColorButton*>(QStringLiteral("ColorBox"))->PickColor(QColor(0, 0, 0xFF));
            Click(d, "OKButton");
        });
    EXPECT_DOUBLE_EQ(tool->GetLevelValue(2), 40);
    // A pure blue QColor must come out as TColor 0xFF0000, so TColor keeps blue in its high byte.
    EXPECT_EQ(tool->Color, TColor(0xFF0000));
    // Accepting the tool's own dialog must switch it to its own look.
    EXPECT_TRUE(tool->GetOwnLook());
}
