#include "server/ZipReader.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <new>
#include <stdexcept>

using namespace korvane;

namespace {

std::string FromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// "<ok/>" deflated as entry "r.xml", sizes in the local header.
const std::string SizesInHeader =
    FromHex("504b030414000000080000002100c8444956070000000500000005000000722e786d6cb3c9cfd6b70300");
// The same entry with zero sizes in the header and a data descriptor after the data.
const std::string SizesInDescriptor =
    FromHex("504b03041400080008000000210000000000000000000000000005000000722e786d6cb3c9cfd6b70300"
            "504b0708c84449560700000005000000");

// Bytes of address space the process uses now ("VmSize" of its status).
size_t VirtualMemorySize() {
    std::ifstream status("/proc/self/status");
    std::string key;
    size_t kilobytes = 0;
    while (status >> key)
        if (key == "VmSize:" && status >> kilobytes)
            break;
    return kilobytes * 1024;
}

} // namespace

TEST(ZipReader, InflatesBothEntryForms) {
    for (const auto& zip : {SizesInHeader, SizesInDescriptor}) {
        std::string out = "stale";
        UnzipSingleEntry(zip, out);
        EXPECT_EQ(out, "<ok/>");
    }
}

TEST(ZipReader, WrongChecksumNamesTheEntry) {
    std::string zip = SizesInHeader;
    zip[14] = static_cast<char>(zip[14] ^ 0x01);
    std::string out;
    try {
        UnzipSingleEntry(zip, out);
        FAIL() << "no CRC error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "CRC Error in \"r.xml\".");
    }
}

TEST(ZipReader, TruncatedDataFailsTheChecksum) {
    std::string out;
    EXPECT_THROW(UnzipSingleEntry(SizesInHeader.substr(0, SizesInHeader.size() - 3), out),
                 std::runtime_error);
    EXPECT_TRUE(out.empty());
}

TEST(ZipReader, NoZipGivesNothing) {
    for (const std::string text : {"", "PK", "PK\x03", "<ok/>", "PK\x05\x06 not a local header"}) {
        std::string out = "stale";
        UnzipSingleEntry(text, out);
        EXPECT_TRUE(out.empty()) << text;
    }
}

TEST(ZipReader, Crc32IsTheStandardOne) {
    EXPECT_EQ(ZipCrc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(ZipCrc32(""), 0u);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// 36 bytes claiming 512 MiB: the reader allocates what the data inflates to, not the claim. The
// entry is read in a child process whose address space has room for far less than the claim.
TEST(ZipReaderDeathTest, SizeClaimedByTheHeaderIsNeverAllocated) {
    // Entry "none": empty deflate data (03 00), CRC 0, compressed size 2, claimed size 512 MiB.
    const std::string zip =
        FromHex("504b030414000000080000002100000000000200000000000020040000006e6f6e650300");
    ASSERT_EQ(zip.size(), 36u);
    // Other tests of the suite leave threads behind: the child starts afresh.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = VirtualMemorySize() + 256u * 1024u * 1024u;
            setrlimit(RLIMIT_AS, &limit);
            std::string out = "stale";
            try {
                UnzipSingleEntry(zip, out);
            } catch (const std::bad_alloc&) {
                std::_Exit(2);
            }
            std::_Exit(out.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style.c_str());
}
#endif
