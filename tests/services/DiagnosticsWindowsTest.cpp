// The ping, trace-route and heap windows with a scripted echo in place of the network.
#include "services/ui/HeapStateWindow.h"
#include "services/ui/NetworkDiagnosticsWindows.h"
#include "services/ui/PingWindow.h"
#include "services/ui/TraceRouteWindow.h"

#include "core/ui/LayoutDialog.h"
#include "shell/WindowManager.h"
#include "support/DialogTestKit.h"
#include "support/PumpMainThread.h"
#include "support/TestHome.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <deque>
#include <mutex>

using namespace korvane;
using namespace korvane::test;

namespace {

// Echo answers in order, then timeouts; records the time to live of each echo sent.
struct TScriptedEcho {
    // The lock lets Echo run on a window's worker thread while the test reads Ttls.
    std::mutex Lock;
    std::deque<TEchoReply> Answers;
    std::vector<int> Ttls;

    // Lookup resolves only the test host and gives an empty string for any other host, which the
    // trace reports as not found. The reverse lookup names only the router and reports a lookup
    // failure for every other address.
    TNetworkProbes Probes() {
        TNetworkProbes probes;
        probes.Lookup = [](const std::string& host) { return host == "server.test" ? "10.9.9.9" : ""; };
        probes.ReverseLookup = [](const std::string& address, std::string& error) -> std::string {
            if (address == "10.1.1.1")
                return "gw";
            error = "Host name lookup failure";
            return "";
        };
        // Each echo records its TTL before answering, so Ttls lists every echo sent, including the
        // timeouts given once the script is used up.
        probes.Echo = [this](const std::string&, int ttl, int, const std::atomic<bool>*) {
            std::lock_guard lock(Lock);
            Ttls.push_back(ttl);
            if (Answers.empty())
                return TEchoReply{EchoStatus::Timeout};
            TEchoReply reply = Answers.front();
            Answers.pop_front();
            return reply;
        };
        return probes;
    }
};

// A successful echo from the target with TTL 64, the given time and 32 bytes. The sequence field
// is left at 0.
TEchoReply Echo(int ms) {
    return {EchoStatus::Echo, "10.9.9.9", 0, 64, ms, 32};
}

// Panels 0, 1 and 2 hold the sent count, the lost count and the min/avg/max times.
QString Panel(const TPingWindow& w, int i) {
    return w.findChild<QLabel*>(QStringLiteral("Panel%1").arg(i))->text();
}

} // namespace

TEST(PingWindow, RepliesAndTimeoutsFillTheLogAndPanels) {
    TScriptedEcho echo;
    echo.Answers = {Echo(4), Echo(9), {EchoStatus::Timeout}};
    TPingWindow window;
    window.SetProbes(echo.Probes());
    window.show();
    window.findChild<QLineEdit*>(QStringLiteral("HostAddr"))->setText(QStringLiteral("server.test"));
    auto* button = window.findChild<QPushButton*>(QStringLiteral("btnPing"));
    // Starting a ping turns the button into Stop and disables the host edit until it is stopped.
    button->click();
    EXPECT_EQ(button->text(), QStringLiteral("Stop"));
    EXPECT_FALSE(window.findChild<QLineEdit*>(QStringLiteral("HostAddr"))->isEnabled());
    ASSERT_TRUE(PumpUntil([&] { return Panel(window, 0) == QStringLiteral("Sent = 1"); }));
    button->click(); // the pause between echoes is long; the rest comes straight
    EXPECT_EQ(button->text(), QStringLiteral("Ping"));
    // The other two replies are fed in directly. The timeout line is red. The panels count three
    // sent and one lost, and times over the echoes of 4 and 9 ms give 4/6.5/9.
    window.ShowReply({EchoStatus::Echo, "10.9.9.9", 2, 64, 9, 32});
    window.ShowReply({EchoStatus::Timeout, "", 3});

    const QString log = window.findChild<QTextEdit*>(QStringLiteral("LogRichEdit"))->toPlainText();
    const QStringList lines = log.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("32 bytes from 10.9.9.9: icmp_seq=1 ttl=64 time=4 ms"));
    EXPECT_EQ(lines[2], QStringLiteral("Timeout occurred before a response was received."));
    EXPECT_NE(window.findChild<QTextEdit*>()->toHtml().indexOf(QStringLiteral("#ff0000")), -1);
    EXPECT_EQ(Panel(window, 0), QStringLiteral("Sent = 3"));
    EXPECT_EQ(Panel(window, 1), QStringLiteral("Lost = 1"));
    EXPECT_EQ(Panel(window, 2), QStringLiteral("4/6.5/9 ms"));
}

// Each row uses a fresh TPingStatistics. A zero time prints as "time<1 ms". Every failure is red.
// Error, unreachable and TTL expired count as lost, but unavailable does not. The times panel
// reads 0/0.0/0 only after the successful echo and is empty otherwise.
TEST(PingStatistics, EveryOutcomeHasItsLineAndOnlyLostOnesCount) {
    struct Case {
        TEchoReply reply;
        const char* line;
        bool red;
        int64_t lost;
    };
    const Case cases[] = {
        {{EchoStatus::Echo, "1.2.3.4", 7, 55, 0, 32}, "32 bytes from 1.2.3.4: icmp_seq=7 ttl=55 time<1 ms", false, 0},
        {{EchoStatus::Error}, "An error has occurred", true, 1},
        {{EchoStatus::Unreachable}, "The address for the ICMP message is not available.", true, 1},
        {{EchoStatus::TtlExpired}, "Time-To-Live exceeded for an ICMP response.", true, 1},
        {{EchoStatus::Unavailable}, "Ping is not permitted on this computer.", true, 0},
    };
    for (const Case& c : cases) {
        TPingStatistics statistics;
        const TPingStatistics::TLine line = statistics.Apply(c.reply);
        EXPECT_EQ(line.Text, c.line);
        EXPECT_EQ(line.Red, c.red) << c.line;
        EXPECT_EQ(statistics.Lost(), c.lost) << c.line;
        EXPECT_EQ(statistics.TimesPanel(), c.lost || c.red ? "" : "0/0.0/0 ms") << c.line;
    }
}

TEST(PingWindow, RealEchoToLoopbackAnswersWhereThePlatformAllowsIt) {
    // This test uses the real echo, with no script, and is skipped where the platform denies ping
    // sockets.
    if (IcmpEcho("127.0.0.1", 2000) == EchoOutcome::Unavailable)
        GTEST_SKIP() << "ping sockets are not allowed for this user";
    TPingWindow window;
    window.show();
    window.findChild<QLineEdit*>(QStringLiteral("HostAddr"))->setText(QStringLiteral("127.0.0.1"));
    window.findChild<QPushButton*>(QStringLiteral("btnPing"))->click();
    // The times panel fills only after a reply, so this waits for the first real echo.
    ASSERT_TRUE(PumpUntil([&] { return !Panel(window, 2).isEmpty(); }));
    EXPECT_TRUE(window.findChild<QTextEdit*>()->toPlainText().contains(QStringLiteral("from 127.0.0.1: icmp_seq=1")));
}

namespace {

class TraceRoute : public ::testing::Test {
protected:
    // A failed ASSERT here returns only from this helper, so the calling test goes on with its own
    // checks.
    void Run(TfmTracertMain& form) {
        form.SetTarget("server.test");
        form.Go();
        ASSERT_TRUE(PumpUntil([&] { return !form.Running(); }));
    }
    // The four columns hold the hop number, the address, the host name and the status.
    static QStringList Row(const QTreeWidget* hops, int i) {
        QStringList out;
        for (int c = 0; c < 4; ++c)
            out << hops->topLevelItem(i)->text(c);
        return out;
    }
    TScriptedEcho echo;
};

} // namespace

TEST_F(TraceRoute, HopsListRoutersTimeoutsAndTheDestinationThenStops) {
    // The first echo, sent with TTL 30, probes the target and is answered. Then TTL 1 meets the
    // router, TTL 2 times out, and TTL 3 reaches the target, which ends the trace. The last answer
    // is never used, as Ttls shows.
    echo.Answers = {Echo(3),
                    {EchoStatus::TtlExpired, "10.1.1.1", 0, 254, 1},
                    {EchoStatus::Timeout},
                    Echo(7),
                    Echo(1)};
    TfmTracertMain form(echo.Probes());
    Run(form);
    const QTreeWidget* hops = form.Hops();
    ASSERT_EQ(hops->topLevelItemCount(), 3);
    EXPECT_EQ(Row(hops, 0), QStringList({"1", "10.1.1.1", "gw", "TTL=254"}));
    // A hop that timed out shows placeholders for both address and name.
    EXPECT_EQ(Row(hops, 1), QStringList({"2", "?.?.?.?", "DNS ?", "Timed out."}));
    // For the destination, the name column repeats the address instead of the lookup error shown
    // on other rows.
    EXPECT_EQ(Row(hops, 2), QStringList({"3", "10.9.9.9", "10.9.9.9", "Reached in : 7 ms"}));
    EXPECT_EQ(echo.Ttls, std::vector<int>({30, 1, 2, 3}));
    QStringList log;
    for (int i = 0; i < form.Log()->count(); ++i)
        log << form.Log()->item(i)->text();
    EXPECT_EQ(log, QStringList({"resolving server.test", "server.test resolved to 10.9.9.9",
                                "response from host 10.9.9.9 in 3 millisec."}));
    // After the run, Save is enabled and Stop is disabled.
    EXPECT_TRUE(form.findChild<QPushButton*>(QStringLiteral("btnSave"))->isEnabled());
    EXPECT_FALSE(form.findChild<QPushButton*>(QStringLiteral("acStop"))->isEnabled());
}

TEST_F(TraceRoute, OneHopAllowedEndsAfterTheFirstRouterAndAFailedLookupEndsGo) {
    // With one hop allowed, the opening echo uses TTL 1 too, as Ttls shows. Its TTL-expired reply
    // is only logged. The next echo lists one router, and then the trace stops at the limit.
    echo.Answers = {{EchoStatus::TtlExpired, "10.7.7.7", 0, 250, 2}, {EchoStatus::TtlExpired, "10.1.1.1", 0, 254, 1}};
    TfmTracertMain form(echo.Probes());
    form.findChild<QSpinBox*>(QStringLiteral("seMaxHops"))->setValue(1);
    Run(form);
    ASSERT_EQ(form.Hops()->topLevelItemCount(), 1);
    EXPECT_EQ(Row(form.Hops(), 0), QStringList({"1", "10.1.1.1", "gw", "TTL=254"}));
    EXPECT_EQ(form.Log()->item(2)->text(), QStringLiteral("Hope 250 10.7.7.7: TTL expired."));
    EXPECT_EQ(echo.Ttls, std::vector<int>({1, 1}));

    // A target that does not resolve is logged as not found, and no echo is sent.
    form.SetTarget("nowhere.test");
    form.Go();
    ASSERT_TRUE(PumpUntil([&] { return !form.Running(); }));
    EXPECT_EQ(form.Log()->item(form.Log()->count() - 1)->text(), QStringLiteral("Host not found: nowhere.test"));
    EXPECT_EQ(echo.Ttls.size(), 2u); // nothing sent
}

TEST_F(TraceRoute, UnreachableAndErrorRowsNameTheLookupFailure) {
    // Error and unreachable hops show the reverse lookup's error in the name column, each with its
    // own status text. The trace ends at the final echo, so there are two rows.
    echo.Answers = {Echo(2), {EchoStatus::Error, "10.2.2.2"}, {EchoStatus::Unreachable, "10.3.3.3"}, Echo(5)};
    TfmTracertMain form(echo.Probes());
    Run(form);
    ASSERT_EQ(form.Hops()->topLevelItemCount(), 2);
    EXPECT_EQ(Row(form.Hops(), 0),
              QStringList({"1", "10.2.2.2", "Error: Host name lookup failure", "Unknown error."}));
    EXPECT_EQ(Row(form.Hops(), 1), QStringList({"2", "10.3.3.3", "Error: Host name lookup failure",
                                                "Destination network unreachable"}));
}

namespace {

// The save dialog's answer: the given file, or Cancel for none.
std::function<void(QDialog*)> SaveAs(const std::string& path) {
    // The dialog must propose the default log name, with or without an extension. It is then
    // accepted with the given path, or rejected when the path is empty.
    return [path](QDialog* d) {
        auto* files = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(files, nullptr);
        EXPECT_TRUE(files->selectedFiles().value(0).endsWith(QStringLiteral("TraceRouteLog.txt")) ||
                    files->selectedFiles().value(0).endsWith(QStringLiteral("TraceRouteLog")));
        if (path.empty())
            return d->reject();
        files->selectFile(QString::fromStdString(path));
        d->accept(); // QFileDialog's own accept is protected
    };
}

} // namespace

TEST_F(TraceRoute, SaveWritesLogAndHopsWithCrLfAndAsksBeforeReplacing) {
    echo.Answers = {Echo(3), {EchoStatus::TtlExpired, "10.1.1.1", 0, 254, 1}, Echo(7)};
    TfmTracertMain form(echo.Probes());
    Run(form);
    const std::string dir = MakeTempDir();
    const std::string path = dir + "trace.txt";
    const std::string other = dir + "other.txt";
    {
        // The answerer exists only for this block, so it answers no later dialog.
        const auto answers = AnswerModalsInTurn({SaveAs(path)});
        form.Save();
    }
    // The file holds the log lines, a "Detail:" line, and one tab-separated row per hop, with
    // every line ending in CR LF.
    const std::string expected = "resolving server.test\r\nserver.test resolved to 10.9.9.9\r\n"
                                 "response from host 10.9.9.9 in 3 millisec.\r\nDetail:\r\n"
                                 "1\t10.1.1.1\tgw\tTTL=254\r\n2\t10.9.9.9\t10.9.9.9\tReached in : 7 ms\r\n";
    EXPECT_EQ(ReadFile(path), expected);

    // Saving over it asks; No offers the save dialog again (here: another name).
    WriteFile(path, "old");
    int asked = 0;
    // The modals are answered in turn. The save dialog picks the existing file, the replace
    // question is declined with CancelBitBtn, and the save dialog shown again picks the other
    // file. The old file keeps its text.
    const auto answers = AnswerModalsInTurn({SaveAs(path),
                                             [&](QDialog* d) {
                                                 ++asked;
                                                 const QString question = QString::fromStdString(
                                                     "Export traceroute log to file. " + path +
                                                     " is already exist. Do you want to replace them?");
                                                 bool shown = false;
                                                 for (const QLabel* label : d->findChildren<QLabel*>())
                                                     shown = shown || label->text().contains(question);
                                                 EXPECT_TRUE(shown);
                                                 Click(d, "CancelBitBtn");
                                             },
                                             SaveAs(other)});
    form.Save();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(ReadFile(other), expected);
}

TEST(HeapWindow, RowsNameTheFiguresAndTheTickFillsThem) {
    TNetworkDiagnosticsWindows diagnostics;
    // Opening TPingWindow through the window manager returns the same window this object holds.
    EXPECT_EQ(WindowManager().OpenWindow("TPingWindow"), diagnostics.PingWindow());
    diagnostics.RefreshHeapState(); // not shown: nothing to do
    EXPECT_EQ(diagnostics.HeapWindow()->Grid()->item(3, 1)->text(), QString());
    diagnostics.ShowPingAndHeap();
    EXPECT_TRUE(diagnostics.PingWindow()->isVisible());
    EXPECT_TRUE(diagnostics.HeapWindow()->isVisible());
    const QTableWidget* grid = diagnostics.HeapWindow()->Grid();
    // Ten rows, with the figure names in column 0 and their values in column 1.
    ASSERT_EQ(grid->rowCount(), 10);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("TotalAddrSpace"));
    EXPECT_EQ(grid->item(3, 0)->text(), QStringLiteral("TotalAllocated"));
    EXPECT_EQ(grid->item(9, 0)->text(), QStringLiteral("HeapErrorCode"));
    // Clearing the value first ensures that the number read below comes from this refresh.
    grid->item(3, 1)->setText(QString());
    std::vector<char> grown(1 << 20, 'x'); // something allocated between two ticks
    diagnostics.RefreshHeapState();
    bool ok = false;
    const unsigned long long allocated = grid->item(3, 1)->text().toULongLong(&ok);
    EXPECT_TRUE(ok);
#ifndef __SANITIZE_ADDRESS__ // the address checker's allocator answers mallinfo2 with zeros
    EXPECT_GT(allocated, 0u);
#else
    (void)allocated;
#endif
    // The heap error code reads 0 after the refresh.
    EXPECT_EQ(grid->item(9, 1)->text(), QStringLiteral("0"));
}
