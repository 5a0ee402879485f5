#pragma once
// A "holo presenter" (type 8): a video of a person filmed before a coloured background that is
// keyed out. Percentages count from the bottom of the video frame; Height is in centimetres.

#include "core/data/SpotResponse.h"

namespace korvan {

class HoloPresenterSpotResponse final : public SpotResponse {
public:
    // The person's height in centimetres.
    float Height = 0;
    std::int64_t VideoSizeInBytes = 0;
    // Cut-off handed to the chroma-key material.
    float ChromaCutOff = 0;
    float Volume = 1;
    bool Loop = false;

    // Heights of the top of the head and of the feet in the frame, as fractions of its height.
    float HeadPercentage() const { return headPercentage_ / 100; }
    float FeetPercentage() const { return feetPercentage_ / 100; }
    // "videoUrl", or the older "textBlob" while that is empty.
    const std::string& VideoUrl() const;
    // The background colour to key out; while unset (transparent black) the default key colour.
    Color ChromaColor() const;

    // A flat box standing on the position.
    Bounds GetBounds() const override;
    bool GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const override;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<HoloPresenterSpotResponse>& fields);

private:
    float headPercentage_ = 0;
    float feetPercentage_ = 0;
    std::string textBlob_;
    std::string videoUrl_;
    Color chromaColor_ = Color::Clear();
};

}  // namespace korvan
