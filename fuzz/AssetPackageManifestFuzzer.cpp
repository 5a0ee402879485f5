// Asset-package manifests: any text is either refused with an AssetPackageError or read into
// entries that all stay inside the package.

#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "spots/assetpackage/AssetPackage.h"
#include "spots/gltf/ZipUnpacker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    try {
        // Every file is there, except those named "missing...".
        const auto manifest = AssetPackageManifest::Parse(fuzz::Text(data, size), [](const std::string& entry) {
            return entry.rfind("missing", 0) != 0;
        });
        auto check = [](const std::string& entry) {
            if (!entry.empty() && !ZipUnpacker::StaysInside(entry)) std::abort();
        };
        for (const auto& scene : manifest.scenes) {
            check(scene.path);
            for (const auto& audio : scene.audio) check(audio.file);
        }
        for (const auto& asset : manifest.assets) {
            check(asset.file);
            for (const auto& audio : asset.audio) check(audio.file);
        }
    } catch (const AssetPackageError&) {
    }
    return 0;
}
