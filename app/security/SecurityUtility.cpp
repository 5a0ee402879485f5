/*
 * Turns short texts into DES-enciphered Base64 or Base32 and back, and hashes texts with SHA-1.
 * Encrypt and Decrypt mirror each other: each runs its work inside Guarded, checks the key sizes
 * first, then passes publicKey as the cipher key and privateKey as the initialisation vector. A
 * text therefore comes back only with the same pair and the same base type it was written with.
 * Nothing is kept between calls.
 */
#include "app/security/SecurityUtility.h"

#include <exception>

#include "core/extensions/StringExtensions.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/CryptoErrors.h"
#include "platform/crypto/DesCbc.h"
#include "platform/crypto/Hash.h"

namespace korvan::app {

namespace {

void CheckKeys(std::string_view privateKey, std::string_view publicKey) {
    // The key has a minimum size and the vector an exact one: 12 bytes pass here but fail the next
    // check.
    if (publicKey.size() < crypto::DesKeySize)
        throw std::invalid_argument("the key must have at least 8 bytes, not " + std::to_string(publicKey.size()));
    if (privateKey.size() != crypto::DesBlockSize)
        throw std::invalid_argument("the initialisation vector must have 8 bytes, not " +
                                    std::to_string(privateKey.size()));
}

// Does not return, so the switch in Decrypt can end on it without a break, and cipher is filled
// whenever the switch is left.
[[noreturn]] void UnknownBase(SecurityUtility::BaseTypes baseType) {
    throw std::out_of_range("baseType: " + std::to_string(static_cast<int>(baseType)) + " is not a known base type");
}

// Runs `work`, raising any failure again as a SecurityUtilityError with the failure nested.
template <class F>
std::string Guarded(F work) {
    try {
        return work();
    } catch (const std::exception& error) {
        // Must run inside the handler, because it nests the exception being handled at that
        // moment.
        std::throw_with_nested(SecurityUtilityError(error.what()));
    }
}

}  // namespace

std::string SecurityUtility::Encrypt(std::string_view plainText, std::string_view privateKey,
                                     std::string_view publicKey, BaseTypes baseType) {
    return Guarded([&] {
        CheckKeys(privateKey, publicKey);
        // Checked before enciphering, since the choice at the end writes every value other than
        // BASE64 as Base32.
        if (baseType != BaseTypes::BASE64 && baseType != BaseTypes::BASE32) UnknownBase(baseType);
        const auto cipher = crypto::DesCbcEncrypt(crypto::AsBytes(plainText), crypto::AsBytes(publicKey),
                                                  crypto::AsBytes(privateKey));
        return baseType == BaseTypes::BASE64 ? crypto::Base64Encode(cipher)
                                             : StringExtensions::Base32::ToBase32String(cipher);
    });
}

std::string SecurityUtility::Decrypt(std::string_view encryptedText, std::string_view privateKey,
                                     std::string_view publicKey, BaseTypes baseType) {
    return Guarded([&] {
        CheckKeys(privateKey, publicKey);
        crypto::Bytes cipher;
        switch (baseType) {
            case BaseTypes::BASE64: cipher = crypto::Base64Decode(encryptedText); break;  // spaces read as "+"
            case BaseTypes::BASE32:
                if (encryptedText.size() < 2)
                    throw crypto::FormatError("Base32 text needs at least two characters");
                cipher = StringExtensions::Base32::FromBase32String(encryptedText);
                break;
            default: UnknownBase(baseType);
        }
        return crypto::BytesToString(
            crypto::DesCbcDecrypt(cipher, crypto::AsBytes(publicKey), crypto::AsBytes(privateKey)));
    });
}

std::string SecurityUtility::Hash(std::string_view input) { return crypto::Sha1Hex(input); }

}  // namespace korvan::app
