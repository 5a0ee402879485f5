/*
 * Decides whether an asset comes from a space's copy on the device or from the web, then passes
 * the chosen uri to the injected downloader of the requested kind. The DownloadAsset overrides in
 * the header lead into Fetch, which asks FetchedUri for the source and starts no download when
 * that is empty. The space uuid is read at the time of the call, so SetSpaceUuid must come before
 * the downloads it is meant to affect.
 */
#include "spots/assets/LocalAssetsDownloaders.h"

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/rx/Creation.h"

namespace korvan {

LocalAssetsDownloaders::LocalAssetsDownloaders(std::shared_ptr<IAssetDownloader<DownloadedFile>> file,
                                               std::shared_ptr<IAssetDownloader<ByteArray>> bytes,
                                               std::shared_ptr<IAssetDownloader<render::Texture2D>> texture2d,
                                               std::shared_ptr<IAssetDownloader<ReadableTexture2D>> readableTexture2d,
                                               std::shared_ptr<ILocalAssetPathProvider> localAssetPathProvider,
                                               std::shared_ptr<IVideoTypeFromFileNameProvider> videoTypeProvider)
    : file_(std::move(file)),
      bytes_(std::move(bytes)),
      texture2d_(std::move(texture2d)),
      readableTexture2d_(std::move(readableTexture2d)),
      localAssetPathProvider_(std::move(localAssetPathProvider)),
      videoTypeProvider_(std::move(videoTypeProvider)) {}

std::string LocalAssetsDownloaders::GetLocalAssetPath(const std::string& uri) const {
    // Unlike FetchedUri, this does not test for the file, so a returned path is no proof that a
    // copy exists.
    return spaceUuid_.IsEmpty() ? uri : localAssetPathProvider_->GetLocalAssetPath(spaceUuid_, uri);
}

VideoType LocalAssetsDownloaders::GetVideoTypeFromFileName(const std::string& fileName) const {
    return videoTypeProvider_->GetVideoTypeFromFileName(fileName);
}

std::string LocalAssetsDownloaders::FetchedUri(const std::string& uri) const {
    if (!spaceUuid_.IsEmpty()) {
        const std::string path = localAssetPathProvider_->GetLocalAssetPath(spaceUuid_, uri);
        if (engine::Files::Exists(path)) return WEBREQUEST_LOCAL_FILE_PREFIX + path;
    }
    return AssetDownloaderUtils::IsWebUri(uri) ? uri : std::string();
}

template <typename TAsset>
rx::Observable<std::shared_ptr<TAsset>> LocalAssetsDownloaders::Fetch(const std::string& uri,
                                                                       std::function<void(float)> progress) {
    const std::string fetched = FetchedUri(uri);
    if (fetched.empty()) {
        // The query is cut off so that its parameters stay out of the log.
        Log::Warning("The asset {} was not fetched: only http and https URLs are",
                     AssetDownloaderUtils::StripQueryFromUri(uri));
        // The subscriber gets an empty pointer and completion, not an error, and `progress` is
        // never called.
        return rx::Return(std::shared_ptr<TAsset>());
    }
    // The final else takes whatever kind is left, so a new kind needs its own branch before it.
    if constexpr (std::is_same_v<TAsset, DownloadedFile>)
        return file_->DownloadAsset(fetched, std::move(progress));
    else if constexpr (std::is_same_v<TAsset, ByteArray>)
        return bytes_->DownloadAsset(fetched, std::move(progress));
    else if constexpr (std::is_same_v<TAsset, render::Texture2D>)
        return texture2d_->DownloadAsset(fetched, std::move(progress));
    else
        return readableTexture2d_->DownloadAsset(fetched, std::move(progress));
}

// Fetch is defined here but called from the header's template, so these instantiations give other
// translation units something to link against; a new kind needs one too.
template rx::Observable<std::shared_ptr<DownloadedFile>> LocalAssetsDownloaders::Fetch(const std::string&,
                                                                                      std::function<void(float)>);
template rx::Observable<std::shared_ptr<ByteArray>> LocalAssetsDownloaders::Fetch(const std::string&,
                                                                                 std::function<void(float)>);
template rx::Observable<std::shared_ptr<render::Texture2D>> LocalAssetsDownloaders::Fetch(const std::string&,
                                                                                         std::function<void(float)>);
template rx::Observable<std::shared_ptr<ReadableTexture2D>> LocalAssetsDownloaders::Fetch(const std::string&,
                                                                                         std::function<void(float)>);

}  // namespace korvan
