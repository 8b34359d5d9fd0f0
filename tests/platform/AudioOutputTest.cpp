// The sound device's door: files that are no wave files are refused before any device is asked
// (a device would wait for the rest of a cut-off file instead of failing).
#include "platform/AudioOutput.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace korvane;
using namespace korvane::test;

namespace {

std::string WaveHeader() {
    std::string h = "RIFF";
    h += std::string("\x24\x00\x00\x00", 4) + "WAVEfmt ";
    h += std::string("\x10\x00\x00\x00\x01\x00\x01\x00\x22\x56\x00\x00\x44\xAC\x00\x00\x02\x00\x10\x00", 20);
    h += "data" + std::string(4, '\0');
    return h;
}

TEST(AudioOutput, OnlyWhatStartsAsAWaveFilePassesTheDoor) {
    const std::string folder = MakeTempDir();
    struct Case {
        std::string name, bytes;
        bool wave;
    };
    const std::string header = WaveHeader();
    for (const Case& c : {Case{"whole.wav", header + std::string(200, '\0'), true},
                          Case{"header-only.wav", header, true}, Case{"cut.wav", "RIFF", false},
                          Case{"cut-header.wav", header.substr(0, 43), false},
                          Case{"other.wav", "RIFX" + header.substr(4), false},
                          Case{"avi.wav", header.substr(0, 8) + "AVI " + header.substr(12), false},
                          Case{"empty.wav", "", false}}) {
        WriteFile(folder + c.name, c.bytes);
        EXPECT_EQ(LooksLikeWaveFile(folder + c.name), c.wave) << c.name;
        if (!c.wave) {
            EXPECT_THROW(PlayWaveFileToEnd(folder + c.name), std::runtime_error) << c.name;
        }
    }
    EXPECT_FALSE(LooksLikeWaveFile(folder + "missing.wav"));
}

} // namespace
