#pragma once
// Fonts: faces that shape text and rasterise glyphs, and the families labels name.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvan::text {

// One glyph of a shaped run, in pixels at the size it was shaped at. `cluster` is the index of
// the first character (in the run's UTF-32 text) the glyph stands for.
struct ShapedGlyph {
    uint32_t glyph = 0;
    uint32_t cluster = 0;
    float advance = 0;
    float xOffset = 0;
    float yOffset = 0;
};

// A glyph's coverage, 8 bits per pixel, rows from the top. `left` and `top` place its top-left
// corner relative to the pen on the baseline (top: pixels above the baseline).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> pixels;
};

// A typeface. Main-thread only (a face keeps rasterising state). Metrics are fractions of the
// font size (em).
class FontFace {
public:
    virtual ~FontFace() = default;
    virtual const std::string& Name() const = 0;
    virtual bool IsBold() const = 0;
    virtual float Ascent() const = 0;   // above the baseline
    virtual float Descent() const = 0;  // below the baseline, positive
    virtual float LineGap() const = 0;
    virtual bool HasCharacter(char32_t character) const = 0;
    // Shapes `text` left to right (texts come in display order) at `size` pixels, appending to
    // `out`.
    virtual void Shape(std::u32string_view text, float size, std::vector<ShapedGlyph>& out) const = 0;
    virtual GlyphBitmap Rasterise(uint32_t glyph, int pixelSize) const = 0;
    // A stable number for atlas keys.
    uint64_t Key() const { return reinterpret_cast<uintptr_t>(this); }
};

using FontFacePtr = std::shared_ptr<const FontFace>;

// A FreeType face shaped by HarfBuzz. Fails with std::runtime_error naming the file when it
// cannot be read as a font.
FontFacePtr LoadFontFace(const std::string& path, std::string name, bool bold = false);

// A face of fixed metrics for layout tests: every character but the control characters is one
// glyph (its code point) of advance 0.5 em; ascent 0.8, descent 0.2, no gap. Its ink is a solid box
// from 0.05 to 0.45 em across and from the baseline to 0.7 em up; a space has none.
FontFacePtr MakeFixedMetricsFace(std::string name = "Fixed");

// Regular and bold faces of one family, and the faces tried for characters it lacks.
struct FontFamily {
    std::string name;
    FontFacePtr regular;
    FontFacePtr bold;  // the regular face when the family has no bold one
    std::vector<FontFacePtr> fallbacks;

    const FontFace& Face(bool wantBold) const { return wantBold && bold ? *bold : *regular; }
};

// The families known by name. "DejaVu Sans" (the default) loads on first use from the system's
// font folder; tests and apps may register others. Main-thread only.
class Fonts {
public:
    static constexpr std::string_view DefaultFamily = "DejaVu Sans";
    // The family of that name; an unknown name gives the default family, logging a warning once.
    static const FontFamily& Get(std::string_view name = DefaultFamily);
    static void Register(FontFamily family);
    static bool Has(std::string_view name);
};

}  // namespace korvan::text
