#pragma once
// The view base of spot templates: the component that places a spot and shows or hides its object,
// its preview and its content as the spot's model says.

#include <memory>
#include <optional>

#include "platform/di/InjectContext.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/rx/Combining.h"

namespace korvan {

// TModel: the spot type's model class (a SpotModelOf), TResponse: its record class. The spot's
// GameObjectContext injects it before it first wakes. Main thread only.
template <typename TModel, typename TResponse>
class SpotView : public engine::Component, public di::IInjectable {
public:
    const std::shared_ptr<TModel>& Model() const { return model_; }
    const std::shared_ptr<TResponse>& Response() const { return response_; }

    void Construct(di::InjectContext& context) override {
        model_ = context.Resolve<TModel>();
        response_ = model_->Response();
        OnInjected();
    }

protected:
    // Runs once the model is injected.
    virtual void OnInjected() {}

private:
    std::shared_ptr<TModel> model_;
    std::shared_ptr<TResponse> response_;
};

// Places the view's object at the record's local pose once injected. From its start step on, for
// as long as it lives: its own object is active exactly while the spot is not muted and is shown
// (IsActiveSelfOverruled when that has a value, else IsActiveSelf); the preview container exactly
// while the spot is in preview; the content container exactly while the spot is loaded and not in
// preview. Then Initialize() runs.
template <typename TModel, typename TResponse>
class DefaultSpotView : public SpotView<TModel, TResponse> {
public:
    // Set by the template; either may be none.
    engine::Ref<engine::GameObject> PreviewContainer;
    engine::Ref<engine::GameObject> ContentContainer;

protected:
    virtual void Initialize() = 0;

    void OnInjected() override {
        const auto& record = *this->Response();
        auto& transform = this->GetTransform();
        transform.SetLocalPosition(record.Position);
        transform.SetLocalEulerAngles(record.Rotation);
        transform.SetLocalScale(record.Scale);
    }

    void Start() override {
        const auto& model = *this->Model();
        engine::Ref<engine::GameObject> self(&this->GetGameObject());
        engine::AddTo(rx::CombineLatest(model.IsMuted(), model.IsActiveSelf(), model.IsActiveSelfOverruled(),
                                        [](bool muted, bool self, std::optional<bool> overruled) {
                                            return !muted && overruled.value_or(self);
                                        })
                          .Subscribe([self](const bool& shown) { SetActive(self, shown); }),
                      *this);
        engine::AddTo(model.IsPreview().Subscribe([preview = PreviewContainer](const bool& inPreview) {
            SetActive(preview, inPreview);
        }),
                      *this);
        engine::AddTo(rx::CombineLatest(model.IsLoaded(), model.IsPreview(),
                                        [](bool loaded, bool inPreview) { return loaded && !inPreview; })
                          .Subscribe([content = ContentContainer](const bool& shown) { SetActive(content, shown); }),
                      *this);
        Initialize();
    }

private:
    static void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
        if (object) object->SetActive(active);
    }
};

}  // namespace korvan
