#pragma once
// The seam through which UI graphics are drawn: a flat rectangle in world space with a colour and
// a material. A UI toolkit's graphic derives from RenderGraphic and lists itself while it shows.

#include <array>
#include <memory>
#include <span>

#include "platform/engine/Math.h"

namespace korvan::render {

class Material;

// Main-thread only. A listed graphic is drawn by every camera whose culling mask has its layer,
// after the opaque renderers, as a quad with uv (0, 0) at the first corner and (1, 1) at the third
// and its colour as vertex colour. It leaves the list when it is destroyed.
class RenderGraphic {
public:
    virtual ~RenderGraphic();

    // Bottom left, top left, top right, bottom right, in world space.
    virtual std::array<Vector3, 4> WorldCorners() const = 0;
    virtual Color GraphicColor() const = 0;
    // The material it draws with; none draws nothing.
    virtual std::shared_ptr<Material> MaterialForRendering() const = 0;
    virtual int GraphicLayer() const = 0;

    void ListForRendering();
    void UnlistFromRendering();
    bool IsListed() const { return listIndex_ >= 0; }

    static std::span<RenderGraphic* const> Listed();

protected:
    RenderGraphic() = default;
    RenderGraphic(const RenderGraphic&) {}
    RenderGraphic& operator=(const RenderGraphic&) { return *this; }

private:
    int listIndex_ = -1;
};

}  // namespace korvan::render
