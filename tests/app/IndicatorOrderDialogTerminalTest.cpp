// Indicator orders from the running terminal's chart against the simulated server: the pane menu's
// "Indicator's order Sell" opens the order dialog over the pane's indicator instances; OK makes one order per
// checked account, which waits in the list and the user's file, or fires at once when the chosen output's
// latest value already stands at the level.
#include "ChartWindowNode.h"
#include "TerminalFixture.h"

#include "alerts/IndicatorOrderList.h"
#include "alerts/ui/SelectFrameDialog.h"
#include "alerts/ui/StudyAttach.h"
#include "chart/GraphicsSet.h"
#include "chart/IndicatorEventQueue.h"
#include "chart/LabeledLines.h"
#include "chart/ObjectGroup.h"
#include "chart/SignalHolder.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneMenu.h"
#include "chartwin/PaneOrderDrag.h"
#include "chartwin/TradeLineCommands.h"
#include "chartwin/TradeLinePopups.h"
#include "core/FloatText.h"
#include "core/Seam.h"
#include "core/ui/CurrencyMaskEdit.h"
#include "market/UserDataContainer.h"
#include "orders/AccountAmounts.h"
#include "orders/ui/IndicatorsOrderWin.h"
#include "orders/ui/InputAmountByAccountGrFrame.h"
#include "script/SignalList.h"
#include "settings/ProgramOptions.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>

#include <cmath>

using namespace korvane;
using namespace korvane::test;

namespace {

// An indicator of the library made for these tests (kept between them); those of one value type share a pane
// of their own.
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

int SavedIndicatorOrders() {
    int saved = 0;
    for (pugi::xml_node n : UserDataContainer().Root().child("Iorders").children())
        saved += n ? 1 : 0;
    return saved;
}

} // namespace

TEST_F(Terminal, IndicatorOrdersFromThePaneMenuWaitInTheListOrFireAtOnce) {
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
    ASSERT_EQ(names, (QStringList{"OrderTrend", "OrderBand"}));
    ASSERT_TRUE(PumpUntil([&] { return trend->Rows().Count() > 0; }));

    const bool disclaimer = ProgramOptions()->GetBool("IndOWarning");
    ProgramOptions()->SetBool("IndOWarning", false); // accepted before
    // "Indicator's order Sell" on the pane, the first indicator's output at the level `fill` types.
    auto sellOrder = [&](const std::function<void(TIndicatorsOrderWin&)>& fill) {
        auto menu = BuildPaneMenu(pane, {300, 100});
        QAction* sell = PaneMenuItem(*menu, "IndicatorsOrderSellItem");
        ASSERT_TRUE(sell->isEnabled());
        RunModal(
            [&] {
                sell->trigger();
                return 0;
            },
            [&](QDialog* d) {
                auto& dialog = *static_cast<TIndicatorsOrderWin*>(d);
                EXPECT_EQ(ComboTexts(dialog.IndicatorComboBox), names);
                EXPECT_EQ(ComboTexts(dialog.IndicatorVarComboBox), (QStringList{"trend"}));
                // Account D5001 one lot, D5002 half a lot hedged.
                auto& holders = AccountAmountHolders();
                ASSERT_EQ(holders.size(), 2u);
                for (auto [row, amount, hedge] : {std::tuple{0, 1.0, false}, std::tuple{1, 0.5, true}}) {
                    holders[row]->checked = true;
                    holders[row]->amount = amount;
                    holders[row]->hedge = hedge;
                }
                dialog.InputAmountByAccountGrFrame->Amounts().RecalcTotals();
                fill(dialog);
                Click(d, "ButtonOK");
            });
    };
    const int digits = pane.LabelDigits();
    TIndicatorsOrderList& orders = composition.Alerts().IndicatorOrders;

    // Far from the output's value: both orders wait in the list and the user's file.
    sellOrder([&](TIndicatorsOrderWin& d) {
        d.Rate_Edit->setText(QString::fromStdString(FormatFixed(9.5, 15, digits)));
        Shot(&d, "indicator-order-two-accounts");
    });
    const std::vector<TIndicatorsEvent> listed = orders.getEventsForFrame(pane.UniqueID());
    ASSERT_EQ(listed.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const TIndicatorsEvent& order = listed[i];
        EXPECT_EQ(std::tie(order.AccountN, order.Amount, order.Hedge),
                  (i == 0 ? std::tuple{std::string("D5001"), 1.0, false}
                          : std::tuple{std::string("D5002"), 0.5, true}));
        EXPECT_DOUBLE_EQ(order.Level, 9.5);
        EXPECT_EQ(order.InstanceId, trend->InstanceUniqueID);
        EXPECT_EQ(order.DefinitionId, "{OrderTrend}");
        EXPECT_EQ(order.OutputName, "trend");
        EXPECT_EQ(order.Side, TTradeSide::Sell);
        EXPECT_EQ(order.Decimals, digits);
        EXPECT_EQ(order.InstrumentId, window->InstrumentId());
        EXPECT_FALSE(order.Suspended);
    }
    EXPECT_TRUE(PumpUntil([] { return SavedIndicatorOrders() == 2; }));

    // At the output's latest value: one market order per account at once, nothing more listed.
    sellOrder([&](TIndicatorsOrderWin& d) {
        const TSignalData& last = *trend->Rows().GetItem(trend->Rows().Count() - 1);
        d.Rate_Edit->setText(QString::fromStdString(FormatFixed(last.Values[0], 15, digits)));
    });
    ASSERT_TRUE(PumpUntil([&] { return server.RequestsFor("doPlaceEntryOrder").size() >= 2; }));
    const auto sent = server.RequestsFor("doPlaceEntryOrder");
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& request : sent)
        EXPECT_NE(request.Query.find("&sb=S&"), std::string::npos) << request.Query;
    EXPECT_EQ(orders.getEventsForFrame(pane.UniqueID()).size(), 2u);
    ProgramOptions()->SetBool("IndOWarning", disclaimer);
    EXPECT_EQ(terminal.Shutdown(), 0);
}

namespace {

// The indicator-order lines of the pane.
std::vector<TGrIndicatorOrder*> IndicatorOrderLines(const TGrFrame& pane) {
    std::vector<TGrIndicatorOrder*> lines;
    for (TBg* object : pane.FirstGraphicsSet()->UserObjects().Members())
        if (auto* line = dynamic_cast<TGrIndicatorOrder*>(object))
            lines.push_back(line);
    return lines;
}

} // namespace

// An order placed from the pane menu is drawn on its indicator's pane at its level; dropping the
// line's drag moves it, its popup's "Remove" takes the order out, and a fired order's line goes.
TEST_F(Terminal, AnIndicatorOrdersLineFollowsItsOrderUntilItGoes) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    StartAndLogInAsDemo(terminal);
    TGraphBase_Window* window = ShownDesktopChart();
    ASSERT_NE(window, nullptr);
    const TSignal& definition = OrderTestIndicator("{OrderLine}", {{"line", false}});
    {
        auto answers = AnswerModalsInTurn({[](QDialog* d) { Click(d, "OKButton"); }});
        ASSERT_TRUE(AttachStudyToChart(window, definition.ID));
    }
    ASSERT_EQ(window->Body()->GetPaneCount(), 2);
    TGrFrame& pane = *window->Body()->GetPane(1);
    TSignalHolder* instance = PaneInstances(pane).at(0);
    ASSERT_TRUE(PumpUntil([&] { return instance->Rows().Count() > 0; }));
    const double latest = instance->Rows().GetItem(instance->Rows().Count() - 1)->Values[0];

    const bool disclaimer = ProgramOptions()->GetBool("IndOWarning");
    ProgramOptions()->SetBool("IndOWarning", false);
    const int digits = pane.LabelDigits();
    // "Indicator's order Buy" at the level, one lot on the first account.
    auto buyAt = [&](double level) {
        auto menu = BuildPaneMenu(pane, {300, 100});
        QAction* buy = PaneMenuItem(*menu, "IndicatorsOrderBuyItem");
        ASSERT_TRUE(buy->isEnabled());
        RunModal(
            [&] {
                buy->trigger();
                return 0;
            },
            [&](QDialog* d) {
                auto& dialog = *static_cast<TIndicatorsOrderWin*>(d);
                auto& holders = AccountAmountHolders();
                ASSERT_FALSE(holders.empty());
                for (size_t i = 0; i < holders.size(); ++i)
                    holders[i]->checked = i == 0;
                holders[0]->amount = 1.0;
                dialog.InputAmountByAccountGrFrame->Amounts().RecalcTotals();
                dialog.Rate_Edit->setText(QString::fromStdString(FormatFixed(level, 15, digits)));
                Click(d, "ButtonOK");
            });
    };
    TIndicatorsOrderList& orders = composition.Alerts().IndicatorOrders;
    const double far = latest + 1000.0;
    buyAt(far);
    const std::vector<TIndicatorsEvent> listed = orders.getEventsForFrame(pane.UniqueID());
    ASSERT_EQ(listed.size(), 1u);
    const std::string id = listed[0].CreationTime;
    ASSERT_TRUE(PumpUntil([&] { return IndicatorOrderLines(pane).size() == 1; }));
    TGrIndicatorOrder* line = IndicatorOrderLines(pane).front();
    EXPECT_EQ(line->GetModelId(), id);
    EXPECT_DOUBLE_EQ(line->Price, listed[0].Level);
    EXPECT_EQ(line->GetCaption(), listed[0].GetCaption());
    EXPECT_TRUE(IndicatorOrderLines(*window->Body()->GetPricePane()).empty()) << "only its indicator's pane";

    // Dropped higher: the change dialog takes the dropped level; the same line moves there.
    const double moved = far + 10.0;
    RunModal(
        [&] {
            OpenOrderDrop(pane, *line, {TOrderDropAction::ChangeIndicatorOrder, false}, moved);
            return 0;
        },
        [](QDialog* d) { Click(d, "OKButton"); });
    ASSERT_TRUE(PumpUntil([&] { return orders.FindByCreationTime(id)->Level != listed[0].Level; }));
    const double level = orders.FindByCreationTime(id)->Level;
    EXPECT_NEAR(level, moved, std::pow(10.0, -digits));
    ASSERT_TRUE(PumpUntil([&] { return line->Price == level; }));
    EXPECT_EQ(IndicatorOrderLines(pane), std::vector<TGrIndicatorOrder*>{line});

    // The line's popup removes the order, and the line goes with it.
    auto popup = TradeLinePopupsOf(pane)->Build(line, false);
    ASSERT_NE(popup, nullptr);
    QAction* remove = PaneMenuItem(*popup, "IORemoveItem");
    ASSERT_NE(remove, nullptr);
    ASSERT_TRUE(remove->isEnabled());
    remove->trigger();
    EXPECT_EQ(orders.Count(), 0);
    EXPECT_TRUE(PumpUntil([&] { return IndicatorOrderLines(pane).empty(); }));

    // An order that fires on the output's next value: its line goes when its market order is sent.
    buyAt(far);
    ASSERT_TRUE(PumpUntil([&] { return IndicatorOrderLines(pane).size() == 1; }));
    const std::string firing = orders.getEventsForFrame(pane.UniqueID()).at(0).CreationTime;
    Seam<IIndicatorEventQueue>()->QueueIndicatorEvents(
        {{instance->InstanceUniqueID, -1, false, false, 40, far, "line", definition.ID}});
    ASSERT_TRUE(PumpUntil([&] { return !server.RequestsFor("doPlaceEntryOrder").empty(); }));
    EXPECT_FALSE(orders.FindByCreationTime(firing));
    EXPECT_TRUE(PumpUntil([&] { return IndicatorOrderLines(pane).empty(); }));
    ProgramOptions()->SetBool("IndOWarning", disclaimer);
    EXPECT_EQ(terminal.Shutdown(), 0);
}
