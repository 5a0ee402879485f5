#pragma once
// Shader bundles: zip archives of data-only shader descriptions, published per platform by the
// backend and downloaded at run time.
//
// A bundle holds "manifest.json" and one pass description per shader, at the paths the manifest
// gives. The format is described in the README ("Runtime shader bundles"). Reading validates the
// whole bundle at once: every entry path must stay inside the archive, the manifest and every
// pass description must be well-formed, and every file the manifest names must be there.

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Shader.h"

namespace korvan {

// What was wrong with a bundle; the text names the bundle and the fault.
class ShaderBundleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An open bundle: immutable, shared, main-thread only (shaders are made on the main thread).
class ShaderBundle {
public:
    static constexpr std::string_view kManifestName = "manifest.json";
    static constexpr int kFormat = 1;
    // Limits that keep a hostile bundle from costing more than a real one.
    static constexpr std::uint64_t kMaxBundleBytes = 64ull << 20;
    static constexpr std::uint64_t kMaxJsonBytes = 1ull << 20;
    static constexpr std::size_t kMaxEntries = 4096;

    // Reads the bundle file at `path`; fails with ShaderBundleError.
    static std::shared_ptr<const ShaderBundle> Open(const std::string& path);
    // Reads a bundle from memory; `label` names it in errors.
    static std::shared_ptr<const ShaderBundle> Read(std::span<const std::uint8_t> bytes, const std::string& label);

    // The assets in the manifest's order.
    const std::vector<std::string>& AssetNames() const { return assetNames_; }
    // A new shader made from the asset's description, or none when the bundle has no such asset.
    std::shared_ptr<const render::Shader> LoadShader(std::string_view assetName) const;

    struct Asset {
        std::string assetName;
        render::ShaderDescription description;
    };

private:
    ShaderBundle() = default;

    std::vector<std::string> assetNames_;
    std::vector<Asset> assets_;
};

}  // namespace korvan
