#include "platform/FileStamp.h"
#include "platform/Registry.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>

using namespace korvane;

namespace {

struct RegistryBatchFixture : ::testing::Test {
    std::string file = test::MakeTempDir() + "registry.reg";
    TRegistryStore store{file};
    TRegistry reg{store};

    void SetUp() override {
        ASSERT_TRUE(reg.OpenKey("Software\\Morvex\\Korvane\\GraphOptions", true));
        reg.WriteInteger("Kept", 1);
    }

    // Values of the key as a fresh store reads them from the file.
    static std::vector<std::string> NamesInFile(const std::string& path) {
        TRegistryStore fresh(path);
        return fresh.ValueNames({"Software", "Morvex", "Korvane", "GraphOptions"});
    }
};

} // namespace

TEST_F(RegistryBatchFixture, ManyValuesReachTheFileInOneWriteAtCommit) {
    const FileStamp before = FileStamp::Of(file);
    TRegistryStore otherProgram(file);
    std::thread otherThread;
    {
        TRegistryBatch batch(store);
        for (int i = 0; i < 100; ++i)
            reg.WriteInteger("v" + std::to_string(i), i);
        reg.WriteInteger("Kept", 2);
        ASSERT_TRUE(reg.OpenKey("Sub", true));
        reg.WriteString("s", "text");
        EXPECT_EQ(reg.ReadString("s"), "text"); // the batch's own thread sees its changes

        // A writer on another thread waits for the batch and loses nothing.
        otherThread = std::thread([&] { TRegistry(store).CreateKey("\\Software\\FromOtherThread"); });

        EXPECT_EQ(FileStamp::Of(file), before);
        EXPECT_FALSE(otherProgram.ReadValue({"Software", "Morvex", "Korvane", "GraphOptions"}, "v0"));
        batch.Commit();
    }
    otherThread.join();
    EXPECT_EQ(NamesInFile(file).size(), 101u);
    EXPECT_EQ(otherProgram.ReadValue({"Software", "Morvex", "Korvane", "GraphOptions"}, "Kept")->Number, 2);
    EXPECT_EQ(otherProgram.ReadValue({"Software", "Morvex", "Korvane", "GraphOptions", "Sub"}, "s")->Text,
              "text");
    EXPECT_TRUE(otherProgram.KeyExists({"Software", "FromOtherThread"}));
}

TEST_F(RegistryBatchFixture, NestedBatchesJoinTheOuterOne) {
    TRegistryBatch outer(store);
    reg.WriteInteger("a", 1);
    {
        TRegistryBatch inner(store);
        reg.WriteInteger("b", 2);
        inner.Commit();
    }
    EXPECT_EQ(NamesInFile(file), std::vector<std::string>{"Kept"}); // the inner commit wrote nothing
    outer.Commit();
    EXPECT_EQ(NamesInFile(file), (std::vector<std::string>{"Kept", "a", "b"}));
}

// However a batch ends without being written, every change made in it is gone, from the file and
// from the store, and what was stored before stays.
TEST_F(RegistryBatchFixture, UnwrittenBatchLeavesNothingBehind) {
    struct Case {
        const char* how;
        std::function<void(TRegistryStore&, TRegistry&)> run;
    } cases[] = {
        {"left without commit",
         [](TRegistryStore& s, TRegistry& r) {
             TRegistryBatch batch(s);
             r.WriteInteger("Kept", 5);
             r.WriteInteger("new", 5);
         }},
        {"exception inside",
         [](TRegistryStore& s, TRegistry& r) {
             EXPECT_THROW(
                 [&] {
                     TRegistryBatch batch(s);
                     r.WriteInteger("new", 5);
                     r.ReadInteger("missing");
                     batch.Commit();
                 }(),
                 ERegistryException);
         }},
        {"inner left, outer committed",
         [](TRegistryStore& s, TRegistry& r) {
             TRegistryBatch outer(s);
             r.WriteInteger("new", 5);
             {
                 TRegistryBatch inner(s);
                 r.DeleteValue("Kept");
             }
             EXPECT_THROW(outer.Commit(), ERegistryException);
         }},
        {"inner committed, outer left",
         [](TRegistryStore& s, TRegistry& r) {
             TRegistryBatch outer(s);
             TRegistryBatch inner(s);
             r.WriteInteger("new", 5);
             inner.Commit();
         }},
    };
    for (const Case& c : cases) {
        c.run(store, reg);
        EXPECT_EQ(reg.GetValueNames(), std::vector<std::string>{"Kept"}) << c.how;
        EXPECT_EQ(reg.ReadInteger("Kept"), 1) << c.how;
        EXPECT_EQ(NamesInFile(file), std::vector<std::string>{"Kept"}) << c.how;
    }
}

TEST(RegistryBatch, FailedWriteKeepsNothingOfTheBatch) {
    const std::string dir = test::MakeTempDir();
    test::WriteFile(dir + "blocker", "a file where the store's folder should be");
    TRegistryStore store(dir + "blocker/registry.reg");
    TRegistry reg(store);
    {
        TRegistryBatch batch(store);
        ASSERT_TRUE(reg.OpenKey("Software\\Morvex", true)); // in memory until the commit
        reg.WriteInteger("x", 1);
        EXPECT_THROW(batch.Commit(), ERegistryException);
    }
    EXPECT_FALSE(reg.KeyExists("\\Software\\Morvex"));
    EXPECT_TRUE(TRegistry(store).GetKeyNames().empty());
}
