/*
 * Connects the section views to the navigation state: the bar and its buttons, the section
 * canvases and the background colour. Injected views receive their dependencies in Construct,
 * which passes them to Setup; the bar, its buttons and the background camera subscribe later in
 * Start, the canvases in Setup itself. A tap on a bar button only executes a section command, and
 * the views change when CurrentSection, the page stack or the bar's IsActive reports the result.
 * Subscriptions are tied to their component through engine::AddTo.
 */
#include "app/sections/SectionViews.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/rx/Combining.h"
#include "platform/rx/FrameOperators.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace korvan::app {

namespace {

// The canvas and group of `object` (the group added when missing) on or off together.
void SetCanvasShown(engine::GameObject& object, bool shown) {
    // The object itself stays active, so its components and subscriptions keep working while it is
    // hidden. The group is needed as well, so that the hidden object does not block touches.
    if (auto canvas = object.GetComponent<ui::Canvas>()) canvas->SetEnabled(shown);
    auto group = object.GetComponent<ui::CanvasGroup>();
    if (!group) group = object.AddComponent<ui::CanvasGroup>();
    group->SetBlocksRaycasts(shown);
}

template <class T>
T* As(const engine::Ref<engine::Component>& component) {
    // Gives null both for a null pointer and for a component of another type, so callers need a
    // single test.
    return dynamic_cast<T*>(component.Get());
}

}  // namespace

// ---- AppSectionButton

AppSectionButton::AppSectionButton(Parts parts)
    : section_(parts.section), graphic_(parts.graphic), animationFill_(parts.animationFill),
      animationParent_(parts.animationParent) {}

void AppSectionButton::Construct(di::InjectContext& context) {
    Setup(context.Resolve<AppNavigation>(), context.Resolve<AppNavigationSettings>());
}

void AppSectionButton::Setup(std::shared_ptr<AppNavigation> navigation,
                             std::shared_ptr<const AppNavigationSettings> settings) {
    navigation_ = std::move(navigation);
    settings_ = std::move(settings);
}

ui::Button* AppSectionButton::Button() const { return GetGameObject().GetComponent<ui::Button>().Get(); }

void AppSectionButton::Start() {
    // The animation's parent stays off except while Animate plays.
    if (animationParent_) animationParent_->SetActive(false);
    if (!navigation_) return;
    engine::AddTo(navigation_->CurrentSection.Subscribe([this](const AppSections& current) { SetActive(current == section_); }),
                  *this);
}

// The running sequence has this button as its target and must not outlive it.
void AppSectionButton::OnDestroy() { tween::Tweens::KillTarget(this); }

void AppSectionButton::SetActive(bool active) {
    auto* graphic = As<ui::Graphic>(graphic_);
    // Without a graphic or settings the button keeps the colour it has.
    if (!graphic || !settings_) return;
    graphic->SetColor(active ? settings_->SectionButtonActiveColor : settings_->SectionButtonInactiveColor);
}

void AppSectionButton::Animate() {
    // Ends a sequence still in progress, so that two never drive the same fill.
    tween::Tweens::KillTarget(this, true);
    auto* fill = As<ui::Graphic>(animationFill_);
    if (!fill || !settings_) return;
    // Only red, green and blue are reused; the fade supplies the alpha, so whatever alpha an
    // earlier run left does not matter.
    const Color color = fill->GetColor();
    // The tweens capture these references instead of the button and test them at each step, since
    // the objects may be gone by then.
    engine::Ref<engine::Component> fillRef = animationFill_;
    engine::Ref<engine::GameObject> parent = animationParent_;
    const auto& fillSettings = settings_->SectionButtonFillTween;
    const auto& fadeSettings = settings_->SectionButtonFadeTween;
    const float scaleStart = settings_->SectionButtonFillTweenScaleStart;

    auto grow = tween::To<float>(
        [fillRef, scaleStart] { return fillRef ? fillRef->GetTransform().LocalScale().x : scaleStart; },
        [fillRef](const float& scale) {
            if (fillRef) fillRef->GetTransform().SetLocalScale(Vector3(scale, scale, 1.0f));
        },
        1.0f, fillSettings.Duration);
    // With the default settings the fill grows from 0.5 to 1, half to full size.
    grow->From(scaleStart);
    SetSettings(*grow, fillSettings);

    auto fade = tween::To<float>(
        [] { return 0.0f; },
        [fillRef, color](const float& alpha) {
            if (auto* graphic = As<ui::Graphic>(fillRef)) graphic->SetColor(Color(color.r, color.g, color.b, alpha));
        },
        0.0f, fadeSettings.Duration);
    // The start value comes from here, not from the getter, which returns a constant 0. By default
    // the alpha runs from 0.5 down to 0.
    fade->From(settings_->SectionButtonFadeTweenStart);
    SetSettings(*fade, fadeSettings);

    auto sequence = tween::MakeSequence();
    sequence->AppendCallback([parent] {
        if (parent) parent->SetActive(true);
    });
    // Both tweens start at 0.0 and run side by side; the callback appended after them hides the
    // parent once the longer one has ended.
    sequence->Insert(0.0, grow);
    sequence->Insert(0.0, fade);
    sequence->AppendCallback([parent] {
        if (parent) parent->SetActive(false);
    });
    // This target is what KillTarget looks for in Animate and OnDestroy.
    sequence->SetTarget(this);
    sequence->SetUpdate(true);
}

// ---- AppNavigationBarView

AppNavigationBarView::AppNavigationBarView(Parts parts) : heightContainer_(parts.heightContainer) {
    for (std::size_t i = 0; i < parts.buttons.size(); ++i) buttons_[i] = parts.buttons[i];
}

void AppNavigationBarView::Construct(di::InjectContext& context) {
    Setup(context.Resolve<AppCommands>(), context.Resolve<AppNavigationBar>());
}

void AppNavigationBarView::Setup(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<AppNavigationBar> navBar) {
    appCommands_ = std::move(appCommands);
    navBar_ = std::move(navBar);
}

// Skips entries that are empty or not section buttons; the result is null when no button has the
// section, so callers must test it.
AppSectionButton* AppNavigationBarView::ButtonOf(AppSections section) const {
    for (const auto& button : buttons_)
        if (auto* sectionButton = As<AppSectionButton>(button); sectionButton && sectionButton->Section() == section)
            return sectionButton;
    return nullptr;
}

void AppNavigationBarView::SetVisible(bool visible) { SetCanvasShown(GetGameObject(), visible); }

void AppNavigationBarView::Start() {
    if (!appCommands_ || !navBar_) return;
    // Home chosen while the feeds refresh (a tap on Home while it is current) plays Home's
    // animation two frames later, once the refreshed section has started to redraw.
    auto sameFrame = [this] {
        // Either command may come first: each handler stores its frame and then compares. Home at
        // frame 120 and a refresh at frame 120 match in whichever handler runs second; a refresh
        // at frame 121 does not match.
        if (homeFrame_ != refreshFrame_) return;
        engine::AddTo(rx::DelayFrame(2).Subscribe([this](const rx::Unit&) {
            if (auto* home = ButtonOf(AppSections::Home)) home->Animate();
        }),
                      *this);
    };
    engine::AddTo(appCommands_->SetHomeSection.Subscribe([this, sameFrame](const rx::Unit&) {
        homeFrame_ = engine::Runtime::Current().FrameCount();
        sameFrame();
    }),
                  *this);
    engine::AddTo(appCommands_->ObserveRefreshFeeds().Subscribe([this, sameFrame](const rx::Unit&) {
        refreshFrame_ = engine::Runtime::Current().FrameCount();
        sameFrame();
    }),
                  *this);

    auto commands = appCommands_;
    // A section whose button is missing is left unbound, and the others still work.
    const auto bind = [this](AppSections section, auto&& makeBinding) {
        auto* button = ButtonOf(section);
        if (!button || !button->Button()) return;
        engine::AddTo(makeBinding(*button->Button()), *this);
    };
    bind(AppSections::Home, [commands](ui::Button& b) {
        return BindTo<rx::Unit>(commands->SetHomeSection, b, [] { return rx::Unit{}; });
    });
    bind(AppSections::Downloads, [commands](ui::Button& b) {
        return BindTo<rx::Unit>(commands->SetDownloadsSection, b, [] { return rx::Unit{}; });
    });
    bind(AppSections::Settings, [commands](ui::Button& b) {
        return BindTo<rx::Unit>(commands->SetSettingsSection, b, [] { return rx::Unit{}; });
    });
    // The bar sends an empty optional for Search, and likewise for User below: it names no search
    // text and no sub-section.
    bind(AppSections::Search, [commands](ui::Button& b) {
        return BindTo<std::optional<std::string>>(commands->SetSearchSection, b, [] { return std::optional<std::string>(); });
    });
    bind(AppSections::User, [commands](ui::Button& b) {
        return BindTo<std::optional<UserPageSections>>(commands->SetUserSection, b,
                                                       [] { return std::optional<UserPageSections>(); });
    });

    engine::AddTo(navBar_->IsActive.Subscribe([this](const bool& active) { SetVisible(active); }), *this);

    auto sampleHeight = [this] {
        if (auto* rect = As<ui::RectTransform>(heightContainer_)) navBar_->Height.SetValue(rect->Size().y);
    };
    // Sampled at once so that Height is filled before the next update, then every frame, because
    // the rectangle's size can change at any time.
    sampleHeight();
    engine::AddTo(rx::EveryUpdate().Subscribe([sampleHeight](const int64_t&) { sampleHeight(); }), *this);
}

// ---- AppSectionCanvas

void AppSectionCanvas::Construct(di::InjectContext& context) { Setup(context.Resolve<AppNavigation>()); }

void AppSectionCanvas::Setup(std::shared_ptr<AppNavigation> navigation) {
    navigation_ = std::move(navigation);
    // Applied directly so the canvas is right from the start; afterwards either of its two inputs,
    // the section or the page count, triggers it again.
    Apply();
    engine::AddTo(navigation_->CurrentSection.Subscribe([this](const AppSections&) { Apply(); }), *this);
    engine::AddTo(navigation_->PageStack().ObserveCountChanged().Subscribe([this](const int&) { Apply(); }), *this);
}

void AppSectionCanvas::Apply() {
    // One open page hides even the current section's canvas; it returns when the count is back to
    // 0.
    SetCanvasShown(GetGameObject(),
                   navigation_->CurrentSection.Value() == section_ && navigation_->PageStack().Count() == 0);
}

// ---- AppBackgroundColorCamera

void AppBackgroundColorCamera::Construct(di::InjectContext& context) { Setup(context.Resolve<AppNavigation>()); }

// With no page open the background shows. Otherwise the page's numeric kind decides: 99 shows it,
// 100 does not, and Loading shows it whatever its number.
bool AppBackgroundColorCamera::ShowsBackground(const AppNavigationPagePtr& top) {
    if (!top) return true;
    const auto kind = static_cast<int32_t>(top->Page());
    return kind < 100 || top->Page() == AppPages::Loading;
}

void AppBackgroundColorCamera::Start() {
    if (!navigation_) return;
    engine::AddTo(navigation_->ObserveTopPage().Subscribe([this](const AppNavigationPagePtr& top) {
        if (camera_) camera_->SetActive(ShowsBackground(top));
    }),
                  *this);
}

// ---- BackgroundColorFill

void BackgroundColorFill::OnEnable() { ui::UiSystem::Current().SetClearColor(color_); }

// Sets opaque black, not the colour from before OnEnable, which is not kept. The clear colour
// belongs to the shared UiSystem, so the latest call wins.
void BackgroundColorFill::OnDisable() { ui::UiSystem::Current().SetClearColor(Color32{0, 0, 0, 255}); }

}  // namespace korvan::app
