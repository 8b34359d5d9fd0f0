/*
 * Exercises the desktop manager on real files in its desktops folder. It checks how a scan orders
 * desktops from the index file and the folder, how an unreadable index is set aside, and how
 * saving, loading and deleting reach the window manager and the listeners. It also checks that
 * desktops imported from zip members or loose files get names that stay inside the folder.
 * TRecordingListener logs each listener call as text, and TMapZip serves members from a map so
 * imports need no archive. TAnnouncingZip writes a byte to a pipe before each member, so a forked
 * importer can be killed at a chosen point.
 */
#include "shell/DesktopManager.h"
#include "core/GlobalVar.h"
#include "core/MessageBox.h"
#include "core/ProgramFolderTidy.h"
#include "core/ZipArchive.h"
#include "platform/SettingsFileLimit.h"
#include "shell/DesktopFile.h"
#include "shell/TestWindows.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

namespace fs = std::filesystem;

namespace korvane {
namespace {

// Builds a desktop document the manager accepts: DesktopMagicCode goes in the root, and `inner`
// becomes the root's content; with no argument the root is empty.
std::string DesktopText(const std::string& inner = {}) {
    return std::string(R"(<?xml version="1.0"?><PandrixDoc MagicCode=")") + DesktopMagicCode +
           R"(" ProgramBuild="20020814">)" + inner + "</PandrixDoc>";
}

// Reads the list in index order, 0 up to Count() - 1, so a test can compare the whole order in one
// expectation.
std::vector<std::string> Names(const TDesktopManager& m) {
    std::vector<std::string> names;
    for (int i = 0; i < m.Count(); ++i)
        names.push_back(m.GetName(i));
    return names;
}

// Records each call as "load N", "save N" or "loaded", in the order they arrive; the tests below
// see index -1 for the default desktop.
struct TRecordingListener : IDesktopListener {
    std::vector<std::string> calls;
    void LoadDesktopPart(int index, pugi::xml_document&) override {
        calls.push_back("load " + std::to_string(index));
    }
    // Adding MyPart to the saved document leaves a mark a test can look for in the written desktop
    // file.
    void SaveDesktopPart(int index, pugi::xml_document& doc) override {
        calls.push_back("save " + std::to_string(index));
        doc.document_element().append_child("MyPart");
    }
    void DesktopLoaded() override { calls.push_back("loaded"); }
};

// An unknown member name answers false, as a member missing from an archive would; a known one
// copies its text out.
struct TMapZip : IZipMemberReader {
    std::map<std::string, std::string> members;
    bool ExtractMember(const std::string& member, std::string& data) override {
        auto it = members.find(member);
        if (it == members.end())
            return false;
        data = it->second;
        return true;
    }
};

TEST(Desktops, ScanKeepsIndexedFilesInIndexOrderAndAppendsUnlistedOnes) {
    const std::string dir = TDesktopManager::DesktopsFolder() + "/";
    fs::create_directories(dir);
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        test::WriteFile(dir + name + ".dsk", DesktopText());
    // The index lists Gamma, Deleted and Alpha, leaves out Beta, and Deleted has no .dsk file.
    // CurrentDesktopIndex 2 points into the file's own list, at Alpha. In the manager's list Alpha
    // sits at 1, because Deleted drops out and Beta is appended after the listed ones.
    test::WriteFile(dir + "Desktops.xml", R"(<Desktops CurrentDesktopIndex="2">
        <Desktop DesktopName="Gamma"/><Desktop DesktopName="Deleted"/><Desktop DesktopName="Alpha"/></Desktops>)");
    TDesktopManager m;
    m.Scan();
    EXPECT_EQ(Names(m), (std::vector<std::string>{"Gamma", "Alpha", "Beta"}));
    EXPECT_EQ(m.Current(), "Alpha") << "the index counts in the file's own list";
    EXPECT_EQ(m.CurrentIndex(), 1);

    // SaveIndex writes the manager's own order and Alpha's new position 1, so a second manager
    // reading it finds the same list and current desktop.
    ASSERT_TRUE(m.SaveIndex());
    TDesktopManager again;
    again.Scan();
    EXPECT_EQ(Names(again), Names(m));
    EXPECT_EQ(again.Current(), "Alpha");
    EXPECT_NE(test::ReadFile(dir + "Desktops.xml").find(R"(<Desktops CurrentDesktopIndex="1">)"),
              std::string::npos);

    // Rescanning with an index whose root is not Desktops leaves no current desktop, even on a
    // manager that had one.
    test::WriteFile(dir + "Desktops.xml", R"(<Other CurrentDesktopIndex="0"/>)");
    again.Scan();
    EXPECT_EQ(again.Current(), "");
}

// An index that cannot be read is set aside at the start as the other damaged user files are, with
// the same box; the desktop files stay and make the list, and the exit writes a new index beside
// the kept one.
TEST(Desktops, ADamagedIndexIsSetAsideAndTheDesktopFilesStay) {
    const std::string dir = TDesktopManager::DesktopsFolder() + "/";
    const std::string index = TDesktopManager::IndexFile();
    std::vector<std::string> boxes;
    SetMessageBoxHandler(
        [&](const std::string& text, const std::string&, TMsgDlgType) { boxes.push_back(text); });
    // Four ways for the index to be unreadable; the "huge" case starts as a valid opening tag and
    // is made unreadable by its size alone.
    const struct {
        const char* what;
        std::string text;
        bool huge = false;
    } cases[] = {
        {"empty", ""},
        {"binary", std::string("\0\xff\x13PK\x03\x04<", 8)},
        {"wrong root", R"(<Other CurrentDesktopIndex="0"><Desktop DesktopName="Beta"/></Other>)"},
        {"huge", "<Desktops>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a folder holding only Alpha.dsk and Beta.dsk, so leftovers of the
        // previous case cannot change the list.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* name : {"Alpha", "Beta"})
            test::WriteFile(dir + name + ".dsk", DesktopText());
        test::WriteFile(index, c.text);
        // For the huge case the file grows by zero bytes to one byte over MaxSettingsFileBytes;
        // for the others the size equals the text's, so resize_file leaves the file as written.
        const uintmax_t size = c.huge ? uintmax_t(MaxSettingsFileBytes) + 1 : c.text.size();
        fs::resize_file(index, size);
        boxes.clear();
        CreateDesktopManager();
        // Exactly one box, naming the index path, is shown while the manager is created.
        EXPECT_EQ(boxes, std::vector<std::string>{"Critical error in Load " + index});
        EXPECT_EQ(Names(DesktopManager()), (std::vector<std::string>{"Alpha", "Beta"}));
        EXPECT_EQ(DesktopManager().Current(), "");
        FreeDesktopManager(true); // as at exit
        // The damaged index is kept at its full size under the .unreadable suffix, and the fresh
        // index at the old path lists the desktop files.
        ASSERT_TRUE(fs::exists(index + ".unreadable"));
        EXPECT_EQ(fs::file_size(index + ".unreadable"), size);
        EXPECT_NE(test::ReadFile(index).find(R"(<Desktop DesktopName="Alpha" />)"), std::string::npos);
        EXPECT_TRUE(fs::exists(dir + "Alpha.dsk"));
        EXPECT_TRUE(fs::exists(dir + "Beta.dsk"));
    }
    // The handler's lambda holds a reference to `boxes`, which ends with this test, so the default
    // handler is put back first.
    SetMessageBoxHandler(nullptr);
}

// Deleted desktops go to the trash: a trash of the test's own.
class TrashedDesktops : public ::testing::Test {
protected:
    // Points XDG_DATA_HOME at a fresh folder for each test, so the trash kept under it is the
    // test's own; any old value is saved first.
    void SetUp() override {
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            saved_ = old;
        setenv("XDG_DATA_HOME", test::MakeTempDir().c_str(), 1);
    }
    // Puts the environment back as it was: the saved value, or no variable at all if there was
    // none.
    void TearDown() override {
        if (saved_)
            setenv("XDG_DATA_HOME", saved_->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    // Empty when XDG_DATA_HOME was unset before the test, which tells TearDown to unset it rather
    // than set an empty string.
    std::optional<std::string> saved_;
};

TEST_F(TrashedDesktops, SaveLoadAndDeleteGoThroughTheWindowManagerAndListeners) {
    TDesktopManager& m = CreateDesktopManager();
    TRecordingListener listener;
    m.AddListener(&listener);
    // With no current desktop, SaveCurrent writes the default desktop file and asks the listener
    // to save part -1.
    ASSERT_TRUE(m.SaveCurrent());
    EXPECT_TRUE(fs::exists(TDesktopManager::DefaultDesktopFile())) << "no current desktop: the default";
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"save -1"}));

    // The window is registered with these bounds before both saves, so both desktops store it at
    // 400, 100, 300, 200.
    test::TListWindow orders("TOrderListWindow");
    orders.SetBounds({400, 100, 300, 200});
    orders.show();
    WindowManager().RegisterWindow(&orders);
    ASSERT_TRUE(m.SaveAs("Trading"));
    // Saving under a new name makes it current: the list is now Trading, Charts, so Charts is at
    // index 1.
    ASSERT_TRUE(m.SaveAs("Charts"));
    EXPECT_NE(test::ReadFile(TDesktopManager::DesktopFile("Charts")).find("<MyPart"), std::string::npos);
    EXPECT_EQ(m.CurrentIndex(), 1);

    listener.calls.clear();
    // Moving the window after the saves lets the load show that it restores the stored bounds, not
    // the live ones.
    orders.SetBounds({0, 0, 100, 100});
    ASSERT_TRUE(m.LoadByIndex(0));
    // Posted work is run before the checks, which expect the load, its listener calls and the
    // window's bounds to be complete.
    test::ProcessPosted();
    EXPECT_EQ(m.Current(), "Trading");
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"load 0", "loaded"}));
    EXPECT_TRUE(orders.isVisible());
    EXPECT_EQ(orders.Bounds(), (TWinRect{400, 100, 300, 200}));

    // Trading is now current at index 0, so deleting it is refused, as is the out-of-range -1;
    // deleting Charts at index 1 removes its file and its entry.
    EXPECT_FALSE(m.Delete(0)) << "the current desktop is not deleted";
    EXPECT_FALSE(m.Delete(-1));
    EXPECT_TRUE(m.Delete(1));
    EXPECT_FALSE(fs::exists(TDesktopManager::DesktopFile("Charts")));
    EXPECT_EQ(Names(m), (std::vector<std::string>{"Trading"}));

    // The current desktop's file is removed behind the manager's back; loading then falls back to
    // the default desktop, which the listener sees as part -1.
    fs::remove(TDesktopManager::DesktopFile("Trading"));
    listener.calls.clear();
    m.LoadCurrentOrDefault();
    EXPECT_EQ(m.Current(), "") << "a missing file falls back to the default desktop";
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"load -1", "loaded"}));
    m.RemoveListener(&listener);
}

TEST(Desktops, ZipImportNamesModesAndSafety) {
    TDesktopManager m;
    m.Scan();
    TMapZip zip;
    zip.members = {{"Trading.dsk", DesktopText()}, {"sub/../../Evil.dsk", DesktopText()}};
    // Each NewName import of a taken name adds the next free "(n)" suffix: Trading, then
    // Trading(2), then Trading(3); SkipExisting then adds nothing.
    m.ImportFromZip(zip, {"Trading.dsk"}, TDesktopImportMode::NewName);
    m.ImportFromZip(zip, {"Trading.dsk"}, TDesktopImportMode::NewName);
    m.ImportFromZip(zip, {"Trading.dsk"}, TDesktopImportMode::NewName);
    m.ImportFromZip(zip, {"Trading.dsk"}, TDesktopImportMode::SkipExisting);
    EXPECT_EQ(Names(m), (std::vector<std::string>{"Trading", "Trading(2)", "Trading(3)"}));
    // Only the last part of the member path becomes the name, so the ".." parts cannot move the
    // file out of the desktops folder; it lands there as Evil.dsk at index 3.
    m.ImportFromZip(zip, {"sub/../../Evil.dsk"}, TDesktopImportMode::Overwrite);
    EXPECT_EQ(m.GetName(3), "Evil");
    EXPECT_TRUE(fs::exists(TDesktopManager::DesktopsFolder() + "/Evil.dsk"))
        << "no folder of the member kept";

    // A member named ".." alone must still give a name without a slash whose file sits directly in
    // the desktops folder.
    zip.members = {{"..", "x"}};
    m.ImportFromZip(zip, {".."}, TDesktopImportMode::Overwrite);
    EXPECT_EQ(m.GetName(4).find('/'), std::string::npos);
    EXPECT_TRUE(fs::exists(TDesktopManager::DesktopFile(m.GetName(4))));
    EXPECT_EQ(fs::path(TDesktopManager::DesktopFile(m.GetName(4))).parent_path(),
              fs::path(TDesktopManager::DesktopsFolder()));

    const std::string other = test::MakeTempDir();
    test::WriteFile(other + "Good.xml", DesktopText());
    test::WriteFile(other + "Bad.xml", "<PandrixDoc MagicCode=\"x\" ProgramBuild=\"20020814\"/>");
    int count = 0;
    // Only Good.xml counts: Bad.xml carries a different magic code and Missing.xml does not exist.
    m.ImportFiles({other + "Good.xml", other + "Bad.xml", other + "Missing.xml"}, count);
    EXPECT_EQ(count, 1);
    // The lowercase query still finds the desktop made from Good.xml.
    EXPECT_TRUE(m.Exists("good"));
}

TEST(Desktops, ImportedNamesAreEscapedOnceAndReadBackByAScan) {
    // Each case gives a member, the name it must import as, and the stored file name. The name
    // keeps every character. In the file name "%" becomes "%25", and the name ".." has both dots
    // escaped.
    const struct {
        const char* member;
        const char* name;
        const char* file;
    } cases[] = {// in the order of their member names, which is the order of import
                 {"%2e%2e%2fevil.dsk", "%2e%2e%2fevil", "%252e%252e%252fevil.dsk"},
                 {"...dsk", "..", "%2E%2E.dsk"},
                 {"Win 100%.dsk", "Win 100%", "Win 100%25.dsk"}};
    TDesktopManager m;
    m.Scan();
    TMapZip zip;
    std::vector<std::string> members, names;
    for (const auto& c : cases) {
        zip.members[c.member] = DesktopText();
        members.push_back(c.member);
        names.push_back(c.name);
    }
    // One call imports all three members in the order given, which is the order the names take in
    // the list.
    m.ImportFromZip(zip, members, TDesktopImportMode::Overwrite);
    EXPECT_EQ(Names(m), names);
    for (const auto& c : cases)
        EXPECT_TRUE(fs::exists(TDesktopManager::DesktopsFolder() + "/" + c.file)) << c.member;

    // A loose file goes through the same escaping: "%41.xml" becomes the desktop "%41", not
    // decoded, is stored as "%2541.dsk" and is appended last.
    const std::string other = test::MakeTempDir();
    test::WriteFile(other + "%41.xml", DesktopText());
    int count = 0;
    m.ImportFiles({other + "%41.xml"}, count);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(fs::exists(TDesktopManager::DesktopsFolder() + "/%2541.dsk"));
    names.push_back("%41");
    EXPECT_EQ(Names(m), names);

    // A fresh scan turns the stored file names back into the same names, so escaping is applied
    // once on the way in and undone once on the way out.
    TDesktopManager again;
    again.Scan();
    EXPECT_EQ(Names(again), names);
}

// A file source that says on a pipe when it hands out a member, so the parent can kill the
// importing child at a chosen point.
struct TAnnouncingZip : TMapZip {
    int announce = -1;
    bool ExtractMember(const std::string& member, std::string& data) override {
        const char byte = 1;
        // The announcement goes out before the member is handed over, so a kill after k
        // announcements lands in the k-th import. _exit ends a child whose pipe write fails
        // without running the forked copy's exit handlers.
        if (::write(announce, &byte, 1) != 1)
            ::_exit(2);
        return TMapZip::ExtractMember(member, data);
    }
};

TEST(Desktops, ImportsKilledMidWayLeaveEveryDesktopWholeAndTheNextStartTidies) {
    const int desktopCount = 5;
    // The two versions differ in content and size, so any torn or mixed file matches neither.
    const std::string texts[] = {DesktopText("<Old>" + std::string(300'000, 'o') + "</Old>"),
                                 DesktopText("<New>" + std::string(400'000, 'n') + "</New>")};
    std::vector<std::string> members;
    TAnnouncingZip zips[2];
    for (int i = 0; i < desktopCount; ++i) {
        members.push_back("Desk" + std::to_string(i) + ".dsk");
        for (int z = 0; z < 2; ++z)
            zips[z].members[members.back()] = texts[z];
    }
    // A plain TMapZip copy keeps only the members, so this setup import writes no announcements;
    // zips[0] itself, with announce at -1, would fail its write and exit the test process.
    TMapZip first = zips[0];
    TDesktopManager m;
    m.Scan();
    // All five desktops start as the old text, so from here on each file should always hold one
    // whole version.
    m.ImportFromZip(first, members, TDesktopImportMode::Overwrite);

    for (int trial = 0; trial < 50; ++trial) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            // Trials alternate the text written: trial 0 writes the new text, trial 1 the old one
            // again, and so on, so each kill interrupts a change of content.
            TAnnouncingZip& zip = zips[(trial + 1) % 2];
            zip.announce = fds[1];
            // The child never returns; it imports round after round until the parent kills it.
            for (;;)
                m.ImportFromZip(zip, members, TDesktopImportMode::Overwrite);
        }
        ::close(fds[1]);
        // Killed while it imports the k-th member of some round.
        const int announcements = 1 + trial % (2 * desktopCount);
        char byte;
        // Each read blocks until the child has announced one more member.
        for (int i = 0; i < announcements; ++i)
            ASSERT_EQ(::read(fds[0], &byte, 1), 1);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(fds[0]);
        // Every desktop must read back exactly as one of the two versions, never empty, cut short
        // or mixed.
        for (int i = 0; i < desktopCount; ++i) {
            const std::string text = test::ReadFile(TDesktopManager::DesktopFile("Desk" + std::to_string(i)));
            ASSERT_TRUE(text == texts[0] || text == texts[1])
                << "trial " << trial << ", desktop " << i << ": " << text.size() << " bytes";
        }
    }

    // Killed imports may leave files whose names hold ".saving-"; after the tidy none remain, and
    // a scan still counts just the five desktops.
    TidyProgramFolder();
    for (const auto& entry : fs::directory_iterator(TDesktopManager::DesktopsFolder()))
        EXPECT_EQ(entry.path().filename().string().find(".saving-"), std::string::npos) << entry.path();
    TDesktopManager again;
    again.Scan();
    EXPECT_EQ(again.Count(), desktopCount);
}

// The default desktop's chart carries 28 layers, all with visible 0; the imported chart has a
// single-layer list in its first pane and none in its second.
TEST(Desktops, ImportedChartPanesGetTheDefaultDesktopsLayers) {
    std::string layers;
    for (int i = 0; i < 28; ++i)
        layers += "<L" + std::to_string(i) + " name=\"layer" + std::to_string(i) + "\" visible=\"0\"/>";
    // Builds a chart window with two panes; only the first pane's UserObjects gets `paneLayers`,
    // after an <x/> element.
    auto chart = [](const std::string& paneLayers) {
        return R"(<WindowsList><Window WindowType="tgraphbase_window"><FrameList><Frames>)"
               R"(<Frame0><Body><UserObjects><x/>)" +
               paneLayers +
               R"(</UserObjects></Body></Frame0><Frame1><Body><UserObjects/></Body></Frame1>)"
               R"(</Frames></FrameList></Window></WindowsList>)";
    };
    test::WriteFile(TDesktopManager::DefaultDesktopFile(),
                    DesktopText(chart("<layers>" + layers + "</layers>")));
    TDesktopManager m;
    m.Scan();
    TMapZip zip;
    zip.members = {{"Old.dsk", DesktopText(chart("<layers><A name=\"a\"/></layers>"))}};
    m.ImportFromZip(zip, {"Old.dsk"}, TDesktopImportMode::Overwrite);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(TDesktopManager::DesktopFile("Old").c_str()));
    const pugi::xml_node frames = doc.select_node("//Frames").node();
    // Each pane, including the one that had no list, must start its user objects with exactly one
    // layers element. That element holds the default's 28 layers, with visible 1 and Clarity 255,
    // values the default itself did not carry.
    for (pugi::xml_node pane : frames.children()) {
        const pugi::xml_node objects = pane.first_child().child("UserObjects");
        const pugi::xml_node first = objects.first_child();
        EXPECT_STREQ(first.name(), "layers") << pane.name();
        EXPECT_EQ(std::distance(first.children().begin(), first.children().end()), 28);
        EXPECT_STREQ(first.child("L27").attribute("name").value(), "layer27");
        EXPECT_EQ(first.child("L27").attribute("visible").as_int(), 1);
        EXPECT_EQ(first.child("L27").attribute("Clarity").as_int(), 255);
        EXPECT_EQ(std::distance(objects.children("layers").begin(), objects.children("layers").end()), 1);
    }
}

TEST(Desktops, ZipArchiveReaderReadsMembersOfARealArchive) {
    const std::string path = test::MakeTempDir() + "desks.zip";
    int error = 0;
    zip_t* writer = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(writer, nullptr);
    // libzip reads this buffer when zip_close writes the archive, so it must stay valid until
    // then; the static keeps it alive.
    static const std::string text = DesktopText();
    zip_file_add(writer, "Desktops/Day.dsk", zip_source_buffer(writer, text.data(), text.size(), 0), 0);
    ASSERT_EQ(zip_close(writer), 0);

    TZipArchiveReader reader;
    ASSERT_TRUE(reader.Open(path));
    // Member names come back as stored, folder included, and extraction needs that full name.
    EXPECT_EQ(reader.MemberNames(), (std::vector<std::string>{"Desktops/Day.dsk"}));
    std::string data;
    EXPECT_TRUE(reader.ExtractMember("Desktops/Day.dsk", data));
    EXPECT_EQ(data, text);
    EXPECT_FALSE(reader.ExtractMember("missing", data));
    EXPECT_FALSE(reader.Open(path + ".none"));
}

TEST(Desktops, DesktopNamesTheDialogRefuses) {
    // Parentheses and inner spaces pass. Names that are empty or only spaces fail, as do names
    // holding a colon, quote, slash, backslash, tab or pipe.
    const struct {
        const char* name;
        bool valid;
    } cases[] = {{"Trading", true}, {"Day (2)", true}, {"a:b", false},  {"   ", false},  {"", false},
                 {"a\"b", false},   {"a/b", false},    {"a\\b", false}, {"a\tb", false}, {"a|b", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsValidDesktopName(c.name), c.valid) << c.name;
}

} // namespace
} // namespace korvane
