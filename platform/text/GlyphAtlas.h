#pragma once
// GlyphAtlas: rasterised glyphs packed into 8-bit coverage pages, made on first use.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/text/Font.h"

namespace korvan::text {

// Where a glyph lies in the atlas: its page, its box there (rows from the top), and its placement
// relative to the pen on the baseline (top: pixels above it).
struct AtlasGlyph {
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int left = 0, top = 0;
};

// Main-thread only. Pages are square, `pageSize` wide, filled shelf by shelf; a glyph stays where
// it was put for the atlas's life. Faces must outlive the atlas's use of them.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSize = 1024);

    // The glyph at `pixelSize` pixels, rasterised and packed when first asked for.
    const AtlasGlyph& Get(const FontFace& face, uint32_t glyph, int pixelSize) {
        // The face and size asked for last, with the glyph already made: no hashing.
        if (lastTable_ < tables_.size()) {
            const Table& table = tables_[lastTable_];
            if (table.face == face.Key() && table.size == pixelSize && glyph < table.byGlyph.size() &&
                table.byGlyph[glyph])
                return *table.byGlyph[glyph];
        }
        return Find(face, glyph, pixelSize);
    }

    int PageSize() const { return pageSize_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    const uint8_t* Page(int index) const { return pages_[static_cast<size_t>(index)].data(); }
    size_t GlyphCount() const { return glyphs_.size(); }
    // Grows each time a glyph is added.
    uint64_t Version() const { return version_; }

private:
    struct Key {
        uint64_t face;
        uint32_t glyph;
        int size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<uint64_t>()(k.face * 1000003u ^ (uint64_t(k.glyph) << 20) ^ uint64_t(k.size));
        }
    };

    // Glyphs of one face at one size by glyph id, so that a label's glyphs are found without
    // hashing; grown to the largest id asked for.
    struct Table {
        uint64_t face;
        int size;
        std::vector<const AtlasGlyph*> byGlyph;
    };
    static constexpr uint32_t kTableGlyphs = 1u << 16;  // ids past this use the map alone
    const AtlasGlyph*& Slot(uint64_t face, uint32_t glyph, int size);
    const AtlasGlyph& Find(const FontFace& face, uint32_t glyph, int pixelSize);
    const AtlasGlyph& Place(const FontFace& face, uint32_t glyph, int pixelSize);

    int pageSize_;
    std::vector<Table> tables_;
    size_t lastTable_ = 0;
    std::vector<std::vector<uint8_t>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
    uint64_t version_ = 0;
};

}  // namespace korvan::text
