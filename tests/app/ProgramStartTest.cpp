// The program as a trader starts it: its first window comes up before the libraries that only
// later work needs are loaded.
#include "support/TestHome.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The first window paints without the HTTP library (first request), the sound module and Qt
// Multimedia (first sound), or Qt Network; the list it reports is the real one.
TEST(ProgramStart, FirstWindowPaintsWithoutHttpSoundOrNetworkLibraries) {
    const std::string home = korvane::test::MakeTempDir();
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVANE_HOME"), QString::fromStdString(home));
    env.insert(QStringLiteral("KORVANE_FIRST_PAINT_FD"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KORVANE_PROGRAM), {});
    ASSERT_TRUE(program.waitForFinished(60000));
    std::filesystem::remove_all(home); // the program seeded it with the shipped defaults
    const std::string out = program.readAllStandardOutput().toStdString();
    const size_t report = out.find("painted ");
    ASSERT_NE(report, std::string::npos) << out;
    const std::string libraries = out.substr(report);
    EXPECT_NE(libraries.find("/libQt6Widgets.so"), std::string::npos);
    for (const char* later : {"/libcurl", "/libQt6Multimedia", "korvane_audio", "/libQt6Network"})
        EXPECT_EQ(libraries.find(later), std::string::npos) << later;
}

} // namespace
