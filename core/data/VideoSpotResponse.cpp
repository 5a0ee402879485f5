/*
 * Maps a video spot to and from JSON, computes the space it takes up and reports its video as an
 * external asset. GetBounds relies on the sizes that Describe binds to the JSON, and passes the
 * scaled rectangle to BoundsExtensions, which applies the rotation.
 */
#include "core/data/VideoSpotResponse.h"

#include "core/data/SpotAssets.h"
#include "core/extensions/BoundsExtensions.h"
#include "core/json/AssetUrlJsonConverter.h"
#include "core/json/ReadFloatWriteIntJsonConverter.h"
#include "platform/json/JsonFields.h"

namespace korvan {

const JsonContract& VideoSpotResponse::DynamicJsonContract() const { return ContractOf<VideoSpotResponse>(); }

void VideoSpotResponse::Describe(JsonFields<VideoSpotResponse>& fields) {
    fields.Base<SpotResponse>();
    fields("Header", &VideoSpotResponse::Header);
    fields("Caption", &VideoSpotResponse::Caption);
    fields("VideoUrl", &VideoSpotResponse::VideoUrl).Converter<AssetUrlJsonConverter>();
    fields("VideoSizeInBytes", &VideoSpotResponse::VideoSizeInBytes);
    fields("Volume", &VideoSpotResponse::Volume);
    fields("Loop", &VideoSpotResponse::Loop);
    fields("videoWidth", &VideoSpotResponse::WidthInCm).Converter<ReadFloatWriteIntJsonConverter>();
    fields("videoHeight", &VideoSpotResponse::HeightInCm).Converter<ReadFloatWriteIntJsonConverter>();
}

Bounds VideoSpotResponse::GetBounds() const {
    // Starts from the base's box, so the video can only enlarge it.
    Bounds bounds = SpotResponse::GetBounds();
    const float width = WidthInCm / 100;
    // The fallback gives 16:9: a width of 160 cm becomes 1.6 and the height 0.9. HeightInCm itself
    // keeps its unset value. The scale comes after, so Scale.y stretches the derived height too.
    const float height = HeightInCm > 0 ? HeightInCm / 100 : width * 0.5625f;
    BoundsExtensions::Encapsulate(bounds, Position, Rotation, width * Scale.x, height * Scale.y,
                                  BoundsExtensions::Pivot::Center);
    return bounds;
}

bool VideoSpotResponse::GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const {
    return spot_assets::AppendIfPresent(VideoUrl, VideoSizeInBytes, urls, sizes);
}

}  // namespace korvan
