#pragma once
// Copies of textures, drawn through a material or plainly.

#include <memory>
#include <optional>

#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace korvan {

class TextureUtilities {
public:
    // A new readable RGBA texture of the source's size (with a mip chain when the source has one)
    // and its filter and wrap modes. With `blitMaterial`, each texel is what the material's shader
    // draws with the source as "_MainTex"; without, the source's texels. `readWrite` is the colour
    // mode of the intermediate target (linear when none); texels are copied without conversion.
    // Fails with std::runtime_error for a destroyed source or a shader that draws nothing.
    static std::shared_ptr<render::Texture2D> CopyTexture(const render::Texture2D& source,
                                                          const render::Material* blitMaterial = nullptr,
                                                          std::optional<render::RenderTextureReadWrite> readWrite = {});
    // The copy, or none when it failed for any reason.
    static std::shared_ptr<render::Texture2D> TryCopyTexture(const render::Texture2D& source,
                                                             const render::Material* blitMaterial = nullptr,
                                                             std::optional<render::RenderTextureReadWrite> readWrite = {});
};

}  // namespace korvan
