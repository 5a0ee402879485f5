// Shader bundles: the zip archive, its entry paths, the manifest and the pass descriptions. A bundle
// is either refused with a ShaderBundleError or gives shaders whose passes can be drawn.

#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/render/Material.h"
#include "spots/assets/shaders/ShaderBundle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    std::shared_ptr<const ShaderBundle> bundle;
    try {
        bundle = ShaderBundle::Read({data, size}, "fuzz");
    } catch (const ShaderBundleError&) {
        return 0;
    }
    for (const auto& asset : bundle->AssetNames()) {
        const auto shader = bundle->LoadShader(asset);
        if (!shader || shader->Name().empty()) std::abort();
        render::Material material(shader);
        const auto state = shader->MainSubShader().program(render::DrawProperties(&material, nullptr, nullptr));
        if (!state) std::abort();
    }
    return 0;
}
