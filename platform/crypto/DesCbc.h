#pragma once
// DES in CBC mode with PKCS#7 padding, for formats that other installations and stored files
// fix to this cipher. Not for new designs. Any thread.
//
// DES lives in OpenSSL's "legacy" provider. It is loaded, together with the "default" provider,
// into a library context of this layer's own the first time a DES function runs, so the rest of
// the process keeps OpenSSL's standard set-up.

#include "platform/crypto/Bytes.h"

namespace korvan::crypto {

inline constexpr size_t DesKeySize = 8;
inline constexpr size_t DesBlockSize = 8;

// `key` and `iv` give their first 8 bytes (so a longer text can serve as key material); fewer
// than 8 fail with std::invalid_argument. The result is padded to whole 8-byte blocks.
// Fails with CryptoError when the legacy provider is missing.
Bytes DesCbcEncrypt(ByteView plain, ByteView key, ByteView iv);

// Fails with CryptoError when the cipher text is not whole blocks or its padding is wrong
// (usually a wrong key or damaged data), or when the legacy provider is missing.
Bytes DesCbcDecrypt(ByteView cipher, ByteView key, ByteView iv);

}  // namespace korvan::crypto
