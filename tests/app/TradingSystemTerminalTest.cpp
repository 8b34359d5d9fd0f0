// A trading system in a logged-in terminal against the simulated server: it computes on its own
// view of EUR/USD hourly bids, sells once on the demo account, is saved with the chart's price
// pane and trades again when the desktop comes back; its indicator outputs are drawn on the chart.
#include "ChartWindowNode.h"
#include "TerminalFixture.h"

#include "alerts/TradingSystemHolder.h"
#include "alerts/TradingSystemsSet.h"
#include "alerts/ui/TradingSystemParams.h"
#include "alerts/ui/TradingSystemsAlerts.h"
#include "alerts/ui/TradingSystemsListEditor.h"
#include "alerts/ui/TradingSystemsSetNotified.h"
#include "chart/GraphicsScreen.h"
#include "chart/MirrorGraphicsView.h"
#include "chart/PriceView.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneMenu.h"
#include "chartwin/PaneMirrors.h"
#include "core/ActivityLogSink.h"
#include "core/DateTime.h"
#include "core/GlobalVar.h"
#include "core/Seam.h"
#include "core/ui/InformationDialog.h"
#include "market/AccountContainer.h"
#include "market/CandleIntervals.h"
#include "script/SignalList.h"
#include "settings/ProgramOptions.h"
#include "shell/AutoTradingConfirmation.h"
#include "shell/ChartDefinitionAttach.h"
#include "shell/DesktopManager.h"
#include "shell/RunningTradingSystems.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>

using namespace korvane;
using namespace korvane::test;

namespace {

const std::string SellingSystemId = "{0B1C2D3E-0000-4000-8000-00000000000A}{I0000000000000031}";

// "TS1": its output "Sell" is 1 on every bar and sells after one event.
void WriteSellingSystem() {
    const std::string folder = TradingSystemFolder();
    std::filesystem::create_directories(folder);
    WriteFile(
        folder + "TS1.radid",
        "<?xml version=\"1.0\"?><KOTradingSystem ID=\"" + SellingSystemId +
            "\" SaveVersion=\"20030206\"><Indicator ID=\"" + SellingSystemId +
            "\" ShortName=\"TS1\" TickCompatible=\"True\" SignalValueType=\"254\" Standard=\"0\" "
            "><SigName><TXT>TS1</TXT></SigName><ScriptText><TXT>Sell := 1;</TXT>"
            "</ScriptText><OUTpointList><OUTpoint VarName=\"Sell\" Description=\"\" Graphic=\"\" Size=\"0\" "
            "Color=\"0\" LabelName=\"\" SymbolPosition=\"0\" LabelPosition=\"0\" tradingEnabled=\"1\">"
            "<TradingAction amount=\"0.2\" traderRange=\"2\" hedge=\"0\" BS=\"S\" eventCount=\"1\"><aList/>"
            "</TradingAction><Name><TXT>Sell</TXT></Name></OUTpoint></OUTpointList></Indicator>"
            "</KOTradingSystem>");
}

const std::string AveragingSystemId = "{0B1C2D3E-0000-4000-8000-00000000000B}{I0000000000000032}";
// Written as the colour of both of TS2's outputs and searched for pixel by pixel in the drawing
// test.
constexpr uint32_t AverageColor = 0xFF00FF;

// "TS2": its output "Avg", the bar's close, is drawn on the price pane; "Mark" is on another pane.
void WriteAveragingSystem() {
    const std::string folder = TradingSystemFolder();
    std::filesystem::create_directories(folder);
    // Each output is an indicator output on the frame it is given, drawn with width 2 in
    // AverageColor.
    const auto output = [](const std::string& name, const std::string& frame) {
        return "<OUTpoint VarName=\"" + name +
               "\" Description=\"\" Graphic=\"\" Size=\"0\" Color=\"0\" LabelName=\"\" "
               "SymbolPosition=\"0\" LabelPosition=\"0\" IndicatorEnabled=\"1\" IndicatorFrameID=\"" +
               frame + "\" PointColors=\"" + std::to_string(AverageColor) +
               "\" PointStyle=\"0\" PointWidth=\"2\"><TradingAction amount=\"0.1\" traderRange=\"2\" "
               "hedge=\"0\" BS=\"B\" eventCount=\"1\"><aList/></TradingAction><Name><TXT>" +
               name + "</TXT></Name></OUTpoint>";
    };
    // Avg, frame "0", goes on the price pane; Mark, frame "x", goes on an output pane of its own.
    WriteFile(folder + "TS2.radid",
              "<?xml version=\"1.0\"?><KOTradingSystem ID=\"" + AveragingSystemId +
                  "\" SaveVersion=\"20030206\"><Indicator ID=\"" + AveragingSystemId +
                  "\" ShortName=\"TS2\" TickCompatible=\"True\" SignalValueType=\"254\" Standard=\"0\" "
                  "><SigName><TXT>TS2</TXT></SigName><ScriptText><TXT>Avg := C; Mark := 2 * C;</TXT>"
                  "</ScriptText><OUTpointList>" +
                  output("Avg", "0") + output("Mark", "x") + "</OUTpointList></Indicator></KOTradingSystem>");
}

TTradingSystemsSet& TradingSystems() {
    auto* set = dynamic_cast<TTradingSystemsSet*>(Seam<IRunningTradingSystems>());
    EXPECT_NE(set, nullptr);
    return *set;
}

// The open EUR/USD hourly bid chart; null without one.
TGraphBase_Window* HourlyChart() {
    for (int i = 0; i < WindowManager().WindowCount(); ++i)
        if (auto* chart = dynamic_cast<TGraphBase_Window*>(WindowManager().GetWindow(i));
            chart && chart->Interval() == 60 && chart->Side() == TQuoteSide::Bid)
            return chart;
    return nullptr;
}

// The count of order requests the simulated server has received so far; tests compare it before
// and after.
size_t OrderCount(TDemoServer& server) {
    return server.RequestsFor("doPlaceEntryOrder").size();
}

// "TS1" in the library, logged in as demo, and a EUR/USD hourly bid chart opened beside the
// desktop's.
class TradingSystemTerminal : public Terminal {
protected:
    void LogInWithHourlyChart(TTerminalStartup& terminal) {
        // The definition file is written ahead of the login, so it is in place when the tests look
        // it up by id.
        WriteSellingSystem();
        ASSERT_NE(LogInToDesktopChart(terminal), nullptr);
        ASSERT_NE(OpenChartFromNode(60, "S"), nullptr);
        ASSERT_TRUE(PumpUntil([] { return HourlyChart() != nullptr; }));
    }
    // The same, and the hourly chart shows its bars.
    void LogInWithShownHourlyChart(TTerminalStartup& terminal) {
        ASSERT_NO_FATAL_FAILURE(LogInWithHourlyChart(terminal));
        TGraphBase_Window& window = *HourlyChart();
        // On a timeout the chart's loading text goes into the failure message.
        ASSERT_TRUE(PumpUntil([&] { return window.ChartShown(); }, 20000)) << window.LoadingText();
    }
};

} // namespace

TEST_F(TradingSystemTerminal, ATradingSystemSellsOnceAndComesBackTradingWithItsDesktop) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    ASSERT_NO_FATAL_FAILURE(LogInWithShownHourlyChart(terminal));
    TGraphBase_Window& window = *HourlyChart();
    ASSERT_GT(AccountContainer().Count(), 0);
    const std::string account = AccountContainer().Items(0).acct_id;
    // With Ratio 1.0 the 0.2 lots go out as amount=20000 in the order's query, as checked below.
    AccountContainer().FindAccountById(account)->Ratio = 1.0;
    const TSignal* definition = TradingSystemLibrary()->FindByID(SellingSystemId);
    ASSERT_NE(definition, nullptr);

    // Attached to the chart as the systems' dialogs will do it, 0.2 lots.
    TTradingSystemsSet& set = TradingSystems();
    TtradingSystemHolder& holder = set.AddHolder(window.InstrumentId(), 60, *definition, "S");
    holder.EditedTradingInfo.AccountId = std::stoll(account);
    holder.EditedTradingInfo.Amount = 0.2;
    holder.RealTimeEventKind = 0; // as a definition computed on every tick (files give 1)
    holder.Compile();
    const std::string id = holder.InstanceId();
    window.Body()->GetPricePane()->TradingSystems().Attach(id, SellingSystemId);
    // Marked as restored trading, StartSystem starts it trading at once, which the count right
    // after confirms.
    holder.RestoredTradingState = true;
    set.StartSystem(holder);
    EXPECT_EQ(set.TradingCount(), 1);
    EXPECT_EQ(window.RunningTradingSystem(), "TS1");

    // Its first value sells once; the ticks of the same bar add nothing.
    ASSERT_TRUE(PumpUntil([&] { return OrderCount(server) > 0; }, 20000));
    // After the first order three more polls of the server go by; the count must still be one, so
    // later ticks of that bar sent nothing.
    const size_t polls = server.RequestsFor("getMessages").size();
    ASSERT_TRUE(PumpUntil([&] { return server.RequestsFor("getMessages").size() >= polls + 3; }));
    const auto sent = server.RequestsFor("doPlaceEntryOrder");
    ASSERT_EQ(sent.size(), 1u);
    // The query carries the account, the pair, the amount and the side "S" of the output's
    // TradingAction.
    EXPECT_NE(sent[0].Query.find("account=" + account + "&ccy1=EUR&ccy2=USD&amount=20000&"),
              std::string::npos)
        << sent[0].Query;
    EXPECT_NE(sent[0].Query.find("&sb=S&"), std::string::npos) << sent[0].Query;

    // Saved with the chart's price pane, trading.
    ASSERT_TRUE(DesktopManager().SaveAs("Systems"));
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file(TDesktopManager::DesktopFile("Systems").c_str()));
    const pugi::xpath_node element =
        saved.select_node("//UserObjects/TradingSystems/TradingSystem/TradingSystemHolder");
    ASSERT_TRUE(element);
    // The holder is saved with its instance id and as trading, and the symbol groups are saved
    // beside it.
    EXPECT_EQ(std::string(element.node().attribute("sInstanceUniqueID").value()), id);
    EXPECT_EQ(std::string(element.node().attribute("TradingEnabled").value()), "True");
    ASSERT_TRUE(saved.select_node("//UserObjects/TSGroups/TSsymbolGroup"));

    // Closing the chart stops and deletes its system; the desktop brings it back trading.
    WindowManager().CloseAll();
    // Closing every window stops and deletes the instance, so the set empties and nothing trades.
    ASSERT_TRUE(PumpUntil([&] { return HourlyChart() == nullptr && set.Count() == 0; }));
    EXPECT_EQ(set.TradingCount(), 0);
    int index = -1;
    ASSERT_TRUE(DesktopManager().Find("Systems", index));
    ASSERT_TRUE(DesktopManager().LoadByIndex(index));
    ASSERT_TRUE(PumpUntil([] { return HourlyChart() != nullptr; }));
    TGraphBase_Window& again = *HourlyChart();
    EXPECT_EQ(set.TradingCount(), 1);
    // The instance comes back under the id it had, attached to the price pane and trading again
    // without a switch.
    ASSERT_NE(set.FindByInstanceId(id), nullptr);
    EXPECT_EQ(again.Body()->GetPricePane()->TradingSystems().AttachedIds(), std::vector<std::string>{id});
    EXPECT_EQ(again.RunningTradingSystem(), "TS1");
    // The navigator's guarded commands name it.
    const std::vector<TAutoTradingEntry> autoTrading = Seam<IAutoTradingSystems>()->AutoTradingSystems();
    ASSERT_EQ(autoTrading.size(), 1u);
    EXPECT_EQ(autoTrading[0].WindowCaption, again.WindowCaption());
    EXPECT_EQ(autoTrading[0].SystemName, "TS1");
    set.Clear();
}

// A system saved trading whose output would have sold on bars that came while it was away: when
// its desktop comes back it stops before trading, and the Activity Log and the information window
// say at which bar; no order goes out.
TEST_F(TradingSystemTerminal, ASystemThatMissedATradeWhileAwayComesBackStopped) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    ASSERT_NO_FATAL_FAILURE(LogInWithShownHourlyChart(terminal));
    TGraphBase_Window& window = *HourlyChart();
    ASSERT_GT(AccountContainer().Count(), 0);
    const std::string account = AccountContainer().Items(0).acct_id;
    AccountContainer().FindAccountById(account)->Ratio = 1.0;
    TTradingSystemsSet& set = TradingSystems();
    TtradingSystemHolder& holder =
        set.AddHolder(window.InstrumentId(), 60, *TradingSystemLibrary()->FindByID(SellingSystemId), "S");
    holder.EditedTradingInfo.AccountId = std::stoll(account);
    holder.EditedTradingInfo.Amount = 0.2;
    // Not marked as restored trading, so it computes without trading; the saved file is edited
    // below to make it come back trading.
    holder.Compile();
    const std::string id = holder.InstanceId();
    window.Body()->GetPricePane()->TradingSystems().Attach(id, SellingSystemId);
    set.StartSystem(holder);
    // More than ten rows make the indices five and two from the end valid.
    ASSERT_TRUE(PumpUntil([&] { return holder.Rows().Count() > 10; }, 20000));
    // It last traded five bars ago: the bars since then would have sold.
    const TDateTime lastEvent = holder.Rows().GetItem(holder.Rows().Count() - 5)->Time;
    const TDateTime newestMissed = holder.Rows().GetItem(holder.Rows().Count() - 2)->Time;
    ASSERT_TRUE(DesktopManager().SaveAs("Away"));
    const std::string file = TDesktopManager::DesktopFile("Away");
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file(file.c_str()));
    pugi::xml_node element =
        saved.select_node("//UserObjects/TradingSystems/TradingSystem/TradingSystemHolder").node();
    ASSERT_TRUE(element);
    // The saved holder is rewritten as trading, with its last event five bars back, so the reload
    // sees bars it would have traded on.
    element.attribute("TradingEnabled").set_value("True");
    element.append_attribute("LastBarDateTime") = FormatDateTime("yyyymmddhhnnsszzz", lastEvent).c_str();
    ASSERT_TRUE(saved.save_file(file.c_str()));
    WindowManager().CloseAll();
    ASSERT_TRUE(PumpUntil([&] { return HourlyChart() == nullptr && set.Count() == 0; }));

    // A sink that keeps each message's kind and first text, or an empty string when there is none.
    struct TLines : IActivityLogSink {
        std::vector<std::pair<MessageKind, std::string>> Lines;
        void AddMessage(MessageKind kind, uint8_t, const std::vector<std::string>& texts,
                        TDateTime) override {
            Lines.emplace_back(kind, texts.empty() ? std::string() : texts.front());
        }
    };
    auto lines = std::make_shared<TLines>();
    // Installed before the load, so the lines written while the desktop comes back are caught.
    SetActivityLogSink(lines);
    const std::string stopped = "Trading system TS1 running for EUR/USD 1 hour S detect trading actions in "
                                "inactivity period at ";
    int index = -1;
    ASSERT_TRUE(DesktopManager().Find("Away", index));
    ASSERT_TRUE(DesktopManager().LoadByIndex(index));
    ASSERT_TRUE(PumpUntil([] { return HourlyChart() != nullptr; }));
    TGraphBase_Window& again = *HourlyChart();
    // The first line of kind 0 starting with the expected text, found by rfind at position 0;
    // empty until there is one.
    const auto stopLine = [&] {
        for (const auto& [kind, text] : lines->Lines)
            if (kind == 0 && text.rfind(stopped, 0) == 0)
                return text;
        return std::string();
    };
    ASSERT_TRUE(PumpUntil([&] { return !stopLine().empty(); }, 20000));
    // The newest bar it missed: the one before the bar it computes now. Bars that came since the
    // save (a live bar after the history) move it later, never earlier.
    const auto* back = dynamic_cast<const TtradingSystemHolder*>(set.FindByInstanceId(id));
    ASSERT_NE(back, nullptr);
    ASSERT_GE(back->Rows().Count(), 2);
    // The time in the message is the second row from the end of the restored instance, which can
    // only be at or after the one noted before the save.
    const TDateTime newest = back->Rows().GetItem(back->Rows().Count() - 2)->Time;
    EXPECT_GE(newest, newestMissed);
    // The same bar time appears in the message in a different format from the one written to the
    // file.
    EXPECT_EQ(stopLine(),
              stopped + FormatDateTime("yyyy.mm.dd hh:nn:ss", newest) + ". Trading system stopped");
    // It is stopped, not deleted: still in the set, not trading, and the caption loses its note.
    EXPECT_EQ(set.TradingCount(), 0);
    ASSERT_NE(set.FindByInstanceId(id), nullptr);
    EXPECT_FALSE(set.FindByInstanceId(id)->IsTrading());
    EXPECT_EQ(again.RunningTradingSystem(), "");
    EXPECT_TRUE(
        PumpUntil([&] { return again.WindowCaption().find("Trading system running") == std::string::npos; }));
    EXPECT_TRUE(PumpUntil([&] {
        return InformationDialog().Text().toStdString().find(stopped) != std::string::npos;
    })) << InformationDialog().Text().toStdString();
    // Several polls later still nothing was sent.
    const size_t polls = server.RequestsFor("getMessages").size();
    // Three more polls go by with nothing sent, then the sink is removed before the order count is
    // checked.
    ASSERT_TRUE(PumpUntil([&] { return server.RequestsFor("getMessages").size() >= polls + 3; }));
    SetActivityLogSink(nullptr);
    EXPECT_EQ(OrderCount(server), 0u);
    set.Clear();
}

TEST_F(TradingSystemTerminal, ATradingSystemsPricePaneOutputIsDrawnOnItsChartAndComesBackWithTheDesktop) {
    WriteAveragingSystem();
    TTerminalStartup terminal;
    TTerminalComposition composition;
    ASSERT_NO_FATAL_FAILURE(LogInWithShownHourlyChart(terminal));
    TGraphBase_Window& window = *HourlyChart();
    const TSignal* definition = TradingSystemLibrary()->FindByID(AveragingSystemId);
    ASSERT_NE(definition, nullptr);

    TTradingSystemsSet& set = TradingSystems();
    TtradingSystemHolder& holder = set.AddHolder(window.InstrumentId(), 60, *definition, "S");
    // On an account the login has, so the desktop comes back without asking for another.
    ASSERT_GT(AccountContainer().Count(), 0);
    holder.EditedTradingInfo.AccountId = std::stoll(AccountContainer().Items(0).acct_id);
    holder.Compile();
    const std::string id = holder.InstanceId();
    TGrFrame& pane = *window.Body()->GetPricePane();
    pane.TradingSystems().Attach(id, AveragingSystemId);
    set.StartSystem(holder);
    // Started without the restored trading flag, so it runs with nothing trading.
    EXPECT_EQ(set.TradingCount(), 0);

    // Only "Avg" is on the price pane; each of its rows is the close of the chart's bar there.
    TMirrorGraphicsView* mirror = FindMirrorView(pane, id);
    ASSERT_NE(mirror, nullptr);
    // Only Avg, frame "0", is mirrored here; Mark's frame gives it a pane of its own.
    EXPECT_EQ(mirror->FrameId, "0");
    ASSERT_EQ(mirror->Instance().GetOutputCount(), 1);
    EXPECT_EQ(mirror->Instance().GetOutputVarName(0), "Avg");
    TSSGraphicsView& bars = *window.ChartModel()->CandleView();
    // The line can trail the chart by one bar, so the wait asks for at least the bar count less
    // one, with more than ten bars.
    ASSERT_TRUE(PumpUntil(
        [&] { return mirror->CandleCount() >= bars.CandleCount() - 1 && bars.CandleCount() > 10; }, 20000))
        << mirror->CandleCount() << " of " << bars.CandleCount();
    int compared = 0;
    for (int i = 0; i < mirror->CandleCount(); ++i) {
        const auto& row = static_cast<const TSignalData&>(*mirror->GetCandle(i));
        // Each row is matched to the chart's bar nearest its time.
        const auto* bar = dynamic_cast<const Tcandle*>(bars.FindNearestItem(row.AxisTime));
        ASSERT_NE(bar, nullptr);
        // The last bar may have moved on since the system computed it.
        if (bar->AxisTime != row.AxisTime || row.UndefinedFlags[0] || bar == bars.GetLastElement())
            continue;
        EXPECT_NEAR(row.Values[0], bar->Close, 1e-9) << i;
        ++compared;
    }
    // More than ten compared rows, so the check doesn't pass on a handful.
    EXPECT_GT(compared, 10);

    // Its line is drawn in its colour.
    window.resize(900, 560);
    // The resize and refresh lay out and draw the chart; a PumpUntil whose condition is never true
    // pumps events for its whole timeout, letting the drawing finish.
    window.Body()->RefreshDefault();
    PumpUntil([] { return false; }, 300);
    const QImage area = pane.ChartArea()->grab().toImage();
    // When this environment variable names a file, the whole window is saved there as an image;
    // the test doesn't depend on it.
    if (const char* shot = std::getenv("KORVANE_TS_MIRROR_SHOT"))
        window.grab().save(shot);
    int pixels = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            pixels += area.pixel(x, y) == ChartQColor(AverageColor).rgb();
    EXPECT_GT(pixels, 200);

    // Saved with the chart and drawn again when the desktop comes back.
    ASSERT_TRUE(DesktopManager().SaveAs("Drawn"));
    WindowManager().CloseAll();
    ASSERT_TRUE(PumpUntil([&] { return HourlyChart() == nullptr && set.Count() == 0; }));
    int index = -1;
    ASSERT_TRUE(DesktopManager().Find("Drawn", index));
    ASSERT_TRUE(DesktopManager().LoadByIndex(index));
    ASSERT_TRUE(PumpUntil([] { return HourlyChart() != nullptr; }));
    TGraphBase_Window& again = *HourlyChart();
    TMirrorGraphicsView* back = FindMirrorView(*again.Body()->GetPricePane(), id);
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return back->CandleCount() > 10; }, 20000));
    set.Clear();
    // Clear ends the instance, and the restored line loses the view it mirrored.
    EXPECT_EQ(back->MirroredView(), nullptr) << "the system's view is gone";
}

TEST_F(TradingSystemTerminal, TheNavigatorsTradingSystemIsAttachedToTheActiveChart) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    ASSERT_NO_FATAL_FAILURE(LogInWithHourlyChart(terminal));
    TGraphBase_Window& window = *HourlyChart();
    // The attach below goes to the active chart, so this one is made active first.
    WindowManager().ActivateManagedWindow(&window);
    ASSERT_GT(AccountContainer().Count(), 0);

    std::string title;
    QStringList market;
    QStringList accounts;
    std::string disclaimer;
    auto answers =
        AnswerModalsInTurn({[&](QDialog* d) {
                                disclaimer = d->objectName().toStdString();
                                Click(d, "OKButton");
                            },
                            [&](QDialog* d) {
                                auto& dialog = *static_cast<TTradingSysytemParams*>(d);
                                title = d->windowTitle().toStdString();
                                // The first three rows of the settings grid, column 1, give the
                                // market, interval and side the instance takes from the chart.
                                for (int r = 0; r < 3; ++r)
                                    market << dialog.findChild<QTreeWidget*>("VST")->topLevelItem(r)->text(1);
                                // The account combo's texts are kept, and the dialog is saved as
                                // an image before it is accepted.
                                accounts = ComboTexts(dialog.AccountComboBox);
                                Shot(d, "ts-params-terminal");
                                Click(d, "OKButton");
                            }});
    AttachDefinitionToActiveChart(2, SellingSystemId); // what a click on the library node does
    // Resetting answers ends the answering before the checks.
    answers.reset();
    // The trading-system disclaimer comes first while it is on.
    EXPECT_EQ(disclaimer, "TIndOwarning");
    EXPECT_EQ(title, "Trading System Properties : TS1");
    EXPECT_EQ(market, QStringList({"EUR/USD", "1 hour", "BID"}));
    // The combo lists every account of the login, the first shown by its acct_n.
    EXPECT_EQ(accounts.size(), AccountContainer().Count());
    EXPECT_EQ(accounts.value(0).toStdString(), AccountContainer().Items(0).acct_n);
    // Attached to the chart's price pane and running, not trading until switched on.
    TTradingSystemsSet& set = TradingSystems();
    ASSERT_EQ(set.Count(), 1);
    const std::vector<std::string> attached = window.Body()->GetPricePane()->TradingSystems().AttachedIds();
    ASSERT_EQ(attached.size(), 1u);
    auto* instance = dynamic_cast<TtradingSystemHolder*>(set.FindByInstanceId(attached[0]));
    ASSERT_NE(instance, nullptr);
    // Attached and running but not trading, with the login's first account, until trading is
    // switched on below.
    EXPECT_FALSE(instance->IsTrading());
    EXPECT_EQ(instance->EditedTradingInfo.AccountId, std::stoll(AccountContainer().Items(0).acct_id));
    EXPECT_EQ(window.RunningTradingSystem(), "");
    EXPECT_TRUE(set.SetTradingSystemTrading(*instance, true));
    EXPECT_EQ(window.RunningTradingSystem(), "TS1");
    // Closing the chart ends it.
    WindowManager().CloseAll();
    // Closing the chart ends its instance, so the set empties.
    ASSERT_TRUE(PumpUntil([&] { return set.Count() == 0; }));
}

TEST_F(TradingSystemTerminal, TheChartsListAttachesASystemWhoseAlertsComeToTheirOwnWindow) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    ASSERT_NO_FATAL_FAILURE(LogInWithShownHourlyChart(terminal));
    TGraphBase_Window& window = *HourlyChart();
    TProgramOptions& options = *ProgramOptions();
    // The option is switched on for this test and put back at the end, so later tests see it as
    // before.
    const bool separateBefore = options.AlertsInSeparateWindow;
    options.AlertsInSeparateWindow = true;

    // The pane's "Atached Trading Systems": empty, then "Add" attaches TS1 through the picker,
    // the disclaimer and the settings; the line shows an instance attached here, stopped.
    int linesBefore = -1;
    std::vector<int> images;
    // RunModal's first callable opens the pane's list of systems; the second acts in that dialog
    // and closes it.
    RunModal(
        [&] {
            auto menu = BuildPaneMenu(*window.Body()->GetPricePane(), QPoint(20, 20));
            QAction* item = PaneMenuItem(*menu, "ViewTradingSystems");
            EXPECT_TRUE(item && item->isEnabled());
            if (item)
                item->trigger();
            return 0;
        },
        [&](QDialog* d) {
            auto* list = qobject_cast<TfmTradingSystemsListEditor*>(d);
            ASSERT_NE(list, nullptr);
            linesBefore = list->ListView->topLevelItemCount();
            // These answers cover the dialogs opened by Add: the picker selects TS1 when listed
            // and accepts, then the disclaimer and the settings are accepted.
            auto answers = AnswerModalsInTurn({[](QDialog* picker) {
                                                   auto* names = picker->findChild<QListWidget*>("ListBox");
                                                   const auto found =
                                                       names->findItems("TS1", Qt::MatchExactly);
                                                   if (!found.isEmpty())
                                                       names->setCurrentItem(found.front());
                                                   Click(picker, "OKButton");
                                               },
                                               [](QDialog* disclaimer) { Click(disclaimer, "OKButton"); },
                                               [](QDialog* params) { Click(params, "OKButton"); }});
            list->AddButton->click();
            // Each row's image index is read from the role UserRole + 1 of its first column.
            for (int i = 0; i < list->ListView->topLevelItemCount(); ++i)
                images.push_back(list->ListView->topLevelItem(i)->data(0, Qt::UserRole + 1).toInt());
            Click(d, "CloseButton");
        });
    EXPECT_EQ(linesBefore, 0);
    EXPECT_EQ(images, std::vector<int>{5});
    TTradingSystemsSet& set = TradingSystems();
    ASSERT_EQ(set.Count(), 1);
    const std::vector<std::string> attached = window.Body()->GetPricePane()->TradingSystems().AttachedIds();
    ASSERT_EQ(attached.size(), 1u);
    AttachedTradingSystemIds().clear();

    // Its "Sell" alerts come to the hidden alerts window, which shows itself with them.
    auto* instance = dynamic_cast<TtradingSystemHolder*>(set.FindByInstanceId(attached[0]));
    ASSERT_NE(instance, nullptr);
    // Output 0, Sell, gets alerts on with a message; it is 1 on every bar, so alerts follow.
    instance->TradingOutputs().Output(0).alertEnabled = true;
    instance->TradingOutputs().Output(0).AlertMessage = "Sell now";
    TfmTradingSystemsAlerts* alerts = nullptr;
    // The alerts window is found among the top-level widgets; the last match is kept.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<TfmTradingSystemsAlerts*>(w))
            alerts = found;
    ASSERT_NE(alerts, nullptr);
    ASSERT_TRUE(PumpUntil(
        [&] { return alerts->isVisible() && alerts->AlertsListView->topLevelItemCount() > 0; }, 20000));
    QStringList row;
    // Columns 1 to 5 of the first alert row: market, interval name, side, system name and the
    // message.
    for (int c = 1; c < 6; ++c)
        row << alerts->AlertsListView->topLevelItem(0)->text(c);
    EXPECT_EQ(row, (QStringList{"EUR/USD", QString::fromStdString(IntervalsList().FindByCode(60)->name),
                                "BID", "TS1", "Sell now"}));

    // The navigator's "Running trading systems" lists it too, without "Add".
    QAction* running = nullptr;
    // The navigator's action is found by object name in whichever top-level widget holds it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (QAction* found = w->findChild<QAction*>("RunningTradingSystems"))
            running = found;
    ASSERT_TRUE(running && running->isEnabled());
    int lines = -1;
    bool addShown = true;
    RunModal(
        [&] {
            running->trigger();
            return 0;
        },
        [&](QDialog* d) {
            auto* list = qobject_cast<TfmTradingSystemsListEditor*>(d);
            ASSERT_NE(list, nullptr);
            lines = list->ListView->topLevelItemCount();
            // Add hidden in this list shows the list is opened without it from the navigator.
            addShown = list->AddButton->isVisibleTo(list);
            Click(d, "CloseButton");
        });
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(addShown);
    options.AlertsInSeparateWindow = separateBefore;
    alerts->close();
    set.Clear();
}

TEST_F(TradingSystemTerminal, ParamsEnabledRedrawsTheSystemsOutputOnItsChartAtOnce) {
    WriteAveragingSystem();
    TTerminalStartup terminal;
    TTerminalComposition composition;
    ASSERT_NO_FATAL_FAILURE(LogInWithShownHourlyChart(terminal));
    TGraphBase_Window& window = *HourlyChart();
    TTradingSystemsSet& set = TradingSystems();
    TtradingSystemHolder& holder =
        set.AddHolder(window.InstrumentId(), 60, *TradingSystemLibrary()->FindByID(AveragingSystemId), "S");
    holder.Compile();
    const std::string id = holder.InstanceId();
    TGrFrame& pane = *window.Body()->GetPricePane();
    pane.TradingSystems().Attach(id, AveragingSystemId);
    set.StartSystem(holder);
    ASSERT_NE(FindMirrorView(pane, id), nullptr);

    // The pane's list of its systems, "Params enabled" on the line, the "Indicator" of "Avg"
    // switched, OK.
    auto switchAvgIndicator = [&] {
        RunModal(
            [&] {
                auto menu = BuildPaneMenu(pane, QPoint(20, 20));
                if (QAction* item = PaneMenuItem(*menu, "ViewTradingSystems"))
                    item->trigger();
                return 0;
            },
            [&](QDialog* d) {
                auto* list = qobject_cast<TfmTradingSystemsListEditor*>(d);
                ASSERT_NE(list, nullptr);
                ASSERT_EQ(list->ListView->topLevelItemCount(), 1);
                list->ListView->setCurrentItem(list->ListView->topLevelItem(0));
                auto answer = AnswerModalsInTurn({[](QDialog* grid) {
                    static_cast<TfmTradingSystemsSetNotified*>(grid)->SelectCell(1, 4);
                    Click(grid, "OKButton");
                }});
                list->ParamsEnabledButton->click();
                Click(d, "CloseButton");
            });
    };
    switchAvgIndicator();
    // The first call turns off the indicator of output 0, Avg, and its line on the price pane
    // goes.
    EXPECT_FALSE(holder.TradingOutputs().Output(0).IndicatorEnabled);
    EXPECT_TRUE(PumpUntil([&] { return FindMirrorView(pane, id) == nullptr; })) << "its line goes";
    switchAvgIndicator();
    ASSERT_TRUE(PumpUntil([&] { return FindMirrorView(pane, id) != nullptr; })) << "and comes back";
    // Switched on again, the line comes back with Avg as its only output.
    ASSERT_EQ(FindMirrorView(pane, id)->Instance().GetOutputCount(), 1);
    EXPECT_EQ(FindMirrorView(pane, id)->Instance().GetOutputVarName(0), "Avg");
    set.Clear();
}

namespace {

// The Activity Log's lines, kept here on their way to the window's log.
struct TKeptLines : IActivityLogSink {
    // Next is the sink the messages are passed on to; it may be null.
    explicit TKeptLines(std::shared_ptr<IActivityLogSink> next) : Next(std::move(next)) {}
    void AddMessage(MessageKind kind, uint8_t action, const std::vector<std::string>& texts,
                    TDateTime time) override {
        {
            // Lines is only touched under Lock, when a line is kept and when lines are taken.
            std::lock_guard g(Lock);
            Lines.push_back(texts.empty() ? std::string() : texts.front());
        }
        // Each message reaches Next after it is kept, so the window's log still gets every line.
        if (Next)
            Next->AddMessage(kind, action, texts, time);
    }
    std::vector<std::string> Taken() {
        std::lock_guard g(Lock);
        // Returns the lines kept so far and leaves the list empty, so each call sees only what
        // came after the one before.
        return std::exchange(Lines, {});
    }
    std::shared_ptr<IActivityLogSink> Next;
    std::mutex Lock;
    std::vector<std::string> Lines;
};

} // namespace

TEST_F(TradingSystemTerminal, AFailedRebuildLeavesTheInstanceTradingOrNotAsTheTraderLeftIt) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    ASSERT_NO_FATAL_FAILURE(LogInWithShownHourlyChart(terminal));
    TGraphBase_Window& window = *HourlyChart();
    ASSERT_GT(AccountContainer().Count(), 0);
    const std::string account = AccountContainer().Items(0).acct_id;
    // With Ratio 1.0 the 0.2 lots go out as amount=20000, as in the first test.
    AccountContainer().FindAccountById(account)->Ratio = 1.0;
    TSignal& definition = *TradingSystemLibrary()->FindByID(SellingSystemId);

    // Restored from a desktop as trading: it sells once.
    TTradingSystemsSet& set = TradingSystems();
    TtradingSystemHolder& holder = set.AddHolder(window.InstrumentId(), 60, definition, "S");
    holder.EditedTradingInfo.AccountId = std::stoll(account);
    holder.EditedTradingInfo.Amount = 0.2;
    holder.RealTimeEventKind = 0;
    holder.Compile();
    window.Body()->GetPricePane()->TradingSystems().Attach(holder.InstanceId(), SellingSystemId);
    // Restored as trading, so it starts trading and sells once before the rebuilds.
    holder.RestoredTradingState = true;
    set.StartSystem(holder);
    ASSERT_TRUE(holder.IsTrading());
    ASSERT_TRUE(PumpUntil([&] { return OrderCount(server) > 0; }, 20000));

    // Its definition edited so that it no longer compiles, while it trades, then after the trader
    // stopped it: the old instance goes on as it was, without a line saying it did not start.
    auto lines = std::make_shared<TKeptLines>(ActivityLogSink());
    SetActivityLogSink(lines);
    // The script is kept and put back at the end; the replacement doesn't compile.
    const std::string script = definition.ScriptText;
    definition.ScriptText = "Sell := ;";
    // The first pass rebuilds while trading; the second stops it first, then rebuilds.
    for (const bool trading : {true, false}) {
        SCOPED_TRACE(trading ? "trading" : "stopped");
        if (!trading)
            set.SetTradingSystemTrading(holder, false);
        // Lines from before this pass are dropped, so only the rebuild's lines are checked.
        lines->Taken();
        const size_t orders = OrderCount(server);
        // The rebuild fails and returns false; three polls then pass before the instance is
        // checked.
        EXPECT_FALSE(set.RebuildInstances(SellingSystemId));
        const size_t polls = server.RequestsFor("getMessages").size();
        ASSERT_TRUE(PumpUntil([&] { return server.RequestsFor("getMessages").size() >= polls + 3; }));
        // The same holder object stays in the set, trading or not as it was before the rebuild.
        EXPECT_EQ(set.FindByInstanceId(holder.InstanceId()), &holder);
        EXPECT_EQ(holder.IsTrading(), trading);
        EXPECT_EQ(set.TradingCount(), trading ? 1 : 0);
        for (const std::string& line : lines->Taken())
            EXPECT_EQ(line.find("Trading system TS1 running"), std::string::npos) << line;
        // A stopped instance sends no order during the passes after the failed rebuild.
        if (!trading)
            EXPECT_EQ(OrderCount(server), orders) << "no order from a stopped system";
    }
    // The definition and the sink are put back before the set is cleared.
    definition.ScriptText = script;
    SetActivityLogSink(lines->Next);
    set.Clear();
}

TEST_F(TradingSystemTerminal, AChartThatCannotBeMadeAgainKeepsItsSystemsAndLeavesNoNewOnes) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    ASSERT_NO_FATAL_FAILURE(LogInWithShownHourlyChart(terminal));
    TGraphBase_Window& window = *HourlyChart();
    ASSERT_GT(AccountContainer().Count(), 0);
    TTradingSystemsSet& set = TradingSystems();
    TtradingSystemHolder& holder =
        set.AddHolder(window.InstrumentId(), 60, *TradingSystemLibrary()->FindByID(SellingSystemId), "S");
    holder.EditedTradingInfo.AccountId = std::stoll(AccountContainer().Items(0).acct_id);
    holder.Compile();
    const std::string id = holder.InstanceId();
    TGrFrame& pane = *window.Body()->GetPricePane();
    pane.TradingSystems().Attach(id, SellingSystemId);
    // Started without the restored trading flag, so it runs without trading.
    set.StartSystem(holder);

    // The window manager makes no chart of the copy.
    WindowManager().SetWindowFactory(ChartWindowType,
                                     [](const pugi::xml_node&) -> IManagedWindow* { return nullptr; });
    const int32_t instrument = window.InstrumentId();
    EXPECT_EQ(window.ChangeTimeInterval(30), nullptr);
    EXPECT_EQ(window.ChangeInstrument(instrument + 1), nullptr);
    // The factory is put back to build a chart from its node, or nothing for an empty node.
    WindowManager().SetWindowFactory(ChartWindowType, [](const pugi::xml_node& node) -> IManagedWindow* {
        return node ? ChartWindowFromNode(node) : nullptr;
    });

    // The old chart stays open on its instrument, with its one instance attached and not trading,
    // and no instance was left for the chart that was never made.
    EXPECT_EQ(HourlyChart(), &window);
    EXPECT_EQ(window.Body()->InstrumentId(), instrument);
    EXPECT_EQ(set.Count(), 1) << "no instance of the chart that was not made";
    EXPECT_EQ(set.FindByInstanceId(id), &holder);
    EXPECT_FALSE(holder.IsTrading());
    EXPECT_EQ(pane.TradingSystems().AttachedIds(), std::vector<std::string>{id});
    set.Clear();
}
