#pragma once
// A video spot (type 2). Sizes in centimetres.

#include "core/data/SpotResponse.h"

namespace korvan {

class VideoSpotResponse final : public SpotResponse {
public:
    std::string Header;
    std::string Caption;
    std::string VideoUrl;
    std::int64_t VideoSizeInBytes = 0;
    float Volume = 1;
    bool Loop = false;
    float WidthInCm = 0;
    // 0 means unset: the box is then 0.5625 times the width high.
    float HeightInCm = 0;

    // A flat box centred on the position.
    Bounds GetBounds() const override;
    bool GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const override;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<VideoSpotResponse>& fields);
};

}  // namespace korvan
