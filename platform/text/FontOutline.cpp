/*
 * Opens fonts from bytes in memory and turns their glyphs into closed polygons in em units.
 * Font::Glyph finds a glyph index and returns a cached outline, which Load makes on first need.
 * There FreeType walks the outline and calls MoveTo, LineTo, ConicTo and CubicTo, which share one
 * OutlineBuilder and replace curves by short segments; Load then removes degenerate contours and
 * settles the winding. FontTable holds loaded fonts by name in a single map without a lock.
 */
#include "platform/text/FontOutline.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace korvan::text {

namespace {

// Segments per curve: enough for letters a few metres high to look round, few enough that a
// glyph stays a few dozen points.
constexpr int kConicSteps = 4;
constexpr int kCubicSteps = 6;

// State handed to the callbacks through FreeType's `user` pointer. `last` is where the pen stands,
// the start of the next segment or curve. Add writes to the newest contour, so a MoveTo must come
// first, as FreeType does for each contour.
struct OutlineBuilder {
    std::vector<std::vector<Vector2>>* contours;
    float scale;  // font units to em
    Vector2 last{0.0f};

    Vector2 ToEm(const FT_Vector* v) const { return Vector2(static_cast<float>(v->x), static_cast<float>(v->y)) * scale; }
    void Add(Vector2 p) {
        auto& contour = contours->back();
        // Skips a point equal to the one before it, which would make an edge of no length.
        if (contour.empty() || contour.back() != p) contour.push_back(p);
        last = p;
    }
};

int MoveTo(const FT_Vector* to, void* user) {
    auto& b = *static_cast<OutlineBuilder*>(user);
    b.contours->emplace_back();
    b.Add(b.ToEm(to));
    // Zero tells FT_Outline_Decompose to carry on; another value would stop it.
    return 0;
}
int LineTo(const FT_Vector* to, void* user) {
    auto& b = *static_cast<OutlineBuilder*>(user);
    b.Add(b.ToEm(to));
    return 0;
}
// Samples the quadratic curve at equal steps of t. The start point is already in the contour, so i
// begins at 1, and the last step has t = 1 and lands exactly on `to`. From (0,0) by control
// (0.5,1) to (1,0), step 2 gives (0.5,0.5).
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto& b = *static_cast<OutlineBuilder*>(user);
    const Vector2 p0 = b.last, p1 = b.ToEm(control), p2 = b.ToEm(to);
    for (int i = 1; i <= kConicSteps; ++i) {
        const float t = static_cast<float>(i) / kConicSteps, u = 1 - t;
        b.Add(u * u * p0 + 2 * u * t * p1 + t * t * p2);
    }
    return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto& b = *static_cast<OutlineBuilder*>(user);
    // Copied before the loop because Add moves `last` with each sample, while the formula needs
    // the curve's fixed start.
    const Vector2 p0 = b.last, p1 = b.ToEm(c1), p2 = b.ToEm(c2), p3 = b.ToEm(to);
    for (int i = 1; i <= kCubicSteps; ++i) {
        const float t = static_cast<float>(i) / kCubicSteps, u = 1 - t;
        b.Add(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
    }
    return 0;
}

// Shoelace sum over the closed ring, the modulo joining last point to first. It is positive for
// counter-clockwise contours with y up: (0,0), (1,0), (0,1) gives 0.5.
float SignedArea(const std::vector<Vector2>& contour) {
    float area = 0;
    for (size_t i = 0, n = contour.size(); i < n; ++i) {
        const Vector2& a = contour[i];
        const Vector2& b = contour[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

}  // namespace

struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // FromBytes can give up with only part of this made, hence the checks. The face goes first
    // because closing the library also discards faces still open in it.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// Defined here, where Face is a complete type, as unique_ptr needs to delete it. Members are
// destroyed in reverse order, so face_ closes while bytes_ still exists; keep bytes_ declared
// before it.
Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> bytes) {
    if (bytes.empty()) return nullptr;
    std::shared_ptr<Font> font(new Font());
    font->bytes_ = std::move(bytes);
    font->face_ = std::make_unique<Face>();
    if (FT_Init_FreeType(&font->face_->library) != 0) return nullptr;
    // FreeType reads the face from the bytes in place: they live as long as the font.
    if (FT_New_Memory_Face(font->face_->library, font->bytes_.data(), static_cast<FT_Long>(font->bytes_.size()), 0,
                           &font->face_->face) != 0)
        return nullptr;
    FT_Face face = font->face_->face;
    // Fonts with bitmaps alone have no outlines to give, and a zero em would break the divisions
    // here, in Load and in Kerning.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return nullptr;
    const float em = static_cast<float>(face->units_per_EM);
    font->family_ = face->family_name ? face->family_name : "";
    font->ascender_ = static_cast<float>(face->ascender) / em;
    font->descender_ = static_cast<float>(face->descender) / em;
    font->lineHeight_ = static_cast<float>(face->height) / em;
    font->hasKerning_ = FT_HAS_KERNING(face);
    return font;
}

// Two caches work in turn, code point to glyph index and index to outline. Code points the font
// lacks all map to index 0 and so share one outline. Entries are not removed or replaced, which
// keeps returned references valid.
const GlyphOutline& Font::Glyph(char32_t codePoint) {
    auto index = indices_.find(codePoint);
    if (index == indices_.end())
        index = indices_.emplace(codePoint, FT_Get_Char_Index(face_->face, static_cast<FT_ULong>(codePoint))).first;
    auto& slot = glyphs_[index->second];
    if (!slot) slot = std::make_unique<GlyphOutline>(Load(index->second));
    return *slot;
}

// Unscaled kerning comes in font units: -100 with 2000 units per em returns -0.05.
float Font::Kerning(char32_t left, char32_t right) {
    if (!hasKerning_) return 0;
    FT_Vector delta{};
    if (FT_Get_Kerning(face_->face, FT_Get_Char_Index(face_->face, left), FT_Get_Char_Index(face_->face, right),
                       FT_KERNING_UNSCALED, &delta) != 0)
        return 0;
    return static_cast<float>(delta.x) / static_cast<float>(face_->face->units_per_EM);
}

GlyphOutline Font::Load(unsigned glyphIndex) const {
    GlyphOutline glyph;
    FT_Face face = face_->face;
    const float scale = 1.0f / static_cast<float>(face->units_per_EM);
    // Without scaling, FreeType leaves the points and the advance in font units, so one factor
    // converts both. A failed load yields an empty outline, which Glyph caches like any other.
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return glyph;
    glyph.Advance = static_cast<float>(face->glyph->advance.x) * scale;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return glyph;
    FT_Outline& outline = face->glyph->outline;
    OutlineBuilder builder{&glyph.Contours, scale};
    const FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    // A walk that stops midway leaves partial contours; they are dropped, and the advance is kept.
    if (FT_Outline_Decompose(&outline, &funcs, &builder) != 0) {
        glyph.Contours.clear();
        return glyph;
    }
    // TrueType fills clockwise outer contours; turn them so that outer contours run counter-clockwise.
    const bool flip = FT_Outline_Get_Orientation(&outline) == FT_ORIENTATION_TRUETYPE;
    // The walk ends each contour back at its start, and the repeated point is removed because
    // users of the contour close the ring themselves. This comes before the size test: a triangle
    // arrives as 4 points and passes with 3.
    std::erase_if(glyph.Contours, [](std::vector<Vector2>& contour) {
        if (contour.size() > 1 && contour.front() == contour.back()) contour.pop_back();
        return contour.size() < 3 || SignedArea(contour) == 0.0f;
    });
    // Reversing holes together with outer contours keeps the two opposed.
    if (flip)
        for (auto& contour : glyph.Contours) std::reverse(contour.begin(), contour.end());
    return glyph;
}

// Allocated once and not freed, so the table can still be used while other statics are destroyed
// at exit.
std::unordered_map<std::string, std::shared_ptr<Font>>& FontTable::Fonts() {
    static auto* fonts = new std::unordered_map<std::string, std::shared_ptr<Font>>();
    return *fonts;
}

// The caller shares ownership, so a font in use outlives Remove, Clear or a replacement.
std::shared_ptr<Font> FontTable::Find(const std::string& name) {
    auto found = Fonts().find(name);
    return found == Fonts().end() ? nullptr : found->second;
}

void FontTable::Add(const std::string& name, std::shared_ptr<Font> font) { Fonts()[name] = std::move(font); }
void FontTable::Remove(const std::string& name) { Fonts().erase(name); }
void FontTable::Clear() { Fonts().clear(); }

}  // namespace korvan::text
