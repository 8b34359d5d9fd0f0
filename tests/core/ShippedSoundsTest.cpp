// The default sound set that ships with the program: every event name has a short, distinct
// 16-bit PCM wave the audio output can play, and seeding never mixes it into a user's own set.
#include "core/WavPlayer.h"
#include "platform/ProgramHome.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>

using namespace korvane;
using namespace korvane::test;

namespace {

const char* const EventSounds[] = {"positioncreated", "positionremoved", "stopcreated",    "stopremoved",
                                   "limitcreated",    "limitremoved",    "orderEScreated", "orderESremoved",
                                   "orderELcreated",  "orderELremoved",  "ordercreated",   "orderremoved",
                                   "priceAlert",      "connectionlost",  "unknownsound"};

uint32_t Le(const std::string& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

// Seconds of sound in a RIFF/WAVE file of 16-bit PCM, or a negative number with `why` set.
double PcmSeconds(const std::string& bytes, std::string& why) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        why = "no RIFF/WAVE header";
        return -1;
    }
    uint32_t byteRate = 0, dataSize = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const uint32_t size = Le(bytes, at + 4, 4);
        if (id == "fmt " && size >= 16) {
            const uint32_t format = Le(bytes, at + 8, 2), channels = Le(bytes, at + 10, 2);
            const uint32_t rate = Le(bytes, at + 12, 4), bits = Le(bytes, at + 22, 2);
            if (format != 1 || bits != 16 || channels < 1 || channels > 2 || rate < 8000) {
                why = "not 16-bit PCM";
                return -1;
            }
            byteRate = Le(bytes, at + 16, 4);
            if (byteRate != rate * channels * 2) {
                why = "inconsistent byte rate";
                return -1;
            }
        } else if (id == "data") {
            dataSize = size;
            if (at + 8 + size > bytes.size()) {
                why = "data chunk runs past the file";
                return -1;
            }
        }
        at += 8 + size + (size & 1);
    }
    if (byteRate == 0 || dataSize == 0) {
        why = "no format or no samples";
        return -1;
    }
    return static_cast<double>(dataSize) / byteRate;
}

} // namespace

TEST(ShippedSounds, EveryEventNameHasAShortPlayableDistinctWave) {
    // The test's program folder is seeded from the shipped defaults, as a new user's is.
    WavPlayer().LoadTable();
    std::set<std::string> contents;
    for (const char* name : EventSounds) {
        SCOPED_TRACE(name);
        const std::string file = WavPlayer().FileFor(name);
        ASSERT_EQ(file, std::string(name) + ".wav");
        const std::string path = ProgramHome() + "sounds/" + file;
        ASSERT_TRUE(std::filesystem::is_regular_file(path));
        const std::string bytes = ReadFile(path);
        std::string why;
        const double seconds = PcmSeconds(bytes, why);
        EXPECT_GT(seconds, 0.05) << why;
        EXPECT_LT(seconds, 1.0);
        contents.insert(bytes);
    }
    EXPECT_EQ(contents.size(), std::size(EventSounds));
    EXPECT_EQ(WavPlayer().Table().size(), std::size(EventSounds));
}

TEST(ShippedSounds, SeedingFillsANewFolderAndLeavesAUsersOwnSetAlone) {
    const std::string fresh = MakeTempDir();
    SeedProgramFolder(ShippedDefaultsFolder(), fresh);
    EXPECT_EQ(ReadFile(fresh + "sounds/sounds.ini"), ReadFile(ShippedDefaultsFolder() + "sounds/sounds.ini"));
    EXPECT_TRUE(std::filesystem::is_regular_file(fresh + "sounds/connectionlost.wav"));

    const std::string own = MakeTempDir();
    const std::string mine = "[sounds]\npositioncreated=bell.wav\n";
    WriteFile(own + "sounds/sounds.ini", mine);
    SeedProgramFolder(ShippedDefaultsFolder(), own);
    EXPECT_EQ(ReadFile(own + "sounds/sounds.ini"), mine);
    EXPECT_FALSE(std::filesystem::exists(own + "sounds/positioncreated.wav"));
    EXPECT_TRUE(std::filesystem::is_regular_file(own + "Korvane.ini")); // the rest still comes

    std::filesystem::remove_all(fresh);
    std::filesystem::remove_all(own);
}
