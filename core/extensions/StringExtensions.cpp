/*
 * Implements text checks, Base64 and Base32 conversion, file name and URL clean-up, and the
 * preparation of Arabic text for display. Checks on characters decode the UTF-8 to code points
 * first, while searches for ASCII characters work directly on the bytes. ToRTLFixedString uses
 * ContainsArabic to decide which text goes to Reshape. The two Base32 routines mirror each other's
 * bit order and must change together.
 */
#include "core/extensions/StringExtensions.h"

#include <fmt/format.h>

#include "platform/crypto/Base64.h"
#include "platform/crypto/CryptoErrors.h"
#include "platform/l10n/ArabicShaper.h"
#include "platform/l10n/Unicode.h"

namespace korvan {
namespace {

// Zero-width space U+200B lies just past the U+2000 to U+200A range, so a text holding only that
// is not blank.
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The last two ranges are presentation forms, so letters that are already shaped count as well.
bool IsArabic(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool ContainsArabic(std::string_view text) {
    for (char32_t c : l10n::Utf8ToUtf32(text))
        if (IsArabic(c)) return true;
    return false;
}

// The options alter diacritics and digits too, so callers test ContainsArabic first to leave other
// text unchanged.
std::string Reshape(std::string_view text) {
    l10n::ArabicShaperOptions options;
    options.DropDiacritics = true;
    options.KeepWesternDigits = true;
    return l10n::ReshapeForDisplay(text, options);
}

}  // namespace

bool StringExtensions::IsNotNullOrWhiteSpace(std::string_view text) {
    for (char32_t c : l10n::Utf8ToUtf32(text))
        if (!IsWhiteSpace(c)) return true;
    return false;
}

std::string StringExtensions::ToBase64(std::string_view text) { return crypto::Base64Encode(text); }

std::string StringExtensions::FromBase64(std::string_view text) {
    return crypto::BytesToString(crypto::Base64Decode(text));
}

std::string StringExtensions::ToBase32(std::string_view text) { return Base32::ToBase32String(crypto::AsBytes(text)); }

std::string StringExtensions::FromBase32(std::string_view text) {
    return crypto::BytesToString(Base32::FromBase32String(text));
}

std::string StringExtensions::ReplaceInvalidFileNameChars(std::string_view text, char replace) {
    // Both forbidden characters are ASCII, which never occurs inside a multi-byte UTF-8 sequence.
    std::string result(text);
    for (auto& c : result)
        if (c == '\0' || c == '/') c = replace;
    return result;
}

std::string StringExtensions::TrimUriQuery(std::string_view value) {
    if (!IsNotNullOrWhiteSpace(value)) return std::string(value);
    // Without a "?" find gives npos, and substr then keeps the whole text.
    return std::string(value.substr(0, value.find('?')));
}

std::string StringExtensions::ToRTLFixedString(std::string_view text) {
    if (text.empty() || !ContainsArabic(text)) return std::string(text);
    // A single line returns here without the "\n" that the loop below adds to each piece.
    if (text.find_first_of("\r\n") == std::string_view::npos) return Reshape(text);
    std::string result;
    size_t start = 0;
    while (true) {
        const auto end = text.find_first_of("\r\n", start);
        const auto piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        result += ContainsArabic(piece) ? Reshape(piece) : std::string(piece);
        result += '\n';
        // Tested after the append so the last piece is kept. A text ending in a break therefore
        // yields one more empty line: "x\n" becomes "x\n\n" when x is Arabic.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return result;
}

std::string StringExtensions::Base32::ToBase32String(crypto::ByteView bytes) {
    std::string out;
    // Rounds up to whole symbols: 1 byte gives (8 + 4) / 5 = 2.
    out.reserve((bytes.size() * 8 + 4) / 5);
    uint32_t buffer = 0;
    int bits = 0;
    for (uint8_t byte : bytes) {
        buffer |= static_cast<uint32_t>(byte) << bits;
        bits += 8;
        // At most 4 bits wait from the previous byte, so the buffer never holds more than 12. Byte
        // 0x41 gives 1, "B", and leaves 2 in 3 bits, which the final step writes as "F".
        while (bits >= 5) {
            out.push_back(Alphabet[buffer & 31]);
            buffer >>= 5;
            bits -= 5;
        }
    }
    if (bits > 0) out.push_back(Alphabet[buffer & 31]);
    return out;
}

crypto::Bytes StringExtensions::Base32::FromBase32String(std::string_view text) {
    // Whole bytes only: the 5n bits of n symbols give floor(5n / 8) bytes, the rest is fill.
    crypto::Bytes out;
    out.reserve(text.size() * 5 / 8);
    uint32_t buffer = 0;
    int bits = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Folds ASCII letters by hand, independent of the locale, because Alphabet holds capitals
        // only.
        const char upper = (text[i] >= 'a' && text[i] <= 'z') ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
        const auto value = Alphabet.find(upper);
        if (value == std::string_view::npos)
            throw crypto::FormatError(fmt::format("invalid Base32: character 0x{:02X} at position {} is not a symbol",
                                                  static_cast<unsigned char>(text[i]), i));
        buffer |= static_cast<uint32_t>(value) << bits;
        bits += 5;
        // Five new bits on at most 7 waiting complete one byte at most, so an if is enough. "BF"
        // gives 1 + (2 << 5) = 0x41 and drops the 2 bits left.
        if (bits >= 8) {
            out.push_back(static_cast<uint8_t>(buffer & 0xFF));
            buffer >>= 8;
            bits -= 8;
        }
    }
    return out;
}

}  // namespace korvan
