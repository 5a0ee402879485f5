#pragma once
// Byte buffers of the crypto layer and their views on text. A std::string holds any bytes, so
// text and binary data pass through the same functions.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvan::crypto {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
inline std::string BytesToString(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace korvan::crypto
