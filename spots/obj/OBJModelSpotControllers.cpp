/*
 * Loads the spot's OBJ model, places and scales it under the content container, and answers the
 * size commands. The spot model's commands drive it: Load gathers textures, MTL files and OBJ
 * bytes, Build stores the bytes locally and hands the path to the loader, and ProcessModel
 * publishes the result through OBJModel, whose handler destroys the replaced object. UpdateScale
 * reaches both controllers: one rewrites the record's size, the other rescales the container from
 * that size, so the size must be written first.
 */
#include "spots/obj/OBJModelSpotControllers.h"

#include <algorithm>
#include <cmath>

#include "core/extensions/StringExtensions.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"
#include "platform/rx/Combining.h"
#include "platform/rx/Creation.h"
#include "platform/rx/Operators.h"

namespace korvan {
namespace {

using engine::Files;

// Beside a local OBJ file: the source text it was written for.
std::string SourcePath(const std::string& path) { return path + ".source"; }

}  // namespace

OBJModelSpotController::OBJModelSpotController(
    std::shared_ptr<OBJModelSpotModel> model, std::shared_ptr<IAssetDownloader<ByteArray>> bytes,
    std::shared_ptr<OBJTexturesLoader> textures, std::shared_ptr<OBJMTLsDownloadAndLoader> materials,
    std::shared_ptr<IOBJLoader> loader, std::shared_ptr<IOBJLoaderDestinationProvider> destination,
    std::shared_ptr<OBJModelSpotShader> shader, std::shared_ptr<engine::Ref<engine::Transform>> container)
    : model_(std::move(model)),
      bytes_(std::move(bytes)),
      textures_(std::move(textures)),
      materials_(std::move(materials)),
      loader_(std::move(loader)),
      destination_(std::move(destination)),
      shader_(shader ? shader->Shader : nullptr),
      container_(container ? *container : nullptr) {
    subscriptions_.Add(model_->Load().Subscribe([this] { Load(); }));
    // This handler alone destroys models: setting OBJModel to another value, or to null, is how
    // the rest of the class gets rid of the old one. Setting the same object again leaves it
    // alive.
    subscriptions_.Add(model_->OBJModel().Subscribe([this](const engine::Ref<engine::GameObject>& model) {
        if (current_ && current_ != model) engine::Object::Destroy(engine::Ref<engine::Object>(current_.Get()));
        current_ = model;
    }));
}

// Runs from the destructor too, so a second call must do nothing.
void OBJModelSpotController::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    // Must come before subscriptions_.Dispose(): the handler that destroys the current object is
    // one of those subscriptions.
    model_->OBJModel().SetValue(nullptr);
    subscriptions_.Dispose();
    loadSubscriptions_.Dispose();
    loadMaterial_.reset();
    for (const auto& path : localFiles_) {
        Files::DeleteQuietly(path);
        Files::DeleteQuietly(SourcePath(path));
    }
    localFiles_.clear();
}

// With textures and materials at 1, the download at 0.5 and the build at 0, the three average
// 0.833 and the reported progress is about 0.417.
void OBJModelSpotController::UpdateProgress() {
    const float download = (progress_[0] + progress_[1] + progress_[2]) / 3.0f;
    model_->LoadProgress().SetValue(0.5f * (download + progress_[3]));
}

void OBJModelSpotController::Load() {
    const auto state = model_->LoadState().Value();
    // A failed load passes this test, so another Load command retries it.
    if (state == LoadStates::Loading || state == LoadStates::Loaded) return;
    loadSubscriptions_.Clear();
    loadMaterial_.reset();
    const std::string url = model_->Response()->OBJUrl();
    if (url.empty()) {
        model_->LoadProgress().SetValue(1.0f);
        model_->LoadState().SetValue(LoadStates::Loaded);
        return;
    }
    // Destroys the previous model through the OBJModel handler before the new load begins.
    model_->OBJModel().SetValue(nullptr);
    model_->LoadError().SetValue(nullptr);
    model_->LoadProgress().SetValue(0.0f);
    model_->LoadState().SetValue(LoadStates::Loading);
    std::fill(std::begin(progress_), std::end(progress_), 0.0f);
    // Makes the progress callback for one slot of progress_; the index is copied, so each callback
    // keeps writing its own slot.
    auto reporter = [this](int index) {
        return [this, index](float value) {
            progress_[index] = value;
            UpdateProgress();
        };
    };

    auto materials = materials_;
    auto texturesThenMaterials = textures_->LoadTextures(reporter(0)).SelectMany(
        [materials, report = reporter(1)](const rx::Unit&) { return materials->LoadMaterials(report); });
    auto download = bytes_->DownloadAsset(url, reporter(2)).Take(1);
    OBJModelSpotModel* model = model_.get();
    // The build waits for both branches: CombineLatest emits once the materials and the bytes have
    // each arrived, and Take(1) keeps a later value from starting a second build.
    loadSubscriptions_.Add(
        rx::CombineLatest(texturesThenMaterials, download,
                          [](const rx::Unit&, const std::shared_ptr<ByteArray>& bytes) { return bytes; })
            .Take(1)
            .SelectMany([this](const std::shared_ptr<ByteArray>& bytes) { return Build(bytes); })
            .Subscribe(
                [this, model](const engine::Ref<engine::GameObject>& built) {
                    // The model is published and placed before the state turns to Loaded, so
                    // whoever reacts to Loaded finds it in OBJModel. A null result also ends as
                    // Loaded, with no model.
                    ProcessModel(built);
                    model->LoadProgress().SetValue(1.0f);
                    model->LoadState().SetValue(LoadStates::Loaded);
                },
                [model](std::exception_ptr error) {
                    model->LoadProgress().SetValue(1.0f);
                    // Set before the state, so that a handler of Failed can already read the
                    // error.
                    model->LoadError().SetValue(error);
                    model->LoadState().SetValue(LoadStates::Failed);
                }));
}

rx::Observable<engine::Ref<engine::GameObject>> OBJModelSpotController::Build(const std::shared_ptr<ByteArray>& bytes) {
    using Result = engine::Ref<engine::GameObject>;
    // An empty download is not an error: it yields a null model.
    if (!bytes || bytes->empty()) return rx::Return(Result());
    const auto& record = *model_->Response();
    const std::string path = destination_->ProvideOBJLoaderDestination(record);
    const std::string source = destination_->SourceOf(record);
    // A file found there is used only when it was written for the same urls: the same spot with
    // another OBJ url keeps the same path, and its old file must not stand in for the new one.
    const bool current = Files::Exists(path) && Files::Exists(SourcePath(path)) &&
                         Files::ReadAllText(SourcePath(path)) == source;
    if (!current) {
        try {
            Files::CreateDirectory(std::filesystem::path(path).parent_path().string());
            // The source text goes first and comes back last. If a write fails in between, the
            // path has no source text beside it, and the next Build writes the file again instead
            // of taking it for current.
            Files::DeleteQuietly(SourcePath(path));
            Files::WriteAllBytesAtomically(path, *bytes);
            Files::WriteAllTextAtomically(SourcePath(path), source);
        } catch (const std::exception& error) {
            return rx::Throw<Result>(std::runtime_error("the OBJ file of " + StringExtensions::TrimUriQuery(record.OBJUrl()) +
                                                        " could not be stored at " + path + ": " + error.what()));
        }
    }
    // Noted for a reused file as well as a written one, so Dispose deletes either. The set holds a
    // path once however often it is loaded.
    localFiles_.insert(path);
    loadMaterial_ = std::make_shared<render::Material>(shader_);
    loadMaterial_->SetName("OBJDefault");
    return loader_->LoadOBJ(path, OBJLoaderSettings{loadMaterial_}, [this](float value) {
        progress_[3] = value;
        UpdateProgress();
    });
}

// Takes over the built object: publishes it, measures it, scales the container to it and shows it.
// It stays inactive until it is in place.
void OBJModelSpotController::ProcessModel(const engine::Ref<engine::GameObject>& built) {
    model_->OBJModel().SetValue(built);
    if (!built) return;
    built->SetActive(false);
    auto& transform = built->GetTransform();
    // Position and rotation are reset before measuring, because the bounds below are in world
    // space and would otherwise include them.
    transform.SetLocalPosition(Vector3(0.0f));
    transform.SetLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));

    // Measured before SetParent, so the scale the container still has from an earlier model does
    // not enter the height.
    const auto renderers = built->GetComponentsInChildren<render::Renderer>(true);
    if (!renderers.empty()) {
        Bounds all = renderers.front()->WorldBounds();
        float lowest = all.Min().y;
        float highest = all.Max().y;
        for (const auto& renderer : renderers) {
            const Bounds bounds = renderer->WorldBounds();
            all.Encapsulate(bounds);
            lowest = std::min(lowest, bounds.Min().y);
            highest = std::max(highest, bounds.Max().y);
        }
        // Moves the centre of the joint bounds to the container's origin: a centre of (2, 1, 0)
        // gives the local position (-2, -1, 0).
        if (model_->Response()->RecalculatePivot) transform.SetLocalPosition(-all.center);
        float height = highest - lowest;
        // A flat model has no height to scale by: its larger horizontal extent stands in.
        if (!(height > 0.0f)) height = std::max(all.Size().x, all.Size().z);
        ApplyScale(height);
        // The height is measured once and kept by the handler; later scale commands change only
        // the record's size. The subscription is tied to the built object, so a replaced model's
        // height is not applied again.
        engine::AddTo(model_->UpdateScale().Subscribe([this, height](const SpotUpdateScaleArgs&) { ApplyScale(height); }),
                      *built);
    }
    transform.SetParent(container_, false);
    built->SetActive(true);

    // Older spots have one texture for the whole model.
    const auto& record = *model_->Response();
    if (!record.MTLs && textures_->BackwardsCompatibilityTexture()) {
        try {
            std::shared_ptr<render::Material> shared;
            for (const auto& renderer : renderers)
                if ((shared = renderer->SharedMaterial())) break;
            if (shared) {
                // One copy of the first material found serves every filled slot, which leaves the
                // original material untouched. Empty slots stay empty.
                auto material = std::make_shared<render::Material>(*shared);
                material->SetMainTexture(textures_->BackwardsCompatibilityTexture());
                for (const auto& renderer : renderers) {
                    auto slots = renderer->SharedMaterials();
                    for (auto& slot : slots)
                        if (slot) slot = material;
                    renderer->SetSharedMaterials(std::move(slots));
                }
            }
        } catch (const std::exception& error) {
            // A failure here costs only the texture: the model stays shown and the load still ends
            // as Loaded.
            Log::Warning("The texture of OBJ spot {} was not applied: {}", record.Uuid.ToString(), error.what());
        }
    }
}

// With a size box 1.5 high and a model 3 high, s is 0.5 and the container's scale becomes (-0.5,
// 0.5, 0.5).
void OBJModelSpotController::ApplyScale(float height) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // heights; dividing by any of them would spoil the container's scale.
    if (!container_ || !(height > 0.0f) || !std::isfinite(height)) return;
    const float s = model_->Response()->Size().y / height;
    container_->SetLocalScale(Vector3(-s, s, s));
}

OBJModelSpotScaleController::OBJModelSpotScaleController(std::shared_ptr<OBJModelSpotModel> model,
                                                         std::shared_ptr<ILocalizationProvider> localization) {
    // The handlers are held by the model's own commands, so they capture a plain pointer: a shared
    // one would make the model keep itself alive until they are disposed.
    OBJModelSpotModel* spot = model.get();
    subscriptions_.Add(spot->GetScaleState().Subscribe([spot](const std::function<void(std::any)>& callback) {
        if (callback) callback(std::any(spot->Response()->Size().y));
    }));
    subscriptions_.Add(spot->UpdateScale().Subscribe([spot](const SpotUpdateScaleArgs& args) {
        // The pointer form of any_cast gives null for an empty state or another type, a double
        // included; the record's present height is used then.
        const float* start = std::any_cast<float>(&args.StartState);
        const double startHeight = start ? *start : spot->Response()->Size().y;
        // Whole centimetres, halves to the even one.
        const double centimetres = std::nearbyint(startHeight * 100.0 * args.Scale);
        // The scale counts from the start height, not from the last result, so rounding does not
        // add up. A start of 1.5 and a scale of 1.5 give 225 centimetres, hence 2.25 on all three
        // axes; a scale of 0 gives the minimum of 0.01.
        spot->Response()->SetSize(Vector3(static_cast<float>(std::max(centimetres / 100.0, 0.01))));
    }));
    std::shared_ptr<ILocalizationProvider> provider = std::move(localization);
    subscriptions_.Add(spot->GetScaleString().Subscribe([spot, provider](const std::function<void(std::string)>& callback) {
        if (callback && provider) callback(provider->GetObjScaleString(*spot->Response()));
    }));
}

}  // namespace korvan
