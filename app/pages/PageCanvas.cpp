/*
 * Ties a page view's visibility, input, drawing order and lifetime to its entry on the page stack,
 * and works out whether a canvas and those enclosing it are on. AppPageCanvas needs its navigation
 * and entry, from Construct or SetPage, before Start makes the subscriptions; OnTopChanged then
 * does the switching and the single fade. ObservableCanvas polls its own flag each frame and
 * combines it with its parent's property, so the first request builds the whole chain upwards.
 */
#include "app/pages/PageCanvas.h"

#include "platform/engine/Transform.h"
#include "platform/rx/Combining.h"
#include "platform/rx/FrameOperators.h"
#include "platform/rx/Operators.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"

namespace korvan::app {

// Null at the root is what ends the upward loops that use this.
engine::GameObject* ParentObjectOf(const engine::GameObject& object) {
    auto parent = object.GetTransform().Parent();
    return parent ? &parent->GetGameObject() : nullptr;
}

AppPageCanvas::AppPageCanvas() = default;

AppPageCanvas::AppPageCanvas(Options options) : options_(options), fadeGroup_(options.canvasGroup) {}

void AppPageCanvas::Construct(di::InjectContext& context) {
    navigation_ = context.Resolve<AppNavigation>();
    page_ = context.Resolve<AppNavigationPage>();
}

void AppPageCanvas::SetPage(std::shared_ptr<AppNavigation> navigation, AppNavigationPagePtr page) {
    navigation_ = std::move(navigation);
    page_ = std::move(page);
}

void AppPageCanvas::Start() {
    if (!navigation_ || !page_) return;
    canvas_ = GetGameObject().GetComponent<ui::Canvas>();
    // The group is added when absent because input blocking relies on it; a missing canvas is
    // tolerated and just not switched.
    group_ = GetGameObject().GetOrAddComponent<ui::CanvasGroup>();
    if (options_.updateSortingOrder) {
        engine::AddTo(navigation_->ObserveStackPosition(page_).Subscribe([this](const int& position) {
            if (auto* canvas = dynamic_cast<ui::Canvas*>(canvas_.Get())) {
                // A nested canvas ignores its own sorting order unless it overrides sorting. An
                // entry at position 2 is then drawn over one at position 1.
                canvas->SetOverrideSorting(true);
                canvas->SetSortingOrder(position);
            }
        }), *this);
    }
    engine::AddTo(navigation_->ObserveIsTopPage(page_).Subscribe([this](const bool& isTop) { OnTopChanged(isTop); }),
                  *this);
    if (options_.destroyWhenLeftFromStack) {
        // Remembers that Destroy was requested, so further notifications do not request it again.
        auto left = std::make_shared<bool>(false);
        engine::AddTo(navigation_->ObserveStackContains(page_).Subscribe([this, left](const bool& contained) {
            if (contained || *left) return;
            *left = true;
            engine::Object::Destroy(&GetGameObject());
        }), *this);
    }
}

// The fade's completion uses `this`, so the tween must not outlive the component.
void AppPageCanvas::OnDestroy() { tween::Tweens::KillTarget(this); }

void AppPageCanvas::OnTopChanged(bool isTop) {
    auto* canvas = dynamic_cast<ui::Canvas*>(canvas_.Get());
    auto* group = dynamic_cast<ui::CanvasGroup*>(group_.Get());
    if (canvas) canvas->SetEnabled(isTop);
    if (group) group->SetBlocksRaycasts(isTop);
    if (isTop && !faded_) {
        // Set even when there is no fade group; later returns to the top show the page at once.
        faded_ = true;
        if (auto* fade = dynamic_cast<ui::CanvasGroup*>(fadeGroup_.Get())) {
            // Undoes the switch a few lines up, so a page takes no input while it is still fading
            // in.
            if (group) group->SetBlocksRaycasts(false);
            fade->SetAlpha(0);
            // The tween works on its own references and tests them at each step, since the fade
            // group may be destroyed midway.
            engine::Ref<engine::Component> fadeRef = fadeGroup_, groupRef = group_;
            tween::To<float>(
                [fadeRef] { return fadeRef ? dynamic_cast<ui::CanvasGroup&>(*fadeRef).Alpha() : 1.0f; },
                [fadeRef](const float& alpha) {
                    if (fadeRef) dynamic_cast<ui::CanvasGroup&>(*fadeRef).SetAlpha(alpha);
                },
                1.0f, kFadeSeconds)
                ->SetTarget(this)
                .OnComplete([groupRef, this] {
                    // Raycasts come back only if the page is still on top.
                    if (groupRef && navigation_->TopPage() == page_)
                        dynamic_cast<ui::CanvasGroup&>(*groupRef).SetBlocksRaycasts(true);
                });
        }
    }
    // With the default options the object stays active, and only its canvas and input are
    // switched.
    if (options_.toggleActiveState) GetGameObject().SetActive(isTop);
}

ObservableCanvas::ObservableCanvas(ObservableCanvas* parent, bool lookForParentOnce, OwnFlag ownFlag)
    : parent_(parent), lookForParentOnce_(lookForParentOnce), ownFlag_(ownFlag) {}

ObservableCanvas::~ObservableCanvas() = default;

bool ObservableCanvas::OwnValue() const {
    // An object without a canvas counts as not shown in both modes.
    auto canvas = GetGameObject().GetComponent<ui::Canvas>();
    const bool enabled = canvas && canvas->Enabled();
    return ownFlag_ == OwnFlag::CanvasEnabled ? enabled : enabled && GetGameObject().ActiveInHierarchy();
}

rx::ReadOnlyReactiveProperty<bool> ObservableCanvas::IsEnabled() {
    if (isEnabled_) return *isEnabled_;
    engine::Ref<ObservableCanvas> self(this);
    auto own = rx::EveryUpdate()
                   .Select([self](const int64_t&) { return self ? self->OwnValue() : false; })
                   .StartWith(OwnValue())
                   .DistinctUntilChanged();
    if (lookForParentOnce_ && !parent_) {
        // The search begins one level up, so the component cannot find itself, and stops at the
        // nearest match.
        if (auto* above = ParentObjectOf(GetGameObject()))
            for (engine::GameObject* object = above; object; object = ParentObjectOf(*object))
                if (auto found = object->GetComponent<ObservableCanvas>()) {
                    parent_ = found;
                    break;
                }
    }
    auto* parent = dynamic_cast<ObservableCanvas*>(parent_.Get());
    rx::Observable<bool> flag = own;
    // A component set as its own parent is ignored; asking it here would recurse without end,
    // because isEnabled_ is not stored yet.
    if (parent && parent != this)
        flag = own.CombineLatest(parent->IsEnabled(), [](const bool& a, const bool& b) { return a && b; })
                   .DistinctUntilChanged();
    // The starting value is worked out directly so that it is right before the first update: own
    // flag true and parent false gives false.
    isEnabled_ = flag.ToReadOnlyReactiveProperty(OwnValue() && (!parent || parent == this || parent->IsEnabled().Value()));
    return *isEnabled_;
}

}  // namespace korvan::app
