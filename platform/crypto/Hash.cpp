/*
 * Computes a digest through OpenSSL's default library context and writes it as hexadecimal text,
 * in the letter case each public function chooses.
 */
#include "platform/crypto/Hash.h"

#include <openssl/evp.h>

#include "platform/crypto/CryptoErrors.h"

namespace korvan::crypto {
namespace {

std::string Digest(const char* name, ByteView data, bool upperCase) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    const bool ok = md && EVP_Digest(data.data(), data.size(), digest, &length, md, nullptr) == 1;
    // Freed before the throw so a failure leaks nothing; EVP_MD_free accepts null.
    EVP_MD_free(md);
    if (!ok) throw CryptoError(std::string(name) + " digest is not available");
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so the byte 0xA9 becomes "A9".
        hex.push_back(digits[digest[i] >> 4]);
        hex.push_back(digits[digest[i] & 0x0F]);
    }
    return hex;
}

}  // namespace

std::string Sha1Hex(ByteView data) { return Digest("SHA1", data, true); }

std::string Sha256Hex(ByteView data) { return Digest("SHA256", data, false); }

}  // namespace korvan::crypto
