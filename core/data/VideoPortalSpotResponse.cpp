/*
 * Maps a video portal to and from JSON and reports its video as an external asset. The base's
 * fields are registered first, then the video's own, some of them under keys that start with
 * "image". Once an object is read, OnRead replaces unusable sizes with defaults.
 */
#include "core/data/VideoPortalSpotResponse.h"

#include "core/data/SpotAssets.h"
#include "core/json/AssetUrlJsonConverter.h"
#include "core/json/ReadFloatWriteIntJsonConverter.h"
#include "platform/json/JsonFields.h"

namespace korvan {

const JsonContract& VideoPortalSpotResponse::DynamicJsonContract() const {
    return ContractOf<VideoPortalSpotResponse>();
}

void VideoPortalSpotResponse::Describe(JsonFields<VideoPortalSpotResponse>& fields) {
    fields.Base<PortalSpotResponse>();
    // The keys say image while the members hold the video; renaming a key breaks the match with
    // existing JSON.
    fields("imageUrl", &VideoPortalSpotResponse::VideoUrl).Converter<AssetUrlJsonConverter>();
    fields("imageSizeInBytes", &VideoPortalSpotResponse::VideoSizeInBytes);
    fields("Volume", &VideoPortalSpotResponse::Volume);
    fields("imageWidth", &VideoPortalSpotResponse::width_).Converter<ReadFloatWriteIntJsonConverter>();
    fields("imageHeight", &VideoPortalSpotResponse::height_).Converter<ReadFloatWriteIntJsonConverter>();
    fields.AfterRead(&VideoPortalSpotResponse::OnRead);
}

// Registered through AfterRead, so a width of 0 or -5 from JSON becomes DefaultWidth, while
// SetWidth(0) later stays 0.
void VideoPortalSpotResponse::OnRead() {
    if (width_ <= 0) width_ = DefaultWidth;
    if (height_ <= 0) height_ = DefaultHeight;
}

bool VideoPortalSpotResponse::GetExternalAssets(std::vector<std::string>& urls,
                                                std::vector<std::int64_t>& sizes) const {
    return spot_assets::AppendIfPresent(VideoUrl, VideoSizeInBytes, urls, sizes);
}

}  // namespace korvan
