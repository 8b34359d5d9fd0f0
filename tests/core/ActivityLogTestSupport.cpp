#include "ActivityLogTestSupport.h"

#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace korvane::test {

namespace {

std::string BnHex(const BIGNUM* b) {
    char* hex = BN_bn2hex(b);
    std::string s = hex;
    OPENSSL_free(hex);
    return s;
}

std::string PkeyParamHex(EVP_PKEY* pkey, const char* name) {
    BIGNUM* b = nullptr;
    if (!EVP_PKEY_get_bn_param(pkey, name, &b))
        throw std::runtime_error("no key parameter");
    std::string s = BnHex(b);
    BN_free(b);
    return s;
}

} // namespace

const TBrokerKeyPair& GeneratedBrokerKey() {
    static const TBrokerKeyPair pair = [] {
        EVP_PKEY* pkey = EVP_RSA_gen(1024);
        if (!pkey)
            throw std::runtime_error("key generation failed");
        TBrokerKeyPair p;
        p.publicKey.modulusHex = PkeyParamHex(pkey, OSSL_PKEY_PARAM_RSA_N);
        p.publicKey.exponentHex = "010001";
        p.publicKey.checksumKey = DefaultActivityLogKey().checksumKey;
        p.privateExponentHex = PkeyParamHex(pkey, OSSL_PKEY_PARAM_RSA_D);
        EVP_PKEY_free(pkey);
        return p;
    }();
    return pair;
}

std::optional<std::string> TryDecipherPiece(const std::string& hexLine, const TBrokerKeyPair& key) {
    BIGNUM *n = nullptr, *d = nullptr, *all = nullptr;
    BN_hex2bn(&n, key.publicKey.modulusHex.c_str());
    BN_hex2bn(&d, key.privateExponentHex.c_str());
    if (BN_hex2bn(&all, hexLine.c_str()) == 0) {
        BN_free(n);
        BN_free(d);
        return std::nullopt;
    }
    BN_CTX* ctx = BN_CTX_new();
    const int m = BN_num_bits(n);
    const int blocks = (BN_num_bits(all) + m - 1) / m;
    BIGNUM* plain = BN_new();
    BIGNUM* block = BN_new();
    BN_zero(plain);
    for (int i = blocks - 1; i >= 0; --i) {
        BN_rshift(block, all, i * m);
        if (BN_num_bits(block) > m)
            BN_mask_bits(block, m);
        if (!BN_is_zero(block))
            BN_mod_exp(block, block, d, n, ctx);
        BN_lshift(plain, plain, m - 1);
        BN_add(plain, plain, block);
    }
    // The plain number is 111 followed by the piece's bytes.
    const int dataBits = BN_num_bits(plain) - 3;
    std::optional<std::string> bytes;
    if (dataBits >= 0 && dataBits % 8 == 0 && BN_is_bit_set(plain, dataBits) &&
        BN_is_bit_set(plain, dataBits + 1) && BN_is_bit_set(plain, dataBits + 2)) {
        BN_mask_bits(plain, dataBits);
        bytes.emplace(static_cast<size_t>(dataBits / 8), '\0');
        BN_bn2binpad(plain, reinterpret_cast<unsigned char*>(bytes->data()), static_cast<int>(bytes->size()));
    }
    for (BIGNUM* b : {n, d, all, plain, block})
        BN_free(b);
    BN_CTX_free(ctx);
    return bytes;
}

std::string DecipherPiece(const std::string& hexLine, const TBrokerKeyPair& key) {
    const std::optional<std::string> piece = TryDecipherPiece(hexLine, key);
    EXPECT_TRUE(piece.has_value()) << "not an enciphered piece: " << hexLine;
    return piece.value_or("");
}

bool ChecksumPrefixMatches(const std::string& plainLine, const std::string& checksumKey) {
    constexpr size_t PrefixLength = 20;
    if (plainLine.size() < PrefixLength || checksumKey.empty())
        return false;
    size_t position = std::strtoul(plainLine.substr(0, 4).c_str(), nullptr, 16) % checksumKey.size();
    uint64_t sum = 0;
    const std::string text = plainLine.substr(PrefixLength);
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<uint8_t>(checksumKey[position] ^ text[i]);
        sum ^= uint64_t{byte} << (8 * ((i + 1) % 8));
        position = (position + 1) % checksumKey.size();
    }
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.16llX", static_cast<unsigned long long>(sum));
    return plainLine.compare(4, 16, expected) == 0;
}

std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "line not ended by CR LF";
        if (end == std::string::npos)
            break;
        lines.push_back(text.substr(at, end - at));
        EXPECT_EQ(lines.back().find('\n'), std::string::npos);
        at = end + 2;
    }
    return lines;
}

} // namespace korvane::test
