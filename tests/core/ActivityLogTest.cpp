#include "core/ActivityLog.h"
#include "ActivityLogTestSupport.h"
#include "platform/ProgramHome.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <thread>

using namespace korvane;
using namespace korvane::test;

namespace {

// Clocks the test can move.
class TTestActivityLog : public TActivityLog {
public:
    using TActivityLog::TActivityLog;
    TDateTime local = EncodeDateTime(2007, 9, 6, 23, 59, 30);
    TDateTime server = EncodeDateTime(2007, 9, 6, 21, 0, 5, 7);

protected:
    TDateTime LocalTime() const override { return local; }
    TDateTime ServerTime() const override { return server; }
};

// Deciphers a whole file as the broker does: every CR LF line is one piece; pieces of one plain
// line are joined while they are 128 characters long; a line that does not decipher or check
// is skipped with what it joined (counted in `skipped`; without it none may be skipped).
std::vector<std::string> DecipherFile(const std::string& path, int* skipped = nullptr) {
    std::vector<std::string> plain;
    std::string current;
    int bad = 0;
    for (const std::string& hex : CrLfLines(ReadFile(path))) {
        const std::optional<std::string> piece = TryDecipherPiece(hex, GeneratedBrokerKey());
        if (!piece) {
            ++bad;
            current.clear();
            continue;
        }
        current += *piece;
        if (piece->size() < 128) {
            if (ChecksumPrefixMatches(current, GeneratedBrokerKey().publicKey.checksumKey))
                plain.push_back(current);
            else
                ++bad;
            current.clear();
        }
    }
    EXPECT_TRUE(current.empty());
    if (skipped)
        *skipped = bad;
    else
        EXPECT_EQ(bad, 0) << path;
    return plain;
}

} // namespace

TEST(ActivityLog, WritesQueuedLinesEncipheredToTheUsersDailyFile) {
    TTestActivityLog log(GeneratedBrokerKey().publicKey);
    log.SetCurrentUser("Demo Server", "trader1");
    log.Add("Recive\tNew position EUR/USD");
    log.Add(std::string(200, 'z'));
    log.Flush();

    const std::string file = ProgramHome() + "Logs/Demo Server/trader1/activity20070906.log";
    EXPECT_EQ(log.FilePaths().file, file);
    const auto lines = DecipherFile(file);
    ASSERT_EQ(lines.size(), 2u);
    const std::string first = "20070906 21:00:05 007\tRecive\tNew position EUR/USD";
    EXPECT_EQ(lines[0].substr(0, 4), "0000");
    EXPECT_EQ(lines[0].substr(20), first);
    char position[8];
    std::snprintf(position, sizeof position, "%.4zX", first.size()); // the key position runs on
    EXPECT_EQ(lines[1].substr(0, 4), position);
    EXPECT_EQ(lines[1].substr(20), "20070906 21:00:05 007\t" + std::string(200, 'z'));
    EXPECT_EQ(CrLfLines(ReadFile(file)).size(), 3u); // the second line (242 characters) takes two pieces

    log.Flush(); // nothing queued: the file is left alone
    EXPECT_EQ(DecipherFile(file).size(), 2u);
}

TEST(ActivityLog, LineTornByAKillIsEndedSoTheReaderSkipsItAndKeepsLaterLines) {
    TTestActivityLog log(GeneratedBrokerKey().publicKey);
    log.SetCurrentUser("Torn Server", "trader2");
    log.Add("before");
    log.Add(std::string(200, 'y')); // two pieces: the kill cuts the second one
    log.Flush();
    const std::string file = log.FilePaths().file;
    const std::string whole = ReadFile(file);
    WriteFile(file, whole.substr(0, whole.size() - 100));

    TTestActivityLog restarted(GeneratedBrokerKey().publicKey);
    restarted.SetCurrentUser("Torn Server", "trader2");
    restarted.Add("after");
    restarted.Flush();
    int skipped = 0;
    const auto lines = DecipherFile(file, &skipped);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(20), "20070906 21:00:05 007\tbefore");
    EXPECT_EQ(lines[1].substr(20), "20070906 21:00:05 007\tafter");
    EXPECT_EQ(skipped, 1);
}

TEST(ActivityLog, EmptyQueueCreatesNothing) {
    TTestActivityLog log(GeneratedBrokerKey().publicKey);
    log.SetCurrentUser("srv", "u");
    log.Flush();
    EXPECT_FALSE(std::filesystem::exists(ProgramHome() + "Logs"));
}

TEST(ActivityLog, LinesFromManyThreadsAreAllWritten) {
    TTestActivityLog log(GeneratedBrokerKey().publicKey);
    log.SetCurrentUser("srv", "u");
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                log.Add("t" + std::to_string(t) + "-" + std::to_string(i));
                if (i % 10 == 0)
                    log.Flush();
            }
        });
    for (auto& th : threads)
        th.join();
    log.Flush();
    const auto lines = DecipherFile(log.FilePaths().file);
    EXPECT_EQ(lines.size(), 200u);
    std::set<std::string> texts;
    for (const auto& l : lines)
        texts.insert(l.substr(l.find('\t') + 1));
    EXPECT_EQ(texts.size(), 200u);
}

TEST(ActivityLog, NextDaysFlushGoesToTheNextDaysFile) {
    TTestActivityLog log(GeneratedBrokerKey().publicKey);
    log.SetCurrentUser("srv", "u");
    log.Add("before midnight");
    log.Flush();
    log.local += 1.0 / 24; // 00:59:30 local, next day
    log.Add("after midnight");
    log.Flush();
    const std::string folder = ProgramHome() + "Logs/srv/u/";
    const auto day1 = DecipherFile(folder + "activity20070906.log");
    const auto day2 = DecipherFile(folder + "activity20070907.log");
    ASSERT_EQ(day1.size(), 1u);
    ASSERT_EQ(day2.size(), 1u);
    EXPECT_EQ(day2[0].substr(20), "20070906 21:00:05 007\tafter midnight"); // server time inside
    EXPECT_EQ(log.FilePathsFor("other").file,
              folder.substr(0, folder.size() - 2) + "other/activity20070907.log");
}

TEST(ActivityLog, ServerAndUserNamesCannotLeaveTheLogsFolder) {
    TTestActivityLog log(GeneratedBrokerKey().publicKey);
    for (const auto& [server, user] : std::vector<std::pair<std::string, std::string>>{
             {"..", "u"}, {"../../etc", "x"}, {"srv", "../../x"}, {"a/b", "c\\d"}, {"s*?", ".."}, {"", ""}}) {
        log.SetCurrentUser(server, user);
        const std::filesystem::path folder =
            std::filesystem::path(log.FilePaths().folder).parent_path().lexically_normal();
        const std::filesystem::path logs = std::filesystem::path(ProgramHome() + "Logs/").lexically_normal();
        const auto rel = folder.lexically_relative(logs);
        EXPECT_EQ(std::distance(rel.begin(), rel.end()), 2) << server << " " << user << " -> " << folder;
        for (const auto& part : rel)
            EXPECT_TRUE(part != ".." && part != "." &&
                        part.string().find_first_of("*?\\") == std::string::npos)
                << folder;
    }
}

TEST(ActivityLog, KeyComesFromTheSettingsWithTheBuiltInKeyAsDefault) {
    const TActivityLogKey& key = GeneratedBrokerKey().publicKey;
    WriteFile(ProgramHome() + "Korvane.ini", "[NetOptions]\nActivityLogKeyModulus=" + key.modulusHex + "\n");
    ActivityLog().SetCurrentUser("srv", "u");
    ActivityLog().Add("configured");
    ActivityLog().Flush();
    const auto lines = DecipherFile(ActivityLog().FilePaths().file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(lines[0].find('\t') + 1), "configured");
}
