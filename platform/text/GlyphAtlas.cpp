/*
 * Packs glyph bitmaps into square pages and remembers where each one went. Find asks Slot for a
 * table entry by face and size, and falls back to Place, which checks the map and rasterises what
 * is new. The tables point into glyphs_, which works because unordered_map does not move its
 * elements and nothing here erases them.
 */
#include "platform/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace korvan::text {

GlyphAtlas::GlyphAtlas(int pageSize) : pageSize_(std::max(64, pageSize)) {}

// The returned reference points into a vector that a later Slot call may resize. Find keeps it
// across Place, so Place must not touch the tables.
const AtlasGlyph*& GlyphAtlas::Slot(uint64_t face, uint32_t glyph, int size) {
    if (lastTable_ >= tables_.size() || tables_[lastTable_].face != face || tables_[lastTable_].size != size) {
        size_t found = 0;
        while (found < tables_.size() && (tables_[found].face != face || tables_[found].size != size)) ++found;
        if (found == tables_.size()) tables_.push_back(Table{face, size, {}});
        lastTable_ = found;
    }
    auto& byGlyph = tables_[lastTable_].byGlyph;
    // Doubles up to the table limit: with 200 entries, glyph 300 grows it to 400.
    if (glyph >= byGlyph.size()) byGlyph.resize(std::max<size_t>(glyph + 1, std::min<size_t>(byGlyph.size() * 2, kTableGlyphs)), nullptr);
    return byGlyph[glyph];
}

const AtlasGlyph& GlyphAtlas::Find(const FontFace& face, uint32_t glyph, int pixelSize) {
    const AtlasGlyph** slot = glyph < kTableGlyphs ? &Slot(face.Key(), glyph, pixelSize) : nullptr;
    if (slot && *slot) return **slot;
    const AtlasGlyph& placed = Place(face, glyph, pixelSize);
    if (slot) *slot = &placed;
    return placed;
}

const AtlasGlyph& GlyphAtlas::Place(const FontFace& face, uint32_t glyph, int pixelSize) {
    const Key key{face.Key(), glyph, pixelSize};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    GlyphBitmap bitmap = face.Rasterise(glyph, pixelSize);
    // A glyph larger than a page is cut to the page; one pixel of padding keeps bilinear
    // neighbours apart.
    const int w = std::min(bitmap.width, pageSize_ - 2);
    const int h = std::min(bitmap.height, pageSize_ - 2);
    AtlasGlyph placed;
    placed.left = bitmap.left;
    placed.top = bitmap.top;
    placed.width = w;
    placed.height = h;
    if (w > 0 && h > 0) {
        if (pages_.empty()) pages_.emplace_back(static_cast<size_t>(pageSize_) * pageSize_, 0);
        // One pixel stays free before each glyph and at the page's end. On a 64-pixel page with
        // shelfX_ at 50, width 13 still fits (64) and 14 starts a new shelf.
        if (shelfX_ + w + 1 > pageSize_) {
            shelfX_ = 0;
            shelfY_ += shelfHeight_ + 1;
            shelfHeight_ = 0;
        }
        if (shelfY_ + h + 1 > pageSize_) {
            pages_.emplace_back(static_cast<size_t>(pageSize_) * pageSize_, 0);
            shelfX_ = shelfY_ = shelfHeight_ = 0;
        }
        placed.page = static_cast<int>(pages_.size()) - 1;
        placed.x = shelfX_ + 1;
        placed.y = shelfY_ + 1;
        auto& page = pages_.back();
        // A cut glyph copies w pixels per row but still steps by the bitmap's full width.
        for (int row = 0; row < h; ++row)
            std::memcpy(&page[static_cast<size_t>(placed.y + row) * pageSize_ + placed.x],
                        &bitmap.pixels[static_cast<size_t>(row) * bitmap.width], static_cast<size_t>(w));
        shelfX_ += w + 1;
        shelfHeight_ = std::max(shelfHeight_, h);
    }
    ++version_;
    return glyphs_.emplace(key, placed).first->second;
}

}  // namespace korvan::text
