// The starter copy at exit: run as the copy, it replaces the program; run as the program, a
// leftover copy goes.
#include "shell/StarterCopy.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace korvane;
using namespace korvane::test;
namespace fs = std::filesystem;

TEST(StarterCopy, ExitCopiesOverTheProgramOrRemovesALeftover) {
    struct Case {
        const char* running;
        const char* starterOnDisk; // empty: none
        std::string programAfter;
        bool starterLeft;
    } cases[] = {
        {"zozuviruri", "zozuviruri", "new build", true},
        {"ZOZuvIruri", "ZOZuvIruri", "new build", true},
        {"korvane", "ZOZUVIRURI", "old build", false},
        {"korvane", "", "old build", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.running) + " / " + c.starterOnDisk);
        const std::string folder = MakeTempDir();
        WriteFile(folder + "korvane", "old build");
        if (*c.starterOnDisk)
            WriteFile(folder + c.starterOnDisk, "new build");
        WriteFile(folder + "Korvane.ini", "kept");
        ApplyStarterCopyRule(folder + c.running);
        EXPECT_EQ(ReadFile(folder + "korvane"), c.programAfter);
        EXPECT_EQ(*c.starterOnDisk && fs::exists(folder + c.starterOnDisk), c.starterLeft);
        EXPECT_EQ(ReadFile(folder + "Korvane.ini"), "kept");
        EXPECT_FALSE(fs::exists(folder + "korvane.new"));
    }
}
