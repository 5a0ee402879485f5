/*
 * Adds a video and its own width and height storage to a portal, reached through the overridden
 * accessors.
 */
#pragma once
// A portal with a video inside (type 15).

#include "core/data/PortalSpotResponse.h"

namespace korvan {

class VideoPortalSpotResponse final : public PortalSpotResponse {
public:
    std::string VideoUrl;
    std::int64_t VideoSizeInBytes = 0;
    float Volume = 1;

    float Width() const override { return width_; }
    void SetWidth(float width) override { width_ = width; }
    float Height() const override { return height_; }
    void SetHeight(float height) override { height_ = height; }

    bool GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const override;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<VideoPortalSpotResponse>& fields);

private:
    void OnRead();

    // Starts at 0, which OnRead treats as unset, so a key absent from the JSON ends as the
    // default. The setters store what they get, unchecked.
    float width_ = 0;
    float height_ = 0;
};

}  // namespace korvan
