/*
 * Reads the per-platform packages of a spot and answers questions about the one that fits a given
 * platform. PackageFor is the single place where a platform is mapped to a link and size; the
 * link, size, asset list and validation methods all go through it. The overloads without a
 * platform argument use the running one. Size and bounds do not depend on the platform.
 */
#include "core/data/AssetBundleSpotResponse.h"

#include "core/data/ModelSize.h"
#include "core/data/SpotAssets.h"
#include "core/json/AssetUrlJsonConverter.h"
#include "platform/json/JsonFields.h"

namespace korvan {
namespace {

// Package holds a pointer to its link, so the empty case needs a string that outlives the call;
// the static one lasts until the program ends.
const std::string& NoPackage() {
    static const std::string none;
    return none;
}

}  // namespace

const JsonContract& AssetBundleSpotResponse::DynamicJsonContract() const {
    return ContractOf<AssetBundleSpotResponse>();
}

// The base call adds the members common to all spots. Links pass through AssetUrlJsonConverter,
// while sizes are read as they are. Mind the key spelling: "webglPackage" but
// "webGlPackageSizeInBytes".
void AssetBundleSpotResponse::Describe(JsonFields<AssetBundleSpotResponse>& fields) {
    fields.Base<SpotResponse>();
    fields("androidPackage", &AssetBundleSpotResponse::androidBundleUrl_).Converter<AssetUrlJsonConverter>();
    fields("iosPackage", &AssetBundleSpotResponse::iosBundleUrl_).Converter<AssetUrlJsonConverter>();
    fields("webglPackage", &AssetBundleSpotResponse::webglBundleUrl_).Converter<AssetUrlJsonConverter>();
    fields("standalonePackage", &AssetBundleSpotResponse::standaloneBundleUrl_).Converter<AssetUrlJsonConverter>();
    fields("wsaPackage", &AssetBundleSpotResponse::wsaBundleUrl_).Converter<AssetUrlJsonConverter>();
    fields("androidPackageSizeInBytes", &AssetBundleSpotResponse::androidBundleSize_);
    fields("iosPackageSizeInBytes", &AssetBundleSpotResponse::iosBundleSize_);
    fields("webGlPackageSizeInBytes", &AssetBundleSpotResponse::webglBundleSize_);
    fields("standalonePackageSizeInBytes", &AssetBundleSpotResponse::standaloneBundleSize_);
    fields("wsaPackageSizeInBytes", &AssetBundleSpotResponse::wsaBundleSize_);
    fields("size", &AssetBundleSpotResponse::size_);
}

// The returned pointer refers into this record, so it is valid only while the record lives and its
// links are not replaced. Link and size are picked together, which keeps them from coming from
// different platforms.
AssetBundleSpotResponse::Package AssetBundleSpotResponse::PackageFor(engine::RuntimePlatform platform) const {
    using engine::RuntimePlatform;
    switch (platform) {
        case RuntimePlatform::Android: return {&androidBundleUrl_, androidBundleSize_};
        case RuntimePlatform::IPhonePlayer: return {&iosBundleUrl_, iosBundleSize_};
        // The editors share the standalone package with the Windows and Linux players.
        case RuntimePlatform::MacEditor:
        case RuntimePlatform::WindowsEditor:
        case RuntimePlatform::WindowsPlayer:
        case RuntimePlatform::LinuxEditor:
        case RuntimePlatform::LinuxPlayer: return {&standaloneBundleUrl_, standaloneBundleSize_};
        case RuntimePlatform::WebGLPlayer: return {&webglBundleUrl_, webglBundleSize_};
        case RuntimePlatform::WindowsStoreArm: return {&wsaBundleUrl_, wsaBundleSize_};
        default: return {&NoPackage(), 0};
    }
}

const std::string& AssetBundleSpotResponse::BundleUrl(engine::RuntimePlatform platform) const {
    return *PackageFor(platform).url;
}

std::int64_t AssetBundleSpotResponse::BundleSizeInBytes(engine::RuntimePlatform platform) const {
    return PackageFor(platform).size;
}

// An all-zero vector stands for "not stored". Only that exact case is replaced: (0, 0, 0) becomes
// a cube of the default edge, while (1, 0, 2) is returned unchanged.
Vector3 AssetBundleSpotResponse::Size() const {
    return size_ != Vector3(0.0f) ? size_ : Vector3(model_size::DefaultEdge);
}

Bounds AssetBundleSpotResponse::GetBounds() const {
    // The qualified call takes the base class's bounds; an unqualified one would call this
    // override again without end.
    return model_size::ModelBox(SpotResponse::GetBounds(), Position, Rotation, Size());
}

bool AssetBundleSpotResponse::GetExternalAssetsFor(engine::RuntimePlatform platform, std::vector<std::string>& urls,
                                                   std::vector<std::int64_t>& sizes) const {
    const Package package = PackageFor(platform);
    return spot_assets::AppendIfPresent(*package.url, package.size, urls, sizes);
}

bool AssetBundleSpotResponse::GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const {
    return GetExternalAssetsFor(engine::Application::Platform(), urls, sizes);
}

// A link of only spaces counts as missing, as does the empty one given for platforms without a
// package.
bool AssetBundleSpotResponse::ValidateAssetsFor(engine::RuntimePlatform platform) const {
    return StringExtensions::IsNotNullOrWhiteSpace(BundleUrl(platform));
}

bool AssetBundleSpotResponse::ValidateAssets() const { return ValidateAssetsFor(engine::Application::Platform()); }

}  // namespace korvan
