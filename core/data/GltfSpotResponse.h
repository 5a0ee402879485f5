#pragma once
// A glTF model spot (type 16). The model size, in metres, gives the spot a box before the model is
// loaded.

#include "core/data/ISpotResponseSupportsRuntimeShaders.h"
#include "core/data/SpotResponse.h"

namespace korvan {

class GltfSpotResponse final : public SpotResponse, public ISpotResponseSupportsRuntimeShaders {
public:
    std::int64_t GltfSizeInBytes = 0;
    // The model's pivot is recomputed after loading.
    bool RecalculatePivot = false;

    // "gltfUrl", or the older "textBlob" while that is empty.
    const std::string& GltfUrl() const;
    float HeightInMeters() const { return heightInCm_ * 0.01f; }
    // Sets the height and makes the size a cube of that edge.
    void SetHeightInMeters(float height);
    // The stored size; while that is zero, a cube of the height (0.35 m without one), which is then
    // stored and written.
    Vector3 Size() const;

    // The model box standing on the position, scaled.
    Bounds GetBounds() const override;
    bool GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const override;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<GltfSpotResponse>& fields);

private:
    std::string textBlob_;
    std::string gltfUrl_;
    float heightInCm_ = 0;
    mutable Vector3 sizeInMeters_{0.0f};
};

}  // namespace korvan
