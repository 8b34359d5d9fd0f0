#include "core/ActivityLogCipher.h"
#include "ActivityLogTestSupport.h"

#include <gtest/gtest.h>

#include <regex>

using namespace korvane;
using namespace korvane::test;

TEST(ActivityLogCipher, PiecesDecipherBackToPrefixAndLine) {
    const TBrokerKeyPair& key = GeneratedBrokerKey();
    TActivityLogCipher cipher(key.publicKey);
    const std::string line = "20070906 10:00:00 000\tRecive\tNew position EUR/USD Price: 1.2345";
    const std::string out = cipher.EncipherLine(line);
    const auto lines = CrLfLines(out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("[0-9A-F]+")));
    EXPECT_EQ(lines[0].size() % 2, 0u);
    const std::string plain = DecipherPiece(lines[0], key);
    ASSERT_EQ(plain.size(), 20 + line.size());
    EXPECT_EQ(plain.substr(0, 4), "0000"); // first line starts at key position 1
    EXPECT_EQ(plain.substr(20), line);
    EXPECT_EQ(cipher.KeyPosition(), static_cast<int32_t>(1 + line.size()));
}

TEST(ActivityLogCipher, CutsIntoPiecesOf128Characters) {
    const TBrokerKeyPair& key = GeneratedBrokerKey();
    struct Case {
        size_t lineLength; // the prefix adds 20
        size_t pieces;
        size_t lastPiece;
    } cases[] = {{108, 1, 128}, {109, 2, 1}, {236, 2, 128}, {300, 3, 64}};
    for (const Case& c : cases) {
        TActivityLogCipher cipher(key.publicKey);
        const std::string line(c.lineLength, 'x');
        const auto lines = CrLfLines(cipher.EncipherLine(line));
        ASSERT_EQ(lines.size(), c.pieces) << c.lineLength;
        std::string joined;
        for (const auto& l : lines)
            joined += DecipherPiece(l, key);
        EXPECT_EQ(DecipherPiece(lines.back(), key).size(), c.lastPiece);
        EXPECT_EQ(joined.substr(20), line);
    }
}

TEST(ActivityLogCipher, ChecksumPrefixFollowsTheKeyPosition) {
    TActivityLogKey key = GeneratedBrokerKey().publicKey;
    key.checksumKey = "AB"; // short key to see the wrap
    TActivityLogCipher cipher(key);
    // k=1: ('A'^'a')<<8, k=2: ('B'^'b')<<16, k=3: ('A'^'c')<<24; key position wraps 1,2,1 -> 2.
    const uint64_t sum =
        (uint64_t{'A' ^ 'a'} << 8) ^ (uint64_t{'B' ^ 'b'} << 16) ^ (uint64_t{'A' ^ 'c'} << 24);
    char expected[32];
    std::snprintf(expected, sizeof expected, "0000%.16llX", static_cast<unsigned long long>(sum));
    EXPECT_EQ(cipher.ChecksumPrefix("abc"), expected);
    EXPECT_EQ(cipher.KeyPosition(), 2);
    EXPECT_EQ(cipher.ChecksumPrefix("").substr(0, 4), "0001");
    // The 8th character is shifted by 0 bits (8 mod 8).
    key.checksumKey = "A";
    TActivityLogCipher eight(key);
    EXPECT_EQ(eight.ChecksumPrefix("AAAAAAAB"), "00000000000000000003");
}

TEST(ActivityLogCipher, RejectsUnusableKeys) {
    TActivityLogKey key = DefaultActivityLogKey();
    EXPECT_EQ(key.modulusHex.size(), 256u);
    EXPECT_EQ(key.checksumKey.size(), 923u);
    EXPECT_NO_THROW(TActivityLogCipher{key});
    key.modulusHex = "XYZ";
    EXPECT_THROW(TActivityLogCipher{key}, std::invalid_argument);
}
