#pragma once
// The nonce of a Sign in with Apple request: a random raw nonce and the SHA-256 form of it that
// is sent to Apple (the raw one goes to the authentication service with Apple's identity token).
// Stateless; any thread.

#include <string>
#include <string_view>

namespace korvan::app {

class SignInNonce {
public:
    // The 64 characters a raw nonce is made of: digits, upper-case letters without W, lower-case
    // letters, "-", "." and "_".
    static constexpr std::string_view Alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";

    // `length` characters drawn from a cryptographically strong source: random bytes in batches
    // of 16, each byte below 64 picking its alphabet character and the others skipped. A length
    // below 1 fails with std::invalid_argument "Expected nonce to have positive length".
    static std::string GenerateRandomString(int length);
    // SHA-256 of the UTF-8 bytes, 64 lower-case hexadecimal digits.
    static std::string GenerateSHA256NonceFromRawNonce(std::string_view rawNonce);
};

}  // namespace korvan::app
