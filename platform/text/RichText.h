#pragma once
// Rich text: a label's text with style tags, parsed into styled runs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvan::text {

// A piece of text in one style. Colours are 8-bit sRGB, 0xRRGGBBAA; none keeps the label's own.
// A run with `space` > 0 and no text is a gap of that many pixels (a line indent where it stands).
struct TextRun {
    std::u32string text;
    bool bold = false;
    std::optional<uint32_t> color;
    std::optional<uint8_t> alpha;
    int link = -1;       // index into RichText::links, -1 outside links
    float indent = 0;    // pixels at the start of each line that begins in this run
    float space = 0;
};

struct RichText {
    std::vector<TextRun> runs;
    std::vector<std::string> links;  // link ids in order of appearance
    // The text without tags, as drawn.
    std::u32string PlainText() const;
};

// Tags: <b>, <color=#RRGGBB> and <color=#RRGGBBAA>, <alpha=#AA>, <link="id"> (or <link=id>),
// <line-indent=Npx>, <br>, each with its closing tag (</color>, ...; <br> has none), and
// <noparse>: nothing up to </noparse> (or the end when unclosed) is a tag. Tag names are read in
// any letter case. A tag that is unknown, malformed (no closing '>', a bad value) or closes a tag
// that is not open is kept as typed text; nothing after it is lost. "\n" breaks the line.
// Without `richText`, the whole text is plain. Invalid UTF-8 bytes become U+FFFD.
RichText ParseRichText(std::string_view text, bool richText = true);

}  // namespace korvan::text
