/*
 * Binds an OBJ spot to its JSON keys, reconciles the older and newer forms of its data, and lists
 * the files the model needs. OBJUrl(), OBJSizeInBytes() and Size() hide which form a record used,
 * and GetBounds and GetExternalAssets build on them.
 */
#include "core/data/OBJModelSpotResponse.h"

#include <algorithm>

#include "core/data/ModelSize.h"
#include "core/data/SpotAssets.h"
#include "core/json/AssetUrlJsonConverter.h"
#include "core/json/ReadFloatWriteIntJsonConverter.h"
#include "platform/json/JsonFields.h"

namespace korvan {

void OBJModelSpotResponse::ExternalFile::Describe(JsonFields<ExternalFile>& fields) {
    fields("name", &ExternalFile::Name);
    fields("url", &ExternalFile::Url).Converter<AssetUrlJsonConverter>();
    fields("sizeInBytes", &ExternalFile::SizeInBytes);
}

const JsonContract& OBJModelSpotResponse::DynamicJsonContract() const { return ContractOf<OBJModelSpotResponse>(); }

void OBJModelSpotResponse::Describe(JsonFields<OBJModelSpotResponse>& fields) {
    fields.Base<SpotResponse>();
    fields("imageUrl", &OBJModelSpotResponse::BackwardsCompatibilityTextureUrl).Converter<AssetUrlJsonConverter>();
    fields("imageSizeInBytes", &OBJModelSpotResponse::BackwardsCompatibilityTextureSizeInBytes);
    fields("textBlob", &OBJModelSpotResponse::textBlob_).Converter<AssetUrlJsonConverter>();
    fields("objUrl", &OBJModelSpotResponse::objUrl_).Converter<AssetUrlJsonConverter>();
    // Both sizes are kept apart as read; with 0 here and 5000 under the next key, OBJSizeInBytes()
    // gives 5000.
    fields("textBlobSizeInBytes", &OBJModelSpotResponse::textBlobSize_);
    fields("objSizeInBytes", &OBJModelSpotResponse::objSize_);
    fields("objTextures", &OBJModelSpotResponse::Textures);
    fields("objMtls", &OBJModelSpotResponse::MTLs);
    fields("size", &OBJModelSpotResponse::size_);
    fields("calculatePivot", &OBJModelSpotResponse::RecalculatePivot);
    fields("model3DHeight", &OBJModelSpotResponse::height_).Converter<ReadFloatWriteIntJsonConverter>();
}

const std::string& OBJModelSpotResponse::OBJUrl() const { return spot_assets::FirstNonEmpty(objUrl_, textBlob_); }

Vector3 OBJModelSpotResponse::Size() const { return model_size::SizeOrCube(size_, height_); }

// A size of (0.2, 0.5, 0.3) becomes a 0.5 m cube with a height of 50. Should the largest component
// be 0, the next Size() call stores the 0.35 m default cube.
void OBJModelSpotResponse::SetSize(const Vector3& size) {
    const float largest = std::max({size.x, size.y, size.z});
    size_ = Vector3(largest);
    height_ = largest * 100;
}

Bounds OBJModelSpotResponse::GetBounds() const {
    // Scale multiplies the result of Size(), so a 0.5 m cube at scale 2 gives a 1 m box, and the
    // stored size stays unscaled.
    return model_size::ModelBox(SpotResponse::GetBounds(), Position, Rotation, Size() * Scale);
}

bool OBJModelSpotResponse::GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const {
    // The model file decides the result: if it is not appended, no material or texture is listed
    // either.
    if (!spot_assets::AppendIfPresent(OBJUrl(), OBJSizeInBytes(), urls, sizes)) return false;
    // Tests whether the list exists, not whether it has entries. An empty material list still
    // takes this branch and leaves out the older single texture.
    if (MTLs) {
        // Textures are listed only with their materials.
        for (const ExternalFile& file : *MTLs) spot_assets::AppendIfPresent(file.Url, file.SizeInBytes, urls, sizes);
        if (Textures) {
            for (const ExternalFile& file : *Textures) {
                spot_assets::AppendIfPresent(file.Url, file.SizeInBytes, urls, sizes);
            }
        }
    } else {
        // Also reached when Textures is set without MTLs; those textures are then not listed.
        spot_assets::AppendIfPresent(BackwardsCompatibilityTextureUrl, BackwardsCompatibilityTextureSizeInBytes, urls,
                                     sizes);
    }
    // Results of the material and texture appends are ignored, so a model without them still
    // reports true.
    return true;
}

}  // namespace korvan
