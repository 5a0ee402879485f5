/*
 * Turns styled runs into placed glyphs, lines and link boxes. Runs are shaped into one list of
 * items per hard line; those lists are broken into lines by width, lines that do not fit the
 * height are cut if the settings ask for it, and the rest are aligned and walked with a pen that
 * emits glyphs. The measuring functions take the same path with limits lifted. y grows downwards.
 * Shaping and breaking work in buffers kept per thread between calls, and the item pointers held
 * there are good only until the next layout on that thread.
 */
#include "platform/text/TextLayout.h"

#include <fribidi.h>

#include <algorithm>
#include <cmath>
#include <span>

namespace korvan::text {
namespace {

// One shaped glyph, or a gap, before it is placed on a line.
struct Item {
    const FontFace* face = nullptr;  // none for a gap
    uint32_t glyph = 0;
    float advance = 0;
    float xOffset = 0, yOffset = 0;
    // Index into the whole text without tags, counted over all runs and line breaks.
    uint32_t character = 0;
    char32_t code = 0;
    int run = -1;
};

// A no-break space is not listed, so it neither ends a line nor is trimmed from one.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }
bool BreaksAfter(char32_t c) { return IsSpace(c) || c == U'-' || c == U'\u2010' || c == U'\u00AD'; }

const FontFace& FaceFor(const FontFamily& family, bool bold, char32_t c) {
    const FontFace& primary = family.Face(bold);
    // Without fallbacks a missing character draws as the primary face's notdef anyway.
    if (family.fallbacks.empty() || IsSpace(c) || primary.HasCharacter(c)) return primary;
    for (auto& fallback : family.fallbacks)
        if (fallback && fallback->HasCharacter(c)) return *fallback;
    return primary;  // its notdef glyph
}

// Shapes every run into items, one list per hard line.
// `paragraphs` keeps its storage between calls; its used part is [0, count).
size_t Shape(const RichText& text, const FontFamily& family, float size, std::vector<ShapedGlyph>& scratch,
             std::vector<std::vector<Item>>& paragraphs) {
    size_t count = 1;
    auto next = [&]() -> std::vector<Item>& {
        // Grows the outer list only when needed; clear() keeps the capacity of the list it
        // empties. Growing can move the lists, so `current` must be taken anew after each line
        // break.
        if (paragraphs.size() < count) paragraphs.emplace_back();
        paragraphs[count - 1].clear();
        return paragraphs[count - 1];
    };
    std::vector<Item>* current = &next();
    uint32_t character = 0;
    for (size_t r = 0; r < text.runs.size(); ++r) {
        const TextRun& run = text.runs[r];
        if (run.space > 0 && run.text.empty()) {
            Item gap;
            gap.advance = run.space;
            gap.character = character;
            gap.run = static_cast<int>(r);
            current->push_back(gap);
            continue;
        }
        const std::u32string& s = run.text;
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] == U'\n' || s[i] == U'\r') {
                // "\r\n" is one break but two characters; both are counted so that later indices
                // still match the text.
                if (s[i] == U'\r' && i + 1 < s.size() && s[i + 1] == U'\n') {
                    ++i;
                    ++character;
                }
                ++count;
                current = &next();
                ++i;
                ++character;
                continue;
            }
            // A segment of one face, up to the next line break. A family without fallbacks has
            // one face for every character.
            const FontFace& face = FaceFor(family, run.bold, s[i]);
            size_t j = i + 1;
            if (family.fallbacks.empty()) {
                while (j < s.size() && s[j] != U'\n' && s[j] != U'\r') ++j;
            } else {
                while (j < s.size() && s[j] != U'\n' && s[j] != U'\r' && &FaceFor(family, run.bold, s[j]) == &face)
                    ++j;
            }
            scratch.clear();
            face.Shape(std::u32string_view(s).substr(i, j - i), size, scratch);
            // Filled in place, field by field: building each item on the stack and copying it
            // in stalls on the partial stores.
            const size_t first = current->size();
            current->resize(first + scratch.size());
            Item* out = current->data() + first;
            const size_t last = j - i - 1;
            for (const ShapedGlyph& g : scratch) {
                out->face = &face;
                out->glyph = g.glyph;
                out->advance = g.advance;
                out->xOffset = g.xOffset;
                out->yOffset = g.yOffset;
                // Clusters count from the segment's start. In "ab\ncd" the second segment starts
                // with `character` at 3, so its 'd', at cluster 1, gets 4. The limit below keeps
                // the lookup inside the segment.
                out->character = character + g.cluster;
                out->code = s[i + std::min<size_t>(g.cluster, last)];
                out->run = static_cast<int>(r);
                ++out;
            }
            character += static_cast<uint32_t>(j - i);
            i = j;
        }
    }
    return count;
}

// A line may start at `b` when b is the paragraph's start or follows a space or hyphen.
bool CanStart(const std::vector<Item>& items, size_t b) {
    // The end of the list also counts as a break. A gap has no character to break after, so inside
    // the list no line is allowed to start right behind one.
    return b == 0 || b >= items.size() || (items[b - 1].face && BreaksAfter(items[b - 1].code));
}

// The drawn width of items [s, e): spaces at either end do not count.
float Width(const std::vector<Item>& items, size_t s, size_t e) {
    while (e > s && items[e - 1].face && IsSpace(items[e - 1].code)) --e;
    while (s < e && items[s].face && IsSpace(items[s].code) && s > 0) ++s;
    // Spaces at the very start of the paragraph do count, as the loop above needs s > 0. A range
    // of spaces alone measures 0.
    float w = 0;
    for (size_t i = s; i < e; ++i) w += items[i].advance;
    return w;
}

// A line starting inside a line-indent span starts with the indent, unless it starts with the
// span's own gap.
float LineIndent(const std::vector<Item>& items, size_t s, const TextRun* runs) {
    // A leading gap has no face and gives 0, since its own advance already is the indent; adding
    // both would double it. Wrapped lines of the span start with a glyph and get the run's indent
    // here.
    if (s >= items.size() || items[s].run < 0 || !items[s].face) return 0;
    return runs[items[s].run].indent;
}

struct Range {
    size_t start, end;
};

// Both break functions append the lines of one paragraph to `lines`.
void BreakLeftToRight(const std::vector<Item>& items, float avail, const TextRun* runs, bool limited,
                      std::vector<Range>& lines) {
    size_t s = 0;
    const size_t n = items.size();
    if (n == 0) {
        // A blank line still makes a line, so it takes up height.
        lines.push_back({0, 0});
        return;
    }
    while (s < n) {
        const float indent = LineIndent(items, s, runs);
        if (!limited) {
            lines.push_back({s, n});
            break;
        }
        size_t best = 0;
        float w = indent;
        size_t fits = s;  // items [s, fits) fit
        for (size_t e = s; e < n; ++e) {
            w += items[e].advance;
            const bool space = items[e].face && IsSpace(items[e].code);
            // Spaces may hang over the edge, as Width leaves them out at the end. The tolerance
            // absorbs rounding in the summed advances.
            if (w > avail + 1e-3f && !space) break;
            fits = e + 1;
            if (CanStart(items, e + 1)) best = e + 1;
        }
        // Takes the rest if it fits, else the last allowed break, else cuts inside the word; s + 1
        // moves past an item wider than the line, or the loop would not end. With "aa bb" at 10
        // per glyph and 45 available, four items fit, but the break is after the space: [0, 3),
        // then [3, 5).
        size_t e = fits >= n ? n : (best > s ? best : std::max(fits, s + 1));
        lines.push_back({s, e});
        s = e;
    }
}

// Right-to-left paragraphs in display order: the top line holds the text's end (its beginning
// in reading order), so lines are filled from the end.
void BreakRightToLeft(const std::vector<Item>& items, float avail, bool limited, std::vector<Range>& lines) {
    const size_t n = items.size();
    if (n == 0 || !limited) {
        lines.push_back({0, n});
        return;
    }
    size_t e = n;
    while (e > 0) {
        size_t best = e;
        size_t fits = e;
        float w = 0;
        for (size_t s = e; s-- > 0;) {
            w += items[s].advance;
            const bool space = items[s].face && IsSpace(items[s].code);
            if (w > avail + 1e-3f && !space) break;
            fits = s;
            if (CanStart(items, s)) best = s;
        }
        // The mirror of the left-to-right choice, with e - 1 as the step that keeps the loop
        // moving. Five items of 10, the third a space, at 45 available give [3, 5) as the top line
        // and [0, 3) below it.
        size_t s = fits == 0 ? 0 : (best < e ? best : std::min(fits, e - 1));
        lines.push_back({s, e});
        e = s;
    }
}

}  // namespace

namespace {

// The direction of the first strong character from `c`, if it has one. Plain ASCII letters are
// left to right and other ASCII characters are not strong, so only the rest asks the bidi tables.
std::optional<bool> StrongDirection(char32_t c) {
    if (c < 0x80) {
        if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) return false;
        return std::nullopt;
    }
    const FriBidiCharType type = fribidi_get_bidi_type(static_cast<FriBidiChar>(c));
    if (FRIBIDI_IS_STRONG(type)) return FRIBIDI_IS_RTL(type);
    return std::nullopt;
}

// One direction for the whole text, taken from the first strong character in its runs; digits and
// punctuation are passed over, and a text without strong characters counts as left to right.
bool StartsRightToLeft(const RichText& text) {
    for (auto& run : text.runs)
        for (char32_t c : run.text)
            if (auto rtl = StrongDirection(c)) return *rtl;
    return false;
}

}  // namespace

bool StartsRightToLeft(std::u32string_view text) {
    for (char32_t c : text)
        if (auto rtl = StrongDirection(c)) return *rtl;
    return false;
}

std::optional<std::string> TextLayout::LinkAt(float x, float y) const {
    // Boxes are half-open, so a point where two of them touch side by side belongs to the right
    // one.
    for (auto& box : linkBoxes)
        if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) return links[static_cast<size_t>(box.link)];
    return std::nullopt;
}

TextLayout LayoutText(const RichText& text, const TextLayoutSettings& settings) {
    const FontFamily& family = settings.family ? *settings.family : Fonts::Get();
    const FontFace& primary = *family.regular;
    const float size = settings.fontSize;
    // Taken from the regular face alone, so bold or fallback glyphs do not change the spacing.
    const float lineHeight = (primary.Ascent() + primary.Descent() + primary.LineGap()) * size * settings.lineSpacing;
    const float availWidth = settings.width - settings.margins.left - settings.margins.right;
    const float availHeight = settings.height - settings.margins.top - settings.margins.bottom;
    const bool limited = settings.wrap && settings.width > 0;

    thread_local std::vector<ShapedGlyph> scratch;
    thread_local std::vector<std::vector<Item>> storage;
    const size_t paragraphCount = Shape(text, family, size, scratch, storage);
    const std::span<const std::vector<Item>> paragraphs(storage.data(), paragraphCount);
    const bool rtl = StartsRightToLeft(text);

    TextLayout layout;
    layout.links = text.links;

    // Lines as item ranges of their paragraph.
    struct PendingLine {
        const std::vector<Item>* items;
        Range range;
    };
    thread_local std::vector<PendingLine> pending;
    thread_local std::vector<Range> ranges;
    pending.clear();
    size_t itemCount = 0;
    for (auto& items : paragraphs) itemCount += items.size();
    layout.glyphs.reserve(itemCount + 1);
    for (auto& items : paragraphs) {
        ranges.clear();
        if (rtl) BreakRightToLeft(items, availWidth, limited, ranges);
        else BreakLeftToRight(items, availWidth, text.runs.data(), limited, ranges);
        for (const Range& range : ranges) pending.push_back({&items, range});
    }

    size_t keep = pending.size();
    if (settings.overflow != TextOverflow::Overflow && settings.height > 0) {
        size_t fit = 0;
        while (fit < pending.size() && (fit + 1) * lineHeight <= availHeight + 1e-3f) ++fit;
        if (fit < keep) {
            keep = fit;
            layout.truncated = true;
        }
    }
    layout.contentHeight = pending.size() * lineHeight;
    const float shownHeight = keep * lineHeight;
    float top = settings.margins.top;
    if (settings.height > 0 && settings.vertical != VerticalAlignment::Top) {
        // Negative when overflowing text is taller than its box: 48 of content in 30 gives -18, so
        // Middle starts 9 above the top and the excess is split evenly.
        const float room = availHeight - (settings.overflow == TextOverflow::Overflow ? layout.contentHeight : shownHeight);
        top += settings.vertical == VerticalAlignment::Middle ? room * 0.5f : room;
    }

    for (size_t k = 0; k < keep; ++k) {
        const auto& items = *pending[k].items;
        Range range = pending[k].range;
        const float indent = rtl ? 0.0f : LineIndent(items, range.start, text.runs.data());
        const bool lastShown = k + 1 == keep;
        bool ellipsis = false;
        float width = Width(items, range.start, range.end) + indent;
        std::vector<ShapedGlyph> dots;
        const FontFace* dotsFace = nullptr;
        // Dots are due on the last shown line when lines were cut, and on a line too wide for the
        // box, as can happen with wrapping off.
        if (settings.overflow == TextOverflow::Ellipsis &&
            ((lastShown && keep < pending.size()) || (settings.width > 0 && width > availWidth + 1e-3f))) {
            const Item* styleFrom = range.end > range.start ? &items[range.end - 1] : nullptr;
            const bool bold = styleFrom && styleFrom->run >= 0 && text.runs[styleFrom->run].bold;
            dotsFace = &FaceFor(family, bold, U'\u2026');
            dotsFace->Shape(U"\u2026", size, dots);
            float dotsWidth = 0;
            for (auto& d : dots) dotsWidth += d.advance;
            // Drops items from the end until the dots fit, down to none if need be; then trailing
            // spaces go too, so the dots follow the last word directly.
            while (range.end > range.start && Width(items, range.start, range.end) + indent + dotsWidth > availWidth + 1e-3f)
                --range.end;
            while (range.end > range.start && items[range.end - 1].face && IsSpace(items[range.end - 1].code)) --range.end;
            width = Width(items, range.start, range.end) + indent + dotsWidth;
            ellipsis = true;
            layout.truncated = true;
        }

        TextLine line;
        line.top = top + k * lineHeight;
        line.height = lineHeight;
        line.baseline = line.top + primary.Ascent() * size;
        line.width = width;
        // With a width of 200, margins of 10 and a line of 100, room is 80: Left starts at 10,
        // Center at 50 and the remaining case at 90. Without a width there is nothing to align in,
        // and lines start at the left margin.
        const float room = settings.width > 0 ? availWidth - width : 0;
        line.left = settings.margins.left +
                    (settings.horizontal == HorizontalAlignment::Left ? 0
                     : settings.horizontal == HorizontalAlignment::Center ? room * 0.5f
                                                                          : room);
        line.firstGlyph = layout.glyphs.size();
        float pen = line.left + indent;
        // Spaces a right-to-left line begins with (its reading end) take no room.
        size_t from = range.start;
        if (rtl) while (from < range.end && items[from].face && IsSpace(items[from].code)) ++from;
        // The link whose box is open, -1 for none. Neighbouring items of one link share a box, and
        // a link that wraps gets a new box on the next line.
        int boxLink = -1;
        float boxStart = 0;
        auto closeBox = [&](float at) {
            if (boxLink >= 0) layout.linkBoxes.push_back({boxLink, boxStart, line.top, at, line.top + line.height});
            boxLink = -1;
        };
        for (size_t i = from; i < range.end; ++i) {
            const Item& item = items[i];
            const TextRun* run = item.run >= 0 ? &text.runs[item.run] : nullptr;
            const int link = run ? run->link : -1;
            if (link != boxLink) {
                closeBox(pen);
                if (link >= 0) {
                    boxLink = link;
                    boxStart = pen;
                }
            }
            if (item.face) {
                uint32_t color = run && run->color ? *run->color : settings.color;
                // Alpha replaces the colour's own, whichever tag came first: 0xFF8000FF with
                // <alpha=#80> becomes 0xFF800080.
                if (run && run->alpha) color = (color & 0xFFFFFF00u) | *run->alpha;
                layout.glyphs.push_back(PlacedGlyph{item.face, item.glyph, pen + item.xOffset, line.baseline - item.yOffset,
                                                    size, color, link, item.character});
            }
            pen += item.advance;
        }
        // Needed for a link that runs to the end of the line. Closing before the dots keeps them
        // out of its box.
        closeBox(pen);
        if (ellipsis) {
            // Looked up again because trimming may have moved the end: the dots take the colour of
            // the last item kept, or the default when none is left.
            const Item* styleFrom = range.end > range.start ? &items[range.end - 1] : nullptr;
            const TextRun* run = styleFrom && styleFrom->run >= 0 ? &text.runs[styleFrom->run] : nullptr;
            uint32_t color = run && run->color ? *run->color : settings.color;
            if (run && run->alpha) color = (color & 0xFFFFFF00u) | *run->alpha;
            for (auto& d : dots) {
                layout.glyphs.push_back(PlacedGlyph{dotsFace, d.glyph, pen + d.xOffset, line.baseline, size, color, -1,
                                                    styleFrom ? styleFrom->character : 0});
                pen += d.advance;
            }
        }
        line.glyphEnd = layout.glyphs.size();
        layout.contentWidth = std::max(layout.contentWidth, line.width);
        layout.lines.push_back(line);
    }
    return layout;
}

TextLayout LayoutText(std::string_view text, const TextLayoutSettings& settings) {
    return LayoutText(ParseRichText(text, settings.richText), settings);
}

float PreferredWidth(std::string_view text, const TextLayoutSettings& settings) {
    TextLayoutSettings unlimited = settings;
    // Zero width turns off wrapping and the width check, so the result is the widest hard line
    // plus margins.
    unlimited.width = 0;
    unlimited.height = 0;
    unlimited.overflow = TextOverflow::Overflow;
    auto layout = LayoutText(text, unlimited);
    return layout.contentWidth + settings.margins.left + settings.margins.right;
}

float PreferredHeight(std::string_view text, const TextLayoutSettings& settings, float width) {
    TextLayoutSettings at = settings;
    // `width` includes the margins, which LayoutText takes off before wrapping. Zero height with
    // Overflow keeps lines from being cut.
    at.width = width;
    at.height = 0;
    at.overflow = TextOverflow::Overflow;
    auto layout = LayoutText(text, at);
    return layout.contentHeight + settings.margins.top + settings.margins.bottom;
}

}  // namespace korvan::text
