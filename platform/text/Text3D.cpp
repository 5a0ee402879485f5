/*
 * Builds a text's mesh from cached glyph solids and shows it through a child object. Setters that
 * affect the shape store their value and, while the component is active, trigger a full rebuild;
 * otherwise the build waits until it is enabled. A build first places glyphs line by line in em
 * units, so that line widths and the block's height are known before alignment, then copies the
 * solids, shifted and scaled, into a new mesh. The cache is shared between texts without a lock.
 */
#include "platform/text/Text3D.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/l10n/Unicode.h"
#include "platform/render/Renderer.h"
#include "platform/text/FontOutline.h"
#include "platform/text/GlyphMesh.h"

namespace korvan::text {

namespace {

// Glyph solids by font and glyph outline, made once: a text of a thousand letters uses a few
// dozen distinct glyphs. A font's entry goes when the font is gone.
struct FontSolids {
    std::weak_ptr<Font> font;
    std::unordered_map<const GlyphOutline*, std::unique_ptr<GlyphMesh>> solids;
};

// The map is never destroyed, so texts still alive at program exit can use it. It is keyed by
// address, and a new font may get the address of a dead one; the weak pointer tells them apart,
// and the stale solids are dropped.
FontSolids& SolidsOf(const std::shared_ptr<Font>& font) {
    static auto* all = new std::unordered_map<const Font*, FontSolids>();
    auto& entry = (*all)[font.get()];
    if (entry.font.lock() != font) {
        std::erase_if(*all, [](const auto& item) { return item.second.font.expired(); });
        // Looked up again: erase_if removes the entry found above when its weak pointer is empty
        // or expired, which leaves `entry` dangling.
        auto& fresh = (*all)[font.get()];
        fresh.solids.clear();
        fresh.font = font;
        return fresh;
    }
    return entry;
}

// Extrudes on first use. The key is the outline's address, so a font's outlines must stay where
// they are while its entry lives.
const GlyphMesh& SolidOf(FontSolids& solids, const GlyphOutline& outline) {
    auto& slot = solids.solids[&outline];
    if (!slot) slot = std::make_unique<GlyphMesh>(ExtrudeGlyph(outline));
    return *slot;
}

struct PlacedGlyph {
    const GlyphMesh* solid;
    Vector2 pen;  // em units
};

}  // namespace

void Text3D::SetFontName(std::string name) {
    if (name == fontName_) return;
    fontName_ = std::move(name);
    Changed();
}
void Text3D::SetDepth(float depth) {
    if (depth == depth_) return;
    depth_ = depth;
    Changed();
}
void Text3D::SetSize(float size) {
    if (size == size_) return;
    size_ = size;
    Changed();
}
void Text3D::SetMajorAlignment(TextAlignment alignment) {
    if (alignment == major_) return;
    major_ = alignment;
    Changed();
}
void Text3D::SetMinorAlignment(TextAlignment alignment) {
    if (alignment == minor_) return;
    minor_ = alignment;
    Changed();
}
// Materials do not affect the geometry, so there is no rebuild. Before the first build there is no
// child object yet; Rebuild passes them on when it makes one.
void Text3D::SetMaterials(std::vector<std::shared_ptr<render::Material>> materials) {
    materials_ = std::move(materials);
    if (meshObject_)
        if (auto renderer = meshObject_->GetComponent<render::MeshRenderer>()) renderer->SetSharedMaterials(materials_);
}
void Text3D::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Changed();
}

void Text3D::Changed() {
    if (IsActiveAndEnabled()) Rebuild();
}

void Text3D::Rebuild() {
    // A new mesh each time: one handed out earlier by BuiltMesh is not edited. Without a font it
    // stays empty and replaces the old letters.
    auto mesh = std::make_shared<render::Mesh>();
    mesh->SetName("Text3D");
    std::shared_ptr<Font> font = FontTable::Find(fontName_);
    if (font) {
        FontSolids& solids = SolidsOf(font);
        // Lay out lines in em units, then align each line and the block.
        std::vector<std::vector<PlacedGlyph>> lines(1);
        std::vector<float> widths(1, 0.0f);
        float pen = 0;
        char32_t previous = 0;
        for (char32_t c : l10n::Utf8ToUtf32(text_)) {
            if (c == U'\r') continue;
            if (c == U'\n') {
                widths.back() = pen;
                lines.emplace_back();
                widths.push_back(0.0f);
                pen = 0;
                previous = 0;
                continue;
            }
            if (previous) pen += font->Kerning(previous, c);
            const GlyphOutline& outline = font->Glyph(c);
            lines.back().push_back({&SolidOf(solids, outline), Vector2(pen, 0.0f)});
            pen += outline.Advance;
            previous = c;
        }
        widths.back() = pen;
        const float lineHeight = font->LineHeight() > 0 ? font->LineHeight() : font->Ascender() - font->Descender();
        const float lastBaseline = -lineHeight * static_cast<float>(lines.size() - 1);
        float shiftY = 0;
        // Example with ascender 0.8, descender -0.2, line height 1.2 and two lines: the last
        // baseline is -1.2, so Start shifts by -0.8, End by 1.4 and Center by 0.3, which puts the
        // block from 1.1 down to -1.1.
        switch (minor_) {
            case TextAlignment::Start: shiftY = -font->Ascender(); break;
            case TextAlignment::End: shiftY = -(lastBaseline + font->Descender()); break;
            case TextAlignment::Center: shiftY = -(font->Ascender() + lastBaseline + font->Descender()) * 0.5f; break;
            default: break;
        }
        std::vector<Vector3> vertices, normals;
        std::vector<int> triangles;
        const Vector3 scale(size_, size_, depth_);
        const bool flat = depth_ <= 0;
        for (size_t l = 0; l < lines.size(); ++l) {
            float shiftX = 0;
            if (major_ == TextAlignment::Center) shiftX = -widths[l] * 0.5f;
            else if (major_ == TextAlignment::End) shiftX = -widths[l];
            const float baseline = -lineHeight * static_cast<float>(l) + shiftY;
            for (const PlacedGlyph& glyph : lines[l]) {
                const GlyphMesh& solid = *glyph.solid;
                // A space has no solid; its advance is already in the later pens.
                if (solid.Vertices.empty()) continue;
                const int base = static_cast<int>(vertices.size());
                const Vector3 offset(glyph.pen.x + shiftX, baseline, 0.0f);
                // Without depth only the front face is drawn.
                const size_t vertexCount = flat ? solid.FrontVertices : solid.Vertices.size();
                const size_t indexCount = flat ? solid.FrontIndices : solid.Triangles.size();
                // Shifts are in em units and come before the scale, so they grow with the size; z
                // from 0 to 1 becomes 0 to depth.
                for (size_t v = 0; v < vertexCount; ++v) vertices.push_back((solid.Vertices[v] + offset) * scale);
                normals.insert(normals.end(), solid.Normals.begin(), solid.Normals.begin() + static_cast<long>(vertexCount));
                for (size_t i = 0; i < indexCount; ++i) triangles.push_back(base + solid.Triangles[i]);
            }
        }
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetTriangles(std::move(triangles));
        mesh->RecalculateBounds();
    }
    mesh_ = mesh;
    if (!meshObject_) {
        meshObject_ = engine::GameObject::Create("Text3DMesh", &GetTransform());
        meshObject_->AddComponent<render::MeshFilter>();
        meshObject_->AddComponent<render::MeshRenderer>()->SetSharedMaterials(materials_);
    }
    meshObject_->GetComponent<render::MeshFilter>()->SetSharedMesh(mesh_);
    // Raised last, so handlers find the new mesh in place.
    textBuilt_.Invoke();
}

}  // namespace korvan::text
