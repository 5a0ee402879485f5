/*
 * Converts bytes to Base64 text and back, three bytes to four symbols at a time. Both directions
 * pack 24 bits into one integer, and SymbolValue is the reverse of kAlphabet, so the two must stay
 * in step.
 */
#include "platform/crypto/Base64.h"

#include <fmt/format.h>

#include "platform/crypto/CryptoErrors.h"

namespace korvan::crypto {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SymbolValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    // A space counts as 62, the value of "+", so the decoder needs no separate pass to repair it.
    if (c == '+' || c == ' ') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Base64Encode(ByteView data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        const uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], kAlphabet[v & 63]};
    }
    if (data.size() - i == 1) {
        // One byte 0x66 becomes 0x660000: the top six bits are 25 ("Z"), the next six are 32
        // ("g"), giving "Zg==".
        const uint32_t v = data[i] << 16;
        out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], '=', '='};
    } else if (data.size() - i == 2) {
        const uint32_t v = (data[i] << 16) | (data[i + 1] << 8);
        out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], '='};
    }
    return out;
}

Bytes Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        throw FormatError(fmt::format("invalid Base64: the length {} is not a multiple of 4", text.size()));
    size_t padding = 0;
    // Non-empty text has at least four characters here, so the second last one exists.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    uint32_t buffer = 0;
    // The closing padding is left out of the loop, so any "=" met inside it is misplaced.
    for (size_t i = 0; i < text.size() - padding; ++i) {
        const int value = SymbolValue(text[i]);
        if (value < 0) {
            if (text[i] == '=')
                throw FormatError(fmt::format("invalid Base64: padding \"=\" at position {} before the end", i));
            throw FormatError(fmt::format("invalid Base64: character 0x{:02X} at position {} is not in the alphabet",
                                          static_cast<unsigned char>(text[i]), i));
        }
        buffer = (buffer << 6) | static_cast<uint32_t>(value);
        if (i % 4 == 3) {
            out.push_back(static_cast<uint8_t>(buffer >> 16));
            out.push_back(static_cast<uint8_t>(buffer >> 8));
            out.push_back(static_cast<uint8_t>(buffer));
            buffer = 0;
        }
    }
    // Three symbols hold 18 bits, of which the lowest two are dropped: "Zm8=" leaves 0x199BC,
    // which yields 0x66 and 0x6F.
    if (padding == 1) {
        out.push_back(static_cast<uint8_t>(buffer >> 10));
        out.push_back(static_cast<uint8_t>(buffer >> 2));
    } else if (padding == 2) {
        out.push_back(static_cast<uint8_t>(buffer >> 4));
    }
    return out;
}

}  // namespace korvan::crypto
