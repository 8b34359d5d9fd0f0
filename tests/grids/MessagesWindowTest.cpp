#include "grids/ui/MessagesWindow.h"
#include "core/MainThread.h"
#include "core/ui/QtText.h"
#include "grids/ui/MessagesFrame.h"
#include "platform/FileStamp.h"
#include "settings/ProgramOptions.h"

#include <QAbstractItemDelegate>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using namespace korvane;

namespace {

const TDateTime T0 = EncodeDateTime(2026, 3, 4, 9, 5, 7);

std::string Cell(const TMessagesWindow& w, int row, int column) {
    const TGridModel* m = w.Frame()->Model();
    return FromQ(m->data(m->index(row, column), Qt::DisplayRole).toString());
}

// Sets an option for one test and puts it back afterwards.
class OptionOverride {
public:
    OptionOverride(const char* name, bool value) : name_(name) {
        TProgramOptions* options = ProgramOptions() ? ProgramOptions() : CreateProgramOptions(nullptr);
        old_ = options->GetBool(name_);
        options->SetBool(name_, value);
    }
    ~OptionOverride() { ProgramOptions()->SetBool(name_, old_); }

private:
    std::string name_;
    bool old_;
};

} // namespace

TEST(MessagesWindow, LinesFromAWorkerThreadReachTheGridOnTheMainThread) {
    TMessagesWindow window;
    std::thread worker([] { AddActivityLogEntry(7, NoActionIndex, {"x", "y"}, T0); });
    worker.join();
    window.AddMessage(0, 11, {"Not enough\r\nmargin"}, T0);
    EXPECT_EQ(window.Lines().Count(), 0) << "lines wait in the queue until the main thread takes them";
    DrainMainThreadQueue();
    ASSERT_EQ(window.Lines().Count(), 2);
    EXPECT_EQ(Cell(window, 0, 0), "03.04.2026 09:05:07");
    EXPECT_EQ(Cell(window, 0, 1), "Confirm");
    EXPECT_EQ(Cell(window, 0, 2), "x y");
    EXPECT_EQ(Cell(window, 1, 1), "Error");
    EXPECT_EQ(Cell(window, 1, 2), "Error  Not enoughmargin");
    EXPECT_DOUBLE_EQ(window.Lines().Items(1).Time, T0 + 1.0 / MsPerDay);
    EXPECT_EQ(window.Frame()->Model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Date/Time");
    EXPECT_EQ(window.windowTitle(), "Activity Log");
}

// A big batch's thousands of notices show a slice a turn, in order, all in the end; a clear
// forgets those not shown yet.
TEST(MessagesWindow, ThousandsOfLinesShowOverSeveralTurns) {
    TMessagesWindow window;
    const size_t count = 2 * TMessagesWindow::LinesPerTurn + 5;
    for (size_t i = 0; i < count; ++i)
        window.AddMessage(7, NoActionIndex, {"line " + std::to_string(i)}, T0);
    int turns = 0;
    while (DrainMainThreadQueue() > 0)
        ++turns;
    EXPECT_EQ(turns, 3);
    ASSERT_EQ(window.Lines().Count(), int(count));
    EXPECT_EQ(Cell(window, int(count) - 1, 2), "line " + std::to_string(count - 1));

    for (size_t i = 0; i < count; ++i)
        window.AddMessage(7, NoActionIndex, {"more"}, T0);
    DrainMainThreadQueue();
    window.ClearLog();
    while (DrainMainThreadQueue() > 0) {
    }
    EXPECT_EQ(window.Lines().Count(), 0);
}

TEST(MessagesWindow, SaveCopyAndClear) {
    TMessagesWindow window;
    window.AddMessage(7, NoActionIndex, {"x", "y"}, T0);
    window.AddMessage(6, 0, {"EUR/USD", "BUY"}, T0 + 1.0 / 86400);
    DrainMainThreadQueue();

    const std::string path = (std::filesystem::temp_directory_path() / "korvane-grids-activity.log").string();
    ASSERT_TRUE(window.SaveLogToFile(path));
    std::string saved;
    ASSERT_TRUE(ReadWholeFile(path, saved));
    EXPECT_EQ(saved, "03.04.2026 09:05:07\tConfirm\t  x y\n"
                     "03.04.2026 09:05:08\tRequest(User)\tNew position  EUR/USD BUY\n");
    // A folder that cannot exist: its parent is a file.
    ASSERT_TRUE(WriteFileAtomic(path, "plain file"));
    EXPECT_FALSE(window.SaveLogToFile(path + "/a.log"));
    std::filesystem::remove(path);

    const QString clipboardBefore = QGuiApplication::clipboard()->text();
    window.SelectAll();
    window.CopySelected();
    EXPECT_EQ(FromQ(QGuiApplication::clipboard()->text()),
              "03.04.2026 09:05:07\tConfirm\t  x y\r\n03.04.2026 09:05:08\tRequest(User)\tNew position  "
              "EUR/USD BUY\r\n");
    QGuiApplication::clipboard()->setText(clipboardBefore);

    window.ClearLog();
    EXPECT_EQ(window.Lines().Count(), 0);
    EXPECT_EQ(window.Frame()->Model()->RowCount(), 0);
    window.AddMessage(8, NoActionIndex, {"z"}, T0 - 1);
    DrainMainThreadQueue();
    EXPECT_EQ(window.Frame()->Model()->RowCount(), 1);
}

TEST(MessagesWindow, SortsTimesAsTimesAndTextsIgnoringCase) {
    TMessagesWindow window;
    window.AddMessage(7, NoActionIndex, {"beta"}, T0);        // Confirm
    window.AddMessage(0, NoActionIndex, {"Alpha"}, T0);       // Error, T0 + 1 ms
    window.AddMessage(255, NoActionIndex, {"gamma"}, T0 - 1); // Message, T0 + 2 ms
    window.AddMessage(8, NoActionIndex, {"ALPHA2"}, T0 + 1);  // Update, a day later
    DrainMainThreadQueue();
    TMessageWindowFrame& frame = *window.Frame();
    const auto column = [&](int c) {
        std::vector<std::string> cells;
        for (int row = 0; row < frame.Model()->RowCount(); ++row)
            cells.push_back(Cell(window, row, c));
        return cells;
    };
    frame.VSTHeaderClick(1, Qt::LeftButton);
    EXPECT_EQ(column(1), (std::vector<std::string>{"Confirm", "Error", "Message", "Update"}));
    frame.VSTHeaderClick(2, Qt::LeftButton);
    EXPECT_EQ(column(2), (std::vector<std::string>{"Alpha", "ALPHA2", "beta", "gamma"}));
    frame.VSTHeaderClick(0, Qt::LeftButton);
    frame.VSTHeaderClick(0, Qt::LeftButton);
    EXPECT_EQ(column(2), (std::vector<std::string>{"ALPHA2", "gamma", "Alpha", "beta"}));

    // New lines keep the sort: the newest stays on top.
    window.AddMessage(6, NoActionIndex, {"delta"}, T0 + 2);
    DrainMainThreadQueue();
    EXPECT_EQ(Cell(window, 0, 2), "delta");
}

TEST(MessagesWindow, ActivationOptionShowsAHiddenWindow) {
    for (bool activation : {false, true}) {
        OptionOverride option("ActLogActivation", activation);
        TMessagesWindow window;
        int shown = 0;
        window.ShowInFront = [&](QWidget&) { ++shown; };
        window.AddMessage(7, NoActionIndex, {"x"}, T0);
        window.AddMessage(7, NoActionIndex, {"y"}, T0);
        DrainMainThreadQueue();
        EXPECT_EQ(shown, activation ? 1 : 0) << "one batch brings the window forward once";
        EXPECT_EQ(window.Lines().Count(), 2);
    }
}

TEST(MessagesWindow, PlacementKeepsWidthsAndSort) {
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("TMessagesWindow");
    {
        TMessagesWindow window;
        window.Frame()->SetColumnWidths({150, 90, 300});
        window.Frame()->VSTHeaderClick(1, Qt::LeftButton);
        window.SavePlacement(node);
    }
    EXPECT_STREQ(node.child("Colls").child("Col2").attribute("Width").value(), "300");
    EXPECT_STREQ(node.attribute("SortColumn").value(), "1");
    EXPECT_STREQ(node.attribute("SortDirection").value(), "0");

    TMessagesWindow restored;
    restored.LoadPlacement(node);
    EXPECT_EQ(restored.Frame()->ColumnWidth(2), 300);
    EXPECT_EQ(restored.Frame()->Model()->SortColumn(), 1);

    pugi::xml_document bare;
    TMessagesWindow fresh;
    fresh.LoadPlacement(bare.append_child("TMessagesWindow"));
    EXPECT_EQ(fresh.Frame()->Model()->SortColumn(), 0);
    EXPECT_EQ(fresh.Frame()->Model()->SortOrder(), Qt::DescendingOrder) << "newest line first";
}

TEST(MessagesWindow, SinkIsTheWindowsWhileItLives) {
    EXPECT_EQ(ActivityLogSink(), nullptr);
    {
        TMessagesWindow window;
        EXPECT_NE(ActivityLogSink(), nullptr);
        AddActivityLogEntry(7, NoActionIndex, {"x"}, T0);
    } // the posted arrival outlives the window
    EXPECT_EQ(ActivityLogSink(), nullptr);
    DrainMainThreadQueue();
    AddActivityLogEntry(7, NoActionIndex, {"nobody listens"}, T0);
}

TEST(MessagesWindow, ScreenshotOfEveryKind) {
    TMessagesWindow window;
    const std::pair<MessageKind, std::vector<std::string>> lines[] = {
        {6, {"Acct 100234", "EUR/USD", "BUY 2.0 lots"}},
        {7, {"Acct 100234", "Ticket 5512 opened at 1.0842"}},
        {8, {"Acct 100234 equity 10 412.50 USD"}},
        {0, {"Acct 100234", "Not enough margin for GBP/JPY 5.0 lots"}},
        {9, {"MA Cross", "EUR/USD SELL 1.0 lots"}},
        {10, {"MA Cross", "EUR/USD crossed 1.0850"}},
        {11, {"MA Cross started on EUR/USD H1"}},
        {12, {"Acct 100234", "USD/JPY BUY 1.0 lots"}},
        {3, {"Connection restored"}},
    };
    const uint8_t actions[] = {0, 0, NoActionIndex, 4, 0, NoActionIndex, NoActionIndex, 0, NoActionIndex};
    int i = 0;
    for (const auto& [kind, texts] : lines) {
        window.AddMessage(kind, actions[i], texts, T0 + i / 86400.0);
        ++i;
    }
    DrainMainThreadQueue();
    window.resize(760, 250);
    window.show();
    window.Frame()->AutoFitColumns(false);
    window.Frame()->VST()->setCurrentIndex(window.Frame()->Model()->index(3, 0));
    const QPixmap shot = window.grab();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(
        (std::filesystem::temp_directory_path() / "korvane-activity-log.png").string())));
}

// The time column of a new Activity Log shows a whole time beside its picture, in the font the
// window paints with, and in bold on the newest line.
TEST(MessagesWindow, DefaultTimeColumnShowsTheWholeTime) {
    TMessagesWindow window;
    window.Localize();
    window.AddMessage(7, NoActionIndex, {"beta"}, T0);
    window.AddMessage(7, NoActionIndex, {"gamma"}, T0);
    DrainMainThreadQueue();
    const QTreeView& tree = *window.Frame()->VST();
    for (int row = 0; row < 2; ++row) {
        const QModelIndex cell = window.Frame()->Model()->index(row, 0);
        // What the view's delegate needs to paint the cell unshortened, in the line's own font.
        QStyleOptionViewItem option;
        option.font = tree.font();
        option.decorationSize = tree.iconSize();
        option.widget = &tree;
        const int needed = tree.itemDelegate()->sizeHint(option, cell).width();
        EXPECT_GE(tree.columnWidth(0), needed) << row << " " << Cell(window, row, 0);
    }
    EXPECT_TRUE(window.Frame()->Model()->index(1, 0).data(Qt::FontRole).value<QFont>().bold());
}
