#include "core/DetailedLog.h"
#include "platform/ProgramHome.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace korvane;
using korvane::test::ReadFile;

namespace {

const TDateTime At10 = EncodeDateTime(2007, 9, 6, 10, 0, 0);

std::string LogFile(const std::string& name) {
    return ProgramHome() + "DetailedLogs/" + name;
}

class DetailedLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeDay_ = EncodeDateTime(2007, 9, 6, 23, 59, 0);
        SetLogWriteClock([this] { return writeDay_; });
        SetDetailedLogging(true);
    }
    void TearDown() override {
        StopDetailedLogger();
        SetLogWriteClock(nullptr);
    }
    TDateTime writeDay_;
};

} // namespace

TEST_F(DetailedLogTest, WritesBracketedLevelTimeAndTextWithCrLf) {
    WriteLog("text", "ServerError", LogLevel::Error, At10);
    WriteLog("always", "ServerError", LogLevel::Always, At10);
    FlushDetailedLog();
    EXPECT_EQ(ReadFile(LogFile("ServerError.20070906.log")),
              "[ERROR] 2007-09-06 10:00:00.000 text\r\n[] 2007-09-06 10:00:00.000 always\r\n");
}

// A line whose text the logger makes: not made by the caller, written in its place among the
// queued lines, filtered by the switches of the moment it was queued; one that fails to be made
// loses only itself.
TEST_F(DetailedLogTest, ALineMadeLaterKeepsItsPlaceAndIsMadeOnlyAsItIsWritten) {
    int made = 0;
    WriteLog("first", "RequestResponse", LogLevel::Info, At10);
    WriteLogLater([&](std::string& line) { line += "made " + std::to_string(++made); }, "RequestResponse",
                  LogLevel::Info, At10);
    WriteLogLater([](std::string&) { throw std::runtime_error("no memory"); }, "RequestResponse",
                  LogLevel::Info, At10);
    WriteLog("last", "RequestResponse", LogLevel::Info, At10);
    SetConfiguredLogLevel(LogLevel::Error);
    WriteLogLater([&](std::string& line) { line += "filtered " + std::to_string(++made); }, "RequestResponse",
                  LogLevel::Info, At10);
    SetConfiguredLogLevel(LogLevel::All);
    EXPECT_EQ(made, 0);
    FlushDetailedLog();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(ReadFile(LogFile("RequestResponse.20070906.log")),
              "[INFO] 2007-09-06 10:00:00.000 first\r\n[INFO] 2007-09-06 10:00:00.000 made 1\r\n"
              "[INFO] 2007-09-06 10:00:00.000 last\r\n");
}

TEST_F(DetailedLogTest, LevelFilter) {
    struct Case {
        LogLevel configured;
        LogLevel line;
        bool written;
    };
    using enum LogLevel;
    const Case cases[] = {{Error, Info, false},  {Error, Error, true}, {Error, Fatal, true},
                          {Error, Always, true}, {All, All, true},     {Off, Fatal, false},
                          {Off, Always, false}};
    for (const auto& c : cases) {
        SetConfiguredLogLevel(c.configured);
        std::filesystem::remove_all(ProgramHome() + "DetailedLogs");
        WriteLog("x", "KorvaneState", c.line, At10);
        FlushDetailedLog();
        EXPECT_EQ(std::filesystem::exists(LogFile("KorvaneState.20070906.log")), c.written)
            << "configured " << int(c.configured) << " line " << int(c.line);
    }
}

TEST_F(DetailedLogTest, WithLoggingOffOnlyServerAndInternalErrorsAreWritten) {
    SetDetailedLogging(false);
    for (const char* name : {"ServerError", "InternalError", "KorvaneState", "ClientInternalError"})
        WriteLog("off", name, LogLevel::Error, At10);
    FlushDetailedLog();
    EXPECT_FALSE(ReadFile(LogFile("ServerError.20070906.log")).empty());
    EXPECT_FALSE(ReadFile(LogFile("InternalError.20070906.log")).empty());
    EXPECT_FALSE(std::filesystem::exists(LogFile("KorvaneState.20070906.log")));
    EXPECT_FALSE(std::filesystem::exists(LogFile("ClientInternalError.20070906.log")));
}

TEST_F(DetailedLogTest, LinesQueuedWhileOnAreDroppedWhenSwitchedOffBeforeTheFlush) {
    WriteLog("queued", "KorvaneState", LogLevel::Info, At10);
    SetDetailedLogging(false);
    FlushDetailedLog();
    EXPECT_FALSE(std::filesystem::exists(LogFile("KorvaneState.20070906.log")));
}

TEST_F(DetailedLogTest, DailyFilesAreDatedByTheWriteNotTheLine) {
    WriteLog("a", "ServerError", LogLevel::Error, At10);
    WriteLog("b", "ServerError", LogLevel::Error, At10);
    FlushDetailedLog();
    writeDay_ = EncodeDateTime(2007, 9, 7, 0, 0, 1);
    WriteLog("c", "ServerError", LogLevel::Error, At10);
    FlushDetailedLog();
    EXPECT_EQ(ReadFile(LogFile("ServerError.20070906.log")),
              "[ERROR] 2007-09-06 10:00:00.000 a\r\n[ERROR] 2007-09-06 10:00:00.000 b\r\n");
    EXPECT_EQ(ReadFile(LogFile("ServerError.20070907.log")), "[ERROR] 2007-09-06 10:00:00.000 c\r\n");

    SetDailyLogFiles(false);
    WriteLog("d", "ServerError", LogLevel::Error, At10);
    WriteLog("e", "error.log", LogLevel::Error, At10);
    FlushDetailedLog();
    EXPECT_EQ(ReadFile(LogFile("ServerError.log")), "[ERROR] 2007-09-06 10:00:00.000 d\r\n");
    EXPECT_TRUE(std::filesystem::exists(LogFile("error.log.log")));
}

TEST_F(DetailedLogTest, LinesFromManyThreadsAllReachTheFile) {
    constexpr int Threads = 8, PerThread = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < Threads; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < PerThread; ++i)
                WriteLog(std::to_string(t) + "-" + std::to_string(i), "RequestResponse", LogLevel::Info,
                         At10);
        });
    for (auto& w : writers)
        w.join();
    FlushDetailedLog();
    const std::string text = ReadFile(LogFile("RequestResponse.20070906.log"));
    int lines = 0;
    for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2))
        ++lines;
    EXPECT_EQ(lines, Threads * PerThread);
    // Lines of one thread keep their order.
    EXPECT_LT(text.find(" 3-10\r\n"), text.find(" 3-11\r\n"));
}

TEST_F(DetailedLogTest, LoggerThreadFlushesEveryPeriodAndStopsPromptly) {
    // The deadlines only bound a hang: the lower-priority thread may be slow on a busy machine.
    SetLoggerPeriod(std::chrono::milliseconds(50));
    WriteLog("periodic", "KorvaneState", LogLevel::Info, At10);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto written = [] {
        const std::string text = ReadFile(LogFile("KorvaneState.20070906.log"));
        return text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
    };
    while (!written() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadFile(LogFile("KorvaneState.20070906.log")), "[INFO] 2007-09-06 10:00:00.000 periodic\r\n");

    // Stopping wakes the thread instead of waiting out its period.
    SetLoggerPeriod(std::chrono::hours(1));
    const auto start = std::chrono::steady_clock::now();
    StopDetailedLogger();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::minutes(10));
}
