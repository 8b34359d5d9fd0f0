// Test main: a fresh KORVANE_HOME per test process (removed afterwards), a QApplication on
// the offscreen platform unless another is asked for, this thread as the main thread, and the
// program's globals put back after every test.
#include "core/MainThread.h"
#include "support/GlobalState.h"
#include "support/TestHome.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

class ResetAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { korvane::test::ResetGlobalState(); }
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
        QApplication app(argc, argv);
        korvane::MarkMainThread();
        ::testing::InitGoogleTest(&argc, argv);
        ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachTest);
        rc = RUN_ALL_TESTS();
    }
    if (!keep && !home.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
    return rc;
}
