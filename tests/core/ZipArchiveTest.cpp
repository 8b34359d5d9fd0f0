#include "core/ZipArchive.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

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
