/*
 * Fetches a glTF package or binary file and hands its local path to the subscribers. Each
 * DownloadGLTFFiles call makes one FilesRequest; the downloaded file is moved into a folder of its
 * own, a zip is unpacked there and its missing images are filled in, and then the path goes out
 * through the request's subject. The request is held by callbacks stored in its own subscriptions,
 * so every ending has to dispose them to break that cycle. Until delivery the folder belongs to
 * the request, which removes it on failure.
 */
#include "spots/gltf/GLTFFilesDownloader.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/reactive/SingleTaskSubject.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Log.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/TimeOperators.h"
#include "spots/assets/AssetDownloaderUtils.h"
#include "spots/gltf/GltfFiles.h"
#include "spots/gltf/ZipUnpacker.h"

namespace korvan {

namespace fs = std::filesystem;

namespace {

using Path = std::optional<std::string>;

std::string NewFolderName() {
    std::string name = Guid::NewGuid().ToString();
    name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
    return name;
}

// A delivered path may be a folder or a single file, so both are handled. The error_code overloads
// report a missing or locked path without throwing, which the clean-up code relies on.
void DeleteQuietly(const std::string& path) {
    std::error_code ignored;
    if (fs::is_directory(path, ignored)) fs::remove_all(path, ignored);
    else fs::remove(path, ignored);
}

// The state of one request, kept alive by the callbacks of its subject and download.
struct FilesRequest : std::enable_shared_from_this<FilesRequest> {
    static std::shared_ptr<FilesRequest> Make(std::shared_ptr<GLTFFallbackTexture> fallback) {
        auto request = std::make_shared<FilesRequest>();
        request->fallbackTexture = std::move(fallback);
        // The subject is a member of the request, so a strong pointer in its callbacks would keep
        // the request alive for ever.
        std::weak_ptr<FilesRequest> weak = request;
        request->subject.emplace(
            [weak](const Path& path) {
                // Nobody took the files: they go at once.
                if (path) DeleteQuietly(*path);
                if (auto self = weak.lock()) self->subscriptions.Dispose();
            },
            [weak] {
                if (auto self = weak.lock()) self->subscriptions.Dispose();
            });
        return request;
    }

    // The subscriptions hold the request; each of these keeps it alive until it returns.
    void Deliver(const Path& path) {
        // Disposing the subscriptions destroys callbacks that may hold the last references to this
        // request.
        auto keep = shared_from_this();
        subject->OnNext(path);
        subject->OnCompleted();
        subscriptions.Dispose();
    }
    void Fail(std::exception_ptr error) {
        auto keep = shared_from_this();
        subject->OnError(error);
        subscriptions.Dispose();
    }

    // Writes the fallback texture for every image the unpacked glTF names but the folder lacks.
    // Any failure ends this step quietly: the folder is delivered all the same.
    void WriteMissingImages(const std::string& folder) {
        try {
            const auto gltf = FindFirstGltf(folder);
            if (!gltf) return;
            const auto root = nlohmann::json::parse(engine::Files::ReadAllText(*gltf));
            const auto images = root.find("images");
            if (images == root.end() || !images->is_array()) return;
            for (const auto& image : *images) {
                const auto uri = image.find("uri");
                // An image stored inside the glTF's buffers has no uri and needs no file.
                if (uri == image.end() || !uri->is_string()) continue;
                const std::string relative = uri->get<std::string>();
                // Resolved against the unpacked folder itself; nothing may be written outside it.
                if (!ZipUnpacker::StaysInside(relative)) continue;
                const fs::path target = fs::path(folder) / relative;
                // Files that came with the package are not overwritten.
                if (fs::exists(target)) continue;
                // With no fallback texture none of the remaining images can be written either, so
                // the whole step ends.
                if (!fallbackTexture || !fallbackTexture->Texture) return;
                // Encoded at the first missing image and reused for the others. The file takes the
                // name the glTF gives, whatever its extension: a missing \"wood.jpg\" is written
                // with PNG data.
                if (fallbackPng.empty()) fallbackPng = fallbackTexture->Texture->EncodeToPNG();
                engine::Files::WriteAllBytesAtomically(target.string(), fallbackPng);
            }
        } catch (const std::exception& e) {
            Log::Warning("glTF package '{}': the fallback images were not written: {}", folder, e.what());
        }
    }

    std::shared_ptr<GLTFFallbackTexture> fallbackTexture;
    std::vector<std::uint8_t> fallbackPng;  // made once per request, on first need
    std::optional<SingleTaskSubject<Path>> subject;
    CompositeDisposable subscriptions;
};

bool EndsWith(std::string_view text, std::string_view ending) {
    // Keeps the backward comparison from running past the start of a shorter text.
    if (text.size() < ending.size()) return false;
    // Compares from the last character: \"model.ZIP\" against \"zip\" matches P, I, Z in turn. The
    // casts matter because tolower is undefined for negative char values.
    return std::equal(ending.rbegin(), ending.rend(), text.rbegin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

GLTFFilesDownloader::GLTFFilesDownloader(std::shared_ptr<IAssetDownloader<DownloadedFile>> fileDownloader,
                                         std::shared_ptr<GLTFFallbackTexture> fallbackTexture)
    : fileDownloader_(std::move(fileDownloader)), fallbackTexture_(std::move(fallbackTexture)) {}

std::string GLTFFilesDownloader::TempDirectory() {
    return (fs::path(engine::Application::TemporaryCachePath()) / "gltf-files").string();
}

void GLTFFilesDownloader::ClearCache() {
    std::error_code ignored;
    fs::remove_all(TempDirectory(), ignored);
}

rx::Observable<std::optional<std::string>> GLTFFilesDownloader::DownloadGLTFFiles(const std::string& url,
                                                                                  std::function<void(float)> progress) {
    auto request = FilesRequest::Make(fallbackTexture_);
    // Without this, \"model.zip?v=3\" would end in \"v=3\" and not be taken for a zip.
    const std::string stripped = AssetDownloaderUtils::StripQueryFromUri(url);
    const bool zip = EndsWith(stripped, "zip");
    const bool binary = EndsWith(stripped, "glb") || EndsWith(stripped, "avatar");
    if (!zip && !binary) {
        // Nothing will be downloaded, so the progress is completed here.
        if (progress) progress(1.0f);
        // Delivered a moment later, so that the caller subscribes first.
        request->subscriptions.Add(
            rx::Timer(0.001).Subscribe([request](const int64_t&) { request->Deliver(std::nullopt); }));
        return *request->subject;
    }

    auto download = fileDownloader_->DownloadAsset(url, std::move(progress));
    request->subscriptions.Add(download.Subscribe(
        [request, zip, url](const std::shared_ptr<DownloadedFile>& file) {
            if (!file) {
                // Fail disposes the subscriptions that hold this callback and its captures; the
                // copy on the stack stays valid throughout the call.
                auto self = request;
                self->Fail(std::make_exception_ptr(
                    std::runtime_error(fmt::format("the download of '{}' gave no file", url))));
                return;
            }
            // A new folder for each download keeps two runs of the same url from meeting at the
            // same temporary file name.
            const std::string folder = (fs::path(TempDirectory()) / NewFolderName()).string();
            // A binary file becomes \"tmp.glb\" whatever its url ended in, so an \"avatar\" file
            // also reaches the receiver with a glb ending.
            const std::string local = (fs::path(folder) / (zip ? "tmp.zip" : "tmp.glb")).string();
            try {
                engine::Files::CreateDirectory(folder);
                engine::Files::Move(file->Path, local);
                if (zip) {
                    if (!FindFirstGltf(folder)) {
                        ZipUnpacker::Unpack(local, folder);
                        // After unpacking, since it looks for what the package lacks, and before
                        // delivery, so the receiver finds the images in place.
                        request->WriteMissingImages(folder);
                    }
                    // The receiver's folder keeps only the contents, not the archive.
                    engine::Files::DeleteQuietly(local);
                }
            } catch (...) {
                // The failure may have come before or after the move, so both places are cleared,
                // and then the folder with whatever was already unpacked.
                engine::Files::DeleteQuietly(local);
                engine::Files::DeleteQuietly(file->Path);
                DeleteQuietly(folder);
                auto self = request;
                self->Fail(std::current_exception());
                return;
            }
            engine::Files::DeleteQuietly(file->Path);
            // Delivery may release this callback: only locals are used after it.
            const bool binaryFile = !zip;
            auto self = request;
            // A zip yields its folder, which stays with the receiver; a binary yields the file
            // itself, which lasts only for this call.
            self->Deliver(zip ? folder : local);
            if (binaryFile) {
                // The consumer has read the file while it handled the delivery.
                engine::Files::DeleteQuietly(local);
                DeleteQuietly(folder);
            }
        },
        [request](std::exception_ptr error) {
            auto self = request;
            self->Fail(error);
        }));
    return *request->subject;
}

}  // namespace korvan
