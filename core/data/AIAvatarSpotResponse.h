#pragma once
// An AI avatar spot (type 20): a glTF model that listens and answers by voice. Its model file is
// not listed as an asset, so offline copies and the up-to-date comparison leave it aside.

#include "core/data/ISpotResponseSupportsRuntimeShaders.h"
#include "core/data/SpotResponse.h"

namespace korvan {

class AIAvatarSpotResponse final : public SpotResponse, public ISpotResponseSupportsRuntimeShaders {
public:
    std::string GltfUrl;
    std::int64_t GltfSizeInBytes = 0;
    bool RecalculatePivot = false;

    float HeightInMeters() const { return heightInCm_ * 0.01f; }
    void SetHeightInMeters(float height) { heightInCm_ = height * 100; }

    // True, listing nothing.
    bool GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const override;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<AIAvatarSpotResponse>& fields);

private:
    float heightInCm_ = 0;
};

}  // namespace korvan
