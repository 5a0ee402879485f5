/*
 * Maps an audio spot's JSON members to its fields and reports its clip as the one external asset
 * of the spot.
 */
#include "core/data/AudioSpotResponse.h"

#include "core/data/SpotAssets.h"
#include "core/json/AssetUrlJsonConverter.h"
#include "platform/json/JsonFields.h"

namespace korvan {

const JsonContract& AudioSpotResponse::DynamicJsonContract() const { return ContractOf<AudioSpotResponse>(); }

// The clip's link and size come from the keys "textBlob" and "textBlobSizeInBytes", despite the
// field names. "Volume", "SpatialBlend" and "Loop" are capitalised, unlike the other keys.
void AudioSpotResponse::Describe(JsonFields<AudioSpotResponse>& fields) {
    fields.Base<SpotResponse>();
    fields("showIcon", &AudioSpotResponse::ShowIcon);
    fields("textBlob", &AudioSpotResponse::AudioClipUrl).Converter<AssetUrlJsonConverter>();
    fields("textBlobSizeInBytes", &AudioSpotResponse::AudioClipSizeInBytes);
    fields("Volume", &AudioSpotResponse::Volume);
    fields("SpatialBlend", &AudioSpotResponse::SpatialBlend);
    fields("Loop", &AudioSpotResponse::Loop);
}

// Link and size are handed over together, so the two output lists can stay in step.
bool AudioSpotResponse::GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const {
    return spot_assets::AppendIfPresent(AudioClipUrl, AudioClipSizeInBytes, urls, sizes);
}

}  // namespace korvan
