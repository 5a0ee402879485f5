#pragma once
// Text checks, encodings and display preparation used across the runtime. Texts are UTF-8;
// byte results (Base64, Base32 decoding) come back in a std::string. Pure, any thread.

#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace korvan {

struct StringExtensions {
    static bool IsNotNullOrEmpty(std::string_view text) { return !text.empty(); }
    // True when the text holds a character that is not Unicode white space.
    static bool IsNotNullOrWhiteSpace(std::string_view text);

    // Standard Base64 of the text's bytes, and back. FromBase64 reads spaces as "+" and fails with
    // crypto::FormatError on anything else that is not Base64.
    static std::string ToBase64(std::string_view text);
    static std::string FromBase64(std::string_view text);

    // The app's Base32 of the text's bytes, and back (see Base32).
    static std::string ToBase32(std::string_view text);
    static std::string FromBase32(std::string_view text);

    // Every character this platform forbids in file names (NUL and "/") replaced by `replace`.
    static std::string ReplaceInvalidFileNameChars(std::string_view text, char replace = '-');

    // Everything before the first "?"; blank text comes back unchanged.
    static std::string TrimUriQuery(std::string_view value);

    // Text with Arabic letters (U+0600-U+06FF, U+FB50-U+FDFF, U+FE70-U+FEFF) reshaped and put
    // into display order for a left-to-right renderer, without diacritics and with Western digits
    // (see l10n::ReshapeForDisplay). Text without Arabic comes back unchanged. Text with line
    // breaks is cut at every "\n" and every "\r" (so "\r\n" leaves an empty line between them);
    // each line is reshaped when it holds Arabic, and every line, the last too, ends with "\n".
    static std::string ToRTLFixedString(std::string_view text);

    // The app's Base32: the bytes as one bit stream, least significant bit of the first byte
    // first, cut into 5-bit groups (first bit lowest), the last group filled with zero bits,
    // each group written as its symbol of Alphabet. No padding: n bytes give ceil(8n / 5)
    // symbols. Names of cached and stored files are made with it, so the alphabet never changes.
    struct Base32 {
        static constexpr std::string_view Alphabet = "LBFJNATRU68DWCMG5K4QSV79PY2EXZH3";

        static std::string ToBase32String(crypto::ByteView bytes);
        // floor(5 x length / 8) bytes, read in any letter case; bits left over at the end are
        // dropped, so texts of 0 and 1 symbols give no bytes. A character outside the alphabet
        // fails with crypto::FormatError naming it and its position.
        static crypto::Bytes FromBase32String(std::string_view text);
    };
};

}  // namespace korvan
