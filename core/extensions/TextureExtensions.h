#pragma once
// Helpers of textures. Main thread only, as textures are.

#include <memory>

namespace korvan {

namespace render {
class Texture;
}

struct TextureExtensions {
    // Width / height; 0 for a missing or destroyed texture, or one without height.
    static float GetAspectRatio(const std::shared_ptr<const render::Texture>& texture);
};

}  // namespace korvan
