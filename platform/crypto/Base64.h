#pragma once
// Standard Base64 (alphabet A-Z a-z 0-9 + /, "=" padding). Any thread.

#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace korvan::crypto {

std::string Base64Encode(ByteView data);
inline std::string Base64Encode(std::string_view data) { return Base64Encode(AsBytes(data)); }

// Reads every space as "+", since Base64 that passed through a URL or form decoding arrives with
// its "+" turned into spaces. Fails with FormatError, naming the fault, for a length that is not
// a multiple of 4, a character outside the alphabet, or misplaced padding.
Bytes Base64Decode(std::string_view text);

}  // namespace korvan::crypto
