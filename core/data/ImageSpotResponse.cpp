/*
 * Binds an image spot to its JSON keys, computes its flat box and lists its picture as an asset.
 * Missing dimensions are replaced only while the box is computed, so the stored values stay unset.
 */
#include "core/data/ImageSpotResponse.h"

#include "core/data/SpotAssets.h"
#include "core/extensions/BoundsExtensions.h"
#include "core/json/AssetUrlJsonConverter.h"
#include "core/json/ReadFloatWriteIntJsonConverter.h"
#include "platform/json/JsonFields.h"

namespace korvan {

const JsonContract& ImageSpotResponse::DynamicJsonContract() const { return ContractOf<ImageSpotResponse>(); }

void ImageSpotResponse::Describe(JsonFields<ImageSpotResponse>& fields) {
    fields.Base<SpotResponse>();
    fields("ImageUrl", &ImageSpotResponse::ImageUrl).Converter<AssetUrlJsonConverter>();
    fields("ImageSizeInBytes", &ImageSpotResponse::ImageSizeInBytes);
    fields("Header", &ImageSpotResponse::Header);
    fields("Caption", &ImageSpotResponse::Caption);
    fields("imageWidth", &ImageSpotResponse::imageWidth_).Converter<ReadFloatWriteIntJsonConverter>();
    fields("imageHeight", &ImageSpotResponse::HeightInCm).Converter<ReadFloatWriteIntJsonConverter>();
}

Bounds ImageSpotResponse::GetBounds() const {
    Bounds bounds = SpotResponse::GetBounds();
    // The 0.8 m fallback must agree with the 80 that WidthInCm() returns.
    const float width = imageWidth_ > 0 ? imageWidth_ / 100 : 0.8f;
    // The height follows the unscaled width: with neither set the box is 0.8 by 0.45 m, and a
    // width of 120 alone gives 1.2 by 0.675 m. Scale is applied afterwards, per axis.
    const float height = HeightInCm > 0 ? HeightInCm / 100 : width * 0.5625f;
    BoundsExtensions::Encapsulate(bounds, Position, Rotation, width * Scale.x, height * Scale.y,
                                  BoundsExtensions::Pivot::Center);
    return bounds;
}

bool ImageSpotResponse::GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const {
    return spot_assets::AppendIfPresent(ImageUrl, ImageSizeInBytes, urls, sizes);
}

}  // namespace korvan
