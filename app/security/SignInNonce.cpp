/*
 * Draws random nonce texts by rejection sampling over a 64-character alphabet and hashes a
 * finished nonce with SHA-256.
 */
#include "app/security/SignInNonce.h"

#include <array>
#include <stdexcept>

#include "platform/crypto/Hash.h"
#include "platform/crypto/RandomBytes.h"

namespace korvan::app {

static_assert(SignInNonce::Alphabet.size() == 64);

std::string SignInNonce::GenerateRandomString(int length) {
    if (length < 1) throw std::invalid_argument("Expected nonce to have positive length");
    std::string result;
    result.reserve(static_cast<size_t>(length));
    std::array<uint8_t, 16> batch{};
    while (result.size() < static_cast<size_t>(length)) {
        crypto::FillRandom(batch);
        for (uint8_t byte : batch) {
            if (result.size() == static_cast<size_t>(length)) break;
            // Byte 10 picks "A", while byte 200 is skipped. About a quarter of the bytes pass,
            // some 4 of each 16, so the outer loop usually draws several batches.
            if (byte < Alphabet.size()) result += Alphabet[byte];
        }
    }
    return result;
}

std::string SignInNonce::GenerateSHA256NonceFromRawNonce(std::string_view rawNonce) {
    return crypto::Sha256Hex(rawNonce);
}

}  // namespace korvan::app
