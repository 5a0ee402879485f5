#pragma once
// Short texts enciphered with DES (CBC, PKCS#7 padding) and written as Base64 or the app's Base32,
// and SHA-1 digests of texts. The offline downloads name and encipher their stored files with it
// and the crash tracker keeps an enciphered space id, so the format never changes: texts are
// UTF-8, the key is the first 8 bytes of `publicKey`, the initialisation vector all bytes of
// `privateKey` (exactly 8). Keys always come from the caller's settings. Stateless; any thread.

#include <stdexcept>
#include <string>
#include <string_view>

namespace korvan::app {

// A failure to encipher or decipher. Its message is the cause's message, and the cause itself is
// nested in it (std::rethrow_if_nested), so nothing of the original failure is lost.
class SecurityUtilityError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SecurityUtility {
public:
    enum class BaseTypes : int32_t { BASE64 = 0, BASE32 = 1 };

    // Fails with SecurityUtilityError for a key shorter than 8 bytes, an initialisation vector
    // that is not 8 bytes, or an unknown base type (its cause a std::out_of_range naming
    // "baseType").
    static std::string Encrypt(std::string_view plainText, std::string_view privateKey, std::string_view publicKey,
                               BaseTypes baseType);
    // Base64 text may have its "+" turned into spaces. Fails with SecurityUtilityError as Encrypt
    // does, and for text that is not Base64, Base32 text shorter than two characters, and cipher
    // bytes whose padding does not check out (a wrong key or damaged text).
    static std::string Decrypt(std::string_view encryptedText, std::string_view privateKey, std::string_view publicKey,
                               BaseTypes baseType);
    // SHA-1 of the UTF-8 bytes, 40 upper-case hexadecimal digits.
    static std::string Hash(std::string_view input);
};

}  // namespace korvan::app
