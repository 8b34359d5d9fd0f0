#pragma once
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

namespace korvane {

// The libcrypto functions the program calls, under their own names. libcrypto is opened when
// something first needs a digest, a cipher or a big number, not at program start. Any thread.
// clang-format off
#define KORVANE_CRYPTO_FUNCTIONS(X) \
    X(BN_new) X(BN_free) X(BN_CTX_new) X(BN_CTX_free) X(BN_hex2bn) X(BN_bn2hex) X(BN_bin2bn)            \
    X(BN_num_bits) X(BN_set_bit) X(BN_zero_ex) X(BN_is_zero) X(BN_rshift) X(BN_lshift) X(BN_mask_bits)  \
    X(BN_mod_exp) X(BN_add) X(CRYPTO_free) X(CRYPTO_memcmp) X(RAND_bytes) X(EVP_EncodeBlock)            \
    X(EVP_DecodeBlock) X(EVP_CIPHER_CTX_new) X(EVP_CIPHER_CTX_free) X(EVP_CIPHER_CTX_ctrl)             \
    X(EVP_aes_256_gcm) X(EVP_EncryptInit_ex) X(EVP_EncryptUpdate) X(EVP_EncryptFinal_ex)               \
    X(EVP_DecryptInit_ex) X(EVP_DecryptUpdate) X(EVP_DecryptFinal_ex) X(EVP_sha256)                    \
    X(PKCS5_PBKDF2_HMAC) X(BIO_new_mem_buf) X(BIO_free) X(PEM_read_bio_PUBKEY) X(EVP_PKEY_free)         \
    X(EVP_PKEY_get_base_id) X(EVP_PKEY_CTX_set_rsa_padding) X(EVP_MD_CTX_new) X(EVP_MD_CTX_free)        \
    X(EVP_DigestVerifyInit) X(EVP_DigestVerifyUpdate) X(EVP_DigestVerifyFinal)
// clang-format on

struct TCryptoApi {
#define KORVANE_CRYPTO_MEMBER(name) decltype(&::name) name;
    KORVANE_CRYPTO_FUNCTIONS(KORVANE_CRYPTO_MEMBER)
#undef KORVANE_CRYPTO_MEMBER
};

// Opens libcrypto once; throws std::runtime_error when it cannot be opened (each call tries
// again, so a library installed later is found).
const TCryptoApi& Crypto();

} // namespace korvane
