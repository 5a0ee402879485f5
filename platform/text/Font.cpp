/*
 * Loads font faces, shapes text into positioned glyphs, draws glyph bitmaps and keeps the families
 * that are found by name. FreeTypeFace opens the same file twice: HarfBuzz works out glyphs and
 * positions in Shape, while FreeType answers character lookups and fills pixels in Rasterise.
 * FixedMetricsFace computes its answers by plain arithmetic and touches no font file. Fonts::Get,
 * Register and Has share one process-wide Registry without a lock, and an unknown name ends in
 * LoadDefaultFamily, which reads the default faces at the first request that needs them.
 */
#include "platform/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "platform/engine/Log.h"

namespace korvan::text {
namespace {

// One FreeType library serves all FreeTypeFace objects and is started by the first of them. If the
// start fails, the exception leaves the static unset and the next call tries again. The handle is
// a plain pointer that is not shut down here, so faces released at process exit can still be
// closed against it.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("FreeType could not start");
        return lib;
    }();
    return library;
}

class FreeTypeFace final : public FontFace {
public:
    FreeTypeFace(const std::string& path, std::string name, bool bold) : name_(std::move(name)), bold_(bold) {
        if (FT_New_Face(Library(), path.c_str(), 0, &face_) != 0)
            throw std::runtime_error("cannot load the font file '" + path + "'");
        upem_ = face_->units_per_EM > 0 ? face_->units_per_EM : 1000;
        // HarfBuzz reads the file's tables itself; FreeType only rasterises.
        hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
        hbFace_ = hb_face_create(blob, 0);
        // The HarfBuzz objects are reference counted: the face holds its own reference to the
        // blob, so this only gives up ours.
        hb_blob_destroy(blob);
        hbFont_ = hb_font_create(hbFace_);
        hb_ot_font_set_funcs(hbFont_);
        // With the scale equal to the units per em, HarfBuzz reports positions in font units, and
        // Shape can serve any size from one hb_font_t.
        hb_font_set_scale(hbFont_, upem_, upem_);
        buffer_ = hb_buffer_create();
        ascent_ = static_cast<float>(face_->ascender) / upem_;
        // FreeType gives the descender as negative below the baseline, so the sign is turned here.
        descent_ = static_cast<float>(-face_->descender) / upem_;
        // What the line height leaves after ascent and descent. With 1000 units per em, ascender
        // 900, descender -200 and height 1150, the gap is 1.15 - 0.9 - 0.2 = 0.05; a height below
        // 1100 gives 0.
        lineGap_ = std::max(0.0f, static_cast<float>(face_->height) / upem_ - ascent_ - descent_);
    }
    ~FreeTypeFace() override {
        hb_buffer_destroy(buffer_);
        hb_font_destroy(hbFont_);
        hb_face_destroy(hbFace_);
        FT_Done_Face(face_);
    }

    const std::string& Name() const override { return name_; }
    bool IsBold() const override { return bold_; }
    float Ascent() const override { return ascent_; }
    float Descent() const override { return descent_; }
    float LineGap() const override { return lineGap_; }
    bool HasCharacter(char32_t c) const override { return FT_Get_Char_Index(face_, c) != 0; }

    void Shape(std::u32string_view text, float size, std::vector<ShapedGlyph>& out) const override {
        if (text.empty()) return;
        // One buffer is reused by successive calls, so the previous run has to be emptied out
        // first. This is also why a const method still changes state.
        hb_buffer_clear_contents(buffer_);
        hb_buffer_add_utf32(buffer_, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()), 0,
                            static_cast<int>(text.size()));
        // Picks script and language from the text, which decide the shaping rules applied; the
        // direction it guesses is replaced below.
        hb_buffer_guess_segment_properties(buffer_);
        // Texts arrive in display order: never let the shaper reorder them.
        hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
        hb_shape(hbFont_, buffer_, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, &count);
        // Turns font units into pixels: at size 16 with 2048 units per em, an advance of 1024
        // becomes 8.
        const float scale = size / static_cast<float>(upem_);
        out.reserve(out.size() + count);
        // After shaping, codepoint holds a glyph index and no longer a character. The count may
        // differ from the text's length: an "fi" ligature is one glyph with the cluster of its
        // "f".
        for (unsigned i = 0; i < count; ++i)
            out.push_back(ShapedGlyph{infos[i].codepoint, infos[i].cluster, positions[i].x_advance * scale,
                                      positions[i].x_offset * scale, positions[i].y_offset * scale});
    }

    // Returns an empty bitmap when the size is not positive or FreeType refuses, which looks the
    // same to the caller as a glyph without ink. Setting the size changes the shared FreeType
    // face, but Shape does not depend on it.
    GlyphBitmap Rasterise(uint32_t glyph, int pixelSize) const override {
        GlyphBitmap bitmap;
        if (pixelSize <= 0) return bitmap;
        if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0) return bitmap;
        if (FT_Load_Glyph(face_, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return bitmap;
        // The slot belongs to the face and is overwritten by the next load, so the pixels are
        // copied out.
        const FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& source = slot->bitmap;
        bitmap.width = static_cast<int>(source.width);
        bitmap.height = static_cast<int>(source.rows);
        bitmap.left = slot->bitmap_left;
        bitmap.top = slot->bitmap_top;
        bitmap.pixels.resize(static_cast<size_t>(bitmap.width) * bitmap.height);
        // Source rows lie `pitch` bytes apart, which can be more than the width; the copy is
        // packed without gaps.
        for (int y = 0; y < bitmap.height; ++y)
            for (int x = 0; x < bitmap.width; ++x)
                bitmap.pixels[static_cast<size_t>(y) * bitmap.width + x] = source.buffer[y * source.pitch + x];
        return bitmap;
    }

private:
    std::string name_;
    bool bold_;
    FT_Face face_ = nullptr;
    int upem_ = 1000;
    hb_face_t* hbFace_ = nullptr;
    hb_font_t* hbFont_ = nullptr;
    hb_buffer_t* buffer_ = nullptr;
    float ascent_ = 0.8f, descent_ = 0.2f, lineGap_ = 0;
};

class FixedMetricsFace final : public FontFace {
public:
    explicit FixedMetricsFace(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const override { return name_; }
    bool IsBold() const override { return false; }
    float Ascent() const override { return 0.8f; }
    float Descent() const override { return 0.2f; }
    float LineGap() const override { return 0; }
    bool HasCharacter(char32_t c) const override { return c >= 0x20; }
    // Glyph i stands for character i, so clusters simply count up: "ab" at size 20 gives two
    // glyphs of advance 10 with clusters 0 and 1.
    void Shape(std::u32string_view text, float size, std::vector<ShapedGlyph>& out) const override {
        for (size_t i = 0; i < text.size(); ++i)
            out.push_back(ShapedGlyph{static_cast<uint32_t>(text[i]), static_cast<uint32_t>(i), 0.5f * size, 0, 0});
    }
    GlyphBitmap Rasterise(uint32_t glyph, int pixelSize) const override {
        GlyphBitmap bitmap;
        if (glyph == U' ' || glyph < 0x20 || pixelSize <= 0) return bitmap;
        // Both side edges are rounded on their own and subtracted. At 20 pixels the box runs from
        // 1 to 9, so it is 8 wide and 14 high; at 1 pixel the width would round to 0 and is held
        // at 1.
        bitmap.left = static_cast<int>(std::lround(0.05 * pixelSize));
        bitmap.width = std::max(1, static_cast<int>(std::lround(0.45 * pixelSize)) - bitmap.left);
        bitmap.height = std::max(1, static_cast<int>(std::lround(0.7 * pixelSize)));
        bitmap.top = bitmap.height;
        bitmap.pixels.assign(static_cast<size_t>(bitmap.width) * bitmap.height, 255);
        return bitmap;
    }

private:
    std::string name_;
};

constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";

struct Registry {
    // std::less<> allows lookup by string_view without building a string. Map nodes stay in place,
    // so references handed out by Get survive later additions.
    std::map<std::string, FontFamily, std::less<>> families;
    std::set<std::string, std::less<>> warned;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Looks in the registry first, so a family registered under the default name is used instead of
// the files. If either file fails to load, the exception passes through before anything is stored,
// and a later call starts over.
const FontFamily& LoadDefaultFamily() {
    Registry& registry = TheRegistry();
    auto it = registry.families.find(Fonts::DefaultFamily);
    if (it != registry.families.end()) return it->second;
    FontFamily family;
    family.name = std::string(Fonts::DefaultFamily);
    family.regular = LoadFontFace(std::string(kDejaVuFolder) + "DejaVuSans.ttf", family.name, false);
    family.bold = LoadFontFace(std::string(kDejaVuFolder) + "DejaVuSans-Bold.ttf", family.name, true);
    return registry.families.emplace(family.name, std::move(family)).first->second;
}

}  // namespace

FontFacePtr LoadFontFace(const std::string& path, std::string name, bool bold) {
    return std::make_shared<FreeTypeFace>(path, std::move(name), bold);
}

FontFacePtr MakeFixedMetricsFace(std::string name) { return std::make_shared<FixedMetricsFace>(std::move(name)); }

const FontFamily& Fonts::Get(std::string_view name) {
    Registry& registry = TheRegistry();
    if (name == DefaultFamily) return LoadDefaultFamily();
    auto it = registry.families.find(name);
    if (it != registry.families.end()) return it->second;
    // emplace reports true only for a name not yet in the set, which limits the warning to one per
    // name. The name itself is not added to the families, so registering it later still takes
    // effect.
    if (registry.warned.emplace(name).second)
        Log::Warning("Font family '{}' is not known; drawing with '{}'", name, DefaultFamily);
    return LoadDefaultFamily();
}

void Fonts::Register(FontFamily family) {
    if (!family.regular) throw std::invalid_argument("a font family needs a regular face");
    if (!family.bold) family.bold = family.regular;
    // Copied before the move below, which takes the family's own name along with it.
    auto name = family.name;
    TheRegistry().families.insert_or_assign(std::move(name), std::move(family));
}

// The default family counts as present even before it is loaded, and asking does not load it.
bool Fonts::Has(std::string_view name) {
    return name == DefaultFamily || TheRegistry().families.contains(name);
}

}  // namespace korvan::text
