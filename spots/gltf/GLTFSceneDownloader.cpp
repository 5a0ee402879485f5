/*
 * Turns a glTF url into a scene object, and delivers an empty scene where loading fails.
 * DownloadAsset sets up a SceneRequest with its instantiator and asks GLTFFilesDownloader for
 * local files; OnFiles prepares a binary or folder load, and LoadAndInstantiate carries it out a
 * frame later. Success and failure both end in Deliver, which sends one wrapper through the
 * request's subject and then releases the subscriptions that hold the request. An unpacked folder
 * belongs to the request until a scene's SceneFiles takes it over, and its owner at the end
 * deletes it.
 */
#include "spots/gltf/GLTFSceneDownloader.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "core/reactive/ReactiveProgress.h"
#include "core/reactive/ReactiveProgressCollection.h"
#include "core/reactive/SingleTaskSubject.h"
#include "platform/engine/Component.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/rx/CancellationToken.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/FrameOperators.h"
#include "platform/rx/TimeOperators.h"
#include "spots/assets/gltf/KorvanSceneInstantiator.h"
#include "spots/assets/AssetDownloaderUtils.h"
#include "spots/gltf/GltfFiles.h"

namespace korvan {

namespace {

using SceneResult = std::shared_ptr<GLTFSceneWrapper>;

// What a loaded scene keeps: its import, what its instantiator captured, and the unpacked
// package folder, which goes with the last scene made from it.
struct SceneFiles {
    // The destructor deletes the folder, so a copy would remove it while the other object still
    // needs it. Sharing goes through a shared pointer instead.
    SceneFiles(const SceneFiles&) = delete;
    SceneFiles& operator=(const SceneFiles&) = delete;
    SceneFiles(std::shared_ptr<GltfImport> import_, GltfSceneInstantiateFunction instantiate_, std::string folder_)
        : import(std::move(import_)), instantiate(std::move(instantiate_)), folder(std::move(folder_)) {}
    ~SceneFiles() {
        // The instantiate function may refer to the import, so it goes first; the folder goes
        // last, after this object has let go of the import.
        instantiate = nullptr;
        import.reset();
        if (folder.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::shared_ptr<GltfImport> import;
    GltfSceneInstantiateFunction instantiate;
    std::string folder;
};

// On the scene parent; copies of the scene (later receivers of a shared url) share it.
class GltfImportHolder final : public engine::CopyableComponent<GltfImportHolder> {
public:
    GltfImportHolder() = default;
    GltfImportHolder(const GltfImportHolder&) = default;
    std::shared_ptr<SceneFiles> files;
};

bool EndsWithNoCase(std::string_view text, std::string_view ending) {
    // Keeps the backward comparison from running past the start of a shorter text.
    if (text.size() < ending.size()) return false;
    return std::equal(ending.rbegin(), ending.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

void DestroyObject(const engine::Ref<engine::GameObject>& object) {
    if (object) engine::Object::Destroy(engine::Ref<engine::Object>(object.Get()));
}

std::string Describe(std::exception_ptr error) {
    try {
        // Rethrowing is the way to reach the message in an exception_ptr. A null pointer, or an
        // exception not derived from std::exception, ends as \"unknown error\".
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown error";
}

// The state of one load, from the url to the delivered scene. It is kept alive by the callbacks in
// its subscriptions, and methods that dispose those hold a pointer to it of their own.
struct SceneRequest : std::enable_shared_from_this<SceneRequest> {
    std::string url;
    GltfImporter importer{nullptr};
    // Made up front because the instantiator is bound to this very object before any file is read;
    // the load fills it in and must not replace it.
    std::shared_ptr<GltfImport> import = std::make_shared<GltfImport>();
    engine::Ref<engine::GameObject> sceneParent;
    GltfSceneInstantiateFunction instantiate;
    CancellationTokenSource cancellation;
    // True while the importer is reading or instantiating. The subject's callbacks check it so
    // that they do not free the import underneath a running call.
    bool importIsWorking = false;
    std::shared_ptr<ReactiveProgress<float>> fileProgress = std::make_shared<ReactiveProgress<float>>();
    std::shared_ptr<ReactiveProgress<float>> sceneProgress = std::make_shared<ReactiveProgress<float>>();
    std::unique_ptr<ReactiveProgressCollection<float>> progress;
    std::optional<SingleTaskSubject<SceneResult>> subject;
    CompositeDisposable subscriptions;
    // Whatever is given to the loader: read and parse the prepared files into the import.
    std::function<void()> loadStep;
    // The unpacked package folder, until a scene takes it over.
    std::string filesFolder;
    std::shared_ptr<PreGltfImportLoadDelegate> preImport;
    std::shared_ptr<PostGltfImportLoadDelegate> postImport;

    explicit SceneRequest(std::shared_ptr<IGltfMaterialGenerator> materials)
        : importer(std::move(materials), GltfImportSettings{true, engine::WrapMode::Once, true}) {}

    void CleanUp() {
        // Dropped before the import it may refer to.
        instantiate = nullptr;
        import.reset();
        DestroyObject(sceneParent);
        DeleteFolder();
    }

    // The unpacked package of a load that made no scene.
    void DeleteFolder() {
        if (filesFolder.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(filesFolder, ignored);
        filesFolder.clear();
    }

    void Release() {
        // Ends the callbacks that hold this request, so it may be destroyed once the caller's own
        // pointer goes.
        subscriptions.Dispose();
        if (progress) progress->Dispose();
    }

    // Lights would be switched off here; the engine's scenes have no light sources yet. A missing
    // scene becomes an empty, active object, so a caller always gets one.
    void Deliver(engine::Ref<engine::GameObject> scene) {
        // Release may drop the last other reference to the request.
        auto keep = shared_from_this();
        if (!scene) scene = engine::GameObject::Create(std::string(GLTFSceneDownloader::kEmptySceneName));
        subject->OnNext(std::make_shared<GLTFSceneWrapper>(scene));
        subject->OnCompleted();
        Release();
    }

    void LoadSucceeded() {
        sceneProgress->Report(1.0f);
        Deliver(sceneParent);
    }

    // A failure does not reach the subscribers as an error: it is logged, and they receive an
    // empty scene. A cancelled load takes the same way but is logged as information only.
    void LoadFailed(const std::string& cause) {
        auto keep = shared_from_this();
        if (cancellation.IsCancellationRequested()) {
            Log::Info("glTF '{}': the load was cancelled", url);
        } else {
            Log::Warning("glTF '{}' could not be loaded, an empty scene takes its place: {}", url, cause);
        }
        // The scene's part of the progress is completed on failure too, so the caller's total does
        // not stop halfway.
        sceneProgress->Report(1.0f);
        // A moment later, so that the delivery never happens inside the call that asked for it.
        DeleteFolder();
        subscriptions.Add(rx::Timer(0.001).Subscribe([keep](const int64_t&) {
            keep->Deliver(nullptr);
            // Deliver was given no scene and made an empty one of its own, so the parent, with any
            // nodes already built under it, is destroyed here.
            keep->CleanUp();
        }));
    }

    void OnFiles(const std::optional<std::string>& path) {
        if (!path || path->empty()) {
            LoadFailed(fmt::format("'{}' names neither a zip package nor a binary glTF file, which are the forms that "
                                   "are downloaded",
                                   AssetDownloaderUtils::StripQueryFromUri(url)));
            return;
        }
        const std::string local = *path;
        // Now, while the delivered file exists: a binary file is deleted when this delivery returns.
        if (preImport && preImport->Invoke) {
            try {
                preImport->Invoke(*import, local, cancellation.Token());
            } catch (const std::exception& e) {
                LoadFailed(e.what());
                return;
            }
        }
        // An unpacked folder cannot be taken for a binary file: its name is 32 hex digits, and
        // none of these endings consists of hex digits alone.
        if (EndsWithNoCase(local, "glb") || EndsWithNoCase(local, "avatar") || EndsWithNoCase(local, "particles")) {
            // The binary file is deleted as soon as this delivery returns: read it now.
            std::shared_ptr<std::vector<std::uint8_t>> bytes;
            try {
                bytes = std::make_shared<std::vector<std::uint8_t>>(engine::Files::ReadAllBytes(local));
            } catch (const std::exception& e) {
                LoadFailed(e.what());
                return;
            }
            const std::string folder = std::filesystem::path(local).parent_path().string();
            // The step is stored in the request itself, so it captures a plain `this`; a shared
            // pointer would make a cycle.
            loadStep = [this, bytes, folder] { importer.LoadBinary(*import, *bytes, folder); };
        } else {
            // Recorded before the search, so that a package without a .gltf file is still deleted
            // by LoadFailed.
            filesFolder = local;
            const auto gltf = FindFirstGltf(local);
            if (!gltf) {
                sceneProgress->Report(1.0f);
                LoadFailed(fmt::format("the package has no .gltf file"));
                return;
            }
            loadStep = [this, file = *gltf] { importer.LoadFile(*import, file); };
        }
        auto keep = shared_from_this();
        // The heavy work starts after this delivery has returned. By then a binary file is gone
        // from disk, which is why its bytes travel in loadStep.
        subscriptions.Add(rx::NextFrame().Subscribe([keep](const rx::Unit&) { keep->LoadAndInstantiate(); }));
    }

    void LoadAndInstantiate() {
        auto keep = shared_from_this();
        const auto token = cancellation.Token();
        // The load may have been cancelled during the frame of waiting.
        if (token.IsCancellationRequested()) return LoadFailed("cancelled");
        try {
            importIsWorking = true;
            loadStep();
            importIsWorking = false;
            if (token.IsCancellationRequested()) return LoadFailed("cancelled");
            // With the files complete, the caller's total is now 0.35 + 0.65 * 0.5 = 0.675.
            sceneProgress->Report(0.5f);

            // Switched off before nodes are added, so nothing half built is shown. LoadSucceeded
            // hands the parent over without switching it on again.
            sceneParent->SetActive(false);
            importIsWorking = true;
            const int scene = GltfImporter::SceneToInstantiate(import->model);
            // With a negative index, or without an instantiator, no nodes are made here, and the
            // load still counts as a success.
            if (scene >= 0 && instantiate) instantiate(scene);
            importIsWorking = false;
            // Runs once the nodes exist and before delivery; a std::exception thrown here turns
            // the load into an empty scene.
            if (postImport && postImport->Invoke)
                postImport->Invoke(*import, engine::Ref<engine::Transform>(&sceneParent->GetTransform()), token);

            auto holder = sceneParent->AddComponent<GltfImportHolder>();
            // From here the scene owns the folder. The exchange empties filesFolder, so the
            // request's own clean-up cannot delete files the scene still needs.
            holder->files = std::make_shared<SceneFiles>(import, instantiate, std::exchange(filesFolder, {}));
            // A cancel before delivery destroys the parent. The registration sits in the
            // subscriptions, so Release ends it and a later cancel leaves the delivered scene
            // alone.
            subscriptions.Add(token.Register([parent = sceneParent] { DestroyObject(parent); }));
            if (token.IsCancellationRequested()) return LoadFailed("cancelled");
        } catch (const std::exception& e) {
            // The exception may have left loadStep or instantiate halfway; a flag still set would
            // make the subject's callbacks skip their clean-up.
            importIsWorking = false;
            return LoadFailed(e.what());
        }
        // Outside the try block, so an exception from a subscriber is not mistaken for a failed
        // load.
        LoadSucceeded();
    }
};

}  // namespace

std::shared_ptr<InstantiatorProviderDelegate> InstantiatorProviderDelegate::KorvanScene() {
    auto provider = std::make_shared<InstantiatorProviderDelegate>();
    provider->Create = [](const GltfImporter& importer, GltfImport& import,
                          const engine::Ref<engine::Transform>& parent) -> GltfSceneInstantiateFunction {
        // Made now, so that its extension names are registered while the file is parsed.
        auto extensions = std::make_shared<KorvanSceneInstantiator>(import);
        // The importer and the import are captured by reference, so the function may be called
        // only while both exist. The extensions are owned by it.
        return [&importer, &import, parent, extensions](int sceneIndex) {
            importer.Instantiate(import, sceneIndex, parent);
            // Comes after Instantiate, when the nodes of the scene have been made.
            extensions->EndScene();
        };
    };
    return provider;
}

GLTFMaterialGenerator::GLTFMaterialGenerator(std::shared_ptr<IRuntimeShaders> runtimeShaders) {
    // Held weakly, so the generator does not keep the runtime shaders alive; once they are gone,
    // each lookup returns null.
    std::weak_ptr<IRuntimeShaders> shaders = runtimeShaders;
    generator_ = std::make_shared<CustomShaderMaterialGenerator>(
        [shaders](const std::string& name) -> std::shared_ptr<const render::Shader> {
            auto runtime = shaders.lock();
            return runtime ? runtime->LoadShader(name) : nullptr;
        },
        std::make_shared<GltfStandardMaterialGenerator>());
}

std::shared_ptr<render::Material> GLTFMaterialGenerator::GenerateMaterial(const tinygltf::Material& material,
                                                                          const GltfImport& import, bool pointsSupport) {
    return generator_->GenerateMaterial(material, import, pointsSupport);
}

std::shared_ptr<render::Material> GLTFMaterialGenerator::GenerateDefaultMaterial(bool pointsSupport) {
    return generator_->GenerateDefaultMaterial(pointsSupport);
}

GLTFSceneDownloader::GLTFSceneDownloader(std::shared_ptr<GLTFFilesDownloader> filesDownloader,
                                         std::shared_ptr<GLTFMaterialGenerator> materialGenerator,
                                         std::shared_ptr<InstantiatorProviderDelegate> instantiatorProvider,
                                         std::shared_ptr<PreGltfImportLoadDelegate> preImport,
                                         std::shared_ptr<PostGltfImportLoadDelegate> postImport)
    : filesDownloader_(std::move(filesDownloader)),
      materialGenerator_(std::move(materialGenerator)),
      instantiatorProvider_(std::move(instantiatorProvider)),
      preImport_(std::move(preImport)),
      postImport_(std::move(postImport)) {}

rx::Observable<std::shared_ptr<GLTFSceneWrapper>> GLTFSceneDownloader::DownloadAsset(const std::string& url,
                                                                                    std::function<void(float)> progress) {
    auto request = std::make_shared<SceneRequest>(materialGenerator_);
    request->url = url;
    request->preImport = preImport_;
    request->postImport = postImport_;
    // Created before the files are requested, because the instantiator needs its transform now.
    request->sceneParent = engine::GameObject::Create("GltfSceneParent");
    // Without a provider, `instantiate` stays empty and a successful load gives a parent with no
    // nodes of its own.
    if (instantiatorProvider_ && instantiatorProvider_->Create)
        request->instantiate = instantiatorProvider_->Create(
            request->importer, *request->import, engine::Ref<engine::Transform>(&request->sceneParent->GetTransform()));

    // The subject lives inside the request; a strong pointer in its callbacks would keep the
    // request alive for ever.
    std::weak_ptr<SceneRequest> weak = request;
    request->subject.emplace(
        [weak](const SceneResult& result) {
            // Delivered to nobody: nothing of it stays.
            if (result) DestroyObject(result->Scene);
            auto self = weak.lock();
            if (!self) return;
            // A running importer still uses the import, so then nothing is freed here; the
            // cancelled token is seen by LoadAndInstantiate at its next check.
            if (!self->importIsWorking) self->CleanUp();
            self->cancellation.Cancel();
            self->Release();
        },
        [weak] {
            // The same ending as above for a load that has no result to destroy yet.
            auto self = weak.lock();
            if (!self) return;
            if (!self->importIsWorking) self->CleanUp();
            self->cancellation.Cancel();
            self->Release();
        });

    if (progress) {
        request->progress = std::make_unique<ReactiveProgressCollection<float>>(
            [](std::span<const float> values) {
                // The size checks count a part that has not been added yet as 0.
                const float files = values.size() > 0 ? values[0] : 0.0f;
                const float scene = values.size() > 1 ? values[1] : 0.0f;
                // Files weigh 35 percent and the scene 65: files at 0.4 with no scene progress
                // give 0.14, and both at 1 give 1.
                return std::clamp(0.35f * files + 0.65f * scene, 0.0f, 1.0f);
            },
            false);
        // The order counts: the function above reads the files' progress at index 0 and the
        // scene's at index 1.
        request->progress->Add(request->fileProgress);
        request->progress->Add(request->sceneProgress);
        request->subscriptions.Add(
            request->progress->Progress().Subscribe([progress](const float& value) { progress(value); }));
    }

    // The callback holds only the progress object, so a downloader that keeps it does not keep the
    // whole request alive.
    auto files = filesDownloader_->DownloadGLTFFiles(
        url, [fileProgress = request->fileProgress](float value) { fileProgress->Report(value); });
    request->subscriptions.Add(files.Subscribe(
        [request](const std::optional<std::string>& path) {
            // Delivery may dispose the subscription that owns this callback; the copy on the stack
            // keeps the request valid until the call returns.
            auto self = request;
            self->OnFiles(path);
        },
        [request](std::exception_ptr error) {
            auto self = request;
            // A download error is reduced to its message here, for the log, and the subscribers
            // get the empty scene.
            self->LoadFailed(Describe(error));
        }));
    return *request->subject;
}

}  // namespace korvan
