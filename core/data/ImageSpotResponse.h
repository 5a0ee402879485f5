#pragma once
// An image spot (types 0, 3 and 11; type 3 is a question spot whose image asks the question).
// Sizes in centimetres.

#include "core/data/SpotResponse.h"

namespace korvan {

class ImageSpotResponse final : public SpotResponse {
public:
    std::string ImageUrl;
    std::int64_t ImageSizeInBytes = 0;
    std::string Header;
    std::string Caption;
    // 0 means unset: the box is then 0.5625 times the width high.
    float HeightInCm = 0;

    // The width, 80 while unset.
    float WidthInCm() const { return imageWidth_ > 0 ? imageWidth_ : 80.0f; }
    void SetWidthInCm(float width) { imageWidth_ = width; }

    // A flat box centred on the position.
    Bounds GetBounds() const override;
    bool GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const override;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<ImageSpotResponse>& fields);

private:
    float imageWidth_ = 0;
};

}  // namespace korvan
