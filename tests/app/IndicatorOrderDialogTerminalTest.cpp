// Indicator orders from the running terminal's chart: the pane menu's "Indicator's order Sell"
// opens the order dialog over the pane's indicator instances, and OK hands one order per checked
// account, with the chosen output's latest value, to the indicator-order intake.
#include "ChartWindowNode.h"
#include "TerminalFixture.h"

#include "IndicatorOrderSeams.h"
#include "alerts/ui/SelectFrameDialog.h"
#include "alerts/ui/StudyAttach.h"
#include "chart/SignalHolder.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneMenu.h"
#include "chartwin/TradeLineCommands.h"
#include "core/ui/CurrencyMaskEdit.h"
#include "orders/AccountAmounts.h"
#include "orders/ui/IndicatorsOrderWin.h"
#include "orders/ui/InputAmountByAccountGrFrame.h"
#include "script/SignalList.h"
#include "settings/ProgramOptions.h"
#include "support/ScopedSeam.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>

using namespace korvane;
using namespace korvane::test;

namespace {

// An indicator of the library made for these tests (kept between them); those of one value type
// share a pane of their own.
const TSignal& OrderTestIndicator(const std::string& id,
                                  const std::vector<std::pair<std::string, bool>>& outputs) {
    if (TSignal* kept = IndicatorLibrary()->FindByID(id))
        return *kept;
    auto d = TSignal::CreateUser();
    d->ID = id;
    d->SigName = id.substr(1, id.size() - 2);
    for (const auto& [name, hidden] : outputs) {
        d->ScriptText += name + " := C;\r\n";
        TsignalPointDescriptor& output = d->Outputs->AddOutput("");
        output.VarName = name;
        output.HideInInspect = hidden;
    }
    d->Standard = true;
    d->SignalValueType = panekind::Indicator;
    return IndicatorLibrary()->Add(std::move(d));
}

struct IndicatorOrdersTaken : IIndicatorOrderIntake {
    void TakeOrder(const TIndicatorOrderDraft& order, std::optional<double> latestValue) override {
        taken.push_back({order, latestValue});
    }
    std::vector<std::pair<TIndicatorOrderDraft, std::optional<double>>> taken;
};

} // namespace

TEST_F(Terminal, IndicatorOrderFromThePaneMenuTakesThePanesInstancesAndTheirLatestValues) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    StartAndLogInAsDemo(terminal);
    TGraphBase_Window* window = ShownDesktopChart();
    ASSERT_NE(window, nullptr);
    for (const TSignal* definition :
         {&OrderTestIndicator("{OrderTrend}", {{"trend", false}, {"helper", true}}),
          &OrderTestIndicator("{OrderBand}", {{"upper", false}})}) {
        // OK in the instance dialog; the second joins the first one's pane.
        auto answers = AnswerModalsInTurn({[](QDialog* d) { Click(d, "OKButton"); },
                                           [window](QDialog* d) {
                                               auto& select = *static_cast<TSelectFrameForSignal*>(d);
                                               select.ExistentFrameRadioButton->click();
                                               for (int row = 0; row < select.FramesListBox->count(); ++row) {
                                                   select.FramesListBox->setCurrentRow(row);
                                                   if (select.HighlightedPane() == window->Body()->GetPane(1))
                                                       break;
                                               }
                                               select.OKButton->click();
                                           }});
        ASSERT_TRUE(AttachStudyToChart(window, definition->ID));
    }
    ASSERT_EQ(window->Body()->GetPaneCount(), 2);
    TGrFrame& pane = *window->Body()->GetPane(1);
    QStringList names;
    TSignalHolder* trend = nullptr;
    for (TSignalHolder* instance : PaneInstances(pane)) {
        names << QString::fromStdString(instance->GetName());
        if (instance->ID == "{OrderTrend}")
            trend = instance;
    }
    ASSERT_NE(trend, nullptr);
    ASSERT_TRUE(names.contains("OrderBand"));
    ASSERT_TRUE(PumpUntil([&] { return trend->Rows().Count() > 0; }));
    const TSignalData& lastRow = *trend->Rows().GetItem(trend->Rows().Count() - 1);

    IndicatorOrdersTaken intake;
    TIndicatorOrderSeams seams(intake);
    ScopedSeam<IIndicatorOrderDialog> bound(seams.OrderDialog());
    const bool disclaimer = ProgramOptions()->GetBool("IndOWarning");
    ProgramOptions()->SetBool("IndOWarning", false); // accepted before
    auto menu = BuildPaneMenu(pane, {300, 100});
    QAction* sell = PaneMenuItem(*menu, "IndicatorsOrderSellItem");
    ASSERT_TRUE(sell->isEnabled());
    std::vector<TAccountAmountHolder*> rows;
    RunModal(
        [&] {
            sell->trigger();
            return 0;
        },
        [&](QDialog* d) {
            auto& dialog = *static_cast<TIndicatorsOrderWin*>(d);
            EXPECT_EQ(ComboTexts(dialog.IndicatorComboBox), names);
            dialog.IndicatorComboBox->setCurrentIndex(static_cast<int>(names.indexOf("OrderTrend")));
            EXPECT_EQ(ComboTexts(dialog.IndicatorVarComboBox), (QStringList{"trend"}));
            rows = dialog.InputAmountByAccountGrFrame->Amounts().CheckedHolders();
            dialog.Volume_Edit->setText(QStringLiteral("2"));
            Click(d, "ButtonOK");
        });
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(intake.taken.size(), rows.size());
    const TIndicatorOrderDraft& order = intake.taken[0].first;
    EXPECT_EQ(order.InstanceId, trend->InstanceUniqueID);
    EXPECT_EQ(order.DefinitionId, "{OrderTrend}");
    EXPECT_EQ(order.OutputName, "trend");
    EXPECT_EQ(order.Side, "S");
    EXPECT_EQ(order.Amount, 2);
    EXPECT_EQ(order.Decimals, pane.LabelDigits());
    EXPECT_DOUBLE_EQ(order.PaneId, pane.UniqueID());
    EXPECT_EQ(order.InstrumentId, window->InstrumentId());
    EXPECT_EQ(intake.taken[0].second, std::optional<double>(lastRow.Values[0]));
    ProgramOptions()->SetBool("IndOWarning", disclaimer);
    EXPECT_EQ(terminal.Shutdown(), 0);
}
