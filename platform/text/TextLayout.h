#pragma once
// Laying out styled text in a box: shaping per run, line breaking, alignment, overflow, links.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/Font.h"
#include "platform/text/RichText.h"

namespace korvan::text {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };
// What happens to lines below the box: drawn anyway, left out, or left out with "…" ending the
// last line that fits.
enum class TextOverflow { Overflow, Truncate, Ellipsis };

struct TextMargins {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// How to lay out one text. Lengths are in the caller's units (canvas units for the UI); glyphs
// are shaped at `fontSize` of them.
struct TextLayoutSettings {
    const FontFamily* family = nullptr;  // none: the default family
    float fontSize = 36;
    float width = 0;                     // the box; 0 or less: no limit (and no wrapping)
    float height = 0;                    // 0 or less: no limit
    bool wrap = true;                    // break lines at the box's width
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    TextOverflow overflow = TextOverflow::Overflow;
    float lineSpacing = 1;               // multiplies the font's line height
    TextMargins margins;                 // inside the box
    uint32_t color = 0xFFFFFFFFu;        // 0xRRGGBBAA for text without a colour tag
    bool richText = true;                // parse tags
};

// A glyph placed on its line. x and y are the pen on the baseline, measured from the box's top
// left corner with y growing downwards.
struct PlacedGlyph {
    const FontFace* face = nullptr;
    uint32_t glyph = 0;
    float x = 0, y = 0;
    float size = 0;
    uint32_t color = 0xFFFFFFFFu;
    int link = -1;
    uint32_t character = 0;  // index in the plain text
};

struct TextLine {
    float top = 0, baseline = 0, height = 0;
    float left = 0, width = 0;
    size_t firstGlyph = 0, glyphEnd = 0;
};

// A box around the characters of one link on one line (y down from the box's top).
struct LinkBox {
    int link = -1;
    float left = 0, top = 0, right = 0, bottom = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    std::vector<std::string> links;
    std::vector<LinkBox> linkBoxes;
    float contentWidth = 0;   // the widest line
    float contentHeight = 0;  // all lines, overflowing ones included
    bool truncated = false;   // lines or characters were left out

    // The id of the link whose box holds the point (box coordinates, y down), if any.
    std::optional<std::string> LinkAt(float x, float y) const;
};

TextLayout LayoutText(const RichText& text, const TextLayoutSettings& settings);
TextLayout LayoutText(std::string_view text, const TextLayoutSettings& settings);

// The width the text needs without wrapping, and the height it needs at `width` (margins
// included).
float PreferredWidth(std::string_view text, const TextLayoutSettings& settings);
float PreferredHeight(std::string_view text, const TextLayoutSettings& settings, float width);

// Whether the first character with a strong direction is right to left.
bool StartsRightToLeft(std::u32string_view text);

}  // namespace korvan::text
