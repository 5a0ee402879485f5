// Base32 texts, as the names of cached and stored files are read back.

#include <cstdlib>

#include "core/extensions/StringExtensions.h"
#include "fuzz/FuzzSupport.h"
#include "platform/crypto/CryptoErrors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    const auto text = fuzz::Text(data, size);
    try {
        (void)StringExtensions::FromBase32(text);
    } catch (const crypto::FormatError&) {
        // A character outside the alphabet.
    }
    // Any bytes come back unchanged through their Base32 text.
    if (StringExtensions::FromBase32(StringExtensions::ToBase32(text)) != text) std::abort();
    return 0;
}
