/*
 * Downloads a spot's textures and MTL files, picks the local path for its OBJ file and turns that
 * file into a tree of game objects. Textures are fetched first, because a material looks its
 * texture up by name at the moment its MTL text is merged. LoadOBJ then parses on a worker thread
 * and posts plain geometry back to the main-thread queue, where Build joins it with the merged
 * material table. Both download loaders share a disposed flag with their callbacks, so a late
 * arrival can tell that its loader is gone before touching it.
 */
#include "spots/obj/OBJLoading.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <thread>

#include "core/extensions/StringExtensions.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/rx/Combining.h"
#include "platform/rx/Creation.h"
#include "platform/rx/FrameScheduler.h"
#include "platform/rx/Operators.h"
#include "spots/obj/OBJModelSpotModel.h"

namespace korvan {
namespace {

// Per-download progress values, averaged for one callback while the stream that owns them is
// subscribed.
class AveragedProgress {
public:
    // `count` fixes the divisor for the whole run, so a download that has not reported yet counts
    // as 0.
    AveragedProgress(std::size_t count, std::function<void(float)> progress)
        : values_(count, 0.0f), progress_(std::move(progress)) {}

    // `self` must be the pointer that owns this object. The callback keeps it weakly, so a
    // downloader that holds on to the callback neither prolongs the averager's life nor reports
    // into a dead one.
    std::function<void(float)> Reporter(std::size_t index, const std::shared_ptr<AveragedProgress>& self) {
        return [weak = std::weak_ptr<AveragedProgress>(self), index](float value) {
            if (auto progress = weak.lock()) progress->Set(index, value);
        };
    }
    void Stop() { stopped_ = true; }

private:
    void Set(std::size_t index, float value) {
        // Late reports after Stop and an empty callback both end here, before the values are
        // touched.
        if (stopped_ || !progress_) return;
        values_[index] = value;
        float sum = 0.0f;
        for (float v : values_) sum += v;
        // With four downloads, one finished and one halfway, this reports (1 + 0.5 + 0 + 0) / 4 =
        // 0.375. The size is not zero here, since both loaders return early when they have nothing
        // to download.
        progress_(sum / static_cast<float>(values_.size()));
    }

    std::vector<float> values_;
    std::function<void(float)> progress_;
    bool stopped_ = false;
};

rx::Observable<rx::Unit> ReportDone(const std::function<void(float)>& progress) {
    // Deferred so that the 1.0 is reported on subscription, not when the stream is merely created.
    return rx::Defer([progress] {
        if (progress) progress(1.0f);
        return rx::Return(rx::Unit{});
    });
}

// Runs `sources` at once, averaging their progress while subscribed; one Unit when all are done.
rx::Observable<rx::Unit> AllAveraged(
    std::size_t count, const std::function<void(float)>& progress,
    std::function<std::vector<rx::Observable<rx::Unit>>(const std::shared_ptr<AveragedProgress>&)> start) {
    // `start` runs once per subscription with a fresh averager, so subscribing again begins at
    // zero and starts new downloads.
    return rx::Defer([count, progress, start = std::move(start)] {
        auto averaged = std::make_shared<AveragedProgress>(count, progress);
        // The capture in Finally is what keeps the averager alive, as the reporters hold it
        // weakly. Finally runs on completion, on failure and on leaving early, so progress falls
        // silent in all three cases.
        return rx::WhenAll(start(averaged)).Finally([averaged] { averaged->Stop(); });
    });
}

// The engine's mesh of one read mesh.
std::shared_ptr<render::Mesh> MakeMesh(ObjMeshData& data) {
    // Empties the arrays of `data` by moving them; the name is copied and stays usable.
    auto mesh = std::make_shared<render::Mesh>();
    mesh->SetName(data.name);
    mesh->SetVertices(std::move(data.vertices));
    // Optional arrays that the file did not supply are left unset instead of being set to empty
    // ones.
    if (!data.normals.empty()) mesh->SetNormals(std::move(data.normals));
    if (!data.uv.empty()) mesh->SetUV(std::move(data.uv));
    if (!data.colors.empty()) mesh->SetColors(std::move(data.colors));
    // The count is set before the triangles go in by index: three sub-meshes fill indices 0, 1 and
    // 2.
    mesh->SetSubMeshCount(static_cast<int>(data.subMeshes.size()));
    for (std::size_t i = 0; i < data.subMeshes.size(); ++i)
        mesh->SetTriangles(std::move(data.subMeshes[i]), static_cast<int>(i));
    return mesh;
}

// Keeps what a file name may hold without naming another place.
std::string SafeFileName(std::string_view name) {
    std::string safe;
    // Cuts the name at 96 bytes and works byte by byte, so a character encoded in two bytes
    // becomes two underscores.
    for (char c : name.substr(0, 96)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        safe.push_back(plain ? c : '_');
    }
    return safe;
}

// What the reader's worker shares with the main thread: the latest progress value, and whether
// a report of it is already on its way.
struct ReadProgress {
    // Written by the worker and read on the main thread; intermediate values may be overwritten
    // before they are reported.
    std::atomic<float> value{0.0f};
    // True from the moment a report is queued until it starts to run, which limits the queue to
    // one waiting report per read.
    std::atomic<bool> posted{false};
};

// One LoadOBJ on the main thread's side; the worker reaches it only through the queue.
struct ReadJob {
    // The observer leads to the subscription, whose disposable holds this job, so the two form a
    // cycle until Stop resets this pointer.
    rx::ObserverPtr<engine::Ref<engine::GameObject>> observer;
    std::shared_ptr<OBJMTLsDownloadAndLoader> materials;
    std::shared_ptr<render::Material> fallback;
    std::function<void(float)> progress;
    std::vector<std::string> names;
    std::string modelName;
    // Needs no atomic, because Report, Finish and Stop all run on the main thread.
    bool stopped = false;

    void Report(float value) {
        if (!stopped && progress) progress(value);
    }
    void Finish(ObjModelData data, std::exception_ptr error) {
        if (stopped) return;
        // Copies are taken because Stop clears the members. Stopping before delivery means that an
        // observer which disposes its subscription in response finds the job already ended.
        // `names` and `modelName` survive Stop and are still used below.
        auto receiver = observer;
        auto table = materials;
        auto standard = fallback;
        Stop();
        if (error) {
            receiver->OnError(error);
            return;
        }
        // Read before `data` is moved into Build.
        if (!data.warnings.empty()) Log::Debug("OBJ {}: {}", modelName, data.warnings);
        engine::Ref<engine::GameObject> model;
        try {
            // The material table is fetched now, not when reading began. A name that has left the
            // table since then falls back to `standard`.
            model = OBJLoaderWithMTLSupport::Build(std::move(data), modelName, names, table->Load(modelName), standard);
        } catch (...) {
            receiver->OnError(std::current_exception());
            return;
        }
        // Outside the try block, so an exception thrown by the receiver is not sent back to it as
        // a build failure.
        receiver->OnNext(model);
        receiver->OnCompleted();
    }
    // Drops what it holds, ending the cycle with the subscription.
    void Stop() {
        stopped = true;
        observer.reset();
        materials.reset();
        fallback.reset();
        progress = nullptr;
    }
};

}  // namespace

// ---- textures

OBJTexturesLoader::OBJTexturesLoader(std::shared_ptr<OBJModelSpotModel> model,
                                     std::shared_ptr<IAssetDownloader<render::Texture2D>> downloader)
    : model_(std::move(model)), downloader_(std::move(downloader)) {}

std::string OBJTexturesLoader::NormalizeName(const std::string& name) {
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    std::string normalized = name;
    // Treats both separators alike whatever the platform, so "wood\oak.png" and "wood/oak.png"
    // become the same key.
    for (char& c : normalized)
        if (c == '\\' || c == '/') c = separator;
    return normalized;
}

rx::Observable<rx::Unit> OBJTexturesLoader::LoadTextures(std::function<void(float)> progress) {
    const auto& record = *model_->Response();
    // The presence of the list decides, not its content: an empty list does not fall back to the
    // older single url.
    if (record.Textures) {
        std::map<std::string, std::string> rows;
        // Entries without a url are skipped. When two names normalize to the same key, the later
        // url replaces the earlier one and a single download is made.
        for (const auto& entry : *record.Textures)
            if (!entry.Url.empty()) rows[NormalizeName(entry.Name)] = entry.Url;
        if (rows.empty()) return ReportDone(progress);
        return AllAveraged(rows.size(), progress, [this, rows](const std::shared_ptr<AveragedProgress>& averaged) {
            std::vector<rx::Observable<rx::Unit>> downloads;
            std::size_t index = 0;
            for (const auto& [name, url] : rows) {
                // Each row takes the next progress slot, from 0 to rows.size() - 1. Take(1) ends
                // the stream at its first texture, which WhenAll needs in order to complete.
                downloads.push_back(downloader_->DownloadAsset(url, averaged->Reporter(index++, averaged))
                                        .Take(1)
                                        .Select([this, name = name, disposed = disposed_](
                                                    const std::shared_ptr<render::Texture2D>& texture) {
                                            if (!texture) return rx::Unit{};
                                            // The flag is captured by shared pointer and outlives
                                            // the loader, so it must be tested before `textures_`
                                            // is reached through `this`. A texture that comes too
                                            // late has no owner left to destroy it, hence the
                                            // Destroy here.
                                            if (*disposed) texture->Destroy();
                                            else textures_[name] = texture;
                                            return rx::Unit{};
                                        }));
            }
            return downloads;
        });
    }
    if (!record.BackwardsCompatibilityTextureUrl.empty()) {
        // A single download needs no averaging, so its progress goes straight to the caller.
        return downloader_->DownloadAsset(record.BackwardsCompatibilityTextureUrl, progress)
            .Take(1)
            .Select([this, disposed = disposed_](const std::shared_ptr<render::Texture2D>& texture) {
                if (texture && *disposed) texture->Destroy();
                else if (texture) backwardsCompatibility_ = texture;
                return rx::Unit{};
            });
    }
    return ReportDone(progress);
}

std::shared_ptr<render::Texture2D> OBJTexturesLoader::GetTextureByName(const std::string& name) const {
    // The name is compared as given, without normalizing it; a miss is an ordinary result and
    // gives null.
    auto found = textures_.find(name);
    return found == textures_.end() ? nullptr : found->second;
}

void OBJTexturesLoader::Dispose() {
    // Makes repeated calls harmless, which matters because the destructor calls Dispose again.
    if (*disposed_) return;
    *disposed_ = true;
    // Textures are destroyed explicitly, since dropping the pointers would leave them alive
    // wherever a material still shares them.
    for (auto& [name, texture] : textures_)
        if (texture) texture->Destroy();
    textures_.clear();
    if (backwardsCompatibility_) backwardsCompatibility_->Destroy();
    backwardsCompatibility_.reset();
}

// ---- materials

OBJMTLsDownloadAndLoader::OBJMTLsDownloadAndLoader(std::shared_ptr<OBJModelSpotModel> model,
                                                   std::shared_ptr<OBJTexturesLoader> textures,
                                                   std::shared_ptr<IAssetDownloader<ByteArray>> downloader)
    : model_(std::move(model)), textures_(std::move(textures)), downloader_(std::move(downloader)) {}

rx::Observable<rx::Unit> OBJMTLsDownloadAndLoader::LoadMaterials(std::function<void(float)> progress) {
    const auto& record = *model_->Response();
    // With no list `progress` is not called at all, whereas a list without usable urls reports 1.0
    // below.
    if (!record.MTLs) return rx::Return(rx::Unit{});
    std::vector<std::string> urls;
    // Unlike texture rows, equal urls are not folded together: a url listed twice is downloaded
    // and merged twice.
    for (const auto& entry : *record.MTLs)
        if (!entry.Url.empty()) urls.push_back(entry.Url);
    if (urls.empty()) return ReportDone(progress);
    return AllAveraged(urls.size(), progress, [this, urls](const std::shared_ptr<AveragedProgress>& averaged) {
        std::vector<rx::Observable<rx::Unit>> downloads;
        for (std::size_t i = 0; i < urls.size(); ++i) {
            downloads.push_back(downloader_->DownloadAsset(urls[i], averaged->Reporter(i, averaged))
                                    .Take(1)
                                    .Select([this, url = urls[i], disposed = disposed_](const std::shared_ptr<ByteArray>& bytes) {
                                        // After disposal the table must stay empty, so the bytes
                                        // are ignored but the stream still delivers its Unit.
                                        if (*disposed || !bytes) return rx::Unit{};
                                        try {
                                            // The view borrows the downloaded bytes, which `bytes`
                                            // keeps in place for the length of the call.
                                            Merge(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
                                        } catch (const ObjReadError& error) {
                                            // Adds the file's url, without its query, to the
                                            // parser's message, since several files may be loading
                                            // at once. Other exception types pass through
                                            // unchanged.
                                            throw ObjReadError("the MTL file " + StringExtensions::TrimUriQuery(url) +
                                                               " could not be read: " + error.what());
                                        }
                                        return rx::Unit{};
                                    }));
        }
        return downloads;
    });
}

void OBJMTLsDownloadAndLoader::Merge(std::string_view mtlText) {
    // Made in full first: a file that fails to parse changes nothing.
    std::vector<std::pair<std::string, std::shared_ptr<render::Material>>> made;
    for (const auto& read : ReadMtl(mtlText)) made.emplace_back(read.name, MakeMaterial(read));
    // Assigning in file order lets the last definition of a repeated name win, and replaces a
    // material of that name from an earlier file.
    for (auto& [name, material] : made) materials_[name] = std::move(material);
}

std::shared_ptr<render::Material> OBJMTLsDownloadAndLoader::MakeMaterial(const ObjMtlMaterial& read) const {
    // Null both when the material names no texture and when the named one was not loaded; the
    // material is then drawn in its plain colour.
    auto texture = read.diffuseTexture.empty() ? nullptr : TextureLoadFunction(read.diffuseTexture, false);
    std::string_view shader = texture ? render::BuiltinShaders::UnlitTexture : render::BuiltinShaders::UnlitColor;
    // Transparency overrides the choice above: a textured material with alpha 0.5 gets
    // UnlitTransparent, not UnlitTexture. For the alpha map its mere mention is enough, as the map
    // itself is not looked up here.
    if (read.diffuse.a < 1.0f || !read.alphaTexture.empty()) shader = render::BuiltinShaders::UnlitTransparent;
    auto material = std::make_shared<render::Material>(render::Shader::Find(shader));
    material->SetName(read.name);
    material->SetMainColor(read.diffuse);
    if (texture) material->SetMainTexture(texture);
    return material;
}

// Returns the live table, not a copy, so a later Merge or Dispose changes what the caller sees
// through the reference.
const std::map<std::string, std::shared_ptr<render::Material>>& OBJMTLsDownloadAndLoader::Load(const std::string&) const {
    return materials_;
}

std::shared_ptr<render::Texture2D> OBJMTLsDownloadAndLoader::TextureLoadFunction(const std::string& path, bool) const {
    return textures_ ? textures_->GetTextureByName(path) : nullptr;
}

void OBJMTLsDownloadAndLoader::Dispose() {
    if (*disposed_) return;
    *disposed_ = true;
    // Models already built keep their materials, because their renderers share ownership of them.
    materials_.clear();
}

// ---- the OBJ file

OBJLoaderWithMTLSupport::OBJLoaderWithMTLSupport(std::shared_ptr<OBJMTLsDownloadAndLoader> materials)
    : materials_(std::move(materials)) {}

engine::Ref<engine::GameObject> OBJLoaderWithMTLSupport::Build(
    ObjModelData data, const std::string& name, const std::vector<std::string>& materialNames,
    const std::map<std::string, std::shared_ptr<render::Material>>& materials,
    const std::shared_ptr<render::Material>& fallback) {
    auto root = engine::GameObject::Create(name);
    // Deactivated before any child is attached, so a half-built model is not shown.
    root->SetActive(false);
    for (auto& read : data.meshes) {
        std::vector<std::shared_ptr<render::Material>> slots;
        slots.reserve(read.subMeshMaterials.size());
        for (int index : read.subMeshMaterials) {
            std::shared_ptr<render::Material> material;
            // Resolves in two steps, from index to name and from name to material. With names
            // {"glass", "wood"}, index 1 looks up "wood", while -1 or 2 goes to the fallback.
            if (index >= 0 && index < static_cast<int>(materialNames.size())) {
                auto found = materials.find(materialNames[index]);
                if (found != materials.end()) material = found->second;
            }
            // A slot is added even when nothing was found; skipping it would shift the materials
            // of the sub-meshes that follow.
            slots.push_back(material ? material : fallback);
        }
        auto child = engine::GameObject::Create(read.name.empty() ? std::string("default") : read.name, &root->GetTransform());
        auto renderer = child->AddComponent<render::MeshRenderer>();
        renderer->SetMesh(MakeMesh(read));
        renderer->SetSharedMaterials(std::move(slots));
    }
    return root;
}

rx::Observable<engine::Ref<engine::GameObject>> OBJLoaderWithMTLSupport::LoadOBJ(const std::string& fileName,
                                                                                const OBJLoaderSettings& settings,
                                                                                std::function<void(float)> progress) {
    using Result = engine::Ref<engine::GameObject>;
    // Copied out of the object and its settings so that the stream does not depend on either still
    // existing when someone subscribes.
    auto materials = materials_;
    auto fallback = settings.Material;
    return rx::Observable<Result>::Create([fileName, materials, fallback, progress](const rx::ObserverPtr<Result>& observer) {
        // Engine objects stay with the main thread: the worker holds only a weak reference to
        // them, so nothing of theirs is ever released there.
        auto job = std::make_shared<ReadJob>();
        job->observer = observer;
        job->materials = materials;
        job->fallback = fallback;
        job->progress = progress;
        // The reader's material indices refer to this list, so the same list must reach Build even
        // if the table changes meanwhile. It is in alphabetical order, as the table is a sorted
        // map.
        for (const auto& [name, material] : materials->Load(fileName)) job->names.push_back(name);
        // The file name without folder or last extension: "OBJ/temp_car.obj" names the model
        // "temp_car".
        job->modelName = std::filesystem::path(fileName).stem().string();
        auto shared = std::make_shared<ReadProgress>();
        // Fetched on the subscribing side, so the worker needs nothing but the queue to reach the
        // main thread.
        auto queue = rx::MainThread().Queue();

        // Detached, so leaving early does not interrupt the read: it runs to its end and its
        // result is then dropped.
        std::thread([weak = std::weak_ptr<ReadJob>(job), shared, queue, names = job->names, fileName] {
            auto relay = [weak, shared, queue](float value) {
                // The value is stored before the flag is tested. If a report is already waiting,
                // it will pick this value up and no second post is needed.
                shared->value = value;
                if (shared->posted.exchange(true)) return;
                queue->Post([weak, shared] {
                    // Cleared before the value is read. In the other order, a value stored between
                    // the two steps would find the flag still set and might never be reported.
                    shared->posted = false;
                    if (auto job = weak.lock()) job->Report(shared->value);
                });
            };
            // Shared so that the posted callback can be copied without copying the geometry.
            auto data = std::make_shared<ObjModelData>();
            std::exception_ptr error;
            try {
                *data = ReadObjFile(fileName, names, relay);
            } catch (...) {
                // An exception that left the thread's function would end the process, so it is
                // carried to the main thread instead.
                error = std::current_exception();
            }
            queue->Post([weak, data, error] {
                if (auto job = weak.lock()) job->Finish(std::move(*data), error);
            });
        }).detach();
        // This capture is what keeps the job alive once subscribing is over. When the subscription
        // goes, the worker's weak pointer finds nothing or a stopped job.
        return Disposable::Create([job] { job->Stop(); });
    });
}

// ---- destinations

std::string UniqueOBJLoaderDestinationProvider::ProvideOBJLoaderDestination(const OBJModelSpotResponse& response) {
    const std::string& url = response.OBJUrl();
    // Takes what follows the last separator, or the whole url if it has none. The query stays:
    // "models/car.obj?v=2" gives "car.obj?v=2", which SafeFileName turns into "car.obj_v_2".
    const std::string fileName = url.substr(url.find_last_of("/\\") == std::string::npos ? 0 : url.find_last_of("/\\") + 1);
    const auto folder = std::filesystem::path(engine::Application::PersistentDataPath()) / "OBJ";
    // The prefix ensures that even a name of just ".." remains part of a longer file name.
    return (folder / ("temp_" + response.Uuid.ToString() + "_" + SafeFileName(fileName))).string();
}

std::string SharedOBJLoaderDestinationProvider::SourceOf(const OBJModelSpotResponse& response) {
    // Joins the urls with line breaks in the same order in which the path's hash takes them. An
    // absent list and an empty one give the same text.
    std::string source = response.OBJUrl();
    if (response.Textures)
        for (const auto& entry : *response.Textures) source += "\n" + entry.Url;
    if (!response.BackwardsCompatibilityTextureUrl.empty()) source += "\n" + response.BackwardsCompatibilityTextureUrl;
    if (response.MTLs)
        for (const auto& entry : *response.MTLs) source += "\n" + entry.Url;
    return source;
}

std::string SharedOBJLoaderDestinationProvider::ProvideOBJLoaderDestination(const OBJModelSpotResponse& response) {
    // FNV-1a: the same text gives the same value in every run.
    auto hash = [](std::string_view text) {
        std::uint32_t h = 2166136261u;
        // Bytes are taken as unsigned so that those above 127 do not depend on the platform's
        // char, and the multiplication wraps modulo 2^32.
        for (unsigned char c : text) h = (h ^ c) * 16777619u;
        return h;
    };
    std::uint32_t h = 0xD5D68E1Bu;
    // Multiplying before adding makes the order of the urls count, so the same urls in another
    // order usually give another path. The cast keeps the arithmetic unsigned, where overflow is
    // defined.
    auto add = [&](const std::string& part) { h = h * static_cast<std::uint32_t>(-1521134295) + hash(part); };
    add(response.OBJUrl());
    if (response.Textures)
        for (const auto& entry : *response.Textures) add(entry.Url);
    if (!response.BackwardsCompatibilityTextureUrl.empty()) add(response.BackwardsCompatibilityTextureUrl);
    if (response.MTLs)
        for (const auto& entry : *response.MTLs) add(entry.Url);
    const auto folder = std::filesystem::path(engine::Application::TemporaryCachePath()) / "OBJ";
    // The hash is written as a signed decimal before encoding, so 0xFFFFFFFF is encoded from "-1".
    // Different url sets can share a 32-bit hash, which is why SourceOf keeps the full text to
    // compare.
    return (folder / StringExtensions::ToBase32(std::to_string(static_cast<std::int32_t>(h)))).string();
}

}  // namespace korvan
