#pragma once
// A particle system spot (type 22), stored in a glTF document.

#include "core/data/ISpotResponseSupportsRuntimeShaders.h"
#include "core/data/SpotResponse.h"

namespace korvan {

class ParticlesSpotResponse final : public SpotResponse, public ISpotResponseSupportsRuntimeShaders {
public:
    std::string GltfUrl;
    std::int64_t GltfSizeInBytes = 0;

    bool GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const override;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<ParticlesSpotResponse>& fields);
};

}  // namespace korvan
