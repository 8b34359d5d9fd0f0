// The self-update against the simulated server: the server list, the verdicts, the signed setup's
// download, the backup, and every way out.
#include "shell/UpdateProcedure.h"
#include "support/UpdateServerFile.h"
#include "core/GlobalVar.h"
#include "core/MainThread.h"
#include "core/ZipArchive.h"
#include "server/TradingSession.h"
#include "shell/UpdateServers.h"
#include "support/DemoServerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <sys/stat.h>
#include <thread>

using namespace korvane;
using namespace korvane::test;
namespace fs = std::filesystem;

namespace {

struct TQuestion {
    std::string Caption, Message;
    std::vector<std::string> Buttons;
};

// Records what the procedure shows; answers questions from a script (the last button when the
// script is used up).
class TRecordingView : public IUpdateView {
public:
    void ClearLines() override { Lines.clear(); }
    void AddLine(const std::string& text) override { Lines.push_back(text); }
    void SetProgressMax(int value) override { Maxima.push_back(value); }
    void SetProgressPosition(int value) override { Position = value; }
    int Ask(const std::string& caption, const std::string& message,
            const std::vector<std::string>& buttons) override {
        Questions.push_back({caption, message, buttons});
        if (Answers.empty())
            return int(buttons.size()) - 1;
        const int answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    void ShowError(const std::string& text) override { Errors.push_back(text); }
    void Finish(UpdateEnd end) override { End = end; }

    bool HasLine(const std::string& text) const {
        return std::find(Lines.begin(), Lines.end(), text) != Lines.end();
    }

    std::vector<std::string> Lines, Errors;
    std::vector<TQuestion> Questions;
    std::vector<int> Maxima;
    int Position = -1;
    std::deque<int> Answers;
    std::optional<UpdateEnd> End;
};

void RunTool(const std::string& command) {
    ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
}

bool WaitUntil(const std::function<bool()>& condition, int seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        DrainMainThreadQueue();
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

constexpr const char* Newer =
    R"(<trader-version min="2007090600" current="2007090700" setup-path="/files/KorvaneSetup.exe"/>)";
constexpr const char* Unsupported =
    R"(<trader-version min="2007090601" current="2007090700" setup-path="/files/KorvaneSetup.exe"/>)";
constexpr const char* Current = R"(<trader-version min="2007010100" current="2007090600"/>)";

class Update : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        keys = MakeTempDir();
        for (const char* name : {"publisher", "stranger"}) {
            RunTool("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out " + keys + name +
                    ".key");
            RunTool("openssl pkey -in " + keys + name + ".key -pubout -out " + keys + name + ".pub");
        }
    }

    void SetUp() override {
        SetTradingSession(&session);
        files = MakeTempDir();
        tempRoot = MakeTempDir();
        marker = files + "setup-ran";
        // The "setup" leaves a marker and is signed by the publisher.
        WriteFile(files + "KorvaneSetup.exe", "#!/bin/sh\necho ran > '" + marker + "'\n");
        Sign("publisher");
        WriteFile(ProgramFolder() + "Korvane.ini", "[COMMON]\n");
        WriteFile(ProgramFolder() + "sub/notes.txt", "kept");
        for (const char* left : {"DetailedLogs/a.log", "HistoryCache/b.dat", "Backup/old.zip"})
            WriteFile(ProgramFolder() + left, "left out");
    }
    void TearDown() override {
        procedure.reset();
        DrainMainThreadQueue();
        SetTradingSession(nullptr);
    }

    void Sign(const std::string& signer) {
        RunTool("openssl dgst -sha256 -sign " + keys + signer + ".key -out " + files +
                "KorvaneSetup.exe.sig " + files + "KorvaneSetup.exe");
    }

    // The simulated server with the version reply and the files, named in "RUDozure.ini".
    void StartServer(const std::string& version, const std::string& extra = "", bool withLength = true) {
        server = std::make_unique<TDemoServer>(
            TDemoServer::Options{"<scenario>" + version + "<files folder=\"" + files + "\" length=\"" +
                                 (withLength ? "true" : "false") + "\"/>" + extra + "</scenario>"});
        WriteUpdateServer(server->HttpPort);
    }

    void StartProcedure(std::string key = ReadFile(keys + "publisher.pub")) {
        TUpdateEnvironment environment;
        environment.TempRoot = tempRoot;
        environment.SetupPublicKey = std::move(key);
        procedure = std::make_unique<TUpdateProcedure>(view, environment);
        procedure->Start();
    }
    bool WaitForEnd() {
        return WaitUntil([this] { return view.End.has_value(); });
    }
    bool SetupRan() const { return fs::exists(marker); }

    static inline std::string keys;
    TTradingSession session;
    std::unique_ptr<TDemoServer> server;
    std::string files, tempRoot, marker;
    TRecordingView view;
    std::unique_ptr<TUpdateProcedure> procedure;
};

} // namespace

TEST(UpdateServers, ReadFromRudozureIni) {
    struct Case {
        const char* ini; // empty: no file
        const char* host;
        std::vector<std::string> urls;
    } cases[] = {
        {"[UpdateServer0]\nIP=a\n[UpdateServer2]\nIP=c\n", "h", {"http://a:80/Korvane/stable/latest/update"}},
        {"[UpdateServer0]\n", "upd.example", {"http://upd.example:80/Korvane/stable/latest/update"}},
        {"[UpdateServer0]\nIP=a\nPort=8080\nPath=/u\n[UpdateServer1]\nIP=b\n",
         "h",
         {"http://a:8080/u", "http://b:80/Korvane/stable/latest/update"}},
        {"", "upd.example", {"http://upd.example:80/Korvane/stable/latest/update"}},
        {"", "", {}},
        {"[UpdateServer1]\nIP=b\n", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        const std::string file = MakeTempDir() + "RUDozure.ini";
        if (*c.ini)
            WriteFile(file, c.ini);
        EXPECT_EQ(ReadUpdateServers(file, c.host), c.urls);
    }
}

TEST(UpdateServers, ShuffleKeepsTheLastServerLast) {
    std::set<std::vector<std::string>> orders;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        std::mt19937 random(seed);
        std::vector<std::string> two = {"a", "b"}, three = {"a", "b", "c"};
        ShuffleUpdateServers(two, random);
        ShuffleUpdateServers(three, random);
        EXPECT_EQ(two, (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(three.back(), "c");
        orders.insert(three);
    }
    EXPECT_EQ(orders.size(), 2u); // both orders of the first two come up
}

TEST_F(Update, VerdictsAskAndEndAsTheBuildCalls) {
    struct Case {
        const char* version; // empty: no server answers
        std::vector<std::string> lastLines;
        std::optional<TQuestion> question;
        UpdateEnd end; // answering with the second button
    } cases[] = {
        {Current, {"Checking version complete", "Current version"}, std::nullopt, UpdateEnd::Continue},
        {Newer,
         {"Checking version complete", "New version found"},
         TQuestion{"New version found", "New version now available.", {"Download", "Skip"}},
         UpdateEnd::Continue},
        {Unsupported,
         {"Checking version complete", "Version not supported"},
         TQuestion{"Version not supported",
                   "Your version unsupported, download new version. Version 2007090700 now availible.",
                   {"Download", "Exit"}},
         UpdateEnd::Terminate},
        {"",
         {"Start checking version", "Checking version complete"},
         TQuestion{"Update servers unavailable",
                   "All update servers are not available now. Check them again?",
                   {"Retry", "Cancel"}},
         UpdateEnd::Continue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        view = {};
        if (*c.version) {
            StartServer(c.version);
        } else {
            server.reset();
            WriteUpdateServer(1); // nobody listens there
        }
        StartProcedure();
        ASSERT_TRUE(WaitForEnd());
        EXPECT_EQ(view.Lines.front(), "Current version: 2007090600");
        ASSERT_GE(view.Lines.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(view.Lines.end() - 2, view.Lines.end()), c.lastLines);
        ASSERT_EQ(view.Questions.size(), c.question ? 1u : 0u);
        if (c.question) {
            EXPECT_EQ(view.Questions[0].Caption, c.question->Caption);
            EXPECT_EQ(view.Questions[0].Message, c.question->Message);
            EXPECT_EQ(view.Questions[0].Buttons, c.question->Buttons);
        }
        EXPECT_EQ(*view.End, c.end);
        // Every completed check makes both folders, the temporary one private.
        const std::string temp = procedure->Info().TempFolder;
        EXPECT_EQ(temp, tempRoot + "Korvane." +
                            std::to_string(procedure->Info().VersionResult.CurrentVersion) + "/");
        if (!*c.version) {
            EXPECT_EQ(temp, tempRoot + "Korvane.0/");
        }
        struct stat info {};
        ASSERT_EQ(stat(temp.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_TRUE(fs::is_directory(ProgramFolder() + "Backup"));
        procedure.reset();
    }
}

TEST_F(Update, VerifiedSetupRunsAfterTheBackupAndEndsTheProgram) {
    StartServer(Newer);
    view.Answers = {0}; // Download
    StartProcedure();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(*view.End, UpdateEnd::Terminate);
    EXPECT_TRUE(view.Errors.empty());
    ASSERT_TRUE(WaitUntil([this] { return SetupRan(); }));
    // The progress followed "Content-Length" to its end.
    const int size = int(fs::file_size(files + "KorvaneSetup.exe"));
    EXPECT_NE(std::find(view.Maxima.begin(), view.Maxima.end(), size), view.Maxima.end());
    EXPECT_EQ(view.Maxima.back(), 100); // then the backup's percentages
    for (const char* line : {"Start receiving new client version", "Receiving new client version complete",
                             "Start backup current client version"})
        EXPECT_TRUE(view.HasLine(line)) << line;
    EXPECT_EQ(server->RequestsFor("KorvaneSetup.exe.sig").size(), 1u);

    std::vector<fs::path> backups;
    for (const auto& entry : fs::directory_iterator(ProgramFolder() + "Backup"))
        if (entry.path().filename() != "old.zip")
            backups.push_back(entry.path());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_TRUE(std::regex_match(backups[0].filename().string(), std::regex(R"(Korvane_\d{8}_\d{9}\.zip)")))
        << backups[0];
    TZipArchiveReader zip;
    ASSERT_TRUE(zip.Open(backups[0].string()));
    const auto names = zip.MemberNames();
    const std::set<std::string> members(names.begin(), names.end());
    EXPECT_TRUE(members.count("Korvane.ini"));
    EXPECT_TRUE(members.count("sub/notes.txt"));
    EXPECT_TRUE(members.count("RUDozure.ini"));
    for (const auto& name : members)
        for (const char* left : {"DetailedLogs/", "HistoryCache/", "Backup/"})
            EXPECT_NE(name.rfind(left, 0), 0u) << name;
}

TEST_F(Update, SetupWithoutAValidSignatureNeverRuns) {
    struct Case {
        const char* name;
        std::function<void(Update&)> arrange;
        bool withKey;
    } cases[] = {
        {"signed by another key", [](Update& t) { t.Sign("stranger"); }, true},
        {"changed after signing",
         [](Update& t) { WriteFile(t.files + "KorvaneSetup.exe", "#!/bin/sh\ntouch '" + t.marker + "'\n"); },
         true},
        {"no publisher key in the build", [](Update&) {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view = {};
        view.Answers = {0};
        SetUp();
        c.arrange(*this);
        StartServer(Newer);
        StartProcedure(c.withKey ? ReadFile(keys + "publisher.pub") : "");
        ASSERT_TRUE(WaitUntil([this] { return !view.Errors.empty(); }));
        EXPECT_EQ(view.Errors, std::vector<std::string>{"Error execute KorvaneSetup.exe"});
        EXPECT_FALSE(view.End.has_value()); // the form stays open, Cancel leads on
        EXPECT_FALSE(procedure->WorkerRunning());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(SetupRan());
        procedure.reset();
    }
}

TEST_F(Update, DownloadFailuresAskRetryOrAbort) {
    struct Case {
        const char* name;
        const char* version;
        const char* fault;
        UpdateEnd abortEnds;
    } cases[] = {
        {"404, supported build", Newer, R"(<fault endpoint="KorvaneSetup.exe" kind="http" status="404"/>)",
         UpdateEnd::Continue},
        {"dropped connection, unsupported build", Unsupported,
         R"(<fault endpoint="KorvaneSetup.exe" kind="close"/>)", UpdateEnd::Terminate},
        {"missing signature", Newer, R"(<fault endpoint="KorvaneSetup.exe.sig" kind="http" status="404"/>)",
         UpdateEnd::Continue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view = {};
        view.Answers = {0, 0, 1}; // Download, Retry, then Abort
        StartServer(c.version, c.fault);
        StartProcedure();
        ASSERT_TRUE(WaitForEnd());
        EXPECT_EQ(*view.End, c.abortEnds);
        ASSERT_EQ(view.Questions.size(), 3u);
        for (size_t i : {1u, 2u}) {
            EXPECT_EQ(view.Questions[i].Caption, "Get file");
            EXPECT_EQ(view.Questions[i].Message, "Error occurred while receiving a file.");
            EXPECT_EQ(view.Questions[i].Buttons, (std::vector<std::string>{"Retry", "Abort"}));
        }
        EXPECT_FALSE(SetupRan());
        procedure.reset();
    }
}

TEST_F(Update, DownloadWithoutContentLengthCompletes) {
    StartServer(Newer, "", false);
    view.Answers = {0};
    StartProcedure();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(*view.End, UpdateEnd::Terminate);
    ASSERT_TRUE(WaitUntil([this] { return SetupRan(); }));
    // The download never knew its size: only the backup set a maximum.
    EXPECT_EQ(std::count_if(view.Maxima.begin(), view.Maxima.end(), [](int m) { return m > 0; }), 1);
}

TEST_F(Update, CancelThenRetryStartsTheDownloadOver) {
    StartServer(Newer, R"(<fault endpoint="KorvaneSetup.exe" kind="stall" seconds="30" times="1"/>)");
    view.Answers = {0, 0}; // Download; Retry after the cancel
    StartProcedure();
    ASSERT_TRUE(WaitUntil([this] { return server->RequestsFor("KorvaneSetup.exe").size() == 1; }));
    EXPECT_EQ(procedure->CurrentStage(), TUpdateProcedure::Stage::Download);
    procedure->Cancel();
    EXPECT_TRUE(view.HasLine("Action canceled by user"));
    EXPECT_EQ(view.Questions.back().Caption, "Error: ");
    EXPECT_EQ(view.Questions.back().Buttons, (std::vector<std::string>{"Retry", "Abort"}));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(*view.End, UpdateEnd::Terminate);
    EXPECT_EQ(server->RequestsFor("KorvaneSetup.exe").size(), 2u);
    ASSERT_TRUE(WaitUntil([this] { return SetupRan(); }));
}

TEST_F(Update, FailedBackupAsksAndNothingRuns) {
    // The archive cannot be written where a folder stands in its place.
    WriteFile(tempRoot + "Korvane.2007090700/Korvane.zip/in-the-way", "x");
    fs::permissions(tempRoot + "Korvane.2007090700", fs::perms::owner_all, fs::perm_options::replace);
    StartServer(Newer);
    view.Answers = {0, 0, 1}; // Download; Retry the backup; Abort
    StartProcedure();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(*view.End, UpdateEnd::Continue);
    ASSERT_EQ(view.Questions.size(), 3u);
    EXPECT_EQ(view.Questions[2].Buttons, (std::vector<std::string>{"Retry", "Abort"}));
    EXPECT_EQ(view.Questions[1].Message, view.Questions[2].Message);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(SetupRan());
}

TEST(UpdatePaths, TemporaryFolderMustBeTheUsersOwn) {
    const std::string root = MakeTempDir();
    TUpdateInfo info;
    info.ProgramFolder = MakeTempDir();
    info.VersionResult.CurrentVersion = 2007090700;
    PrepareUpdatePaths(info, root);
    EXPECT_EQ(info.SetupFile, root + "Korvane.2007090700/KorvaneSetup.exe");
    EXPECT_EQ(info.TempZip, root + "Korvane.2007090700/Korvane.zip");
    EXPECT_EQ(info.BackupZip.rfind(info.ProgramFolder + "Backup/Korvane_", 0), 0u);

    const std::string elsewhere = MakeTempDir();
    info.VersionResult.CurrentVersion = 1;
    fs::create_directory_symlink(elsewhere, root + "Korvane.1");
    EXPECT_THROW(PrepareUpdatePaths(info, root), std::runtime_error);
    info.VersionResult.CurrentVersion = 2;
    WriteFile(root + "Korvane.2", "a file");
    EXPECT_THROW(PrepareUpdatePaths(info, root), std::runtime_error);
    if (geteuid() == 0) {
        info.VersionResult.CurrentVersion = 3;
        fs::create_directory(root + "Korvane.3");
        ASSERT_EQ(chown((root + "Korvane.3").c_str(), 65534, 65534), 0);
        EXPECT_THROW(PrepareUpdatePaths(info, root), std::runtime_error);
    }
}
