#pragma once
// Fonts read from OpenType or TrueType bytes, their glyph outlines as flattened contours, and the
// process-wide table of fonts by name that 3D texts draw with.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"

namespace korvan::text {

// One glyph in em units (1 = the font's em square), y up, the pen at the origin. Outer contours
// run counter-clockwise and holes clockwise, whatever the font's own convention.
struct GlyphOutline {
    std::vector<std::vector<Vector2>> Contours;
    float Advance = 0;  // em units to the next pen position
};

// A font face kept with its bytes. Main thread only (glyphs are cached on first use).
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // None when the bytes are not a font FreeType can read.
    static std::shared_ptr<Font> FromBytes(std::vector<std::uint8_t> bytes);

    const std::string& FamilyName() const { return family_; }
    // Em units: the top of the tallest letters, the bottom (negative) and the baseline distance.
    float Ascender() const { return ascender_; }
    float Descender() const { return descender_; }
    float LineHeight() const { return lineHeight_; }

    // The outline of the glyph that shows `codePoint` (the font's missing-glyph box when it has
    // none). The reference stays valid for the font's life.
    const GlyphOutline& Glyph(char32_t codePoint);
    // Em units to add between the glyphs of `left` and `right`; 0 without kerning.
    float Kerning(char32_t left, char32_t right);

private:
    struct Face;
    Font() = default;
    GlyphOutline Load(unsigned glyphIndex) const;

    std::vector<std::uint8_t> bytes_;
    std::unique_ptr<Face> face_;
    std::string family_;
    float ascender_ = 0, descender_ = 0, lineHeight_ = 0;
    bool hasKerning_ = false;
    std::unordered_map<char32_t, unsigned> indices_;
    std::unordered_map<unsigned, std::unique_ptr<GlyphOutline>> glyphs_;
};

// The fonts that 3D texts find by name, shared by the whole process. Main thread only.
class FontTable {
public:
    static std::shared_ptr<Font> Find(const std::string& name);
    static bool Contains(const std::string& name) { return Find(name) != nullptr; }
    // Stores or replaces.
    static void Add(const std::string& name, std::shared_ptr<Font> font);
    static void Remove(const std::string& name);
    static void Clear();

private:
    static std::unordered_map<std::string, std::shared_ptr<Font>>& Fonts();
};

}  // namespace korvan::text
