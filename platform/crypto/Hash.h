#pragma once
// Message digests as hexadecimal text. Any thread.

#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace korvan::crypto {

// SHA-1 of the bytes as 40 upper-case hexadecimal digits.
std::string Sha1Hex(ByteView data);
inline std::string Sha1Hex(std::string_view data) { return Sha1Hex(AsBytes(data)); }

// SHA-256 of the bytes as 64 lower-case hexadecimal digits.
std::string Sha256Hex(ByteView data);
inline std::string Sha256Hex(std::string_view data) { return Sha256Hex(AsBytes(data)); }

}  // namespace korvan::crypto
