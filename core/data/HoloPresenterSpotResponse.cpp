/*
 * Binds a holo presenter spot to its JSON keys and supplies its video URL, key colour and box.
 * Fallbacks for the URL and the colour are applied on access and not stored, so the members keep
 * what was read. GetExternalAssets lists the URL that VideoUrl() picks.
 */
#include "core/data/HoloPresenterSpotResponse.h"

#include "core/data/SpotAssets.h"
#include "core/extensions/BoundsExtensions.h"
#include "core/json/AssetUrlJsonConverter.h"
#include "core/json/ReadFloatWriteIntJsonConverter.h"
#include "platform/json/JsonFields.h"

namespace korvan {

const JsonContract& HoloPresenterSpotResponse::DynamicJsonContract() const {
    return ContractOf<HoloPresenterSpotResponse>();
}

void HoloPresenterSpotResponse::Describe(JsonFields<HoloPresenterSpotResponse>& fields) {
    fields.Base<SpotResponse>();
    // Both percentages are kept as read, such as 95; the accessors divide by 100 to give 0.95.
    fields("holoHeadPct", &HoloPresenterSpotResponse::headPercentage_).Converter<ReadFloatWriteIntJsonConverter>();
    fields("holoFeetPct", &HoloPresenterSpotResponse::feetPercentage_).Converter<ReadFloatWriteIntJsonConverter>();
    // The person's height travels under the key "holoLength".
    fields("holoLength", &HoloPresenterSpotResponse::Height).Converter<ReadFloatWriteIntJsonConverter>();
    fields("textBlob", &HoloPresenterSpotResponse::textBlob_).Converter<AssetUrlJsonConverter>();
    fields("videoUrl", &HoloPresenterSpotResponse::videoUrl_).Converter<AssetUrlJsonConverter>();
    fields("videoSizeInBytes", &HoloPresenterSpotResponse::VideoSizeInBytes);
    fields("holoBgColor", &HoloPresenterSpotResponse::chromaColor_);
    fields("holoBgCutOff", &HoloPresenterSpotResponse::ChromaCutOff);
    fields("Volume", &HoloPresenterSpotResponse::Volume);
    fields("Loop", &HoloPresenterSpotResponse::Loop);
}

const std::string& HoloPresenterSpotResponse::VideoUrl() const {
    return spot_assets::FirstNonEmpty(videoUrl_, textBlob_);
}

Color HoloPresenterSpotResponse::ChromaColor() const {
    // Only the exact clear value counts as unset, so opaque black is kept as a real key colour.
    if (chromaColor_ != Color::Clear()) return chromaColor_;
    // The key colour the presenter videos are filmed against. Its alpha of 255 (not 1) is what the
    // key material has always been given.
    return Color(34 / 255.0f, 150 / 255.0f, 76 / 255.0f, 255.0f);
}

Bounds HoloPresenterSpotResponse::GetBounds() const {
    Bounds bounds = SpotResponse::GetBounds();
    // The width is a fixed 0.8 m, while the height comes from the record. A Height of 180 with a
    // scale of 1.5 on both axes gives a box 1.2 m wide and 2.7 m high. A Height of 0 has no
    // fallback and gives no vertical extent.
    BoundsExtensions::Encapsulate(bounds, Position, Rotation, 0.8f * Scale.x, Height / 100 * Scale.y,
                                  BoundsExtensions::Pivot::Bottom);
    return bounds;
}

bool HoloPresenterSpotResponse::GetExternalAssets(std::vector<std::string>& urls,
                                                  std::vector<std::int64_t>& sizes) const {
    return spot_assets::AppendIfPresent(VideoUrl(), VideoSizeInBytes, urls, sizes);
}

}  // namespace korvan
