#pragma once
// A packaged engine asset spot (type 9): one package per platform, of which the running platform's
// is loaded. Platforms the package table does not name have no package: the spot then lists no
// asset and does not validate.

#include "core/data/SpotResponse.h"
#include "platform/engine/Application.h"

namespace korvan {

class AssetBundleSpotResponse final : public SpotResponse {
public:
    // The running platform's package; empty where the platform has none.
    const std::string& BundleUrl(engine::RuntimePlatform platform = engine::Application::Platform()) const;
    std::int64_t BundleSizeInBytes(engine::RuntimePlatform platform = engine::Application::Platform()) const;
    // The stored size, else a 0.35 m cube (not stored).
    Vector3 Size() const;

    // The model box standing on the position; the size is not scaled.
    Bounds GetBounds() const override;
    bool GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const override;
    // False unless the running platform has a package.
    bool ValidateAssets() const override;

    // The same for a given platform.
    bool GetExternalAssetsFor(engine::RuntimePlatform platform, std::vector<std::string>& urls,
                              std::vector<std::int64_t>& sizes) const;
    bool ValidateAssetsFor(engine::RuntimePlatform platform) const;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<AssetBundleSpotResponse>& fields);

private:
    struct Package {
        const std::string* url;
        std::int64_t size;
    };
    Package PackageFor(engine::RuntimePlatform platform) const;

    std::string androidBundleUrl_;
    std::string iosBundleUrl_;
    std::string webglBundleUrl_;
    std::string standaloneBundleUrl_;
    std::string wsaBundleUrl_;
    std::int64_t androidBundleSize_ = 0;
    std::int64_t iosBundleSize_ = 0;
    std::int64_t webglBundleSize_ = 0;
    std::int64_t standaloneBundleSize_ = 0;
    std::int64_t wsaBundleSize_ = 0;
    Vector3 size_{0.0f};
};

}  // namespace korvan
