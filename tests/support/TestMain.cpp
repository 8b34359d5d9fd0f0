// Test main: a fresh KORVANE_HOME per test process (removed afterwards), a QApplication on
// the offscreen platform unless another is asked for, this thread as the main thread, and the
// program's globals put back after every test.
#include "core/MainThread.h"
#include "support/GlobalState.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <unistd.h>

namespace {

// The running test's name, for a crash report written from a signal handler.
char RunningTest[512] = "(outside a test)";

void ReportCrash(int signal) {
    static const char head[] = "\n*** crashed (signal) in ";
    (void)!write(STDERR_FILENO, head, sizeof head - 1);
    (void)!write(STDERR_FILENO, RunningTest, std::strlen(RunningTest));
    (void)!write(STDERR_FILENO, "\n", 1);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The offscreen platform warns on every raise and size hint; thousands of those lines would
// bury a failure's own output.
QtMessageHandler QtDefaultHandler = nullptr;
void FilterPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (QtDefaultHandler)
        QtDefaultHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

class NameRunningTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& info) override {
        std::snprintf(RunningTest, sizeof RunningTest, "%s.%s", info.test_suite_name(), info.name());
    }
};

class ResetAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        // What a test deleted later goes with it, before the globals it uses are reset; left
        // for the next test's event loop, a closed window would run its destructor there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        korvane::test::ResetGlobalState();
        DeleteLeftoverCharts();
    }

    // A chart window a test left open goes too, once the globals it reaches are put back:
    // hidden or not, it would go on repainting every later test's quotes.
    static void DeleteLeftoverCharts() {
        QList<QPointer<QWidget>> charts;
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->inherits("korvane::TGraphBase_Window"))
                charts.append(widget);
        for (const QPointer<QWidget>& chart : charts)
            delete chart.data();
    }
};

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("KORVANE_SOURCE_DIR", KORVANE_TEST_SOURCE_DIR, 0);
    setenv("KORVANE_DEMO_SERVER", KORVANE_TEST_DEMO_SERVER, 0);
    const bool keep = std::getenv("KORVANE_KEEP_HOME") != nullptr;
    const std::string home = korvane::test::UseFreshHome();
    int rc = 0;
    {
        QtDefaultHandler = qInstallMessageHandler(FilterPlatformNoise);
        for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
            std::signal(signal, ReportCrash);
        QApplication app(argc, argv);
        korvane::MarkMainThread();
        ::testing::InitGoogleTest(&argc, argv);
        ::testing::UnitTest::GetInstance()->listeners().Append(new NameRunningTest);
        ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachTest);
        rc = RUN_ALL_TESTS();
    }
    if (!keep && !home.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
    return rc;
}
