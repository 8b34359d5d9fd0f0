// Indicators on the running terminal's chart: the pane menu's selector adds one on a pane of its
// own, the pane question offers the chart's panes for a user indicator, and the studies window
// lists and deletes them.
#include "ChartWindowNode.h"
#include "TerminalFixture.h"

#include "alerts/IndicatorUseCounts.h"
#include "alerts/ui/SelectFrameDialog.h"
#include "chart/GraphicsScreen.h"
#include "chart/SignalHolder.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/IndicatorViews.h"
#include "chartwin/PaneMenu.h"
#include "core/Seam.h"
#include "script/SignalList.h"
#include "shell/ChartDefinitionAttach.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>

using namespace korvane;
using namespace korvane::test;

namespace {

TSignal& LibraryIndicator(const std::string& name) {
    TSignalList& library = *IndicatorLibrary();
    for (int i = 0; i < library.Count(); ++i)
        if (library.GetItem(i).SigName == name)
            return library.GetItem(i);
    throw std::runtime_error("no indicator " + name);
}

// A user indicator that asks for its pane.
TSignal& AskingIndicator() {
    if (TSignal* kept = IndicatorLibrary()->FindByID("{StudiesAsk}"))
        return *kept;
    auto d = TSignal::CreateUser();
    d->ID = "{StudiesAsk}";
    d->SigName = "Asking";
    d->ScriptText = "a1 := C;";
    d->Outputs->AddOutput("").VarName = "a1";
    d->Placement = 0;
    return IndicatorLibrary()->Add(std::move(d));
}

void TriggerPaneItem(TGrFrame& pane, const char* name) {
    auto menu = BuildPaneMenu(pane, QPoint(20, 20));
    QAction* item = PaneMenuItem(*menu, name);
    ASSERT_TRUE(item && item->isEnabled()) << name;
    item->trigger();
}

} // namespace

TEST_F(Terminal, ATraderAddsListsAndDeletesIndicatorsOnTheLiveChart) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    StartAndLogInAsDemo(terminal);
    TGraphBase_Window* shown = ShownDesktopChart();
    ASSERT_NE(shown, nullptr);
    TGraphBase_Window& window = *shown;
    TGrFrameSet& body = *window.Body();
    TGrFrame& price = *body.GetPricePane();
    ASSERT_EQ(body.GetPaneCount(), 1);
    const TSignal& momentum = LibraryIndicator("Momentum");
    const int usedBefore = IndicatorUseCounts().UseCount(momentum.ID);

    // "Add Indicator": the selector, then the new instance's dialog; Momentum takes a pane of its own.
    std::vector<std::string> answered;
    RunModal(
        [&] {
            TriggerPaneItem(price, "NewAddIndicator");
            return 0;
        },
        [&](QDialog* selector) {
            EXPECT_EQ(selector->windowTitle().toStdString(), "Select Indicator");
            selector->findChild<QComboBox*>(QStringLiteral("CategoryComboBox"))->setCurrentIndex(0);
            auto* list = selector->findChild<QListWidget*>(QStringLiteral("lbList"));
            const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("Momentum"), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            list->setCurrentItem(found.front());
            AnswerNextModal(selector, answered, [](QDialog* instanceDialog) { Click(instanceDialog, "OKButton"); });
            Click(selector, "AddButton");
        });
    ASSERT_EQ(answered.size(), 1u) << "the instance dialog was shown";
    ASSERT_EQ(body.GetPaneCount(), 2);
    TGrFrame& added = *body.GetPane(1);
    EXPECT_EQ(added.Kind() & 0xFFFF, 7u);
    EXPECT_EQ(added.SignalValueType(), 7);
    EXPECT_EQ(IndicatorUseCounts().UseCount(momentum.ID), usedBefore + 1);
    TGraphicsScreen& model = *window.ChartModel();
    ASSERT_EQ(model.SignalHolders.Count(), 2);
    TSignalHolder& instance = *model.SignalHolders.Items(1);
    EXPECT_EQ(instance.FrameUniqueID, added.UniqueID());
    TGraphicsView* view = FindIndicatorView(model, instance);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return view->CandleCount() > 10; }, 20000)) << "Momentum is computed";

    // A user indicator of placement 0 asks: the price pane and "Frame 1", the first chosen and
    // highlighted; Cancel leaves the chart as it was.
    TSignal& asking = AskingIndicator();
    std::vector<std::string> captions;
    TGrFrame* highlighted = nullptr;
    RunModal(
        [&] {
            Seam<IChartDefinitionAttach>()->AttachStudyToChart(window, asking);
            return 0;
        },
        [&](QDialog* instanceDialog) {
            AnswerNextModal(instanceDialog, answered, [&](QDialog* d) {
                auto* select = dynamic_cast<TSelectFrameForSignal*>(d);
                ASSERT_NE(select, nullptr);
                EXPECT_EQ(d->windowTitle().toStdString(), "Select frame");
                for (int i = 0; i < select->FramesListBox->count(); ++i)
                    captions.push_back(select->FramesListBox->item(i)->text().toStdString());
                EXPECT_EQ(select->FramesListBox->currentRow(), 0);
                highlighted = select->HighlightedPane();
                window.grab().save(QStringLiteral("/tmp/studies-select-chart.png"));
                Shot(d, "select-frame");
                select->NewFrameRadioButton->setChecked(true);
                EXPECT_FALSE(select->FramesListBox->isEnabled());
                EXPECT_EQ(select->HighlightedPane(), nullptr);
                Click(d, "CancelButton");
            });
            Click(instanceDialog, "OKButton");
        });
    EXPECT_EQ(captions, (std::vector<std::string>{"Price Frame", "Frame 1"}));
    EXPECT_EQ(highlighted, &price);
    EXPECT_EQ(body.GetPaneCount(), 2);
    EXPECT_EQ(model.SignalHolders.Count(), 2) << "the cancelled instance is gone";
    EXPECT_EQ(IndicatorUseCounts().UseCount(asking.ID), 1);

    // "Attached Indicators" lists both; deleting Momentum takes its pane away.
    RunModal(
        [&] {
            TriggerPaneItem(price, "Editstudies");
            return 0;
        },
        [&](QDialog* studies) {
            auto* list = studies->findChild<QTreeWidget*>(QStringLiteral("ListView"));
            ASSERT_EQ(list->topLevelItemCount(), 2);
            EXPECT_EQ(list->topLevelItem(1)->text(1).toStdString(), "Momentum");
            EXPECT_EQ(list->topLevelItem(1)->text(0).toStdString(), instance.GetParamsText());
            Shot(studies, "studies");
            studies->grab().save(QStringLiteral("/tmp/studies-window.png"));
            list->setCurrentItem(list->topLevelItem(1));
            AnswerNextModal(studies, answered, [](QDialog* confirm) { Click(confirm, "OkBitBtn"); });
            Click(studies, "DelButton");
            EXPECT_EQ(list->topLevelItemCount(), 1);
            Click(studies, "CloseButton");
        });
    EXPECT_EQ(answered.back(), "Do your realy wont to delete studies");
    EXPECT_TRUE(PumpUntil([&] { return body.GetPaneCount() == 1; }, 2000)) << "the emptied pane goes";
    EXPECT_EQ(model.SignalHolders.Count(), 1);
}
