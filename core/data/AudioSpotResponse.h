#pragma once
// A sound spot (type 10).

#include "core/data/SpotResponse.h"

namespace korvan {

class AudioSpotResponse final : public SpotResponse {
public:
    // The spot shows its icon.
    bool ShowIcon = false;
    std::string AudioClipUrl;
    std::int64_t AudioClipSizeInBytes = 0;
    float Volume = 1;
    // From flat sound at 0 to fully positional sound at 1.
    float SpatialBlend = 1;
    bool Loop = false;

    bool GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const override;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<AudioSpotResponse>& fields);
};

}  // namespace korvan
