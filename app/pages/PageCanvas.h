#pragma once
// The components at the root of page views. AppPageCanvas makes a view manage itself from its
// entry on the page stack: drawn at its stack position, shown and taking input only while on top,
// faded in the first time, destroyed when its entry leaves. ObservableCanvas tells whether a
// canvas is really shown, its own flag and those of the enclosing ones together.
// Main thread; both act from their Start (AppPageCanvas) or first use (ObservableCanvas).

#include <memory>
#include <optional>

#include "backend/seams/AppNavigation.h"
#include "platform/di/InjectContext.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan::ui {
class CanvasGroup;
}

namespace korvan::app {

class AppPageCanvas final : public engine::Component, public di::IInjectable {
public:
    static constexpr double kFadeSeconds = 0.125;

    struct Options {
        ui::CanvasGroup* canvasGroup = nullptr;  // fades in the first time on top, when set
        bool updateSortingOrder = true;          // draw the page at its stack position
        bool destroyWhenLeftFromStack = true;
        bool toggleActiveState = false;          // deactivate the whole view while not on top
    };

    AppPageCanvas();
    explicit AppPageCanvas(Options options);

    // Takes the page stack and the entry bound in the page's container.
    void Construct(di::InjectContext& context) override;
    // For views made without a container.
    void SetPage(std::shared_ptr<AppNavigation> navigation, AppNavigationPagePtr page);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnTopChanged(bool isTop);

    Options options_;
    engine::Ref<engine::Component> fadeGroup_;
    engine::Ref<engine::Component> canvas_, group_;
    std::shared_ptr<AppNavigation> navigation_;
    AppNavigationPagePtr page_;
    bool faded_ = false;
};

class ObservableCanvas final : public engine::Component {
public:
    // What the own flag follows: the canvas component's enabled state, or also whether its object
    // is active in the hierarchy.
    enum class OwnFlag { CanvasEnabled, ActiveAndEnabled };

    explicit ObservableCanvas(ObservableCanvas* parent = nullptr, bool lookForParentOnce = true,
                              OwnFlag ownFlag = OwnFlag::CanvasEnabled);
    ~ObservableCanvas() override;

    // Sampled once per frame, repeats suppressed; with an enclosing observable canvas, true only
    // while both are. Built on first access and kept.
    rx::ReadOnlyReactiveProperty<bool> IsEnabled();

    // From the component's object upwards: the first T, looking at an object's T only when it is
    // active or `includeInactive`; none after the root.
    template <class T>
    static engine::Ref<T> GetComponentInParent(const engine::Component& component, bool includeInactive);

private:
    bool OwnValue() const;

    engine::Ref<engine::Component> parent_;
    bool lookForParentOnce_;
    OwnFlag ownFlag_;
    std::optional<rx::ReadOnlyReactiveProperty<bool>> isEnabled_;
};

engine::GameObject* ParentObjectOf(const engine::GameObject& object);

template <class T>
engine::Ref<T> ObservableCanvas::GetComponentInParent(const engine::Component& component, bool includeInactive) {
    for (engine::GameObject* object = &component.GetGameObject(); object; object = ParentObjectOf(*object)) {
        if (!includeInactive && !object->ActiveSelf()) continue;
        if (auto found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace korvan::app
