#include "core/ProgramFolderTidy.h"
#include "ActivityLogTestSupport.h"
#include "core/ActivityLog.h"
#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "core/MessageBox.h"
#include "core/XMLFile.h"
#include "platform/FileStamp.h"
#include "platform/SettingsFileLimit.h"
#include "platform/IniFile.h"
#include "platform/PrivateFiles.h"
#include "platform/ProgramHome.h"
#include "platform/RegistryStore.h"
#include "support/TestHome.h"

#include <QLockFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvane;
using korvane::test::WriteFile;
namespace fs = std::filesystem;

namespace {

int ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

std::string Parent(const std::string& path) {
    return fs::path(path).parent_path().string();
}

// Runs with a umask that lets everyone read what is created, as many desktops have.
class OwnerOnlyFiles : public ::testing::Test {
protected:
    void SetUp() override { saved_ = ::umask(022); }
    void TearDown() override { ::umask(saved_); }
    mode_t saved_ = 0;
};

} // namespace

TEST_F(OwnerOnlyFiles, FilesWithSecretsOrTradingDataAreCreatedForTheirOwnerOnly) {
    const std::string registry = TRegistryStore::Default().FilePath();
    ASSERT_TRUE(TRegistryStore::Default().CreateKey({"Software", "ModeCheck"}));
    EXPECT_EQ(ModeOf(registry), 0600);
    EXPECT_EQ(ModeOf(Parent(registry)), 0700);
    TRegistryStore::Default().DeleteKey({"Software", "ModeCheck"});

    const std::string dir = test::MakeTempDir();
    TIniFile(dir + "secret.ini", TFileAccess::OwnerOnly).WriteString("s", "k", "v");
    TIniFile(dir + "plain.ini").WriteString("s", "k", "v");
    EXPECT_EQ(ModeOf(dir + "secret.ini"), 0600);
    EXPECT_EQ(ModeOf(dir + "plain.ini"), 0644);
    ::chmod((dir + "plain.ini").c_str(), 0640);
    TIniFile(dir + "plain.ini").WriteString("s", "k", "w");
    EXPECT_EQ(ModeOf(dir + "plain.ini"), 0640); // a shared file keeps the modes it was given

    SetDetailedLogging(true);
    WriteLog("mode", "ServerError", LogLevel::Error, Now());
    FlushDetailedLog();
    StopDetailedLogger();
    SetDetailedLogging(false);
    EXPECT_EQ(ModeOf(DetailedLogFolder()), 0700);
    for (const auto& entry : fs::directory_iterator(DetailedLogFolder()))
        EXPECT_EQ(ModeOf(entry.path()), 0600) << entry.path();

    TActivityLog log(test::GeneratedBrokerKey().publicKey);
    log.SetCurrentUser("Mode Server", "trader");
    log.Add("line");
    log.Flush();
    const auto paths = log.FilePaths();
    EXPECT_EQ(ModeOf(paths.file), 0600);
    for (std::string folder = paths.folder; folder.size() > ActivityLogFolder().size();
         folder = Parent(folder))
        EXPECT_EQ(ModeOf(folder), 0700) << folder;
    fs::remove_all(ActivityLogFolder() + "Mode Server");
}

TEST_F(OwnerOnlyFiles, StartTakesAwayWhatOthersCouldRead) {
    const std::string registry = TRegistryStore::Default().FilePath();
    TRegistryStore::Default().CreateKey({"Software", "ModeCheck"});
    const std::string shared[] = {registry, ServersFile(), UsersFolder() + "trader.1",
                                  ActivityLogFolder() + "srv/trader/activity.log",
                                  DetailedLogFolder() + "ServerError.log"};
    for (const std::string& file : shared) {
        if (!fs::exists(file))
            WriteFile(file, "data");
        ::chmod(file.c_str(), 0644);
        ::chmod(Parent(file).c_str(), 0755);
    }
    WriteFile(ProgramFolder() + "Plain.ini", "[s]\n");
    ::chmod((ProgramFolder() + "Plain.ini").c_str(), 0644);

    TidyProgramFolder();
    for (const std::string& file : shared) {
        EXPECT_EQ(ModeOf(file), 0600) << file;
        if (Parent(file) + "/" != ProgramFolder()) {
            EXPECT_EQ(ModeOf(Parent(file)), 0700) << file;
        }
    }
    EXPECT_EQ(ModeOf(ActivityLogFolder() + "srv"), 0700);
    EXPECT_EQ(ModeOf(ProgramFolder() + "Plain.ini"), 0644);

    TRegistryStore::Default().DeleteKey({"Software", "ModeCheck"});
    for (const std::string& path : {ServersFile(), UsersFolder(), ActivityLogFolder(), DetailedLogFolder(),
                                    ProgramFolder() + "Plain.ini"})
        fs::remove_all(path);
}

TEST(ProgramFolderTidy, StartRemovesWhatACrashLeftBehindAndNothingAlive) {
    const std::string registry = TRegistryStore::Default().FilePath();
    const std::string cache = ServersFolder() + "trade.example/";
    const std::string leftovers[] = {registry + ".saving-Ab12Cd", cache + "interface-demo.xml.saving-zzzzzz",
                                     ProgramFolder() + "Servers.ini.saving-000000",
                                     ProgramFolder() + "Desktops/Day.dsk.saving-a1b2c3",
                                     HistoryCacheFolder() + "srv/EUR-USD.hst.saving-q1w2e3"};
    for (const std::string& file : leftovers)
        WriteFile(file, std::string(1 << 20, 'x'));
    // Not leftovers: a save still being written, and files that only look alike.
    const std::string alive = cache + "demo.xml.saving-qwerty";
    const std::string lookalikes[] = {cache + "demo.xml.saving-toolong", cache + "demo.xml",
                                      ProgramFolder() + ".saving-abcdef"};
    for (const std::string& file : lookalikes)
        WriteFile(file, "keep");
    WriteFile(alive, "being written");
    const int writer = ::open(alive.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);

    // A lock left by a process that was killed while it held it.
    const std::string lockFile = LockFileFor(registry);
    if (const pid_t child = ::fork(); child == 0) {
        QLockFile lock(QString::fromStdString(lockFile));
        ::_exit(lock.tryLock(0) ? 0 : 1);
    } else {
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_EQ(WEXITSTATUS(status), 0);
    }
    ASSERT_TRUE(fs::exists(lockFile));

    TidyProgramFolder();
    for (const std::string& file : leftovers)
        EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_FALSE(fs::exists(lockFile));
    EXPECT_TRUE(fs::exists(alive));
    for (const std::string& file : lookalikes)
        EXPECT_TRUE(fs::exists(file)) << file;
    ::close(writer);

    // A lock held by a running process stays.
    QLockFile held(QString::fromStdString(lockFile));
    ASSERT_TRUE(held.tryLock(0));
    EXPECT_FALSE(RemoveStaleLockFile(lockFile));
    EXPECT_TRUE(fs::exists(lockFile));
    held.unlock();
    fs::remove_all(ServersFolder());
    fs::remove_all(ProgramFolder() + "Desktops");
    fs::remove_all(HistoryCacheFolder() + "srv");
    fs::remove(ProgramFolder() + ".saving-abcdef");
}

TEST(ProgramFolderTidy, StartTellsTheUserWhereAnUnreadableRegistryStoreWasKept) {
    std::vector<std::string> boxes;
    SetMessageBoxHandler(
        [&](const std::string& text, const std::string&, TMsgDlgType) { boxes.push_back(text); });
    const std::string registry = TRegistryStore::Default().FilePath();
    WriteFile(registry, "; Korvane user registry\n[Software\\Morvex]\n\"LastServer\"=\"Dem\x01\xfe");
    TidyProgramFolder();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("\"" + registry + "\" could not be read"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("kept as \"" + registry + ".unreadable\""), std::string::npos) << boxes[0];
    EXPECT_TRUE(fs::exists(registry + ".unreadable"));
    TidyProgramFolder();
    EXPECT_EQ(boxes.size(), 1u) << "told once";
    SetMessageBoxHandler(nullptr);
    fs::remove(registry + ".unreadable");
}

// Files far beyond any real size are set aside like damaged ones, even when what they hold reads
// well, and the readers never take them in.
TEST(ProgramFolderTidy, OversizedSettingsAndListFilesAreSetAsideAsDamaged) {
    std::vector<std::string> boxes;
    SetMessageBoxHandler(
        [&](const std::string& text, const std::string&, TMsgDlgType) { boxes.push_back(text); });
    const auto padded = [](const std::string& head, const std::string& line, off_t size) {
        std::string text = head;
        while (off_t(text.size()) < size)
            text += line;
        text.resize(size_t(size));
        return text;
    };
    const off_t over = MaxSettingsFileBytes + 1;
    const std::string ini = ProgramFolder() + "Korvane.ini";
    const std::string registry = TRegistryStore::Default().FilePath();
    const std::string list = ProgramFolder() + "Offline.xml";
    WriteFile(ini, padded("[COMMON]\nDictionarysFile=locales.xml\n", ";\n", over));
    WriteFile(registry, "; Korvane user registry\n[Software\\Morvex]\n\"Pad\"=\"" +
                            std::string(size_t(over), 'a') + "\"\n");
    WriteFile(list, padded("<?xml version=\"1.0\"?><a>", " ", MaxSettingsFileBytes - 4) + "</a>");

    TidyProgramFolder();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "\"" + ini + "\" could not be read (larger than 16 MB); it was kept as \"" + ini +
                            ".unreadable\" and replaced by the default one.");
    EXPECT_NE(boxes[1].find("kept as \"" + registry + ".unreadable\""), std::string::npos) << boxes[1];
    EXPECT_EQ(FileStamp::Of(ini + ".unreadable").size, over);
    EXPECT_EQ(test::ReadFile(ini), test::ReadFile(ShippedDefaultsFolder() + "Korvane.ini"));
    EXPECT_TRUE(fs::exists(list)) << "16 MB itself is kept";
    EXPECT_FALSE(TRegistryStore::Default().ReadValue({"Software", "Morvex"}, "Pad"));

    // The readers left to meet such a file elsewhere.
    const std::string dir = test::MakeTempDir();
    WriteFile(dir + "big.ini", padded("[s]\nk=v\n", ";\n", over));
    EXPECT_EQ(TIniFile(dir + "big.ini").ReadString("s", "k", "default"), "default");
    WriteFile(dir + "big.xml", padded("<?xml version=\"1.0\"?><a>", " ", over - 4) + "</a>");
    pugi::xml_document doc;
    std::string error;
    EXPECT_FALSE(LoadXMLFile(dir + "big.xml", doc, &error));
    EXPECT_EQ(error, "larger than 16 MB: " + dir + "big.xml");
    EXPECT_TRUE(LoadXMLFile(list, doc, &error)) << error;

    SetMessageBoxHandler(nullptr);
    for (const std::string& path : {ini + ".unreadable", registry + ".unreadable", list})
        fs::remove(path);
}
