#pragma once
// The failures of the crypto and encoding functions.

#include <stdexcept>

namespace korvan::crypto {

// Input text that is not in the expected encoding (Base64, Base32); the message says what is wrong.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A cipher or digest that could not run: a missing provider, a wrong key, damaged cipher text.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace korvan::crypto
