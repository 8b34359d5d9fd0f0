#include "core/ZipArchive.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace korvane;
using namespace korvane::test;

TEST(ZipArchive, OneEncryptedMemberReadsBackOnlyUnderItsPassword) {
    const std::string path = MakeTempDir() + "one.zip";
    const std::string text = "<KOIndictor>" + std::string(5000, 'x') + "</KOIndictor>";
    ASSERT_TRUE(WriteSingleMemberZip(path, "abs.xx", text, "pass word"));
    const std::string bytes = ReadFile(path);
    EXPECT_EQ(bytes.substr(0, 2), "PK");
    EXPECT_EQ(bytes.find("KOIndictor"), std::string::npos);

    TZipArchiveReader archive;
    ASSERT_TRUE(archive.OpenMemory(bytes, "pass word"));
    EXPECT_EQ(archive.MemberNames(), std::vector<std::string>{"abs.xx"});
    std::string data;
    EXPECT_TRUE(archive.ExtractMember("abs.xx", data));
    EXPECT_EQ(data, text);
    // Passwords that are wrong or missing give nothing, whether read from memory or the file.
    for (const std::string& password : {std::string("pass words"), std::string("Pass word"), std::string()}) {
        ASSERT_TRUE(archive.OpenMemory(bytes, password));
        EXPECT_FALSE(archive.ExtractMember("abs.xx", data)) << password;
        EXPECT_TRUE(data.empty());
        ASSERT_TRUE(archive.Open(path, password));
        EXPECT_FALSE(archive.ExtractMember("abs.xx", data)) << password;
    }

    // Writing again replaces the file whole; without a password the member is stored plainly.
    ASSERT_TRUE(WriteSingleMemberZip(path, "abs.xx", "short", ""));
    ASSERT_TRUE(archive.Open(path, "pass word"));
    EXPECT_TRUE(archive.ExtractMember("abs.xx", data));
    EXPECT_EQ(data, "short");
    EXPECT_FALSE(WriteSingleMemberZip(MakeTempDir() + "no/such/folder/x.zip", "abs.xx", "x", ""));
}

TEST(ZipArchive, BytesThatAreNoArchiveAreRefused) {
    TZipArchiveReader archive;
    for (const std::string& bytes :
         {std::string(), std::string("PK\x03\x04garbage", 11), std::string(100, 'x')})
        EXPECT_FALSE(archive.OpenMemory(bytes)) << bytes.size();
    EXPECT_TRUE(archive.MemberNames().empty());
    std::string data;
    EXPECT_FALSE(archive.ExtractMember("abs.xx", data));
}

TEST(ZipArchive, FolderArchiveKeepsRelativePathsAndLeavesOutExclusionsAndLinks) {
    namespace fs = std::filesystem;
    const std::string root = MakeTempDir(), outside = MakeTempDir();
    WriteFile(root + "a.txt", "a");
    WriteFile(root + "sub/b.txt", "b");
    WriteFile(root + "Logs/c.log", "excluded");
    WriteFile(root + "sub/Logs/d.log", "kept: only top-level folders are left out");
    WriteFile(outside + "secret.txt", "never followed");
    fs::create_symlink(outside + "secret.txt", root + "link.txt");
    fs::create_directory_symlink(outside, root + "linked");
    const std::string zip = MakeTempDir() + "out.zip";
    std::vector<int> percents;
    ZipFolder(
        root, zip, {"Logs"}, [&](int p) { percents.push_back(p); }, [] { return false; });

    TZipArchiveReader reader;
    ASSERT_TRUE(reader.Open(zip));
    const auto names = reader.MemberNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"a.txt", "sub/b.txt", "sub/Logs/d.log"}));
    std::string data;
    ASSERT_TRUE(reader.ExtractMember("sub/b.txt", data));
    EXPECT_EQ(data, "b");
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.back(), 100);

    const std::string cancelled = MakeTempDir() + "cancelled.zip";
    EXPECT_THROW(ZipFolder(root, cancelled, {}, nullptr, [] { return true; }), std::runtime_error);
    EXPECT_FALSE(fs::exists(cancelled));
}
