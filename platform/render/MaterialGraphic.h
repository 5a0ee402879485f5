#pragma once
// A graphic whose material can be swapped: what hit testing needs of UI graphics. A UI toolkit's
// graphic component implements it beside RenderGraphic.

#include <memory>

namespace korvan::render {

class Material;

class IMaterialGraphic {
public:
    virtual ~IMaterialGraphic() = default;
    // The material set on the graphic, or its default when none is set.
    virtual std::shared_ptr<Material> GetMaterial() const = 0;
    virtual void SetMaterial(std::shared_ptr<Material> material) = 0;
    // Whether GetMaterial() is the graphic's default material.
    virtual bool UsesDefaultMaterial() const = 0;
};

}  // namespace korvan::render
