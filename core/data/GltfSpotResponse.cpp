/*
 * Binds a glTF spot to its JSON keys and works out its model URL, size and box. The URL and the
 * size each have a fallback, so GetExternalAssets and GetBounds go through GltfUrl() and Size()
 * rather than the raw members.
 */
#include "core/data/GltfSpotResponse.h"

#include "core/data/ModelSize.h"
#include "core/data/SpotAssets.h"
#include "core/json/AssetUrlJsonConverter.h"
#include "core/json/ReadFloatWriteIntJsonConverter.h"
#include "platform/json/JsonFields.h"

namespace korvan {

const JsonContract& GltfSpotResponse::DynamicJsonContract() const { return ContractOf<GltfSpotResponse>(); }

void GltfSpotResponse::Describe(JsonFields<GltfSpotResponse>& fields) {
    fields.Base<SpotResponse>();
    fields("textBlob", &GltfSpotResponse::textBlob_).Converter<AssetUrlJsonConverter>();
    fields("gltfUrl", &GltfSpotResponse::gltfUrl_).Converter<AssetUrlJsonConverter>();
    fields("textBlobSizeInBytes", &GltfSpotResponse::GltfSizeInBytes);
    fields("model3DHeight", &GltfSpotResponse::heightInCm_).Converter<ReadFloatWriteIntJsonConverter>();
    fields("size", &GltfSpotResponse::sizeInMeters_);
    fields("calculatePivot", &GltfSpotResponse::RecalculatePivot);
}

const std::string& GltfSpotResponse::GltfUrl() const { return spot_assets::FirstNonEmpty(gltfUrl_, textBlob_); }

// Both members must change together: Size() ignores the height once a size is stored. A height of
// 1.5 stores 150 and a 1.5 m cube; a height of 0 stores a zero size, which the next Size() call
// replaces with the 0.35 m cube.
void GltfSpotResponse::SetHeightInMeters(float height) {
    heightInCm_ = height * 100;
    sizeInMeters_ = Vector3(height);
}

Vector3 GltfSpotResponse::Size() const { return model_size::SizeOrCube(sizeInMeters_, heightInCm_); }

// Can store the fallback size, although const, through the call to Size().
Bounds GltfSpotResponse::GetBounds() const {
    return model_size::ModelBox(SpotResponse::GetBounds(), Position, Rotation, Size() * Scale);
}

bool GltfSpotResponse::GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const {
    return spot_assets::AppendIfPresent(GltfUrl(), GltfSizeInBytes, urls, sizes);
}

}  // namespace korvan
