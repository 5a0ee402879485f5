#include "platform/crypto/RandomBytes.h"

#include <algorithm>
#include <climits>

#include <openssl/rand.h>

#include "platform/crypto/CryptoErrors.h"

namespace korvan::crypto {

void FillRandom(std::span<uint8_t> bytes) {
    // RAND_bytes takes an int count, so large buffers go in pieces.
    size_t done = 0;
    while (done < bytes.size()) {
        const auto piece = static_cast<int>(std::min<size_t>(bytes.size() - done, INT_MAX));
        if (RAND_bytes(bytes.data() + done, piece) != 1) throw CryptoError("the strong random source failed");
        done += static_cast<size_t>(piece);
    }
}

Bytes RandomBytes(size_t count) {
    Bytes bytes(count);
    FillRandom(bytes);
    return bytes;
}

}  // namespace korvan::crypto
