#include "core/utils/XorStringObfucator.h"

#include <algorithm>
#include <stdexcept>

#include "platform/crypto/Base64.h"
#include "platform/crypto/CryptoErrors.h"
#include "platform/l10n/Unicode.h"

namespace korvan {

XorStringObfucator::XorStringObfucator(XorStringObfucatorSettings settings) : settings_(std::move(settings)) {
    const auto& password = settings_.Password;
    const bool hex = std::all_of(password.begin(), password.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
    if (password.size() != 64 || !hex)
        throw std::invalid_argument("the string scrambler's password must be 64 hexadecimal digits");
}

std::u16string XorStringObfucator::XoREncode(std::u16string_view text) const {
    const auto& password = settings_.Password;
    std::u16string result(text);
    for (size_t i = 0; i < result.size(); ++i) {
        const unsigned k = i % 2 == 0 ? settings_.EvenPositionMultiplier : settings_.OddPositionMultiplier;
        const auto key = static_cast<char16_t>(static_cast<unsigned char>(password[i % password.size()]) ^ ((i * k) % 256));
        result[i] = static_cast<char16_t>(result[i] ^ key);
    }
    return result;
}

std::optional<std::string> XorStringObfucator::Encode(std::string_view normal) const {
    if (!l10n::IsValidUtf8(normal)) return std::nullopt;
    return crypto::Base64Encode(l10n::Utf16ToUtf8(XoREncode(l10n::Utf8ToUtf16(normal))));
}

std::optional<std::string> XorStringObfucator::Decode(std::string_view obfuscated) const {
    std::string scrambled;
    try {
        scrambled = crypto::BytesToString(crypto::Base64Decode(obfuscated));
    } catch (const crypto::FormatError&) {
        return std::nullopt;
    }
    if (!l10n::IsValidUtf8(scrambled)) return std::nullopt;
    return l10n::Utf16ToUtf8(XoREncode(l10n::Utf8ToUtf16(scrambled)));
}

}  // namespace korvan
