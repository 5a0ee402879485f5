#pragma once
// A portal with a 360-degree picture inside (type 4). Older records give the size as
// "imageSub" = "height;width", used only while neither width nor height is set.

#include <optional>

#include "core/data/PortalSpotResponse.h"

namespace korvan {

class ImagePortalSpotResponse final : public PortalSpotResponse {
public:
    std::string ImageUrl;
    std::int64_t ImageSizeInBytes = 0;

    float Width() const override { return width_; }
    void SetWidth(float width) override { width_ = width; }
    float Height() const override { return height_; }
    void SetHeight(float height) override { height_ = height; }

    bool GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const override;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<ImagePortalSpotResponse>& fields);

private:
    void OnRead();

    std::optional<std::string> dimensionsOverride_ = std::string();  // cleared after reading: not written back
    float width_ = 0;
    float height_ = 0;
};

}  // namespace korvan
