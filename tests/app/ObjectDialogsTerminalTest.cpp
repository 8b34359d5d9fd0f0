// The running terminal's dialogs of drawn objects: the options tree opens the regression line's
// and the comments' defaults, a chart pane a regression line's own properties.
#include "ChartDialogTerminal.h"

#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/RegrLine.h"
#include "chart/SeriesItem.h"
#include "chartwin/PaneMenu.h"
#include "chartwin/PaneObjectProperties.h"
#include "chartwin/PaneSeriesPopups.h"
#include "core/ChartUpdateFlags.h"
#include "core/DateTime.h"
#include "core/ui/ColorButton.h"
#include "core/ui/SelfSizingControls.h"
#include "settings/ui/HandlersOwner.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTabWidget>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

// For each options node, OpenAndCancel opens its defaults dialog, records the caption and whether
// the Default button shows, and cancels.
TEST(ObjectDialogsTerminal, TheOptionsTreeOpensTheRegressionAndCommentDefaults) {
    TDialogTerminal terminal;
    struct Case {
        const char* node;
        const char* caption;
    };
    for (const Case c : {Case{"RL", "Regression line properties"}, Case{"Comments", "Edit comments"}}) {
        const TShownDefaults shown = OpenAndCancel(terminal.Options, c.node);
        EXPECT_EQ(shown.Caption, c.caption);
        // A dialog of defaults hides its Default button.
        EXPECT_FALSE(shown.DefaultButtonShown) << c.node;
    }
}

TEST(ObjectDialogsTerminal, APaneOpensTheRegressionLinesOwnProperties) {
    TDialogChart chart;
    TGrFrame& pane = chart.Pane();
    // The line is released from its unique pointer before Add puts it in the pane's user objects.
    auto* line = NewChartObject<TRegrLine>(chart.PaneContext(), 0.0, 1.3).release();
    pane.FirstGraphicsSet()->UserObjects().Add(line);
    ASSERT_TRUE(HasPropertiesDialog(*line));
    bool defaultShown = false;
    // The editor's bool result becomes 1 or 0 as the modal's return value.
    RunModal(
        [&] { return EditObjectProperties(pane, *line) ? 1 : 0; },
        [&](QDialog* d) {
            // The object's own dialog shows the Default button, unlike the defaults dialogs of the
            // test above.
            defaultShown = d->findChild<QWidget*>(QStringLiteral("DefaultlayoutBitBtn"))->isVisible();
            // The test expects entry 6 of the price list to store RegressionKind 8, so the list
            // index and the stored kind differ.
            d->findChild<QComboBox*>(QStringLiteral("PriceComboBox"))->setCurrentIndex(6);
            Click(d, "OKButton");
        });
    EXPECT_TRUE(defaultShown);
    EXPECT_EQ(line->RegressionKind, 8);
    // Keeping the dialog's values gives the line a look of its own.
    EXPECT_TRUE(line->GetOwnLook());
}

TEST(ObjectDialogsTerminal, ABarsPopupOpensTheCandlePropertiesAndTheChartKeepsItsOwnLook) {
    TDialogChart chart;
    TGraphBase_Window& window = chart.Window();
    TSSGraphicsView& view = *window.ChartModel()->CandleView();
    const TDateTime t = EncodeDateTime(2026, 3, 4, 10, 0, 0, 0);
    // One candle at 10:00; the NewRates update and RefreshDefault then fill the view's paint group
    // that is read next.
    view.AddCandle(true, 1.2, 1.21, 1.215, 1.195, t, t, 1);
    window.WMChartUpdate(chartflag::NewRates);
    window.Body()->RefreshDefault();
    Tgroup& look = view.PaintGroup();
    ASSERT_GT(look.Count(), 0);
    // The first item of the paint group stands for the bar whose popup is built.
    auto& bar = *dynamic_cast<TcAncestor*>(look.Items(0));
    auto menu = BuildBarMenu(*window.Body()->GetPricePane(), bar);
    QAction* properties = PaneMenuItem(*menu, "cndlProp");
    ASSERT_TRUE(properties->isEnabled());
    // The same colour is picked twice, first cancelled, then kept, so only the OK pass changes the
    // look.
    for (const bool ok : {false, true})
        RunModal(
            [&] {
                properties->trigger();
                return 0;
            },
            [&](QDialog* d) {
                d->findChild<TColorButton*>(QStringLiteral("ColorBoxUpBorder"))->PickColor(QColor(0x12, 0x34, 0x56));
                Click(d, ok ? "OKButton" : "CancelButton");
                if (!ok) {
                    EXPECT_FALSE(bar.GetOwnLook()) << "Cancel changes nothing";
                }
            });
    // QColor(0x12,0x34,0x56) is stored as TColor 0x563412, red in the low byte.
    EXPECT_EQ(look.CloseUp, TColor(0x563412));
    EXPECT_TRUE(bar.GetOwnLook());
    // The desktop keeps the chart's own candle look.
    pugi::xml_document doc;
    pugi::xml_node saved = doc.append_child("Chart");
    look.SaveCandleProperties(saved);
    // The saved candle properties mark the own look with FMyDiferent = 1.
    EXPECT_EQ(saved.child("CandleProperties").attribute("FMyDiferent").as_int(), 1);
}

TEST(ObjectDialogsTerminal, TheChartMenuOpensTheChartPropertiesAndTheChartKeepsThemInItsDesktop) {
    TDialogChart chart;
    TGraphBase_Window& window = chart.Window();
    TGrFrameSet& body = *window.Body();
    TGrFrame& pane = *body.GetPricePane();
    auto menu = BuildPaneMenu(pane, {50, 50});
    QAction* item = PaneMenuItem(*menu, "crtPropMenuItem");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    // 0x654321 is the QColor(0x21,0x43,0x65) picked below, in the same low-red byte order.
    constexpr TColor Fill = 0x654321;
    constexpr int SignalFillSlot = 32;
    QString page;
    RunModal(
        [&] {
            item->trigger();
            return 0;
        },
        [&](QDialog* d) {
            auto* tabs = d->findChild<QTabWidget*>(QStringLiteral("PageControl"));
            page = tabs->tabText(tabs->currentIndex());
            d->findChild<TColorButton*>(QStringLiteral("SLfillColorBox"))->PickColor(QColor(0x21, 0x43, 0x65));
            Click(d, "OKButton");
        });
    // The dialog opens on its Labels page.
    EXPECT_EQ(page, "Labels");
    // Keeping the chart's own properties clears DefaultSettings.
    EXPECT_FALSE(body.DefaultSettings);
    EXPECT_EQ(body.Properties().Colors[SignalFillSlot], Fill);

    pugi::xml_document doc;
    pugi::xml_node saved = doc.append_child("FrameList");
    body.SaveToXML(saved);
    // A fresh window loads the saved frame list, showing that the colour and the cleared flag
    // survive the round trip.
    TGraphBase_Window reopened;
    reopened.InitChart(1, 5, TQuoteSide::Bid, 0);
    reopened.Body()->LoadFromXML(saved);
    EXPECT_EQ(reopened.Body()->Properties().Colors[SignalFillSlot], Fill);
    EXPECT_FALSE(reopened.Body()->DefaultSettings);
}
