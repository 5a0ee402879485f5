/*
 * Each downloader here turns a URL into an observable of one kind of result through the same
 * steps. detail::WebAssetDownload takes one callback that builds the web request and one that
 * turns the finished request into the asset, and AddWebrequestErrorHandling wraps the routine. The
 * file and texture downloaders then go through StartCancellable with a callback that disposes of
 * an unclaimed result, while the bytes downloader just shares its observable. The readable texture
 * downloader makes no request itself and wraps what another texture downloader delivers.
 */
#include "spots/assets/AssetDownloaders.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>

#include "platform/crypto/Hash.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/render/DecodedImage.h"
#include "platform/rx/Operators.h"
#include "platform/rx/Sharing.h"
#include "spots/assets/AssetDownloaderUtils.h"
#include "spots/assets/WebAssetDownload.h"

namespace korvan {
namespace {

using engine::Files;

// An extension fit for a file name: up to 16 letters and digits after the dot, else none.
std::string FileNameExtension(const std::string& uri) {
    // The size counts the dot, so ".png" is 4, a bare "." is 1 and gives none, and 17 allows 16
    // characters after the dot. The lambda takes unsigned char because isalnum is undefined for
    // negative values.
    const std::string extension = AssetDownloaderUtils::ExtensionOf(uri);
    if (extension.size() < 2 || extension.size() > 17) return {};
    const bool plain = std::all_of(extension.begin() + 1, extension.end(), [](unsigned char c) { return std::isalnum(c); });
    return plain ? extension : std::string();
}

// Names the partial files of one run apart, so that two downloads of one URL never share one.
std::string PartialPath(const std::string& target) {
    // The counter is not synchronized, so this relies on the main-thread rule of the downloaders.
    // The first two downloads get ".part1" and ".part2" after their target's name.
    static unsigned counter = 0;
    return target + ".part" + std::to_string(++counter);
}

}  // namespace

std::string FileDownloader::TempDir() {
    return (std::filesystem::path(engine::Application::TemporaryCachePath()) / "File").string();
}

std::string FileDownloader::TargetPath(const std::string& uri) {
    // SHA-256 in hex is 64 characters, so with an extension of at most 17 the name never exceeds
    // 81. Nothing else from the URL reaches the path, whatever characters it holds.
    return (std::filesystem::path(TempDir()) / (crypto::Sha256Hex(uri) + FileNameExtension(uri))).string();
}

// A folder that cannot be fully deleted costs only disk space, so the error is logged at debug
// level and not passed on.
void FileDownloader::ClearCache() {
    try {
        Files::DeleteDirectory(TempDir());
    } catch (const std::exception& error) {
        Log::Debug("The downloaded files were not all deleted: {}", error.what());
    }
}

rx::Observable<std::shared_ptr<DownloadedFile>> FileDownloader::DownloadAsset(const std::string& uri,
                                                                              std::function<void(float)> progress) {
    const std::string target = TargetPath(uri);
    // The partial name is chosen only when the request is made, so the two callbacks share it
    // through this string.
    auto partial = std::make_shared<std::string>();
    auto routine = detail::WebAssetDownload<DownloadedFile>(
        [uri, target, partial] {
            // Done for each request and not once at startup, because ClearCache() deletes the
            // whole folder.
            Files::CreateDirectory(TempDir());
            *partial = PartialPath(target);
            return std::make_unique<web::WebRequest>(uri, "GET", nullptr,
                                                     std::make_unique<web::DownloadHandlerFile>(*partial));
        },
        [uri, target, partial](web::WebRequest&) {
            // A request can finish without having written a file, and this gives that case a clear
            // error before the move. The message carries the URL without its query.
            if (!Files::Exists(*partial))
                throw std::runtime_error("File not found: the download of " + AssetDownloaderUtils::StripQueryFromUri(uri) +
                                         " left no file");
            // The move comes before the DownloadedFile is made, so a delivered path names a
            // complete file.
            Files::Move(*partial, target);
            return std::make_shared<DownloadedFile>(target);
        },
        std::move(progress));
    return detail::StartCancellable<DownloadedFile>(AssetDownloaderUtils::AddWebrequestErrorHandling(routine, uri),
                                                    [](const std::shared_ptr<DownloadedFile>& file) { Files::DeleteQuietly(file->Path); });
}

rx::Observable<std::shared_ptr<ByteArray>> BytesDownloader::DownloadAsset(const std::string& uri,
                                                                          std::function<void(float)> progress) {
    auto routine = detail::WebAssetDownload<ByteArray>(
        [uri] { return web::WebRequest::Get(uri); },
        [](web::WebRequest& request) {
            const auto data = request.Data();
            // Copies the body into an array of its own, so the result does not depend on the
            // request's buffer.
            return std::make_shared<ByteArray>(data.begin(), data.end());
        },
        std::move(progress));
    // Bytes are freed with their last reference, so unlike files and textures they need no
    // disposal callback.
    return AssetDownloaderUtils::AddWebrequestErrorHandling(routine, uri).Share();
}

namespace {

// An image decoded on the web layer's worker, or why the body is none.
struct DecodedBody {
    std::optional<render::DecodedImage> image;
    std::string error;
};

// Decodes inside the download handler, so the main thread only has to make the texture. The result
// travels as shared_ptr<void>, which still deletes it as a DecodedBody; whoever reads it back must
// name that same type.
std::unique_ptr<web::WebRequest> ImageRequest(const std::string& uri) {
    auto decode = [](std::span<const uint8_t> body) {
        auto decoded = std::make_shared<DecodedBody>();
        decoded->image = render::DecodeImage(body, &decoded->error);
        return std::shared_ptr<void>(std::move(decoded));
    };
    return std::make_unique<web::WebRequest>(uri, "GET", nullptr, std::make_unique<web::DownloadHandlerDecoded>(decode));
}

}  // namespace

rx::Observable<std::shared_ptr<render::Texture2D>> Texture2DDownloader::DownloadAsset(
    const std::string& uri, std::function<void(float)> progress) {
    auto routine = detail::WebAssetDownload<render::Texture2D>(
        [uri] { return ImageRequest(uri); },
        [uri, readable = readable_](web::WebRequest& request) {
            // The cast holds because ImageRequest gives its requests this handler; change the two
            // together.
            auto* handler = static_cast<web::DownloadHandlerDecoded*>(request.GetDownloadHandler());
            auto decoded = handler->Decoded<DecodedBody>();
            // Covers both a body that was never decoded and one that DecodeImage rejected; only
            // the second has an error text of its own.
            if (!decoded || !decoded->image)
                throw std::runtime_error("the body of " + AssetDownloaderUtils::StripQueryFromUri(uri) +
                                         " is not a PNG or JPEG image (" +
                                         (decoded ? decoded->error : std::string("not decoded")) + ")");
            render::DecodedImage& image = *decoded->image;
            auto texture = std::make_shared<render::Texture2D>(image.width, image.height, render::TextureFormat::RGBA32, true);
            // The pixels are moved out of the decoded body, so it can fill only one texture.
            texture->SwapPixels32(std::move(image.pixels));
            // Gives up the pixels' readability. A downloader made with `true` skips this call,
            // which ReadableTexture2DDownloader depends on.
            if (!readable) texture->Apply(false, true);
            return texture;
        },
        std::move(progress));
    return detail::StartCancellable<render::Texture2D>(
        AssetDownloaderUtils::AddWebrequestErrorHandling(routine, uri),
        [](const std::shared_ptr<render::Texture2D>& texture) { texture->Destroy(); });
}

rx::Observable<std::shared_ptr<ReadableTexture2D>> ReadableTexture2DDownloader::DownloadAsset(
    const std::string& uri, std::function<void(float)> progress) {
    return downloader_->DownloadAsset(uri, std::move(progress)).Select([](const std::shared_ptr<render::Texture2D>& texture) {
        // A null texture stays null, so receivers can test the result itself and never get a
        // wrapper around nothing.
        return texture ? std::make_shared<ReadableTexture2D>(texture) : std::shared_ptr<ReadableTexture2D>();
    });
}

}  // namespace korvan
