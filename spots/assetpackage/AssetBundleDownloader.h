#pragma once
// Asset packages by url: downloaded as bytes, kept in the bytes cache under the url and unpacked
// by the app's unpacker.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/di/Installer.h"
#include "spots/assetpackage/SequentialAssetBundleUnpacker.h"
#include "spots/assets/IAssetDownloader.h"

namespace korvan {

// The objects unpacked from one package; never none, empty when there is nothing.
struct AssetBundleWrapper {
    std::vector<engine::Ref<engine::GameObject>> SceneObjects;
};

// Main thread only. An empty url reports 1 and gives an empty wrapper at once. Otherwise the
// download starts with the first subscriber; empty or missing bytes, and any failure to unpack
// (logged), give an empty wrapper, while a failed download fails the stream. A subscriber that
// leaves before the end cancels the unpacking. The stream is shared.
class AssetBundleDownloader final : public IAssetDownloader<AssetBundleWrapper> {
public:
    using Inject = di::Inject<IAssetDownloader<ByteArray>, IAssetBundleUnpacker, IAssetCache<ByteArray>>;
    using Interfaces = di::Interfaces<IAssetDownloader<AssetBundleWrapper>>;
    AssetBundleDownloader(std::shared_ptr<IAssetDownloader<ByteArray>> downloader,
                          std::shared_ptr<IAssetBundleUnpacker> unpacker, std::shared_ptr<IAssetCache<ByteArray>> cache)
        : downloader_(std::move(downloader)), unpacker_(std::move(unpacker)), cache_(std::move(cache)) {}

    rx::Observable<std::shared_ptr<AssetBundleWrapper>> DownloadAsset(const std::string& uri,
                                                                      std::function<void(float)> progress) override;

private:
    std::shared_ptr<IAssetDownloader<ByteArray>> downloader_;
    std::shared_ptr<IAssetBundleUnpacker> unpacker_;
    std::shared_ptr<IAssetCache<ByteArray>> cache_;
};

// Project container, after the downloaders and the cache clearing: the app's one
// SequentialAssetBundleUnpacker (created at once) and the asset-package downloader, given it.
class AssetPackageInstaller final : public di::Installer {
public:
    void InstallBindings() override;
};

}  // namespace korvan
