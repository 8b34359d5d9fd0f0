#include "core/Paths.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace korvane;

TEST(Paths, WildcardMatch) {
    struct Case {
        const char *name, *mask;
        bool expected;
    } cases[] = {
        {"Desk.XML", "*.xml", true},
        {"abc", "a?c", true},
        {"ac", "a?c", true},
        {"abbc", "a?c", false},
        {"abc", "abc*", false},
        {"abcd", "abc*", true},
        {"abc", "ABC", true},
        {"abc", "abd", false},
        {"ab", "abc", false},
        {"x.y.z", "*.z", true},
        {"x.y.z", "*.y", false},
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9?\xC3\x89", true},
        {"", "*", false},
        {"aaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WildcardMatch(c.name, c.mask), c.expected) << c.name << " ~ " << c.mask;
    EXPECT_TRUE(MatchFileMask("", "*"));
    EXPECT_TRUE(MatchFileMask("README", "*"));
    EXPECT_FALSE(MatchFileMask("README", "*.*"));
}

TEST(Paths, ParentAndCombine) {
    struct Case {
        const char *in, *parent;
    } parents[] = {{"", ".."},    {".", ".."}, {"..", "../.."}, {"a/..", "a/../.."}, {"a/b", "a"},
                   {"a/b/", "a"}, {"a", ".."}, {"a/b/.", "a"},  {"/a", "/"},         {"/a/b", "/a"}};
    for (const auto& c : parents)
        EXPECT_EQ(ParentPath(c.in), c.parent) << c.in;

    struct Combine {
        const char *base, *rel, *expected;
    } combines[] = {
        {"", "x/y", "x/y"},       {"/a/b", "/abs", "/abs"},
        {"/a/b", "", "/a/b"},     {"/a/b/", "c/./d", "/a/b/c/d"},
        {"/a/b", "../c", "/a/c"}, {"/a/b", "../../..", "/"},
        {"dir", "x", "dir/x"},
    };
    for (const auto& c : combines)
        EXPECT_EQ(CombinePath(c.base, c.rel), c.expected) << c.base << " + " << c.rel;

    EXPECT_EQ(SplitPath("/a//b/"), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(ExcludeTrailingSlash("a/"), "a");
    EXPECT_TRUE(IsAbsolutePath("/x"));
    EXPECT_FALSE(IsAbsolutePath("x/y"));
}

TEST(Paths, ListFilesByMaskAndAttributes) {
    const std::string base = test::MakeTempDir();
    test::WriteFile(base + "lib/One.zeded", "1");
    test::WriteFile(base + "lib/two.ZEDED", "2");
    test::WriteFile(base + "lib/three.radid", "3");
    std::filesystem::create_directories(base + "lib/sub.zeded");

    std::vector<std::string> files;
    ListFiles(base, "lib/*.zeded", faArchive, files);
    EXPECT_EQ(files, (std::vector<std::string>{"lib/One.zeded", "lib/two.ZEDED"}));

    files.clear();
    ListFiles(base + "lib", "*.zeded", faAnyFile, files);
    EXPECT_EQ(files, (std::vector<std::string>{"One.zeded", "sub.zeded", "two.ZEDED"}));

    // A folder: all its entries, named after the folder part of the mask as given.
    files.clear();
    ListFiles(base, "lib", faDirectory, files);
    EXPECT_EQ(files, std::vector<std::string>{"sub.zeded"});
    files.clear();
    ListFiles(base, "lib/", faDirectory, files);
    EXPECT_EQ(files, std::vector<std::string>{"lib/sub.zeded"});
}

TEST(Paths, SafePathComponentKeepsNamesInTheirFolder) {
    struct Case {
        const char *in, *out;
    } cases[] = {{"john", "john"}, {"john.doe", "john.doe"}, {"..", "%2E%2E"},
                 {".", "%2E"},     {"a/b", "a%2Fb"},         {"a\\b", "a%5Cb"},
                 {"*?", "%2A%3F"}, {"50%", "50%25"},         {"x\ny", "x%0Ay"},
                 {"", "%00"},      {"a..b", "a..b"},         {"\xC3\xA9", "\xC3\xA9"}};
    for (const auto& c : cases)
        EXPECT_EQ(SafePathComponent(c.in), c.out) << c.in;
    EXPECT_NE(SafePathComponent("a/b"), SafePathComponent("a%2Fb"));
}

TEST(Paths, DeleteToRecycleBinRemovesTheFile) {
    const std::string dir = test::MakeTempDir();
    test::WriteFile(dir + "old.zeded", "x");
    // Trash lives under the test's own home so nothing leaks into the user's.
    setenv("XDG_DATA_HOME", (dir + "data").c_str(), 1);
    std::filesystem::create_directories(dir + "data");
    EXPECT_TRUE(DeleteToRecycleBin(dir + "old.zeded"));
    EXPECT_FALSE(std::filesystem::exists(dir + "old.zeded"));
    EXPECT_FALSE(DeleteToRecycleBin(dir + "missing"));
}
