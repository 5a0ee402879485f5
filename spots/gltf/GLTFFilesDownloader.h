#pragma once
// Turns a glTF url into local files: the unpacked folder of a zip package, or one binary glTF
// file. Plain .gltf urls need no local files.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/di/Inject.h"
#include "platform/render/Texture.h"
#include "platform/rx/Observable.h"
#include "spots/assets/DownloadedFile.h"
#include "spots/assets/IAssetDownloader.h"

namespace korvan {

// The fallback texture of glTF spots: written as PNG for every image a zip package names but
// does not contain. Readable and uncompressed (the spot's settings check that).
struct GLTFFallbackTexture {
    std::shared_ptr<render::Texture2D> Texture;
};

// One per spot; main thread only.
//
// Local files live in TempDirectory(), one folder per download named by a new GUID (32 hex digits).
// An unpacked zip folder belongs to the receiver (GLTFSceneDownloader deletes it with its scene;
// ClearCache removes whatever is left); a binary file is deleted as
// soon as its delivery returns, so the consumer must read it while it handles the value; a
// delivered path that nobody received is deleted.
class GLTFFilesDownloader {
public:
    using Inject = di::Inject<IAssetDownloader<DownloadedFile>, GLTFFallbackTexture>;
    using Interfaces = di::Interfaces<>;

    GLTFFilesDownloader(std::shared_ptr<IAssetDownloader<DownloadedFile>> fileDownloader,
                        std::shared_ptr<GLTFFallbackTexture> fallbackTexture);

    // The folder of every download's local files, inside the app's temporary cache folder.
    static std::string TempDirectory();
    // Deletes TempDirectory() with everything in it; failures are ignored.
    static void ClearCache();

    // One value, then completion: the unpacked folder (urls ending in "zip"), the binary file
    // ("glb", "avatar"), or none (anything else: nothing is downloaded). The ending is tested on
    // the url without its query, ignoring case; the download uses the full url. Fails with the
    // file downloader's error, or with the fault of the archive. Shared: all subscribers see one
    // run. `progress` may be empty.
    rx::Observable<std::optional<std::string>> DownloadGLTFFiles(const std::string& url,
                                                                 std::function<void(float)> progress);

private:
    std::shared_ptr<IAssetDownloader<DownloadedFile>> fileDownloader_;
    std::shared_ptr<GLTFFallbackTexture> fallbackTexture_;
};

}  // namespace korvan
