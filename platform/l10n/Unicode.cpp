/*
 * Converts between UTF-8, UTF-16 and UTF-32 one code point at a time. Everything that reads UTF-8
 * goes through DecodeOne, which moves the index on by at least one byte even when it fails, so the
 * loops around it end. Everything that writes UTF-8 goes through AppendUtf8, which puts the
 * replacement character in place of values that have no valid encoding.
 */
#include "platform/l10n/Unicode.h"

namespace korvan::l10n {
namespace {

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Decodes the code point starting at `text[i]`; on success advances `i` past it, on a malformed
// sequence advances by one byte and returns nothing.
bool DecodeOne(std::string_view text, size_t& i, char32_t& out) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        out = lead;
        ++i;
        return true;
    }
    size_t length;
    char32_t value;
    // The smallest value that needs this length. Anything lower is an overlong form: C0 80 decodes
    // to 0, below 0x80, and is rejected.
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return false;
    }
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
    // is not read past it.
    if (i + length > text.size()) {
        ++i;
        return false;
    }
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            // Skips the lead byte only, so the byte that broke the sequence is decoded afresh: C3
            // 41 gives U+FFFD and then "A".
            ++i;
            return false;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || IsSurrogate(value)) {
        ++i;
        return false;
    }
    out = value;
    i += length;
    return true;
}

// Above U+FFFF the offset from 0x10000 is split into two halves of ten bits: U+1F600 leaves
// 0xF600, giving D83D and DE00.
void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    char32_t c;
    while (i < text.size())
        if (!DecodeOne(text, i, c)) return false;
    return true;
}

std::u32string Utf8ToUtf32(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t c;
        out.push_back(DecodeOne(text, i, c) ? c : ReplacementCharacter);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // One unit per input byte is always enough: a four-byte sequence gives two units, and a
    // malformed byte gives one.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t c;
        AppendUtf16(out, DecodeOne(text, i, c) ? c : ReplacementCharacter);
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    // Replaced before the length is chosen, so the branches below see only encodable values.
    if (c > 0x10FFFF || IsSurrogate(c)) c = ReplacementCharacter;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Utf32ToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Reverses the split in AppendUtf16: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The low half is then skipped so that it is not taken for a lone surrogate.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, c);  // a lone surrogate becomes U+FFFD here
    }
    return out;
}

}  // namespace korvan::l10n
