#include "server/ZipReader.h"

#include <gtest/gtest.h>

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
