// The sound service: the table of "sounds.ini", the fallback sound, and one sound at a time.
#include "core/WavPlayer.h"
#include "platform/ProgramHome.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

using namespace korvane;
using namespace korvane::test;

namespace {

// Records what played and whether two sounds ever played at once.
struct Recorder : ISoundOutput {
    std::mutex lock;
    std::vector<std::string> played;
    int playing = 0;
    bool overlapped = false;
    void PlayToEnd(const std::string& path) override {
        {
            std::lock_guard g(lock);
            overlapped = overlapped || playing > 0;
            ++playing;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        std::lock_guard g(lock);
        --playing;
        played.push_back(std::filesystem::path(path).filename().string());
    }
};

class WavPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = ProgramHome() + "sounds/";
        WriteFile(folder + "sounds.ini", "[sounds]\npriceAlert=alert.wav\nconnectionlost=\n"
                                         "unknownsound=beep.wav\npositioncreated=missing.wav\n");
        WriteFile(folder + "alert.wav", "RIFF");
        WriteFile(folder + "beep.wav", "RIFF");
        WavPlayer().LoadTable();
        WavPlayer().SetOutput(recorder);
    }
    void TearDown() override {
        WavPlayer().WaitIdle();
        WavPlayer().SetOutput(nullptr);
        std::filesystem::remove_all(folder);
        WavPlayer().LoadTable();
    }
    std::vector<std::string> Played() {
        WavPlayer().WaitIdle();
        std::lock_guard g(recorder->lock);
        return recorder->played;
    }
    std::string folder;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

} // namespace

TEST_F(WavPlayerTest, NamesPlayTheirFileOrTheUnknownSound) {
    struct Case {
        std::string name, file;
    };
    for (const Case& c : {Case{"priceAlert", "alert.wav"}, Case{"PriceAlert", "beep.wav"},
                          Case{"connectionlost", "beep.wav"}, Case{"orderremoved", "beep.wav"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WavPlayer().FileFor(c.name), c.file);
    }
    // The entry with no file is not in the table.
    ASSERT_EQ(WavPlayer().Table().size(), 3u);
    EXPECT_EQ(WavPlayer().Table()[1].Name, "unknownsound");
}

TEST_F(WavPlayerTest, SoundsPlayOneAfterAnotherAndAMissingFileIsSkipped) {
    WavPlayer().PlaySound("priceAlert");
    WavPlayer().PlaySound("positioncreated"); // its file is missing: nothing plays, the turn passes on
    WavPlayer().PlaySound("connectionlost");
    ASSERT_EQ(Played().size(), 2u);
    WavPlayer().PlaySound("priceAlert"); // again once the first has played
    std::vector<std::string> played = Played();
    std::sort(played.begin(), played.end());
    EXPECT_EQ(played, (std::vector<std::string>{"alert.wav", "alert.wav", "beep.wav"}));
    EXPECT_FALSE(recorder->overlapped);
}

// A burst of the same event (a batch of thousands of new trades) plays its sound twice at most:
// the copy playing and one waiting; other sounds keep their own turn.
TEST_F(WavPlayerTest, ASoundAlreadyWaitingIsNotQueuedAgain) {
    struct Gate : ISoundOutput {
        std::mutex lock;
        std::condition_variable changed;
        bool open = false;
        std::vector<std::string> played;
        void PlayToEnd(const std::string& path) override {
            std::unique_lock g(lock);
            played.push_back(std::filesystem::path(path).filename().string());
            changed.notify_all();
            changed.wait(g, [this] { return open; });
        }
    };
    auto gate = std::make_shared<Gate>();
    WavPlayer().SetOutput(gate);
    WavPlayer().PlaySound("priceAlert");
    {
        std::unique_lock g(gate->lock);
        ASSERT_TRUE(gate->changed.wait_for(g, std::chrono::seconds(10), [&] { return !gate->played.empty(); }));
    }
    for (int i = 0; i < 1000; ++i)
        WavPlayer().PlaySound("priceAlert");
    WavPlayer().PlaySound("orderremoved");
    WavPlayer().PlaySound("connectionlost"); // the same file as the one before it
    {
        std::lock_guard g(gate->lock);
        gate->open = true;
        gate->changed.notify_all();
    }
    WavPlayer().WaitIdle();
    std::vector<std::string> played = gate->played;
    std::sort(played.begin(), played.end());
    EXPECT_EQ(played, (std::vector<std::string>{"alert.wav", "alert.wav", "beep.wav"}));
}

TEST_F(WavPlayerTest, WithoutATableNothingPlays) {
    std::filesystem::remove(folder + "sounds.ini");
    WavPlayer().LoadTable();
    WavPlayer().PlaySound("priceAlert");
    EXPECT_TRUE(Played().empty());
    // A file asked for by name still plays.
    WavPlayer().PlaySoundFile("alert.wav");
    EXPECT_EQ(Played(), (std::vector<std::string>{"alert.wav"}));
}

namespace {

// Whether a shared object whose path holds `name` is mapped into this process.
bool Mapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(name) != std::string::npos)
            return true;
    return false;
}

} // namespace

// The multimedia libraries cost the start dearly: they load with the first sound, and a machine
// without a sound device plays nothing and reports nothing.
TEST_F(WavPlayerTest, SoundLibrariesLoadOnlyWhenTheFirstSoundPlays) {
    ASSERT_FALSE(Mapped("libQt6Multimedia"));
    BindSoundsToAudioDevice();
    EXPECT_FALSE(Mapped("libQt6Multimedia"));
    EXPECT_FALSE(Mapped("korvane_audio"));
    WavPlayer().PlaySound("priceAlert");
    WavPlayer().WaitIdle();
    EXPECT_TRUE(Mapped("korvane_audio"));
    EXPECT_TRUE(Mapped("libQt6Multimedia"));
}
