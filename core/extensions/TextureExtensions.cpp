/*
 * Computes a texture's aspect ratio, for example 1920 x 1080 gives about 1.78.
 */
#include "core/extensions/TextureExtensions.h"

#include "platform/render/Texture.h"

namespace korvan {

float TextureExtensions::GetAspectRatio(const std::shared_ptr<const render::Texture>& texture) {
    // Null is tested first because the other checks read the texture.
    if (!texture || texture->IsDestroyed() || texture->Height() <= 0) return 0.0f;
    return static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
}

}  // namespace korvan
