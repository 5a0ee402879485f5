#pragma once
// An OBJ model spot (type 7) with its material (.mtl) and texture files. Older records carry one
// texture ("imageUrl") and the model under "textBlob".

#include <algorithm>
#include <optional>

#include "core/data/SpotResponse.h"

namespace korvan {

class OBJModelSpotResponse final : public SpotResponse {
public:
    // One file the .obj or .mtl file refers to by Name.
    class ExternalFile {
    public:
        std::string Name;
        std::string Url;
        std::int64_t SizeInBytes = 0;

        static void Describe(JsonFields<ExternalFile>& fields);
    };

    std::string BackwardsCompatibilityTextureUrl;
    std::int64_t BackwardsCompatibilityTextureSizeInBytes = 0;
    std::optional<std::vector<ExternalFile>> Textures;
    std::optional<std::vector<ExternalFile>> MTLs;
    bool RecalculatePivot = false;

    // "objUrl", or the older "textBlob" while that is empty.
    const std::string& OBJUrl() const;
    // The larger of the sizes under the two keys.
    std::int64_t OBJSizeInBytes() const { return std::max(textBlobSize_, objSize_); }
    // As for glTF models: the stored size, else a stored cube of the height (0.35 m without one).
    Vector3 Size() const;
    // A cube of the largest component; the height follows (in centimetres).
    void SetSize(const Vector3& size);

    // The model box standing on the position, scaled.
    Bounds GetBounds() const override;
    // The .obj file, then the material files and their textures, or the single older texture.
    bool GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const override;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<OBJModelSpotResponse>& fields);

private:
    std::string textBlob_;
    std::string objUrl_;
    std::int64_t textBlobSize_ = 0;
    std::int64_t objSize_ = 0;
    mutable Vector3 size_{0.0f};
    float height_ = 0;
};

}  // namespace korvan
