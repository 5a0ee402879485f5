/*
 * Converts UTF-8 text to joined Arabic letter forms with fribidi, either left in logical order or
 * rearranged for display with brackets mirrored. Both public functions filter diacritics and
 * digits in Prepare, cut the text at its line breaks with ByLine, shape each line as a
 * right-to-left paragraph and convert the result back to UTF-8. Reordering uses the types and
 * levels that shaping leaves behind, so ShapeLine has to run before ToDisplayOrder.
 */
#include "platform/l10n/ArabicShaper.h"

#include <new>
#include <vector>

#include <fribidi.h>

#include "platform/l10n/Unicode.h"

namespace korvan::l10n {
namespace {

bool IsArabicDiacritic(char32_t c) {
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 ||
           (c >= 0x06EA && c <= 0x06ED);
}

std::u32string Prepare(std::string_view text, const ArabicShaperOptions& options) {
    std::u32string out;
    for (char32_t c : Utf8ToUtf32(text)) {
        if (options.DropDiacritics && IsArabicDiacritic(c)) continue;
        // Maps by offset, so '5' becomes U+0665. This has to precede the bidi analysis, because
        // Arabic-Indic digits have a different bidi type from Western ones.
        if (!options.KeepWesternDigits && c >= U'0' && c <= U'9') c = 0x0660 + (c - U'0');
        out.push_back(c);
    }
    return out;
}

// One line analysed for a right-to-left paragraph: bidi types, levels, shaped characters.
// The second letter of a ligature is left by fribidi as a fill character; it is dropped here
// together with its entries so that the arrays stay parallel.
struct ShapedLine {
    std::vector<FriBidiChar> chars;
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiLevel> levels;
    // Fribidi receives this by address and stores the resolved direction in it, which
    // ToDisplayOrder then passes on.
    FriBidiParType direction = FRIBIDI_PAR_RTL;
};

// `mirror` swaps brackets and the like in right-to-left runs, which only display order wants.
ShapedLine ShapeLine(const std::u32string& line, bool mirror) {
    ShapedLine shaped;
    const auto length = static_cast<FriBidiStrIndex>(line.size());
    shaped.chars.assign(line.begin(), line.end());
    shaped.types.resize(line.size());
    shaped.levels.resize(line.size());
    if (line.empty()) return shaped;

    std::vector<FriBidiBracketType> brackets(line.size());
    std::vector<FriBidiArabicProp> joining(line.size());
    fribidi_get_bidi_types(shaped.chars.data(), length, shaped.types.data());
    fribidi_get_bracket_types(shaped.chars.data(), length, shaped.types.data(), brackets.data());
    // Both fribidi steps below return 0 only when they run out of memory.
    if (fribidi_get_par_embedding_levels_ex(shaped.types.data(), brackets.data(), length, &shaped.direction,
                                            shaped.levels.data()) == 0)
        throw std::bad_alloc();
    fribidi_get_joining_types(shaped.chars.data(), length, joining.data());
    // The order is fixed: joining holds each letter's own joining type until this call turns it
    // into the form its neighbours demand, and fribidi_shape then picks characters from that.
    fribidi_join_arabic(shaped.types.data(), length, shaped.levels.data(), joining.data());
    fribidi_shape((mirror ? FRIBIDI_FLAG_SHAPE_MIRRORING : 0) | FRIBIDI_FLAGS_ARABIC, shaped.levels.data(), length,
                  joining.data(), shaped.chars.data());

    size_t kept = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        // A fill character that was already in the input is kept. For lam followed by alef,
        // shaping leaves a ligature and a fill, and the two entries shrink to one. Copying in
        // place works because kept never passes i.
        if (shaped.chars[i] == FRIBIDI_CHAR_FILL && line[i] != FRIBIDI_CHAR_FILL) continue;
        shaped.chars[kept] = shaped.chars[i];
        shaped.types[kept] = shaped.types[i];
        shaped.levels[kept] = shaped.levels[i];
        ++kept;
    }
    shaped.chars.resize(kept);
    shaped.types.resize(kept);
    shaped.levels.resize(kept);
    return shaped;
}

// Takes the line by value because fribidi reorders the characters and levels in place.
std::u32string ToDisplayOrder(ShapedLine shaped) {
    if (shaped.chars.empty()) return {};
    const auto length = static_cast<FriBidiStrIndex>(shaped.chars.size());
    if (fribidi_reorder_line(FRIBIDI_FLAG_REORDER_NSM, shaped.types.data(), length, 0, shaped.direction,
                             shaped.levels.data(), shaped.chars.data(), nullptr) == 0)
        throw std::bad_alloc();
    return std::u32string(shaped.chars.begin(), shaped.chars.end());
}

// Calls `perLine` for every line of `text` and appends its result, keeping the breaks.
template <typename PerLine>
std::u32string ByLine(const std::u32string& text, PerLine perLine) {
    std::u32string out;
    size_t start = 0;
    // The <= lets empty text, and text that ends in a break, yield one last empty line: "a\n"
    // calls perLine with "a" and then with "".
    while (start <= text.size()) {
        const auto end = text.find_first_of(U"\r\n", start);
        out += perLine(text.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start));
        if (end == std::u32string::npos) break;
        size_t next = end + 1;
        // A carriage return and line feed count as one break: in "a\r\nb" the break is copied as
        // two characters and the next line starts at index 3.
        if (text[end] == U'\r' && next < text.size() && text[next] == U'\n') ++next;
        out.append(text, end, next - end);
        start = next;
    }
    return out;
}

}  // namespace

std::string ShapeArabic(std::string_view text, const ArabicShaperOptions& options) {
    const auto shaped = ByLine(Prepare(text, options), [](const std::u32string& line) {
        auto result = ShapeLine(line, false);
        return std::u32string(result.chars.begin(), result.chars.end());
    });
    return Utf32ToUtf8(shaped);
}

std::string ReshapeForDisplay(std::string_view text, const ArabicShaperOptions& options) {
    const auto display =
        ByLine(Prepare(text, options), [](const std::u32string& line) { return ToDisplayOrder(ShapeLine(line, true)); });
    return Utf32ToUtf8(display);
}

}  // namespace korvan::l10n
