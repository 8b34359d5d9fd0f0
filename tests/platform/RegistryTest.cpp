#include "platform/Registry.h"
#include "platform/ProgramHome.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using namespace korvane;

namespace {

struct RegistryFixture : ::testing::Test {
    std::string file = test::MakeTempDir() + "registry.reg";
    TRegistryStore store{file};
};

} // namespace

TEST_F(RegistryFixture, KeyAndValueNamesAreCaseInsensitiveAndKeepTheirSpelling) {
    TRegistry reg(store);
    ASSERT_TRUE(reg.OpenKey("Software\\Morvex\\Korvane\\General", true));
    reg.WriteString("ProgramUniqueID", "{ABC}");
    reg.WriteInteger("LastIndikatorID", 7);

    TRegistry other(store);
    ASSERT_TRUE(other.OpenKey("SOFTWARE\\morvex\\KORVANE\\general", false));
    EXPECT_EQ(other.ReadString("programuniqueid"), "{ABC}");
    EXPECT_EQ(other.ReadInteger("LASTINDIKATORID"), 7);

    other.WriteInteger("lastindikatorid", 8); // overwrites, keeps the first spelling
    EXPECT_EQ(other.GetValueNames(), (std::vector<std::string>{"ProgramUniqueID", "LastIndikatorID"}));
    EXPECT_EQ(reg.ReadInteger("LastIndikatorID"), 8);

    ASSERT_TRUE(other.OpenKey("\\software\\morvex", false));
    EXPECT_EQ(other.GetKeyNames(), std::vector<std::string>{"Korvane"});
}

TEST_F(RegistryFixture, OpenKeyIsRelativeToTheOpenKeyUnlessRooted) {
    TRegistry reg(store);
    EXPECT_FALSE(reg.OpenKey("Software\\Morvex", false)); // missing and not created
    ASSERT_TRUE(reg.OpenKey("Software\\Morvex", true));
    ASSERT_TRUE(reg.OpenKey("Korvane\\Users\\john", true));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Morvex\\Korvane\\Users\\john");
    ASSERT_TRUE(reg.OpenKey("\\Software", false));
    EXPECT_EQ(reg.CurrentPath(), "Software");
    EXPECT_TRUE(reg.KeyExists("Morvex\\Korvane\\Users\\JOHN"));
    EXPECT_FALSE(reg.KeyExists("Morvex\\Korvane\\Users\\jane"));
    reg.CloseKey();
    EXPECT_EQ(reg.CurrentPath(), "");
}

TEST_F(RegistryFixture, ValueTypesFollowTheRegistry) {
    TRegistry reg(store);
    ASSERT_TRUE(reg.OpenKey("Software\\Morvex\\Korvane\\GraphOptions", true));
    EXPECT_EQ(reg.ReadString("missing"), "");
    EXPECT_THROW(reg.ReadInteger("missing"), ERegistryException);
    EXPECT_FALSE(reg.ValueExists("missing"));

    reg.WriteString("text", "5");
    reg.WriteInteger("flag", 5);
    reg.WriteBool("off", false);
    EXPECT_THROW(reg.ReadInteger("text"), ERegistryException);
    EXPECT_THROW(reg.ReadString("flag"), ERegistryException);
    EXPECT_TRUE(reg.ReadBool("flag"));
    EXPECT_FALSE(reg.ReadBool("off"));
    EXPECT_EQ(reg.GetDataType("text"), TRegDataType::rdString);
    EXPECT_EQ(reg.GetDataType("flag"), TRegDataType::rdInteger);
    EXPECT_EQ(reg.GetDataType("missing"), TRegDataType::rdUnknown);

    EXPECT_TRUE(reg.DeleteValue("TEXT"));
    EXPECT_FALSE(reg.DeleteValue("text"));
    EXPECT_FALSE(reg.ValueExists("text"));
    // The values after a deleted one are still found, in their order.
    EXPECT_EQ(reg.ReadInteger("FLAG"), 5);
    EXPECT_FALSE(reg.ReadBool("off"));
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"flag", "off"}));
}

TEST_F(RegistryFixture, DeleteKeyRemovesTheWholeSubtree) {
    TRegistry reg(store);
    ASSERT_TRUE(reg.OpenKey("Software\\Morvex\\Korvane\\Users\\john\\deep", true));
    reg.WriteInteger("x", 1);
    reg.CloseKey();
    EXPECT_TRUE(reg.DeleteKey("software\\morvex\\korvane\\users\\JOHN"));
    EXPECT_FALSE(reg.KeyExists("Software\\Morvex\\Korvane\\Users\\john\\deep"));
    EXPECT_TRUE(reg.KeyExists("Software\\Morvex\\Korvane\\Users"));
    EXPECT_FALSE(reg.DeleteKey("Software\\Morvex\\Korvane\\Users\\john"));

    // A write into a key that was deleted under the accessor fails loudly.
    ASSERT_TRUE(reg.OpenKey("Software\\Gone", true));
    TRegistry(store).DeleteKey("Software\\Gone");
    EXPECT_THROW(reg.WriteInteger("x", 1), ERegistryException);
}

TEST_F(RegistryFixture, ReadOnlyKeyRefusesWrites) {
    TRegistry reg(store);
    ASSERT_TRUE(reg.OpenKey("Software\\Morvex", true));
    reg.WriteString("a", "1");
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Morvex"));
    EXPECT_EQ(reg.ReadString("a"), "1");
    EXPECT_THROW(reg.WriteString("a", "2"), ERegistryException);
    EXPECT_FALSE(reg.DeleteValue("a"));
}

TEST_F(RegistryFixture, EverythingSurvivesAReloadFromTheFile) {
    const std::string odd = "quote\" back\\slash\nline\ttab\x01 %41 \xC3\xA9t\xC3\xA9";
    {
        TRegistry reg(store);
        ASSERT_TRUE(reg.OpenKey("Software\\Morvex\\Korvane\\Users\\we%ird]\x02name", true));
        reg.WriteString(odd, odd);
        reg.WriteInteger("min", INT32_MIN);
        reg.WriteString("", "default value");
        ASSERT_TRUE(reg.OpenKey("\\Software\\Empty", true));
    }
    TRegistryStore fresh(file);
    TRegistry reg(fresh);
    ASSERT_TRUE(reg.OpenKey("Software\\Morvex\\Korvane\\Users\\WE%IRD]\x02name", false));
    EXPECT_EQ(reg.ReadString(odd), odd);
    EXPECT_EQ(reg.ReadInteger("min"), INT32_MIN);
    EXPECT_EQ(reg.ReadString(""), "default value");
    EXPECT_TRUE(reg.KeyExists("\\Software\\Empty"));
}

TEST_F(RegistryFixture, ChangesOfAnotherInstanceAreSeenAndNotOverwritten) {
    TRegistryStore second(file); // stands for another running program on the same file
    TRegistry a(store), b(second);
    ASSERT_TRUE(a.OpenKey("Software\\Morvex\\Korvane\\Servers", true));
    a.WriteString("LastLogin", "john");
    ASSERT_TRUE(b.OpenKey("Software\\Morvex\\Korvane\\Servers", false));
    EXPECT_EQ(b.ReadString("LastLogin"), "john");
    b.WriteString("LastServer", "host:80");
    a.WriteString("Login0", "john");
    TRegistry check(second);
    ASSERT_TRUE(check.OpenKey("Software\\Morvex\\Korvane\\Servers", false));
    EXPECT_EQ(check.GetValueNames(), (std::vector<std::string>{"LastLogin", "LastServer", "Login0"}));
}

TEST_F(RegistryFixture, ConcurrentWritersLoseNothing) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            TRegistry reg(store);
            ASSERT_TRUE(reg.OpenKey("Software\\T" + std::to_string(t), true));
            for (int i = 0; i < 20; ++i)
                reg.WriteInteger("v" + std::to_string(i), i);
        });
    for (auto& th : threads)
        th.join();
    TRegistryStore fresh(file);
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(fresh.ValueNames({"Software", "T" + std::to_string(t)}).size(), 20u);
}

TEST(Registry, DefaultStoreLivesInTheProgramFolder) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(std::string(KorvaneRegistryRoot) + "\\General", true));
    reg.WriteInteger("LastIndikatorID", 3);
    EXPECT_TRUE(std::filesystem::exists(ProgramHome() + "config/registry.reg"));
}

TEST_F(RegistryFixture, TwoInstancesWritingAtOnceLoseNothing) {
    TRegistryStore second(file); // another running program on the same file
    auto writer = [](TRegistryStore& s, const std::string& prefix) {
        TRegistry reg(s);
        ASSERT_TRUE(reg.OpenKey("Software\\Morvex\\Korvane\\Users", true));
        for (int i = 0; i < 25; ++i)
            reg.WriteInteger(prefix + std::to_string(i), i);
    };
    std::thread a(writer, std::ref(store), "a"), b(writer, std::ref(second), "b");
    a.join();
    b.join();
    TRegistryStore fresh(file);
    EXPECT_EQ(fresh.ValueNames({"Software", "Morvex", "Korvane", "Users"}).size(), 50u);
}

TEST(Registry, ChangeThatCannotBeSavedIsNotKept) {
    const std::string dir = test::MakeTempDir();
    test::WriteFile(dir + "blocker", "a file where the store's folder should be");
    TRegistryStore store(dir + "blocker/registry.reg");
    TRegistry reg(store);
    EXPECT_THROW(reg.OpenKey("Software\\Morvex", true), ERegistryException);
    EXPECT_FALSE(reg.KeyExists("Software\\Morvex"));
    EXPECT_TRUE(reg.GetKeyNames().empty());
}

TEST_F(RegistryFixture, DamagedFileIsSetAsideWholeNotHalfReadAndSavedOver) {
    {
        TRegistry reg(store);
        ASSERT_TRUE(reg.OpenKey("Software\\Morvex\\Korvane\\Login", true));
        reg.WriteString("LastServer", "Demo FX");
        reg.WriteString("LastLogin", "trader7");
    }
    const std::string good = test::ReadFile(file);
    ASSERT_EQ(store.TakeSetAsideFile(), "");
    const struct {
        const char* what;
        std::string text;
    } cases[] = {{"binary garbage in a line", good + "\x01\xff\xfe garbage\n"},
                 {"no header", good.substr(good.find('\n') + 1)},
                 {"cut value line", good.substr(0, good.rfind("trader7"))},
                 {"empty", ""}};
    for (const auto& c : cases) {
        test::WriteFile(file, c.text);
        TRegistryStore reader(file); // the next start
        EXPECT_FALSE(reader.KeyExists({"Software", "Morvex"})) << c.what;
        EXPECT_EQ(reader.TakeSetAsideFile(), file + ".unreadable") << c.what;
        EXPECT_EQ(reader.TakeSetAsideFile(), "") << "told once: " << c.what;
        TRegistry reg(reader);
        ASSERT_TRUE(reg.OpenKey("Software\\Other", true));
        EXPECT_EQ(test::ReadFile(file + ".unreadable"), c.text) << c.what;
        std::filesystem::remove(file + ".unreadable");
    }
}
