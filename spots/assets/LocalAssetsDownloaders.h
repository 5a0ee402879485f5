#pragma once
// The app's downloaders as spots receive them: every kind of asset, fetched from a space's
// downloaded copy on the device when there is one, and online otherwise.

#include <functional>
#include <memory>
#include <string>

#include "platform/di/Inject.h"
#include "platform/engine/Guid.h"
#include "platform/render/Texture.h"
#include "spots/assets/AssetDownloaderUtils.h"
#include "spots/assets/DownloadedFile.h"
#include "spots/assets/IAssetDownloader.h"
#include "spots/assets/ReadableTexture2D.h"

namespace korvan {

// Where the downloaded copy of an asset of a space lies (whether or not it is there).
class ILocalAssetPathProvider {
public:
    virtual ~ILocalAssetPathProvider() = default;
    virtual std::string GetLocalAssetPath(const Guid& spaceUuid, const std::string& externalUri) = 0;
};

class IVideoTypeFromFileNameProvider {
public:
    virtual ~IVideoTypeFromFileNameProvider() = default;
    virtual VideoType GetVideoTypeFromFileName(const std::string& fileName) = 0;
};

// Without offline copies: the external uri itself, which is never a file on the device.
class LocalAssetPathProvider final : public ILocalAssetPathProvider {
public:
    using Interfaces = di::Interfaces<ILocalAssetPathProvider>;
    std::string GetLocalAssetPath(const Guid&, const std::string& externalUri) override { return externalUri; }
};

// By the file name's extension.
class VideoTypeFromFileNameProvider final : public IVideoTypeFromFileNameProvider {
public:
    using Interfaces = di::Interfaces<IVideoTypeFromFileNameProvider>;
    VideoType GetVideoTypeFromFileName(const std::string& fileName) override {
        return AssetDownloaderUtils::GetVideoType(fileName);
    }
};

namespace detail {

// One kind's side of LocalAssetsDownloaders.
template <typename TAsset, typename Owner>
class LocalAssetDownloader : public IAssetDownloader<TAsset> {
public:
    rx::Observable<std::shared_ptr<TAsset>> DownloadAsset(const std::string& uri,
                                                          std::function<void(float)> progress) override {
        return static_cast<Owner&>(*this).template Fetch<TAsset>(uri, std::move(progress));
    }
};

}  // namespace detail

// One for the app. Main thread only. What it fetches for a uri: with SpaceUuid set and the
// space's copy of the uri on the device, "file://" and that path; otherwise the uri itself, when
// it is an http or https URL. Any other uri (a file path, "file://", other schemes) is not
// fetched: it gives no asset and a warning.
class LocalAssetsDownloaders final : public detail::LocalAssetDownloader<DownloadedFile, LocalAssetsDownloaders>,
                                     public detail::LocalAssetDownloader<ByteArray, LocalAssetsDownloaders>,
                                     public detail::LocalAssetDownloader<render::Texture2D, LocalAssetsDownloaders>,
                                     public detail::LocalAssetDownloader<ReadableTexture2D, LocalAssetsDownloaders> {
public:
    static constexpr const char* WEBREQUEST_LOCAL_FILE_PREFIX = "file://";

    using Interfaces = di::Interfaces<IAssetDownloader<DownloadedFile>, IAssetDownloader<ByteArray>,
                                      IAssetDownloader<render::Texture2D>, IAssetDownloader<ReadableTexture2D>>;
    using Inject = di::Inject<IAssetDownloader<DownloadedFile>, IAssetDownloader<ByteArray>,
                              IAssetDownloader<render::Texture2D>, IAssetDownloader<ReadableTexture2D>,
                              ILocalAssetPathProvider, IVideoTypeFromFileNameProvider>;
    LocalAssetsDownloaders(std::shared_ptr<IAssetDownloader<DownloadedFile>> file,
                           std::shared_ptr<IAssetDownloader<ByteArray>> bytes,
                           std::shared_ptr<IAssetDownloader<render::Texture2D>> texture2d,
                           std::shared_ptr<IAssetDownloader<ReadableTexture2D>> readableTexture2d,
                           std::shared_ptr<ILocalAssetPathProvider> localAssetPathProvider,
                           std::shared_ptr<IVideoTypeFromFileNameProvider> videoTypeProvider);

    // The space whose downloaded copy is used; empty (the default) for none. Set by the viewer.
    const Guid& SpaceUuid() const { return spaceUuid_; }
    void SetSpaceUuid(const Guid& uuid) { spaceUuid_ = uuid; }

    // With SpaceUuid set, the path of the uri's copy for that space; otherwise the uri unchanged.
    std::string GetLocalAssetPath(const std::string& uri) const;
    VideoType GetVideoTypeFromFileName(const std::string& fileName) const;

    // The uri fetched for `uri` (see the class comment); empty when it is not fetched.
    std::string FetchedUri(const std::string& uri) const;

private:
    template <typename, typename>
    friend class detail::LocalAssetDownloader;

    template <typename TAsset>
    rx::Observable<std::shared_ptr<TAsset>> Fetch(const std::string& uri, std::function<void(float)> progress);

    std::shared_ptr<IAssetDownloader<DownloadedFile>> file_;
    std::shared_ptr<IAssetDownloader<ByteArray>> bytes_;
    std::shared_ptr<IAssetDownloader<render::Texture2D>> texture2d_;
    std::shared_ptr<IAssetDownloader<ReadableTexture2D>> readableTexture2d_;
    std::shared_ptr<ILocalAssetPathProvider> localAssetPathProvider_;
    std::shared_ptr<IVideoTypeFromFileNameProvider> videoTypeProvider_;
    Guid spaceUuid_;
};

}  // namespace korvan
