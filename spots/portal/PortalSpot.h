#pragma once
// What the two portal kinds share: a door standing on the spot's origin through which a panorama
// (the bubble) is seen. Walking through the door puts the viewer inside the bubble and hides the
// rest of the space; walking back out through the door's plane shows it again. A portal without a
// door shows the bubble around the viewer from the start. Main thread only.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/actions/Actions.h"
#include "core/data/PortalSpotResponse.h"
#include "core/player/PlayerCamera.h"
#include "core/spots/SpotCapabilities.h"
#include "core/spots/SpotModel.h"
#include "core/spots/SpotView.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/FrameOperators.h"
#include "platform/rx/Operators.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan {

// Makes the stencil values of the portals: 11, 12, 13, ...
class StencilIdFactory {
public:
    int Create() { return ++counter_; }

private:
    int counter_ = 10;
};

// One for the app: hands each portal a stencil value, the most recently released one first, so the
// values in use stay few and close to 11.
class StencilIdPool {
public:
    int Spawn();
    void Despawn(int id) { released_.push_back(id); }

private:
    StencilIdFactory factory_;
    std::vector<int> released_;
};

class IPortalBasedSpotModel {
public:
    virtual ~IPortalBasedSpotModel() = default;
    // The portal's stencil value; 0 until its controller takes one.
    virtual const rx::ReactiveProperty<int>& StencilId() const = 0;
    // The panorama on the bubble; none until loaded.
    virtual const rx::ReactiveProperty<std::shared_ptr<render::Texture>>& Texture() const = 0;
    // The viewer is inside the bubble.
    virtual const rx::ReactiveProperty<bool>& Entered() const = 0;
};

template <typename TModel, typename TResponse>
class PortalBasedSpotModel : public SpotModelOf<TModel, TResponse>, public IPortalBasedSpotModel {
public:
    using Inject = typename SpotModelOf<TModel, TResponse>::Inject;

    const rx::ReactiveProperty<int>& StencilId() const override { return stencilId_; }
    const rx::ReactiveProperty<std::shared_ptr<render::Texture>>& Texture() const override { return texture_; }
    const rx::ReactiveProperty<bool>& Entered() const override { return entered_; }
    // Scale commands, answered by PortalSpotScaleController: the state is a ScaleStartState.
    virtual const rx::ReactiveCommand<std::function<void(std::any)>>& GetScaleState() const { return getScaleState_; }
    virtual const rx::ReactiveCommand<SpotUpdateScaleArgs>& UpdateScale() const { return updateScale_; }
    virtual const rx::ReactiveCommand<std::function<void(std::string)>>& GetScaleString() const {
        return getScaleString_;
    }

protected:
    PortalBasedSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject, std::shared_ptr<TResponse> response)
        : SpotModelOf<TModel, TResponse>(std::move(sceneObject), std::move(response)) {}

private:
    rx::ReactiveProperty<int> stencilId_{0};
    rx::ReactiveProperty<std::shared_ptr<render::Texture>> texture_{nullptr};
    rx::ReactiveProperty<bool> entered_{false};
    rx::ReactiveCommand<std::function<void(std::any)>> getScaleState_;
    rx::ReactiveCommand<SpotUpdateScaleArgs> updateScale_;
    rx::ReactiveCommand<std::function<void(std::string)>> getScaleString_;
};

// The door size a scale gesture starts from, in centimetres.
struct ScaleStartState {
    float Width = 0;
    float Height = 0;
    std::string ToString() const;
};

namespace detail {
// Where the door is and how far the portal is scaled, as of the last plane update.
struct PortalDoor {
    Plane plane;
    float worldScale = 1;
};

// Whether a probe point crossing into the front of the door at `localPoint` (the portal
// transform's space) passes through a width x height cm door: the door is centred on the origin.
// A portal scaled to nothing in some direction has no door to walk through: its space cannot be
// inverted.
bool HasExtent(const Vector3& scale);
bool InsideDoor(const Vector3& localPoint, float worldScale, float widthCm, float heightCm);
}  // namespace detail

// Takes the portal's stencil value, runs the kind's load, and with a door detects the viewer's
// walking in and out and runs the enter and exit actions. The portal transform's origin is the
// door's centre, its forward axis the direction one walks in. Disposal returns the stencil value.
template <typename TModel, typename TResponse>
class PortalBasedSpotController : public IDisposable {
public:
    ~PortalBasedSpotController() override { Dispose(); }

    void Dispose() override {
        if (disposed_) return;
        disposed_ = true;
        pool_->Despawn(model_->StencilId().Value());
        model_->Texture().SetValue(nullptr);
        disposables_.Dispose();
        loadDisposables_.Dispose();
    }

    // The viewer's probe point against the door: runs once a frame.
    void CheckEnterAndExit() {
        TModel& model = *model_;
        auto cameraTransform = camera_ ? camera_->transform() : engine::Ref<engine::Transform>();
        if (!model.IsLoaded().Value() || !model.IsActive().Value() || model.IsPreview().Value() || !cameraTransform)
            return Exit();
        if (!doorKnown_) UpdateDoor();
        const Vector3 forward = cameraTransform->Forward();
        const Vector3 probe = cameraTransform->Position() + forward * (camera_->nearClipPlane() * 1.25f);
        const bool front = door_.plane.GetSide(probe);
        if (side_ && *side_ != front) {
            if (front) {
                if (!model.Entered().Value() && transform_ && detail::HasExtent(transform_->LossyScale()) &&
                    detail::InsideDoor(transform_->InverseTransformPoint(probe), door_.worldScale,
                                       model.Response()->Width(), model.Response()->Height()) &&
                    glm::dot(forward, transform_->Forward()) >= 0.25f)
                    model.Entered().SetValue(true);
            } else if (model.Entered().Value()) {
                return Exit();
            }
        }
        side_ = front;
    }

    // Takes the door plane and scale from the portal transform when it moved.
    void UpdateDoor() {
        if (!transform_ || (doorKnown_ && !transform_->HasChanged())) return;
        doorKnown_ = true;
        door_.plane = Plane(transform_->Forward(), transform_->Position());
        door_.worldScale = transform_->LossyScale().x;
        transform_->SetHasChanged(false);
    }

protected:
    PortalBasedSpotController(std::shared_ptr<TModel> model, std::shared_ptr<ActionFactory> actions,
                              std::shared_ptr<StencilIdPool> pool, std::shared_ptr<IPlayerCamera> camera,
                              engine::Ref<engine::Transform> portalTransform)
        : model_(std::move(model)), pool_(std::move(pool)), camera_(std::move(camera)), transform_(portalTransform) {
        const auto& record = *model_->Response();
        if (actions) {
            enter_ = actions->Create(record.EnterAction());
            exit_ = actions->Create(record.ExitAction());
        }
        model_->StencilId().SetValue(pool_->Spawn());
        disposables_.Add(model_->Load().Subscribe([this] {
            loadDisposables_.Clear();
            OnLoad();
        }));
        if (!record.UseDoor) return;
        disposables_.Add(model_->Entered().Skip(1).Subscribe([this](bool entered) {
            const auto& action = entered ? enter_ : exit_;
            if (action) action->Execute(model_);
        }));
        disposables_.Add(rx::EveryUpdate().Subscribe([this](int64_t) { CheckEnterAndExit(); }));
        disposables_.Add(rx::EveryEndOfFrame().Subscribe([this](int64_t) { UpdateDoor(); }));
    }

    virtual void OnLoad() = 0;

    const std::shared_ptr<TModel>& Model() const { return model_; }
    CompositeDisposable& Disposables() { return disposables_; }
    CompositeDisposable& LoadDisposables() { return loadDisposables_; }

private:
    void Exit() {
        model_->Entered().SetValue(false);
        side_.reset();
    }

    std::shared_ptr<TModel> model_;
    std::shared_ptr<StencilIdPool> pool_;
    std::shared_ptr<IPlayerCamera> camera_;
    engine::Ref<engine::Transform> transform_;
    std::shared_ptr<IAction> enter_, exit_;
    CompositeDisposable disposables_;
    CompositeDisposable loadDisposables_;
    detail::PortalDoor door_;
    std::optional<bool> side_;
    bool doorKnown_ = false;  // the first check takes the door itself, before any end of frame
    bool disposed_ = false;
};

namespace detail {
// Answers the scale commands of a portal record; what the scale controllers of both kinds do.
void AnswerPortalScale(const std::shared_ptr<PortalSpotResponse>& record,
                       const rx::ReactiveCommand<std::function<void(std::any)>>& getState,
                       const rx::ReactiveCommand<SpotUpdateScaleArgs>& update,
                       const rx::ReactiveCommand<std::function<void(std::string)>>& getText,
                       CompositeDisposable& subscriptions);

// The portal view's shader property ids.
int MainTexId();
int StencilPropertyId();
}  // namespace detail

// The door's scale state is a ScaleStartState; only a portal with a door has one. Scaled sizes are
// whole centimetres, at least 1.
template <typename TResponse>
class PortalSpotScaleController : public IDisposable {
public:
    template <typename TModel>
    explicit PortalSpotScaleController(const std::shared_ptr<TModel>& model) {
        detail::AnswerPortalScale(model->Response(), model->GetScaleState(), model->UpdateScale(),
                                  model->GetScaleString(), subscriptions_);
    }
    void Dispose() override { subscriptions_.Dispose(); }

private:
    CompositeDisposable subscriptions_;
};

// Sizes the door to the record, shows the bubble from inside or through the door and hands the
// stencil value and the panorama to the materials. It owns copies of the three materials.
template <typename TModel, typename TResponse>
class PortalSpotView : public DefaultSpotView<TModel, TResponse> {
public:
    engine::Ref<render::MeshRenderer> Portal;         // the door, a unit quad
    engine::Ref<engine::Transform> DoorCentre;        // the portal transform: the door's centre
    engine::Ref<engine::Transform> PreviewBounds;
    engine::Ref<engine::Transform> PreviewSprite;
    engine::Ref<render::MeshRenderer> Bubble;         // seen from inside
    engine::Ref<render::MeshRenderer> MaskedBubble;   // seen through the door
    engine::Ref<engine::GameObject> PortalBack;       // behind the door while outside
    engine::Ref<engine::GameObject> PortalExit;       // shown while inside

protected:
    void Initialize() override {
        initialised_ = true;
        if (Bubble) bubbleMaterial_ = Bubble->GetMaterial();
        if (MaskedBubble) maskedBubbleMaterial_ = MaskedBubble->GetMaterial();
        if (Portal && Portal->SharedMaterial()) {
            portalMaterial_ = std::make_shared<render::Material>(*Portal->SharedMaterial());
            Portal->SetSharedMaterial(portalMaterial_);
        }
        TModel& model = *this->Model();
        Size();
        engine::AddTo(model.UpdateScale().Subscribe([this](const SpotUpdateScaleArgs&) { Size(); }), *this);
        engine::AddTo(model.StencilId().Subscribe([this](int id) {
            for (const auto& material : {maskedBubbleMaterial_, portalMaterial_})
                if (material) material->SetInt(detail::StencilPropertyId(), id);
        }),
                      *this);
        engine::AddTo(model.Texture().Subscribe([this](const std::shared_ptr<render::Texture>& texture) {
            if (!texture) return;
            for (const auto& material : {bubbleMaterial_, maskedBubbleMaterial_})
                if (material) material->SetTexture(detail::MainTexId(), texture);
            shownTexture_ = texture;
        }),
                      *this);
        if (this->Response()->UseDoor) {
            engine::AddTo(model.Entered().Subscribe([this](bool entered) { ShowEntered(entered); }), *this);
        } else {
            if (Bubble) Bubble->SetEnabled(true);
            if (MaskedBubble) MaskedBubble->SetEnabled(false);
            if (Portal) Portal->SetEnabled(false);
        }
    }

    void OnDestroy() override {
        if (shownTexture_ && this->OwnsShownTexture()) shownTexture_->Destroy();
        if (!initialised_) return;
        bubbleMaterial_.reset();
        maskedBubbleMaterial_.reset();
        portalMaterial_.reset();
    }

    // The kind whose textures belong to someone else (a video player) says no.
    virtual bool OwnsShownTexture() const { return true; }

private:
    void ShowEntered(bool entered) {
        if (Bubble) Bubble->SetEnabled(entered);
        if (MaskedBubble) MaskedBubble->SetEnabled(!entered);
        if (PortalBack) PortalBack->SetActive(!entered);
        if (PortalExit) PortalExit->SetActive(entered);
    }

    void Size() {
        const auto& record = *this->Response();
        const float w = record.Width() * 0.01f;
        const float h = record.Height() * 0.01f;
        const Vector3 centre(0, h / 2, 0);
        if (Portal) {
            Portal->GetTransform().SetLocalScale(Vector3(w, h, 1));
            Portal->GetTransform().SetLocalPosition(centre);
        }
        if (DoorCentre) DoorCentre->SetLocalPosition(centre);
        if (PreviewSprite) PreviewSprite->SetLocalPosition(centre);
        if (PreviewBounds) {
            PreviewBounds->SetLocalPosition(centre);
            PreviewBounds->SetLocalScale(Vector3(w, h, 1));
        }
    }

    bool initialised_ = false;
    std::shared_ptr<render::Material> bubbleMaterial_, maskedBubbleMaterial_, portalMaterial_;
    std::shared_ptr<render::Texture> shownTexture_;
};

// The objects both portal templates have, made under `root` and handed to the view; returns the
// door's centre, the portal transform.
template <typename TModel, typename TResponse>
engine::Ref<engine::Transform> BuildPortalLayout(engine::GameObject& root, PortalSpotView<TModel, TResponse>& view);

namespace detail {
struct PortalLayout {
    engine::Ref<engine::GameObject> preview, content;
    engine::Ref<engine::Transform> previewBounds, previewSprite, doorCentre;
    engine::Ref<render::MeshRenderer> portal, bubble, maskedBubble;
    engine::Ref<engine::GameObject> portalBack, portalExit;
};
PortalLayout MakePortalLayout(engine::GameObject& root);
}  // namespace detail

template <typename TModel, typename TResponse>
engine::Ref<engine::Transform> BuildPortalLayout(engine::GameObject& root, PortalSpotView<TModel, TResponse>& view) {
    const auto layout = detail::MakePortalLayout(root);
    view.PreviewContainer = layout.preview;
    view.ContentContainer = layout.content;
    view.PreviewBounds = layout.previewBounds;
    view.PreviewSprite = layout.previewSprite;
    view.DoorCentre = layout.doorCentre;
    view.Portal = layout.portal;
    view.Bubble = layout.bubble;
    view.MaskedBubble = layout.maskedBubble;
    view.PortalBack = layout.portalBack;
    view.PortalExit = layout.portalExit;
    return layout.doorCentre;
}

}  // namespace korvan
