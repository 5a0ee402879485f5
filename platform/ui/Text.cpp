/*
 * Measures a string, lays it out in its object's rectangle and turns the glyphs into textured
 * quads. The layout and the preferred sizes are cached and built on first use: Changed() drops
 * them when text or settings change, while a new rectangle size or width is noticed by comparison
 * at the next request. The layout pass asks for the preferred sizes, and Populate() later draws
 * from the cached layout through the shared glyph atlas.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/text/GlyphAtlas.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace korvan::ui {

// A setter that skipped this would leave stale results, since the caches are checked against sizes
// only and not against text or settings.
void Text::Changed() {
    layout_.reset();
    preferredWidth_.reset();
    preferredHeight_.reset();
    SetDirty();
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Changed();
}
void Text::SetFont(std::string family) {
    font_ = std::move(family);
    Changed();
}
void Text::SetFontSize(float size) {
    settings_.fontSize = size;
    Changed();
}
void Text::SetRichText(bool rich) {
    settings_.richText = rich;
    Changed();
}
void Text::SetAlignment(text::HorizontalAlignment horizontal, text::VerticalAlignment vertical) {
    settings_.horizontal = horizontal;
    settings_.vertical = vertical;
    Changed();
}
void Text::SetWrap(bool wrap) {
    settings_.wrap = wrap;
    Changed();
}
void Text::SetOverflow(text::TextOverflow overflow) {
    settings_.overflow = overflow;
    Changed();
}
void Text::SetLineSpacing(float spacing) {
    settings_.lineSpacing = spacing;
    Changed();
}
void Text::SetMargins(text::TextMargins margins) {
    settings_.margins = margins;
    Changed();
}

text::TextLayoutSettings Text::Settings(float width, float height) const {
    text::TextLayoutSettings s = settings_;
    s.family = &text::Fonts::Get(font_.empty() ? text::Fonts::DefaultFamily : std::string_view(font_));
    s.width = width;
    s.height = height;
    s.color = 0xFFFFFFFFu;  // the graphic's colour multiplies at drawing
    return s;
}

const text::TextLayout& Text::Layout() const {
    const Vector2 size = RectOf(GetGameObject()).Size();
    // A resize does not pass through Changed(), so the size is compared here. The returned
    // reference holds until the next rebuild.
    if (!layout_ || size != layoutSize_) {
        layout_ = text::LayoutText(text_, Settings(size.x, size.y));
        layoutSize_ = size;
    }
    return *layout_;
}

std::optional<std::string> Text::LinkAt(Vector2 localPoint) const {
    const Rect r = RectOf(GetGameObject()).GetRect();
    // Turns own space, with y up from the pivot, into layout space, with y down from the top left.
    // For a rectangle starting at x = -50 with its top at 20, the point (-30, 5) becomes (20, 15).
    return Layout().LinkAt(localPoint.x - r.x, r.YMax() - localPoint.y);
}

float Text::PreferredWidth() const {
    if (!preferredWidth_) preferredWidth_ = text::PreferredWidth(text_, Settings(0, 0));
    return *preferredWidth_;
}
// Depends on the current width, so the width has to be settled before a layout asks for heights.
float Text::PreferredHeight() const { return PreferredHeightAt(RectOf(GetGameObject()).Size().x); }
float Text::PreferredHeightAt(float width) const {
    // Holds one result, keyed by the exact width. A group asks for the same width twice in a pass,
    // once to add up and once to place.
    if (!preferredHeight_ || preferredHeight_->first != width)
        preferredHeight_ = std::pair{width, text::PreferredHeight(text_, Settings(width, 0), width)};
    return preferredHeight_->second;
}

void Text::Populate(MeshSink& sink, const Rect& rect, Color32 color) const {
    const text::TextLayout& layout = Layout();
    if (layout.glyphs.empty()) return;
    const float scale = sink.PixelScale();
    text::GlyphAtlas& atlas = UiSystem::Current().Atlas();
    // Glyphs are fetched at their size in real pixels: font size 18 at scale 1.5 gives 27.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(settings_.fontSize * scale)));
    const float atlasSize = static_cast<float>(atlas.PageSize());
    int page = -1;
    for (const auto& glyph : layout.glyphs) {
        const text::AtlasGlyph& placed = atlas.Get(*glyph.face, glyph.glyph, pixelSize);
        // Glyphs without pixels, such as spaces, have already moved the pen in the layout and need
        // no quad.
        if (placed.width == 0 || placed.height == 0) continue;
        // Quads that follow a Begin() share one atlas page, so a change of page begins again; the
        // initial -1 forces this for the first drawn glyph.
        if (placed.page != page) {
            page = placed.page;
            sink.Begin(nullptr, atlas.Page(page), atlas.PageSize());
        }
        // Pen in own space: x from the left, y up from the baseline.
        const float penX = rect.x + glyph.x;
        const float baseline = rect.YMax() - glyph.y;
        // Glyph boxes land on whole pixels so coverage is sampled one to one.
        const float x0 = std::round(penX * scale + placed.left) / scale;
        // Rounding happens in pixels, then goes back to units: baseline 10.3 at scale 2 with top 5
        // is 25.6, rounds to 26 and gives 13.
        const float y1 = std::round(baseline * scale + placed.top) / scale;
        const Vector2 min(x0, y1 - placed.height / scale), max(x0 + placed.width / scale, y1);
        // Atlas rows count from the top but v from the bottom, hence the flip: on a page of 1024,
        // a glyph at y = 0 and 32 high spans v from 0.96875 to 1.
        const Vector2 uv0(placed.x / atlasSize, 1.0f - (placed.y + placed.height) / atlasSize);
        const Vector2 uv1((placed.x + placed.width) / atlasSize, 1.0f - placed.y / atlasSize);
        const uint32_t c = glyph.color;
        // Glyph colours hold red in the top byte and alpha in the lowest. Adding 127 rounds to the
        // nearest step, and a white glyph takes the graphic's colour exactly: (255 * 200 + 127) /
        // 255 = 200.
        const Color32 tint{static_cast<uint8_t>((((c >> 24) & 0xFF) * color.r + 127) / 255),
                           static_cast<uint8_t>((((c >> 16) & 0xFF) * color.g + 127) / 255),
                           static_cast<uint8_t>((((c >> 8) & 0xFF) * color.b + 127) / 255),
                           static_cast<uint8_t>(((c & 0xFF) * color.a + 127) / 255)};
        sink.Quad(min, max, uv0, uv1, tint);
    }
}

}  // namespace korvan::ui
