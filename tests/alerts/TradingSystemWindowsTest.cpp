// The windows of the running trading systems: the outputs' effects grid, the running list in
// both its modes, and the trading-system alerts window.
#include "TradingSystemLibraryFixture.h"
#include "alerts/TradingSystemHolder.h"
#include "alerts/TradingSystemsSet.h"
#include "alerts/ui/TradingSystemParams.h"
#include "alerts/ui/TradingSystemsAlerts.h"
#include "alerts/ui/TradingSystemsListEditor.h"
#include "alerts/ui/TradingSystemsSetNotified.h"
#include "core/ChartUpdateFlags.h"
#include "core/MainThread.h"
#include "core/MessageBox.h"
#include "settings/ProgramOptions.h"
#include "shell/WindowManager.h"
#include "support/DialogTestKit.h"
#include "support/PumpMainThread.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QScreen>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <thread>

using namespace korvane;
using namespace korvane::test;

namespace {

// Returns the output at index as a point descriptor by reference, so writes through it change the
// definition held in the library and not a copy; the cast assumes every output item is a
// TTradingSystemPointDescriptor.
TTradingSystemPointDescriptor& Output(const TSignal& system, int index) {
    return static_cast<TTradingSystemPointDescriptor&>(system.Outputs->GetItem(index));
}

// "S1" of the library on EUR/USD, its definition offering Graphic, Alerts and Trading on "Buy"
// and nothing on "Sell".
class TradingSystemWindowsTest : public TradingSystemLibraryTest {
protected:
    // The base SetUp runs first because the library and its definitions exist only after it.
    // Output 0 ("Buy") is then given all three effects, so instances made later start with them.
    // The message-box handler stores each text in boxes instead of showing a dialog, which lets
    // tests check warnings without blocking.
    void SetUp() override {
        TradingSystemLibraryTest::SetUp();
        LoadMarketForInstances();
        TSignal& definition = *TradingSystemLibrary()->FindByID(HolderSystemId);
        Output(definition, 0).GraphicEnabled = Output(definition, 0).alertEnabled =
            Output(definition, 0).tradingEnabled = true;
        SetMessageBoxHandler(
            [this](const std::string& text, const std::string&, TMsgDlgType) { boxes.push_back(text); });
    }
    // Undoes SetUp in reverse order. The handler captures this, so it is dropped before anything
    // else. The set is emptied before the candle storage is freed and the base fixture is torn
    // down.
    void TearDown() override {
        SetMessageBoxHandler(nullptr);
        set.Clear();
        FreeTicCandleStorage();
        TradingSystemLibraryTest::TearDown();
    }
    // Adds a holder on instrument 5, which the windows show as EUR/USD, and sets its edited
    // account. The default account is 1001234. Tests pass 1001235 when an instance must not share
    // the instrument and account of another one.
    TtradingSystemHolder& Instance(int32_t interval, const std::string& side, int64_t account = 1001234,
                                   const std::string& definitionId = HolderSystemId) {
        TtradingSystemHolder& holder =
            set.AddHolder(5, interval, *TradingSystemLibrary()->FindByID(definitionId), side);
        holder.EditedTradingInfo.AccountId = account;
        return holder;
    }

    // Every instance the windows show comes from this set; boxes holds the message-box texts in
    // the order they were raised.
    TTradingSystemsSet set;
    std::vector<std::string> boxes;
};

// Row 0 of the grid's own numbering is the header, so grid row r is table row r - 1; the cell's
// image index is read from Qt::UserRole.
int Image(const TfmTradingSystemsSetNotified& grid, int row, int column) {
    return grid.DrawGrid1->item(row - 1, column)->data(Qt::UserRole).toInt();
}

} // namespace

// Output 1 is renamed so it no longer matches anything in the definition, which gives the grid one
// row that can be edited ("Buy") and one that cannot ("Gone").
TEST_F(TradingSystemWindowsTest, TheEffectsGridSwitchesOnlyWhatTheDefinitionOffers) {
    TtradingSystemHolder& holder = Instance(60, "B");
    TTradingSystemPointDescriptor& buy = holder.TradingOutputs().Output(0);
    buy.GraphicEnabled = false;                         // the instance has Graphic off, Alerts and Trading on
    holder.TradingOutputs().Output(1).VarName = "Gone"; // no longer in the definition

    TfmTradingSystemsSetNotified grid(set);
    grid.SetRecord(*set.Record(holder.InstanceId()));
    ASSERT_EQ(grid.DrawGrid1->rowCount(), 2);
    EXPECT_EQ(grid.DrawGrid1->item(0, 0)->text(), "Buy");
    struct Case {
        int Row, Column, Before, After; // images: 0/1 editable, 2/3 greyed
    };
    // Each case is row, column, image before and image after one SelectCell. Editable cells flip
    // between 0 and 1; for example, Graphic on Buy goes from 0 (off) to 1, and Alerts goes from 1
    // to 0. Greyed cells keep 2 or 3, and every cell of the "Gone" row is greyed.
    for (const Case& c : {Case{1, 1, 0, 1}, Case{1, 2, 2, 2}, Case{1, 5, 1, 0}, Case{1, 6, 3, 3},
                          Case{2, 1, 2, 2}, Case{2, 6, 2, 2}}) {
        EXPECT_EQ(Image(grid, c.Row, c.Column), c.Before) << c.Row << "," << c.Column;
        grid.SelectCell(c.Row, c.Column);
        EXPECT_EQ(Image(grid, c.Row, c.Column), c.After) << c.Row << "," << c.Column;
    }
    // Selecting a cell in the header row must not toggle anything.
    grid.SelectCell(0, 1); // the header
    EXPECT_FALSE(buy.GraphicEnabled) << "nothing changes before OK";

    // Cancel drops the copy; OK hands it over.
    RunModal([&] { return ShowTradingSystemNotifications(set, *set.Record(holder.InstanceId())); },
             [](QDialog* d) {
                 // The dialog works on its own copy of the outputs: the toggle made here is
                 // dropped by Cancel, and so is the one made earlier in the grid built outside any
                 // dialog.
                 static_cast<TfmTradingSystemsSetNotified*>(d)->SelectCell(1, 1);
                 Click(d, "CancelButton");
             });
    EXPECT_FALSE(buy.GraphicEnabled);
    // RunModal returns the dialog's result, which is 1 when OK accepts it. The two clicks turn
    // Graphic on and Alerts off, and Trading is left as it was.
    EXPECT_EQ(RunModal([&] { return ShowTradingSystemNotifications(set, *set.Record(holder.InstanceId())); },
                       [](QDialog* d) {
                           auto* g = static_cast<TfmTradingSystemsSetNotified*>(d);
                           g->SelectCell(1, 1);
                           g->SelectCell(1, 5);
                           Click(d, "OKButton");
                       }),
              1);
    EXPECT_TRUE(buy.GraphicEnabled);
    EXPECT_FALSE(buy.alertEnabled);
    EXPECT_TRUE(buy.tradingEnabled);
}

TEST_F(TradingSystemWindowsTest, TheRunningListShowsEveryInstanceAndItsCommands) {
    // Two instances share instrument 5 and account 1001234, and only one of them trades. The third
    // uses another interval, side and account.
    TtradingSystemHolder& trading = Instance(60, "B");
    TtradingSystemHolder& stopped = Instance(60, "b");
    TtradingSystemHolder& other = Instance(5, "S", 1001235);
    ASSERT_TRUE(set.SetTradingSystemTrading(trading, true));

    // Default arguments open the list in navigator mode, where the Add button is hidden.
    TfmTradingSystemsListEditor list(set, {});
    list.Refresh();
    EXPECT_FALSE(list.AddButton->isVisibleTo(&list));
    ASSERT_EQ(list.ListView->topLevelItemCount(), 3);
    const auto line = [&](int i) { return list.ListView->topLevelItem(i); };
    EXPECT_EQ(line(0)->text(1), "EUR/USD");
    // Side "b" is shown as "Ask" and side "S" as "Bid".
    EXPECT_EQ(line(1)->text(3), "Ask") << "side \"b\"";
    EXPECT_EQ(line(2)->text(3), "Bid");
    EXPECT_EQ(line(0)->text(4), "S1");
    // In navigator mode a trading instance gets image 2 and a stopped one gets image 3.
    EXPECT_EQ(list.StatusImage(*set.Record(trading.InstanceId())), 2);
    EXPECT_EQ(list.StatusImage(*set.Record(stopped.InstanceId())), 3);

    list.ListView->setCurrentItem(line(0));
    // While the current line trades, Properties and Edit are disabled, and the start/stop button
    // offers "Stop".
    EXPECT_FALSE(list.PropertiesButton->isEnabled());
    EXPECT_FALSE(list.EditButton->isEnabled());
    EXPECT_EQ(list.StartStopButton->text(), "Stop");
    list.ListView->setCurrentItem(line(1));
    EXPECT_TRUE(list.PropertiesButton->isEnabled());
    EXPECT_EQ(list.StartStopButton->text(), "Start");

    // The same instrument and account trades already: refused, nothing changes.
    list.StartStopButton->click();
    EXPECT_EQ(boxes, std::vector<std::string>{
                         "Only one trading system can trade with same instrument and account."});
    EXPECT_FALSE(stopped.IsTrading());
    list.ListView->setCurrentItem(line(0));
    list.StartStopButton->click();
    EXPECT_FALSE(trading.IsTrading());
    EXPECT_EQ(list.StartStopButton->text(), "Start");
    // After the stop, the line's own stored image (UserRole + 1) is updated to 3 straight away,
    // the same value StatusImage gives a stopped record.
    EXPECT_EQ(line(0)->data(0, Qt::UserRole + 1).toInt(), 3);

    // Delete asks nothing.
    list.ListView->setCurrentItem(line(2));
    // The id is copied before the click because Delete takes the holder out of the set. Afterwards
    // only the copy can be used to check that the holder is gone.
    const std::string otherId = other.InstanceId();
    list.DelButton->click();
    EXPECT_EQ(list.ListView->topLevelItemCount(), 2);
    EXPECT_EQ(set.FindByInstanceId(otherId), nullptr);
    // The one box is still the earlier refusal, so deleting raised no message.
    EXPECT_EQ(boxes.size(), 1u);
}

namespace {

// What a line's status picture says, by its colour: trading green, stopped amber, halted red.
std::string PictureState(const QTreeWidgetItem& line) {
    // Draws the icon at 16×16 and counts the fully opaque pixels that are within 24 of one of the
    // three colours on every channel. Other pixels, such as edges and transparent ones, are
    // ignored.
    const QImage image = line.icon(0).pixmap(16, 16).toImage();
    std::map<std::string, int> count;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            for (const auto& [state, colour] : {std::pair<const char*, QColor>{"trading", QColor("#1e9e4a")},
                                                {"stopped", QColor("#e0a100")},
                                                {"halted", QColor("#d23a2f")}})
                if (c.alpha() == 255 && std::abs(c.red() - colour.red()) < 24 &&
                    std::abs(c.green() - colour.green()) < 24 && std::abs(c.blue() - colour.blue()) < 24)
                    ++count[state];
        }
    // Returns the state with the most matching pixels. On a tie, max_element keeps the first in
    // key order (halted, stopped, trading). A picture with no matching pixel gives "none".
    const auto most = std::max_element(count.begin(), count.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == count.end() ? "none" : most->first;
}

} // namespace

TEST_F(TradingSystemWindowsTest, TheStatusPictureShowsTheRealStateWhereverTheListOpens) {
    TtradingSystemHolder& holder = Instance(60, "B");
    // This instance runs a definition whose script fails, on the other account, so it can never
    // clash with holder over trading.
    TtradingSystemHolder& halted = Instance(60, "B", 1001235, FailingSystemId);
    std::vector<std::unique_ptr<Tcandle>> bars;
    // Two bars one hour apart (1/24 of a day), closing at 0 and then 1. After the count, compile
    // and calculation, the failing script must leave the instance halted.
    for (double close : {0.0, 1.0}) {
        bars.push_back(std::make_unique<Tcandle>(EncodeDateTime(2026, 1, 5, 10) + double(bars.size()) / 24));
        bars.back()->Close = bars.back()->Open = bars.back()->High = bars.back()->Low = close;
        halted.DataSource()->Add(bars.back().get());
    }
    halted.DataSource()->CountChangeInSection();
    halted.CompileScript();
    halted.RunCalculation();
    ASSERT_TRUE(halted.Failed());
    const std::string heldId = holder.InstanceId();
    // Restores the global list of attached ids when the test ends, even if an ASSERT returns
    // early, so other tests see it unchanged.
    struct TKeepAttached {
        std::vector<std::string> Before = AttachedTradingSystemIds();
        ~TKeepAttached() { AttachedTradingSystemIds() = Before; }
    } keep;

    // The chart arguments match both instances (instrument 5, interval 60, side "B"), so the chart
    // list shows the same two lines as the navigator.
    TTradingSystemsListArgs chart;
    chart.ChartMode = true;
    chart.InstrumentId = 5;
    chart.Interval = 60;
    chart.Side = "B";
    // From the navigator, from the chart, and from the chart after the system was added there.
    for (const bool added : {false, true})
        for (const TTradingSystemsListArgs& args : {TTradingSystemsListArgs{}, chart}) {
            SCOPED_TRACE(std::string(args.ChartMode ? "chart" : "navigator") + (added ? ", added" : ""));
            // The loop runs four times: navigator or chart, each with and without both ids
            // attached. Each run starts from the saved list so runs do not affect one another.
            AttachedTradingSystemIds() = keep.Before;
            if (added)
                AttachedTradingSystemIds() = {heldId, halted.InstanceId()};
            TfmTradingSystemsListEditor list(set, args);
            list.Refresh();
            ASSERT_EQ(list.ListView->topLevelItemCount(), 2);
            QTreeWidgetItem& line = *list.ListView->topLevelItem(0);
            EXPECT_EQ(PictureState(*list.ListView->topLevelItem(1)), "halted");
            list.ListView->setCurrentItem(&line);
            EXPECT_EQ(list.StartStopButton->text(), "Start");
            EXPECT_EQ(PictureState(line), "stopped");
            // Start and then Stop bring holder back to stopped, so the next run finds it in the
            // state it began with. The picture must follow each change without a new Refresh.
            list.StartStopButton->click();
            ASSERT_TRUE(holder.IsTrading());
            EXPECT_EQ(PictureState(line), "trading");
            list.StartStopButton->click();
            EXPECT_EQ(PictureState(line), "stopped");
        }
    // The data source was given raw pointers to bars owned by the vector.
    halted.DataSource()->Clear(); // before the bars go
}

TEST_F(TradingSystemWindowsTest, PropertiesRemakeTheInstanceWithTheEditedAccount) {
    TtradingSystemHolder& stopped = Instance(60, "B");
    // A non-default amount is set so the instance has edited trading info besides the account.
    stopped.EditedTradingInfo.Amount = 0.5;
    const std::string id = stopped.InstanceId();
    TfmTradingSystemsListEditor list(set, {});
    list.Refresh();
    list.ListView->setCurrentItem(list.ListView->topLevelItem(0));
    // Cancel leaves it alone; OK with another account makes it again under the same id.
    auto cancel = AnswerModalsInTurn({[](QDialog* d) { Click(d, "CancelButton"); }});
    list.PropertiesButton->click();
    cancel.reset();
    EXPECT_EQ(set.FindByInstanceId(id), &stopped);
    auto answers = AnswerModalsInTurn({[](QDialog* d) {
        // Index 1 of the account combo box is account 1001235, as checked below.
        static_cast<TTradingSysytemParams*>(d)->AccountComboBox->setCurrentIndex(1);
        Click(d, "OKButton");
    }});
    list.PropertiesButton->click();
    answers.reset();
    // The remade holder is looked up by the old id. FindByInstanceId returns the base type, so it
    // is cast down, and the new holder must be stopped with the current line kept.
    auto* remade = dynamic_cast<TtradingSystemHolder*>(set.FindByInstanceId(id));
    ASSERT_NE(remade, nullptr);
    EXPECT_EQ(remade->EditedTradingInfo.AccountId, 1001235);
    EXPECT_FALSE(remade->IsTrading());
    EXPECT_EQ(list.ListView->currentItem(), list.ListView->topLevelItem(0));
}

TEST_F(TradingSystemWindowsTest, AnInstanceHaltedByItsScriptCannotBeStarted) {
    TtradingSystemHolder& halted = Instance(60, "B", 1001234, FailingSystemId);
    std::vector<std::unique_ptr<Tcandle>> bars;
    for (double close : {0.0, 1.0}) {
        bars.push_back(std::make_unique<Tcandle>(EncodeDateTime(2026, 1, 5, 10) + double(bars.size()) / 24));
        bars.back()->Close = bars.back()->Open = bars.back()->High = bars.back()->Low = close;
        halted.DataSource()->Add(bars.back().get());
    }
    halted.DataSource()->CountChangeInSection();
    halted.CompileScript();
    halted.RunCalculation();
    ASSERT_TRUE(halted.Failed());

    TTradingSystemsListArgs chart;
    chart.ChartMode = true;
    chart.InstrumentId = 5;
    chart.Interval = 60;
    chart.Side = "B";
    TfmTradingSystemsListEditor list(set, chart);
    list.Refresh();
    list.ListView->setCurrentItem(list.ListView->topLevelItem(0));
    // A halted instance cannot be started, so the start/stop button is disabled.
    EXPECT_FALSE(list.StartStopButton->isEnabled());
    // The halted image depends on the mode: 9 in chart mode and 8 in navigator mode. The second
    // list is never refreshed because StatusImage needs only the record.
    EXPECT_EQ(list.StatusImage(*set.Record(halted.InstanceId())), 9);
    TfmTradingSystemsListEditor all(set, {});
    EXPECT_EQ(all.StatusImage(*set.Record(halted.InstanceId())), 8);
    halted.DataSource()->Clear(); // before the bars go
}

TEST_F(TradingSystemWindowsTest, TheChartsListShowsItsMarketAndAttachesANewSystem) {
    // ProgramOptions is created only if no earlier test made it. "TSWarning" is saved, switched
    // off for the Add path, and restored after the modal.
    if (!ProgramOptions())
        CreateProgramOptions(nullptr);
    TProgramOptions& options = *ProgramOptions();
    const bool warnBefore = options.GetBool("TSWarning");
    options.SetBool("TSWarning", false);
    // Of the three instances, only "here" matches the chart's interval and side. Side "b" on the
    // chart matches the instance's "B", which gives the single line counted below.
    TtradingSystemHolder& here = Instance(60, "B");
    Instance(60, "S");
    Instance(5, "B");
    ASSERT_TRUE(set.SetTradingSystemTrading(here, true));

    TTradingSystemsListArgs chart;
    chart.ChartMode = true;
    chart.InstrumentId = 5;
    chart.Interval = 60;
    chart.Side = "b";
    int lines = 0;
    std::vector<int> images;
    const size_t attachedBefore = AttachedTradingSystemIds().size();
    RunModal([&] { return ShowTradingSystemsListEditor(set, chart); },
             [&](QDialog* d) {
                 auto* list = static_cast<TfmTradingSystemsListEditor*>(d);
                 lines = list->ListView->topLevelItemCount();
                 // While one list is open, a second request returns 0 and opens nothing.
                 EXPECT_EQ(ShowTradingSystemsListEditor(set, {}), 0) << "one list at a time";
                 // Add opens two dialogs in turn. The picker takes its first system name, and the
                 // parameters dialog is accepted as it is.
                 auto answers = AnswerModalsInTurn({[](QDialog* picker) {
                                                        auto* names =
                                                            picker->findChild<QListWidget*>("ListBox");
                                                        names->setCurrentRow(0);
                                                        Click(picker, "OKButton");
                                                    },
                                                    [](QDialog* params) { Click(params, "OKButton"); }});
                 list->AddButton->click();
                 // Each line stores its TSHrecord pointer as void* in Qt::UserRole. The resulting
                 // images are 6 for the trading line and 5 for the newly added, stopped one; chart
                 // mode uses other indices than the navigator's 2 and 3.
                 for (int i = 0; i < list->ListView->topLevelItemCount(); ++i)
                     images.push_back(list->StatusImage(*static_cast<TSHrecord*>(
                         list->ListView->topLevelItem(i)->data(0, Qt::UserRole).value<void*>())));
                 Click(d, "CloseButton");
             });
    options.SetBool("TSWarning", warnBefore);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(images, (std::vector<int>{6, 5}));
    // Adding from the chart attaches exactly one new id. It is trimmed off so the global list is
    // as before.
    ASSERT_EQ(AttachedTradingSystemIds().size(), attachedBefore + 1);
    AttachedTradingSystemIds().resize(attachedBefore);
}

TEST_F(TradingSystemWindowsTest, AlertsComeToTheirWindowAndTheCheckBoxSwitchesTheOutput) {
    TtradingSystemHolder& holder = Instance(60, "B");
    ASSERT_TRUE(holder.TradingOutputs().Output(0).alertEnabled);
    TfmTradingSystemsAlerts window(set);
    // Builds an alert for the holder; only the output variable and the message differ between
    // calls.
    const auto alert = [&](const std::string& variable, const std::string& message) {
        TTrSytemAlertMsg a;
        a.Time = EncodeDateTime(2007, 9, 6, 15, 30, 12, 0);
        a.InstrumentId = 5;
        a.Interval = 60;
        a.SideWord = "ASK";
        a.SystemName = "S1";
        a.Message = message;
        a.InstanceId = holder.InstanceId();
        a.OutputVariable = variable;
        return a;
    };
    // AddAlert is called off the main thread. The window shows only after events are pumped, which
    // PumpUntil does until it is visible or 2000 ms pass.
    std::thread worker([&] {
        window.AddAlert(alert("Buy", "up"));
        window.AddAlert(alert("Sell", "down"));
    });
    worker.join();
    EXPECT_TRUE(window.isHidden()) << "rows are made on the main thread";
    ASSERT_TRUE(PumpUntil([&] { return window.isVisible(); }, 2000));
    const QRect work = window.screen()->availableGeometry();
    // The window is 100 high and sits at the bottom left of the screen's work area: its top equals
    // the work area's bottom minus 100.
    EXPECT_EQ(window.geometry().height(), 100);
    EXPECT_EQ(window.geometry().left(), WindowManager().WorkAreaLeft());
    EXPECT_EQ(window.geometry().top(), work.top() + work.height() - 100);
    QTreeWidget& rows = *window.AlertsListView;
    ASSERT_EQ(rows.topLevelItemCount(), 2);
    QStringList texts;
    for (int c = 0; c < 6; ++c)
        texts << rows.topLevelItem(0)->text(c);
    // The time is shown as yyyy.MM.dd hh:mm:ss, the interval 60 as "M60", then side word, system
    // name and message. The newest row becomes the current one.
    EXPECT_EQ(texts, (QStringList{"2007.09.06 15:30:12", "EUR/USD", "M60", "ASK", "S1", "up"}));
    EXPECT_EQ(rows.currentItem(), rows.topLevelItem(1));

    window.AddAlert(alert("Buy", "up again"));
    ASSERT_TRUE(PumpUntil([&] { return rows.topLevelItemCount() == 3; }, 2000));
    const QRect rowRect = rows.visualItemRect(rows.topLevelItem(0));
    // x = 15 lies just right of the check box, so the click only selects row 0. At x = 14 the same
    // click toggles the box and switches the output's alert off.
    window.ListMouseDown({15, rowRect.center().y()});
    EXPECT_EQ(rows.currentItem(), rows.topLevelItem(0));
    EXPECT_TRUE(holder.TradingOutputs().Output(0).alertEnabled) << "right of the check box only selects";
    window.ListMouseDown({14, rowRect.center().y()});
    EXPECT_FALSE(holder.TradingOutputs().Output(0).alertEnabled);
    std::vector<int> checks;
    for (int i = 0; i < 3; ++i)
        checks.push_back(rows.topLevelItem(i)->checkState(0));
    // Unticking one "Buy" row unticks every row of that output (rows 0 and 2). The "Sell" row in
    // between keeps its tick.
    EXPECT_EQ(checks, (std::vector<int>{Qt::Unchecked, Qt::Checked, Qt::Unchecked}));

    // Closing clears the rows, so the next alert reopens the window with only itself.
    window.close();
    window.AddAlert(alert("Sell", "again"));
    ASSERT_TRUE(PumpUntil([&] { return window.isVisible(); }, 2000));
    EXPECT_EQ(rows.topLevelItemCount(), 1);
    window.close();
}

TEST_F(TradingSystemWindowsTest, AppliedEffectsTellTheChartsWhatToRedo) {
    TtradingSystemHolder& holder = Instance(60, "B");
    // Each case gives a pointer to one effect flag and the chart flags that toggling it must
    // return. An alert change asks only for indicator data, while trend and indicator changes also
    // arrange or sync the system panes.
    struct Case {
        bool TTradingSystemPointDescriptor::*Flag;
        uint64_t Charts;
    };
    for (const Case& c : {Case{&TTradingSystemPointDescriptor::alertEnabled, chartflag::IndicatorData},
                          Case{&TTradingSystemPointDescriptor::trendEnabled,
                               chartflag::IndicatorData | chartflag::ArrangeSystemPanes},
                          Case{&TTradingSystemPointDescriptor::IndicatorEnabled,
                               chartflag::IndicatorData | chartflag::SyncSystemPanes}}) {
        // A copy of the outputs is edited, so the holder changes only through ApplyOutputSettings.
        // Afterwards the holder must carry the toggled value.
        TTradingSystemPointDescriptorList edited;
        edited.AssignFrom(holder.TradingOutputs());
        edited.Output(1).*c.Flag = !(edited.Output(1).*c.Flag);
        EXPECT_EQ(set.ApplyOutputSettings(holder.InstanceId(), edited), c.Charts);
        EXPECT_EQ(holder.TradingOutputs().Output(1).*c.Flag, edited.Output(1).*c.Flag);
    }
    // An id that is not in the set returns no chart flags.
    EXPECT_EQ(set.ApplyOutputSettings("12345678901234567", holder.TradingOutputs()), 0u) << "gone";
}
