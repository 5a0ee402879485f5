// Member tables of the small model spot records.

#include "core/data/AIAvatarSpotResponse.h"
#include "core/data/ParticlesSpotResponse.h"
#include "core/data/SpotAssets.h"
#include "core/json/AssetUrlJsonConverter.h"
#include "core/json/ReadFloatWriteIntJsonConverter.h"
#include "platform/json/JsonFields.h"

namespace korvan {

// Being virtual, this gives the avatar's own member table even when the record is held through its
// base class.
const JsonContract& AIAvatarSpotResponse::DynamicJsonContract() const { return ContractOf<AIAvatarSpotResponse>(); }

void AIAvatarSpotResponse::Describe(JsonFields<AIAvatarSpotResponse>& fields) {
    fields.Base<SpotResponse>();
    // The model URL has a single key here, without the "gltfUrl" alternative that glTF spots read.
    fields("textBlob", &AIAvatarSpotResponse::GltfUrl).Converter<AssetUrlJsonConverter>();
    fields("textBlobSizeInBytes", &AIAvatarSpotResponse::GltfSizeInBytes);
    fields("calculatePivot", &AIAvatarSpotResponse::RecalculatePivot);
    fields("model3DHeight", &AIAvatarSpotResponse::heightInCm_).Converter<ReadFloatWriteIntJsonConverter>();
}

// Appends nothing and still returns true, so callers must not take true as a sign that the vectors
// grew. The model URL and size read above are not listed.
bool AIAvatarSpotResponse::GetExternalAssets(std::vector<std::string>&, std::vector<std::int64_t>&) const {
    return true;
}

const JsonContract& ParticlesSpotResponse::DynamicJsonContract() const { return ContractOf<ParticlesSpotResponse>(); }

// Uses the same two model keys as the avatar, but has no height or pivot key.
void ParticlesSpotResponse::Describe(JsonFields<ParticlesSpotResponse>& fields) {
    fields.Base<SpotResponse>();
    fields("textBlob", &ParticlesSpotResponse::GltfUrl).Converter<AssetUrlJsonConverter>();
    fields("textBlobSizeInBytes", &ParticlesSpotResponse::GltfSizeInBytes);
}

// Unlike the avatar, this lists its model, and the result is that of the append.
bool ParticlesSpotResponse::GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const {
    return spot_assets::AppendIfPresent(GltfUrl, GltfSizeInBytes, urls, sizes);
}

}  // namespace korvan
