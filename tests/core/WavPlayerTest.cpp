// The sound service: the table of "sounds.ini", the fallback sound, and one sound at a time.
#include "core/WavPlayer.h"
#include "platform/ProgramHome.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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
    WavPlayer().PlaySound("priceAlert");
    std::vector<std::string> played = Played();
    std::sort(played.begin(), played.end());
    EXPECT_EQ(played, (std::vector<std::string>{"alert.wav", "alert.wav", "beep.wav"}));
    EXPECT_FALSE(recorder->overlapped);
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
