// Test main: a fresh KORVANE_HOME per test process (removed afterwards), a QApplication on
// the offscreen platform unless another is asked for, and this thread as the main thread.
#include "core/MainThread.h"
#include "support/TestHome.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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
        rc = RUN_ALL_TESTS();
    }
    if (!keep && !home.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
    return rc;
}
