#pragma once
// Conversions between UTF-8 (the form of every std::string in Korvan) and UTF-16 / UTF-32.
// Pure functions, any thread.

#include <string>
#include <string_view>

namespace korvan::l10n {

// The character put in place of every malformed sequence or lone surrogate.
inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// Decoding replaces each malformed byte with U+FFFD and carries on with the next byte.
std::u32string Utf8ToUtf32(std::string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

// Encoding replaces lone surrogates (and, for UTF-32, values above U+10FFFF) with U+FFFD.
std::string Utf32ToUtf8(std::u32string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace korvan::l10n
