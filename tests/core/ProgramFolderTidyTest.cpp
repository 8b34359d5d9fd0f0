#include "core/ProgramFolderTidy.h"
#include "ActivityLogTestSupport.h"
#include "core/ActivityLog.h"
#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "platform/IniFile.h"
#include "platform/RegistryStore.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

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
    WriteLog("mode", "ServerError", 2, Now());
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
