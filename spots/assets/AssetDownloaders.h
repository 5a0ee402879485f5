#pragma once
// The downloaders of each asset kind, over the engine's web requests.
//
// Two styles. The file and texture downloaders start at once and can be cancelled: the download
// runs while anybody is subscribed, stops (aborting its request) when the last subscriber leaves
// before the end, and disposes of a result nobody was subscribed to when it came (the file is
// deleted, the texture destroyed); the outcome is replayed to later subscribers. The bytes
// downloader starts with the first subscriber, is shared while subscribed and stops when the last
// one leaves. All apply AssetDownloaderUtils' error policy. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/di/Inject.h"
#include "platform/render/Texture.h"
#include "spots/assets/DownloadedFile.h"
#include "spots/assets/IAssetDownloader.h"
#include "spots/assets/ReadableTexture2D.h"

namespace korvan {

// GET straight into a file in TempDir(). The name is made from a hash of the whole URL (query
// included) and the URL's file extension, so two URLs never share a file and a URL always lands
// in the same one. The body is written into a partial file beside it and moved over the target
// once complete: a failed or aborted download leaves no file of its own, and one running beside
// it never sees a half-written target. The delivered file belongs to the receiver.
class FileDownloader final : public IAssetDownloader<DownloadedFile> {
public:
    using Interfaces = di::Interfaces<IAssetDownloader<DownloadedFile>>;

    rx::Observable<std::shared_ptr<DownloadedFile>> DownloadAsset(const std::string& uri,
                                                                  std::function<void(float)> progress) override;

    // The folder "File" in the app's temporary cache folder.
    static std::string TempDir();
    // Where `uri` is downloaded to.
    static std::string TargetPath(const std::string& uri);
    // Deletes TempDir() with all it holds; failures are ignored.
    static void ClearCache();
};

// GET into memory; the body bytes.
class BytesDownloader final : public IAssetDownloader<ByteArray> {
public:
    using Interfaces = di::Interfaces<IAssetDownloader<ByteArray>>;

    rx::Observable<std::shared_ptr<ByteArray>> DownloadAsset(const std::string& uri,
                                                             std::function<void(float)> progress) override;
};

// GET into memory, decoded (PNG or JPEG) into a texture. The texture's pixels stay readable by
// code only when made with `downloadTexturesAsReadable`. A body that is not an image gives no
// texture.
class Texture2DDownloader final : public IAssetDownloader<render::Texture2D> {
public:
    using Interfaces = di::Interfaces<IAssetDownloader<render::Texture2D>>;

    explicit Texture2DDownloader(bool downloadTexturesAsReadable = false) : readable_(downloadTexturesAsReadable) {}

    rx::Observable<std::shared_ptr<render::Texture2D>> DownloadAsset(const std::string& uri,
                                                                     std::function<void(float)> progress) override;

private:
    bool readable_;
};

// Readable textures from a texture downloader that keeps them readable.
class ReadableTexture2DDownloader final : public IAssetDownloader<ReadableTexture2D> {
public:
    using Interfaces = di::Interfaces<IAssetDownloader<ReadableTexture2D>>;

    explicit ReadableTexture2DDownloader(std::shared_ptr<IAssetDownloader<render::Texture2D>> downloader)
        : downloader_(std::move(downloader)) {}

    rx::Observable<std::shared_ptr<ReadableTexture2D>> DownloadAsset(const std::string& uri,
                                                                     std::function<void(float)> progress) override;

private:
    std::shared_ptr<IAssetDownloader<render::Texture2D>> downloader_;
};

}  // namespace korvan
