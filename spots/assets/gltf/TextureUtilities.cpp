/*
 * Copies a texture texel by texel on the processor, optionally tinted by the first pass a
 * material's shader yields. One entry point throws on failure, and the other wraps it and turns
 * the exception into a warning and a null result.
 */
#include "spots/assets/gltf/TextureUtilities.h"

#include <stdexcept>

#include "platform/engine/Log.h"

namespace korvan {

std::shared_ptr<render::Texture2D> TextureUtilities::CopyTexture(const render::Texture2D& source,
                                                                 const render::Material* blitMaterial,
                                                                 std::optional<render::RenderTextureReadWrite>) {
    const auto texels = source.Texels();
    // Texels come either as bytes or as floats; with neither there is nothing to copy.
    if (source.IsDestroyed() || (!texels.bytes && !texels.floats))
        throw std::runtime_error("cannot copy the texture '" + source.Name() + "': it was destroyed");
    std::optional<render::PassState> pass;
    std::shared_ptr<render::Material> material;
    if (blitMaterial) {
        material = std::make_shared<render::Material>(*blitMaterial);
        pass = material->GetShader()->MainSubShader().program(render::DrawProperties(material.get(), nullptr, nullptr));
        // Raised before any texel work, so no half-made copy is left behind.
        if (!pass) throw std::runtime_error("cannot copy the texture '" + source.Name() + "': the material draws nothing");
    }
    const int count = texels.width * texels.height;
    std::vector<Color32> pixels(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Color texel = texels.bytes ? ToColor(texels.bytes[i]) : texels.floats[i];
        if (pass) {
            // The source is the material's main texture; the pass tints it.
            const Color tint = pass->color;
            // A tinting pass multiplies each channel, so 0.5 under a tint of 0.5 gives 0.25. Any
            // other pass replaces the texel, which makes the copy one solid colour.
            if (pass->textureTintsColor) texel = {texel.r * tint.r, texel.g * tint.g, texel.b * tint.b, texel.a * tint.a};
            else texel = tint;
        }
        // The copy has eight bits per channel, so float sources lose precision.
        pixels[static_cast<std::size_t>(i)] = ToColor32(texel);
    }
    auto copy = std::make_shared<render::Texture2D>(texels.width, texels.height, render::TextureFormat::RGBA32,
                                                    source.HasMipChain());
    copy->SetPixels32(pixels);
    // Mip levels are rebuilt from the copied pixels when the source has them, and the copy stays
    // readable for callers that go on to edit it.
    copy->Apply(source.HasMipChain());
    copy->SetFilterMode(source.GetFilterMode());
    copy->SetWrapMode(source.GetWrapMode());
    copy->SetName(source.Name());
    return copy;
}

std::shared_ptr<render::Texture2D> TextureUtilities::TryCopyTexture(const render::Texture2D& source,
                                                                    const render::Material* blitMaterial,
                                                                    std::optional<render::RenderTextureReadWrite> readWrite) {
    try {
        return CopyTexture(source, blitMaterial, readWrite);
    } catch (const std::exception& error) {
        // The message is passed as an argument, so braces in a texture's name aren't taken as
        // format fields.
        Log::Warning("{}", error.what());
        return nullptr;
    }
}

}  // namespace korvan
