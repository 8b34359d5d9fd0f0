// Trading systems on a chart's panes in a logged-in terminal against the simulated server: the
// outputs drawn on the price pane and on output panes of their own, the trend pane, the pane
// popup's commands, the layout, a rebuilt chart and the quick list.
#include "ChartWindowNode.h"
#include "TerminalFixture.h"

#include "alerts/TradingSystemHolder.h"
#include "alerts/TradingSystemsSet.h"
#include "alerts/ui/ConstantsFrame.h"
#include "alerts/ui/LibraryWindows.h"
#include "alerts/ui/TradingSystemParams.h"
#include "chart/ChartSymbols.h"
#include "chart/MirrorGraphicsView.h"
#include "chart/SignalLabel.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneMenu.h"
#include "chartwin/PaneMirrors.h"
#include "chartwin/PaneSeriesPopups.h"
#include "core/Seam.h"
#include "market/AccountContainer.h"
#include "script/SignalList.h"
#include "settings/ProgramOptions.h"
#include "shell/DesktopManager.h"
#include "shell/NavigatorMenus.h"
#include "shell/NavigatorWindow.h"
#include "shell/RunningTradingSystems.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>

#include <filesystem>

using namespace korvane;
using namespace korvane::test;

namespace {

// One output of a generated system; WritePaneSystem turns each into an OUTpoint element and one
// assignment in the script.
struct TPaneOutput {
    // Name is both the script variable and the output's name text; an empty Frame writes
    // IndicatorEnabled 0, any other value writes IndicatorEnabled 1 with that frame id, and the
    // tests expect "0" on the price pane and each other id on an output pane shared by the outputs
    // that carry it.
    std::string Name, Frame;
    bool Trend = false;
    bool Symbol = false;
};

// A trading system of the library whose outputs are the bar's close; an output with a frame id is
// an indicator output, one with Trend shows a trend, one with Symbol marks every bar. The extra
// elements go into its definition (a label mask, parameters).
std::string WritePaneSystem(const std::string& name, int number, const std::vector<TPaneOutput>& outputs,
                            const std::string& extra = "") {
    // The number picks the id, so each test passing its own number gets its own definition: number
    // 3 appends "13" to both halves of the id.
    const std::string id = "{0B1C2D3E-0000-4000-8000-0000000001" + std::to_string(10 + number) +
                           "}{I00000000000001" + std::to_string(10 + number) + "}";
    // script collects "OutA := C; OutB := C; " and so on, one assignment per output in the given
    // order; points collects the matching OUTpoint elements in the same order.
    std::string script, points;
    for (const TPaneOutput& o : outputs) {
        script += o.Name + " := C; ";
        // With Symbol the Graphic attribute becomes "B" followed by GraphicEnabled="1", which lets
        // the output mark bars; without it Graphic stays empty. Every output gets the same buy
        // TradingAction.
        points += "<OUTpoint VarName=\"" + o.Name +
                  "\" Description=\"\" Graphic=\"" + (o.Symbol ? "B\" GraphicEnabled=\"1" : "") +
                  "\" Size=\"0\" Color=\"0\" LabelName=\"\" SymbolPosition=\"0\" "
                  "LabelPosition=\"0\" IndicatorEnabled=\"" + (o.Frame.empty() ? "0" : "1") +
                  "\" IndicatorFrameID=\"" + o.Frame + "\" trendEnabled=\"" + (o.Trend ? "1" : "0") +
                  "\" PointColors=\"255\" PointStyle=\"0\" PointWidth=\"1\"><TradingAction amount=\"0.1\" "
                  "traderRange=\"2\" hedge=\"0\" BS=\"B\" eventCount=\"1\"><aList/></TradingAction><Name><TXT>" +
                  o.Name + "</TXT></Name></OUTpoint>";
    }
    // create_directories does nothing when the folder already exists, so every call can make sure
    // of it before writing.
    const std::string folder = TradingSystemFolder();
    std::filesystem::create_directories(folder);
    WriteFile(folder + name + ".radid",
              "<?xml version=\"1.0\"?><KOTradingSystem ID=\"" + id + "\" SaveVersion=\"20030206\"><Indicator ID=\"" +
                  id + "\" ShortName=\"" + name + "\" TickCompatible=\"True\" SignalValueType=\"254\" Standard=\"0\" "
                  "IndicatorLocked=\"0\"><SigName><TXT>" + name + "</TXT></SigName>" + extra + "<ScriptText><TXT>" + script +
                  "</TXT></ScriptText><OUTpointList>" + points + "</OUTpointList></Indicator></KOTradingSystem>");
    // The id returned is the one AttachNewInstance passes to the library's FindByID.
    return id;
}

// The seam is taken as the concrete set because the tests call AddHolder, StartSystem,
// FindByInstanceId and Clear on it; a failed cast is recorded as a test failure.
TTradingSystemsSet& PaneSystems() {
    auto* set = dynamic_cast<TTradingSystemsSet*>(Seam<IRunningTradingSystems>());
    EXPECT_NE(set, nullptr);
    return *set;
}

// The first managed window that is a bid chart with this interval; null when there is none, which
// the PumpUntil waits use to see a chart open or close.
TGraphBase_Window* ChartOf(int32_t interval) {
    for (int i = 0; i < WindowManager().WindowCount(); ++i)
        if (auto* chart = dynamic_cast<TGraphBase_Window*>(WindowManager().GetWindow(i));
            chart && chart->Interval() == interval && chart->Side() == TQuoteSide::Bid)
            return chart;
    return nullptr;
}

// A new running instance on the chart's market and the login's first account, attached to its
// price pane.
std::string AttachNewInstance(TGraphBase_Window& window, const std::string& definitionId) {
    // A missing definition records a failure and returns an empty id, so the caller goes on
    // without touching a null definition.
    const TSignal* definition = TradingSystemLibrary()->FindByID(definitionId);
    EXPECT_NE(definition, nullptr);
    if (!definition)
        return {};
    TTradingSystemsSet& set = PaneSystems();
    // The instance takes the chart's instrument and interval, so it computes on the same bars the
    // chart shows.
    TtradingSystemHolder& holder = set.AddHolder(window.InstrumentId(), window.Interval(), *definition, "S");
    // acct_id is text and AccountId is numeric, hence stoll; this needs at least one account,
    // which LogInWithChart asserts.
    holder.EditedTradingInfo.AccountId = std::stoll(AccountContainer().Items(0).acct_id);
    // Compiled before it is attached and started; the tests read its lines and output panes as
    // soon as this returns.
    holder.Compile();
    window.Body()->GetPricePane()->TradingSystems().Attach(holder.InstanceId(), definitionId);
    set.StartSystem(holder);
    return holder.InstanceId();
}

// The output panes of the chart as (frame id, instance id), in pane order.
std::vector<std::pair<std::string, std::string>> OutputPanes(const TGraphBase_Window& window) {
    // Only panes whose kind, low 16 bits taken, is TradingSystemOutput are kept; the tests compare
    // the whole vector, so pane order matters.
    std::vector<std::pair<std::string, std::string>> panes;
    for (int i = 0; i < window.Body()->GetPaneCount(); ++i)
        if (const TGrFrame* pane = window.Body()->GetPane(i); (pane->Kind() & 0xFFFF) == panekind::TradingSystemOutput)
            panes.emplace_back(pane->TradingSystems().TSIndicatorOutPutFrameID,
                               pane->TradingSystems().TSIndicatorOutPutTSID);
    return panes;
}

// Null when no output pane carries this frame id; the tests dereference the result only where the
// pane must exist.
TGrFrame* OutputPane(const TGraphBase_Window& window, const std::string& frame) {
    for (int i = 0; i < window.Body()->GetPaneCount(); ++i)
        if (TGrFrame* pane = window.Body()->GetPane(i);
            (pane->Kind() & 0xFFFF) == panekind::TradingSystemOutput && pane->TradingSystems().TSIndicatorOutPutFrameID == frame)
            return pane;
    return nullptr;
}

// The bool comparison adds 0 or 1 per pane, so the result is the number of trend panes.
int TrendPanes(const TGraphBase_Window& window) {
    int count = 0;
    for (int i = 0; i < window.Body()->GetPaneCount(); ++i)
        count += (window.Body()->GetPane(i)->Kind() & 0xFFFF) == panekind::TradingSystem;
    return count;
}

// A null view gives an empty list, so a lookup that found no line fails the comparison instead of
// crashing.
std::vector<std::string> MirroredOutputs(const TMirrorGraphicsView* view) {
    std::vector<std::string> names;
    for (int i = 0; view && i < view->Instance().GetOutputCount(); ++i)
        names.push_back(view->Instance().GetOutputVarName(i));
    return names;
}

// The symbols of the instance on the bars of the price pane.
int SymbolsOf(const TGrFrame& price, const std::string& id) {
    int count = 0;
    for (TBg* item : price.GetGraphicsView()->SeriesGroup().Members())
        if (auto* bar = dynamic_cast<TcAncestor*>(item); bar && bar->HasSymbols())
            for (const auto& symbol : bar->GetSymbols())
                count += symbol->GroupKey == id;
    return count;
}

// A trading-system item of the popup of a mirrored line.
void TriggerSystemItem(TGrFrame& pane, TMirrorGraphicsView& view, const char* item) {
    // The popup is built afresh for the line's instance each time, so the item reflects the
    // instance's current state.
    std::unique_ptr<QMenu> menu = BuildIndicatorMenu(pane, view.Instance(), nullptr);
    QAction* action = PaneMenuItem(*menu, item);
    // A fatal failure here only leaves this helper; callers wrap it in ASSERT_NO_FATAL_FAILURE so
    // the test stops too.
    ASSERT_TRUE(action && action->isVisible()) << item;
    action->trigger();
}

class TradingSystemPanes : public Terminal {
protected:
    // Waits for the desktop's chart before opening the second one, then until the new chart shows
    // its bars; AttachNewInstance needs the account asserted at the end.
    void LogInWithChart(TTerminalStartup& terminal, int32_t interval) {
        StartAndLogInAsDemo(terminal);
        ASSERT_TRUE(PumpUntil([] { return DesktopChart() != nullptr; }));
        ASSERT_NE(OpenChartFromNode(interval, "S"), nullptr);
        ASSERT_TRUE(PumpUntil([&] { return ChartOf(interval) && ChartOf(interval)->ChartShown(); }, 20000));
        ASSERT_GT(AccountContainer().Count(), 0);
    }
};

} // namespace

TEST_F(TradingSystemPanes, OutputFramesGetMirroredLinesOutputPanesAndOneTrendPane) {
    // OutP on the price pane, OutA and OutC sharing "x", OutB alone on "Y", and OutT with a trend
    // and no frame.
    const std::string framed = WritePaneSystem(
        "Framed", 1, {{"OutP", "0"}, {"OutA", "x"}, {"OutB", "Y"}, {"OutC", "x"}, {"OutT", "", true}});
    // Only a trend output: it shows whether a second trend system reuses the trend pane.
    const std::string trending = WritePaneSystem("Trending", 2, {{"OutU", "", true}});
    TTerminalStartup terminal;
    TTerminalComposition composition;
    ASSERT_NO_FATAL_FAILURE(LogInWithChart(terminal, 60));
    TGraphBase_Window& window = *ChartOf(60);
    TGrFrame& price = *window.Body()->GetPricePane();
    TTradingSystemsSet& set = PaneSystems();

    // Frame "0" on the price pane, "x" (A and C) before "Y", and the trend pane (on by default).
    const std::string id = AttachNewInstance(window, framed);
    // Of the five outputs only the one with frame "0" is mirrored on the price pane.
    EXPECT_EQ(MirroredOutputs(FindMirrorView(price, id)), (std::vector<std::string>{"OutP"}));
    using Panes = std::vector<std::pair<std::string, std::string>>;
    // Output panes follow the order frames first appear among the outputs: OutA brings "x" before
    // OutB brings "Y".
    EXPECT_EQ(OutputPanes(window), (Panes{{"x", id}, {"Y", id}}));
    EXPECT_EQ(MirroredOutputs(FindMirrorView(*OutputPane(window, "x"), id)), (std::vector<std::string>{"OutA", "OutC"}));
    EXPECT_EQ(TrendPanes(window), 1);
    // A second system with trends adds no second trend pane: it gets a second row.
    const std::string second = AttachNewInstance(window, trending);
    EXPECT_EQ(TrendPanes(window), 1);
    EXPECT_EQ(price.TradingSystems().CountTrendSystems(), 2);
    // The trend-only system brings no framed output, so the count stays at two.
    EXPECT_EQ(OutputPanes(window).size(), 2u);

    // Its outputs' rows reach the output pane's line.
    TMirrorGraphicsView* xLine = FindMirrorView(*OutputPane(window, "x"), id);
    // The output pane's line must have filled from the system's rows before the save, or the saved
    // desktop would show nothing of it.
    ASSERT_TRUE(PumpUntil([&] { return xLine->CandleCount() > 10; }, 20000));

    // Saved: both systems, their groups, the output panes with their frame and instance ids.
    ASSERT_TRUE(DesktopManager().SaveAs("Panes"));
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file(TDesktopManager::DesktopFile("Panes").c_str()));
    // Both instances, the framed one and the trend one, are saved.
    EXPECT_EQ(saved.select_nodes("//UserObjects/TradingSystems/TradingSystem").size(), 2u);
    const pugi::xpath_node groups = saved.select_node("//UserObjects[TradingSystems]/TSGroups");
    ASSERT_TRUE(groups);
    EXPECT_STREQ(groups.node().attribute("exist").value(), "1");
    EXPECT_EQ(std::distance(groups.node().children().begin(), groups.node().children().end()), 2);
    const pugi::xpath_node yPane = saved.select_node("//grRrame[@TSIndicatorOutPutFrameID='Y']");
    ASSERT_TRUE(yPane);
    EXPECT_EQ(std::string(yPane.node().attribute("TSIndicatorOutPutTSID").value()), id);
    // The pane's saved type is compared as the literal the desktop file holds.
    EXPECT_STREQ(yPane.node().attribute("grType").value(), "23");

    // The broadcast after its outputs changed: "x" moves to the price pane, its pane goes.
    auto* holder = dynamic_cast<TtradingSystemHolder*>(set.FindByInstanceId(id));
    ASSERT_NE(holder, nullptr);
    // The frame id is changed in the running instance's outputs directly, then the body is told to
    // sync its panes; without the sync the panes would keep their old layout.
    for (int i = 0; i < holder->TradingOutputs().Count(); ++i)
        if (holder->TradingOutputs().Output(i).IndicatorFrameID == "x")
            holder->TradingOutputs().Output(i).IndicatorFrameID = "0";
    window.Body()->SyncTradingSystemPanes();
    EXPECT_EQ(OutputPanes(window), (Panes{{"Y", id}}));
    // OutA and OutC join OutP on the price pane in output order, and the "x" pane is gone while
    // "Y" stays.
    EXPECT_EQ(MirroredOutputs(FindMirrorView(price, id)), (std::vector<std::string>{"OutP", "OutA", "OutC"}));

    // The popup of the price pane's line reaches the running instance; its captions in order.
    TMirrorGraphicsView& line = *FindMirrorView(price, id);
    std::unique_ptr<QMenu> menu = BuildIndicatorMenu(price, line.Instance(), nullptr);
    const std::vector<std::pair<const char*, const char*>> captions{
        {"EditTS", "Edit Trading System Properties"}, {"StartStopTS", "Start/Stop Auto-Trade Mode"},
        {"EditTSS", "Edit Trading _ystem"},           {"DelTS", "Delete Trading System"},
        {"DetachTS", "Detach Trading System"},        {"ParamsEnabledTS", "View Parameters Enabled"},
        {"WievEventTS", "View Trading System Events"}, {"ShowSystem", "Show Active Trading Systems Summary"}};
    // last starts below any index, so the first item passes at any position and each later one
    // must come after the one before it.
    int last = -1;
    for (const auto& [name, caption] : captions) {
        QAction* item = PaneMenuItem(*menu, name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->text().toStdString(), caption);
        EXPECT_TRUE(item->isVisible() && item->isEnabled()) << name;
        const int at = static_cast<int>(menu->actions().indexOf(item));
        EXPECT_GT(at, last) << name;
        last = at;
    }

    // Auto-Trade Mode on, then off again.
    ASSERT_NO_FATAL_FAILURE(TriggerSystemItem(price, line, "StartStopTS"));
    EXPECT_TRUE(holder->IsTrading());
    ASSERT_NO_FATAL_FAILURE(TriggerSystemItem(price, line, "StartStopTS"));
    EXPECT_FALSE(holder->IsTrading());

    // The modal windows open on the instance: its settings (cancelled: nothing changes), its
    // output flags, its events, and the chart's list with it selected.
    std::vector<std::string> opened;
    std::string selected;
    {
        // The four answers are used in the order the dialogs open, matching the order the items
        // are triggered below; answers lives only to the end of this block.
        auto answers = AnswerModalsInTurn({[&](QDialog* d) { opened.push_back(d->objectName().toStdString()), d->reject(); },
                                           [&](QDialog* d) { opened.push_back(d->objectName().toStdString()), d->reject(); },
                                           [&](QDialog* d) { opened.push_back(d->objectName().toStdString()), d->reject(); },
                                           [&](QDialog* d) {
                                               opened.push_back(d->objectName().toStdString());
                                               if (auto* rows = d->findChild<QTreeWidget*>("ListView"))
                                                   for (QTreeWidgetItem* row : rows->selectedItems())
                                                       selected += row->text(4).toStdString();
                                               d->reject();
                                           }});
        for (const char* item : {"EditTS", "ParamsEnabledTS", "WievEventTS", "ShowSystem"})
            ASSERT_NO_FATAL_FAILURE(TriggerSystemItem(price, *FindMirrorView(price, id), item));
        // The dialogs open through the event loop, so the test pumps until all four were answered.
        ASSERT_TRUE(PumpUntil([&] { return opened.size() == 4; }));
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"TradingSysytemParams", "TradingSystemsSetNotified",
                                                "TradingSystemEventView", "TradingSystemsListEditor"}));
    EXPECT_EQ(selected, holder->Caption());
    EXPECT_EQ(set.FindByInstanceId(id), holder) << "cancelled settings keep the instance";

    // "Detach Trading System" on its output pane's line: off this chart, still running.
    ASSERT_NO_FATAL_FAILURE(TriggerSystemItem(*OutputPane(window, "Y"), *FindMirrorView(*OutputPane(window, "Y"), id),
                                              "DetachTS"));
    EXPECT_EQ(price.TradingSystems().AttachedIds(), std::vector<std::string>{second});
    EXPECT_EQ(FindMirrorView(price, id), nullptr);
    // The attached ids and line change at once, while the output panes are removed later, hence
    // the wait.
    ASSERT_TRUE(PumpUntil([&] { return OutputPanes(window).empty(); }));
    EXPECT_NE(set.FindByInstanceId(id), nullptr);
    EXPECT_EQ(TrendPanes(window), 1) << "the second system still shows trends";

    // Attached again, "Delete Trading System" on the price pane's line ends it, asking nothing.
    price.TradingSystems().Attach(id, framed);
    ASSERT_NE(FindMirrorView(price, id), nullptr);
    ASSERT_NO_FATAL_FAILURE(TriggerSystemItem(price, *FindMirrorView(price, id), "DelTS"));
    EXPECT_EQ(set.FindByInstanceId(id), nullptr);
    EXPECT_EQ(price.TradingSystems().AttachedIds(), std::vector<std::string>{second});
    EXPECT_EQ(FindMirrorView(price, id), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return OutputPanes(window).empty(); }));

    // The last system with trends goes: so does the trend pane.
    price.TradingSystems().Detach(second);
    ASSERT_TRUE(PumpUntil([&] { return TrendPanes(window) == 0; }));
    set.Clear();
}

TEST_F(TradingSystemPanes, ANewIntervalTakesNewInstancesAlongAndTheOldOnesGo) {
    // A price pane output and one output pane, to see both follow the instance to the new chart.
    const std::string framed = WritePaneSystem("Moved", 3, {{"OutP", "0"}, {"OutA", "x"}});
    TTerminalStartup terminal;
    TTerminalComposition composition;
    ASSERT_NO_FATAL_FAILURE(LogInWithChart(terminal, 5));
    TGraphBase_Window& window = *ChartOf(5);
    TTradingSystemsSet& set = PaneSystems();
    const std::string id = AttachNewInstance(window, framed);
    auto* holder = dynamic_cast<TtradingSystemHolder*>(set.FindByInstanceId(id));
    ASSERT_NE(holder, nullptr);

    // Trading, the chart's caption says so.
    ASSERT_TRUE(set.SetTradingSystemTrading(*holder, true));
    // The caption must be longer than the suffix and end with it, so a caption that is only the
    // suffix doesn't pass.
    const std::string running = " (Trading system running)";
    ASSERT_TRUE(PumpUntil([&] {
        const std::string caption = window.WindowCaption();
        return caption.size() > running.size() && caption.ends_with(running);
    }, 20000)) << window.WindowCaption();
    set.SetTradingSystemTrading(*holder, false);

    // The recent charts outlive the test: the charts made here leave them as they were.
    const std::vector<std::string> recentBefore = ProgramOptions()->MRUChartsList();
    // The interval change makes a new window and closes the old one; the wait below is for the old
    // chart to be gone.
    TGraphBase_Window* hourly = window.ChangeTimeInterval(60);
    ASSERT_NE(hourly, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return ChartOf(5) == nullptr; }));
    const std::vector<std::string> attached = hourly->Body()->GetPricePane()->TradingSystems().AttachedIds();
    ASSERT_EQ(attached.size(), 1u);
    const std::string renewed = attached[0];
    // The new chart's instance gets an id of its own, with the new interval, while the old id is
    // gone from the set.
    EXPECT_NE(renewed, id);
    EXPECT_EQ(set.FindByInstanceId(id), nullptr) << "the old instance went with the old window";
    ASSERT_NE(set.FindByInstanceId(renewed), nullptr);
    EXPECT_EQ(set.FindByInstanceId(renewed)->IntervalCode(), 60);
    // The output pane is made again on the new chart for the new instance.
    EXPECT_EQ(OutputPanes(*hourly), (std::vector<std::pair<std::string, std::string>>{{"x", renewed}}));
    EXPECT_NE(FindMirrorView(*hourly->Body()->GetPricePane(), renewed), nullptr);
    ProgramOptions()->MRUChartsList() = recentBefore;
    set.Clear();
}

TEST_F(TradingSystemPanes, TheQuickListAttachesASystemThatComesBackWithTheDesktop) {
    const std::string listed = WritePaneSystem("Listed", 4, {{"OutP", "0"}});
    TTerminalStartup terminal;
    TTerminalComposition composition;
    ASSERT_NO_FATAL_FAILURE(LogInWithChart(terminal, 60));
    TGraphBase_Window& window = *ChartOf(60);
    TTradingSystemsSet& set = PaneSystems();

    // The price pane's "Trading System QuickList": the disclaimer, then the settings, OK.
    std::unique_ptr<QMenu> menu = BuildPaneMenu(*window.Body()->GetPricePane(), QPoint(20, 20));
    QAction* list = PaneMenuItem(*menu, "AddTradingSystems");
    ASSERT_TRUE(list && list->isEnabled());
    // Each quick list item is named after the definition id, so the item is found by name, not by
    // caption.
    QAction* item = list->menu()->findChild<QAction*>(QString::fromStdString("TSQuickList_" + listed));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Listed");
    {
        // Two dialogs open in turn, each closed with its OK button, before trigger returns.
        auto answers = AnswerModalsInTurn({[](QDialog* d) { Click(d, "OKButton"); },
                                           [](QDialog* d) { Click(d, "OKButton"); }});
        item->trigger();
    }
    // The attachment is in place when trigger returns, so no wait is needed before reading it.
    const std::vector<std::string> attached = window.Body()->GetPricePane()->TradingSystems().AttachedIds();
    ASSERT_EQ(attached.size(), 1u);
    const std::string id = attached[0];
    ASSERT_NE(set.FindByInstanceId(id), nullptr);

    // It marks the chart's live bars.
    TMirrorGraphicsView* line = FindMirrorView(*window.Body()->GetPricePane(), id);
    ASSERT_NE(line, nullptr);
    // The line fills from the system's rows through the event loop, so its rows are waited for.
    ASSERT_TRUE(PumpUntil([&] { return line->CandleCount() > 10; }, 20000));

    // "Add Trading System" picks one more from the library's list.
    QAction* add = PaneMenuItem(*menu, "AddTradingSystemsNew");
    ASSERT_TRUE(add && add->isEnabled());
    {
        // The picker selects "Listed" when the list has it and clicks Add either way; the two
        // dialogs after it are the same pair as before.
        auto answers = AnswerModalsInTurn({[](QDialog* picker) {
                                               auto* names = picker->findChild<QListWidget*>("lbList");
                                               ASSERT_NE(names, nullptr);
                                               const auto found = names->findItems("Listed", Qt::MatchExactly);
                                               if (!found.isEmpty())
                                                   names->setCurrentItem(found.front());
                                               Click(picker, "AddButton");
                                           },
                                           [](QDialog* d) { Click(d, "OKButton"); },
                                           [](QDialog* d) { Click(d, "OKButton"); }});
        add->trigger();
    }
    const std::vector<std::string> both = window.Body()->GetPricePane()->TradingSystems().AttachedIds();
    ASSERT_EQ(both.size(), 2u);
    // The new instance comes after the one attached first.
    EXPECT_EQ(both[0], id);

    ASSERT_TRUE(DesktopManager().SaveAs("Listed"));
    WindowManager().CloseAll();
    // Closing every window ends the instances too, so the set must be empty before the desktop is
    // loaded.
    ASSERT_TRUE(PumpUntil([&] { return ChartOf(60) == nullptr && set.Count() == 0; }));
    int index = -1;
    ASSERT_TRUE(DesktopManager().Find("Listed", index));
    ASSERT_TRUE(DesktopManager().LoadByIndex(index));
    ASSERT_TRUE(PumpUntil([] { return ChartOf(60) != nullptr; }));
    TGrFrame& again = *ChartOf(60)->Body()->GetPricePane();
    // The same instance ids come back in the same order, so the reload restores the instances
    // rather than making new ones.
    EXPECT_EQ(again.TradingSystems().AttachedIds(), both);
    TMirrorGraphicsView* back = FindMirrorView(again, id);
    ASSERT_NE(back, nullptr);
    // The restored line fills with rows again.
    ASSERT_TRUE(PumpUntil([&] { return back->CandleCount() > 10; }, 20000));
    set.Clear();
}

TEST_F(TradingSystemPanes, EditedParametersRecaptionTheSystemsLinesAndTheLinesAreMadeAgain) {
    // The label mask puts the Period parameter, 14 by default within 1 to 1000, into the line's
    // caption; OutP also marks the bars.
    const std::string captioned = WritePaneSystem(
        "Captioned", 5, {{"OutP", "0", false, true}, {"OutA", "x"}},
        "<LabelMask><TXT>Cap(%Period%)</TXT></LabelMask><SignalProperty><LocalPropertyList><SignalProperty "
        "Name=\"Period\" DisplayName=\"Period\" SignalType=\"TBoundIntegerSP\" readOnlyProperty=\"False\" "
        "FapplyIDdefault=\"False\" intvalue=\"14\" minV=\"1\" maxV=\"1000\" prefics=\"\"/></LocalPropertyList>"
        "</SignalProperty>");
    TTerminalStartup terminal;
    TTerminalComposition composition;
    ASSERT_NO_FATAL_FAILURE(LogInWithChart(terminal, 60));
    TGraphBase_Window& window = *ChartOf(60);
    TGrFrame& price = *window.Body()->GetPricePane();
    const std::string id = AttachNewInstance(window, captioned);
    auto* holder = dynamic_cast<TtradingSystemHolder*>(PaneSystems().FindByInstanceId(id));
    ASSERT_NE(holder, nullptr);
    holder->EditedTradingInfo.Amount = 1.5; // the settings' OK asks for one
    TMirrorGraphicsView* line = FindMirrorView(price, id);
    TMirrorGraphicsView* paneLine = FindMirrorView(*OutputPane(window, "x"), id);
    ASSERT_TRUE(line && paneLine);
    // The mask's placeholder is filled with the parameter: "Cap(%Period%)" with 14 gives
    // "Cap(14)".
    EXPECT_EQ(line->Instance().GetParamsText(), "Cap(14)");
    // Both rows on the line and marks on the bars must be there before the edit, so the checks
    // after it mean something.
    ASSERT_TRUE(PumpUntil([&] { return line->CandleCount() > 10 && SymbolsOf(price, id) > 0; }, 20000));

    // "Edit Trading System Properties": Period 30, OK.
    std::string shown;
    {
        auto answers = AnswerModalsInTurn({[&](QDialog* d) {
            TSignalCalcPropFrameNEW& constants = *static_cast<TTradingSysytemParams*>(d)->SignalCalcPropFrame;
            // The row named "Period" gives the value shown before the edit and is put into edit
            // mode, which makes Editor() the row's line edit.
            for (int row = 0; row < constants.VST->topLevelItemCount(); ++row)
                if (constants.VST->topLevelItem(row)->text(0) == "Period") {
                    shown = constants.VST->topLevelItem(row)->text(1).toStdString();
                    constants.EditRow(row);
                }
            if (auto* editor = qobject_cast<QLineEdit*>(constants.Editor()))
                editor->setText("30");
            Click(d, "OKButton");
            // If OK left the dialog open it is rejected, so the test doesn't wait on a modal that
            // stays.
            if (d->isVisible())
                d->reject();
        }});
        ASSERT_NO_FATAL_FAILURE(TriggerSystemItem(price, *line, "EditTS"));
    }
    EXPECT_EQ(shown, "14");
    // The same lines on both panes, captioned anew, their rows taken again from the remade system.
    EXPECT_EQ(FindMirrorView(price, id), line);
    EXPECT_EQ(FindMirrorView(*OutputPane(window, "x"), id), paneLine);
    EXPECT_EQ(line->Instance().GetParamsText(), "Cap(30)");
    // The first parameter now reads 30 and the caption "Cap(30)", on the price pane's line and on
    // the output pane's line alike.
    EXPECT_EQ(line->Instance().Parameters.GetItem(0)->GetAsString(), "30");
    EXPECT_EQ(line->Label()->Caption, "Cap(30)");
    EXPECT_EQ(paneLine->Instance().GetParamsText(), "Cap(30)");
    ASSERT_TRUE(PumpUntil([&] { return line->CandleCount() > 10 && SymbolsOf(price, id) > 0; }, 20000));

    // A reload of its definition takes its symbols off the bars until it marks them again; a reset
    // of its lines takes at once what the system has computed.
    WindowManager().NotifyTradingSystemOnCharts(true, {captioned}, TTradingSystemChange::Reload, "");
    EXPECT_EQ(SymbolsOf(price, id), 0);
    // The instance's own output view gives the row count the reset must copy.
    const int rows = PaneSystems().FindOutputView(id)->CandleCount();
    // This notice names the instance id instead of definition ids; the line stays the same object
    // and takes the system's rows without pumping.
    WindowManager().NotifyTradingSystemOnCharts(false, {}, TTradingSystemChange::ResetMirroredViews, id);
    EXPECT_EQ(FindMirrorView(price, id), line);
    EXPECT_EQ(line->CandleCount(), rows);
    // Each row becomes one member of the line's series, so the two counts match.
    EXPECT_EQ(line->SeriesGroup().Members().size(), static_cast<size_t>(rows));
    PaneSystems().Clear();
}

TEST_F(TradingSystemPanes, ADefinitionDeletedFromTheLibraryLeavesTheChart) {
    // Doomed marks the bars and has pane "x"; Kept has pane "y", which must survive the delete.
    const std::string doomed = WritePaneSystem("Doomed", 6, {{"OutP", "0", false, true}, {"OutA", "x"}});
    const std::string kept = WritePaneSystem("Kept", 7, {{"OutK", "0"}, {"OutL", "y"}});
    TTerminalStartup terminal;
    TTerminalComposition composition;
    ASSERT_NO_FATAL_FAILURE(LogInWithChart(terminal, 60));
    TGraphBase_Window& window = *ChartOf(60);
    TGrFrame& price = *window.Body()->GetPricePane();
    TTradingSystemsSet& set = PaneSystems();
    const std::string gone = AttachNewInstance(window, doomed);
    const std::string stays = AttachNewInstance(window, kept);
    // The marks must be there first, so the check after the delete shows they were taken off.
    ASSERT_TRUE(PumpUntil([&] { return SymbolsOf(price, gone) > 0; }, 20000));

    // The navigator's trading-system library: "Doomed", Delete, OK.
    terminal.NavigatorWindow()->Menus().Find("TradingSystems")->trigger();
    TModelessTradingSystemsList& library = *GetModelessTradingSystemsList();
    library.SelectById(doomed);
    {
        // The delete's confirmation is answered with mrOk before DeleteButtonClick returns.
        auto answers = AnswerModalsInTurn({[](QDialog* d) { d->done(mrOk); }});
        library.DeleteButtonClick();
    }
    ASSERT_EQ(TradingSystemLibrary()->FindByID(doomed), nullptr);
    EXPECT_EQ(set.FindByInstanceId(gone), nullptr);
    // Only the instance of the deleted definition leaves; the other stays attached.
    EXPECT_EQ(price.TradingSystems().AttachedIds(), std::vector<std::string>{stays});
    EXPECT_EQ(FindMirrorView(price, gone), nullptr);
    EXPECT_EQ(SymbolsOf(price, gone), 0);
    // The output panes go later than the attachment, so the test waits until only Kept's "y" pane
    // is left.
    ASSERT_TRUE(PumpUntil([&] {
        return OutputPanes(window) == std::vector<std::pair<std::string, std::string>>{{"y", stays}};
    }));
    EXPECT_NE(FindMirrorView(price, stays), nullptr);
    set.Clear();
}
