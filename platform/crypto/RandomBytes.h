#pragma once
// Bytes from the operating system's cryptographically strong random source. Any thread.

#include <cstddef>

#include "platform/crypto/Bytes.h"

namespace korvan::crypto {

// Fails with CryptoError when the random source cannot deliver.
Bytes RandomBytes(size_t count);
void FillRandom(std::span<uint8_t> bytes);

}  // namespace korvan::crypto
