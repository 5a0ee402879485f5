#pragma once
// The scene components of the sections: the navigation bar's view and its section buttons, the
// canvases of the five sections, and the camera that paints the app's background colour. Each is
// injected by its scene's container and acts from its Start (the section canvas from its
// injection); its subscriptions end when it is destroyed. Main thread.

#include <array>
#include <memory>

#include "app/commands/AppCommands.h"
#include "backend/seams/AppNavigation.h"
#include "app/sections/AppNavigationBar.h"
#include "platform/di/InjectContext.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace korvan::ui {
class Button;
class Graphic;
class RectTransform;
}  // namespace korvan::ui

namespace korvan::app {

// One button of the bar: its graphic takes the active colour while its section is current, and
// its refresh animation grows and fades a fill over it.
class AppSectionButton final : public engine::Component, public di::IInjectable {
public:
    struct Parts {
        AppSections section = AppSections::Home;
        ui::Graphic* graphic = nullptr;                // coloured by state
        engine::GameObject* animationParent = nullptr;  // shown only while the animation plays
        ui::Graphic* animationFill = nullptr;           // grown and faded
    };
    explicit AppSectionButton(Parts parts);
    AppSectionButton() : AppSectionButton(Parts{}) {}

    void Construct(di::InjectContext& context) override;
    void Setup(std::shared_ptr<AppNavigation> navigation, std::shared_ptr<const AppNavigationSettings> settings);

    AppSections Section() const { return section_; }
    // The button component on this button's object.
    ui::Button* Button() const;
    void SetActive(bool active);
    // Stops a running animation at its end, then plays it again from the start, on unscaled time.
    void Animate();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    AppSections section_;
    engine::Ref<engine::Component> graphic_, animationFill_;
    engine::Ref<engine::GameObject> animationParent_;
    std::shared_ptr<AppNavigation> navigation_;
    std::shared_ptr<const AppNavigationSettings> settings_;
};

// The bar: buttons bound to the section commands, shown while AppNavigationBar.IsActive (its
// canvas and raycasts together), its height published every frame, and the Home button's refresh
// animation when Home is chosen and the feeds are refreshed in the same frame.
class AppNavigationBarView final : public engine::Component, public di::IInjectable {
public:
    struct Parts {
        ui::RectTransform* heightContainer = nullptr;
        // Home, Search, Downloads, Settings, User.
        std::array<AppSectionButton*, 5> buttons{};
    };
    explicit AppNavigationBarView(Parts parts);
    AppNavigationBarView() : AppNavigationBarView(Parts{}) {}

    void Construct(di::InjectContext& context) override;
    void Setup(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<AppNavigationBar> navBar);

protected:
    void Start() override;

private:
    AppSectionButton* ButtonOf(AppSections section) const;
    void SetVisible(bool visible);

    engine::Ref<engine::Component> heightContainer_;
    std::array<engine::Ref<engine::Component>, 5> buttons_;
    std::shared_ptr<AppCommands> appCommands_;
    std::shared_ptr<AppNavigationBar> navBar_;
    int64_t homeFrame_ = -1, refreshFrame_ = -2;
};

// A section's canvas: enabled and taking rays exactly while its section is current and no page
// is on the stack.
class AppSectionCanvas final : public engine::Component, public di::IInjectable {
public:
    explicit AppSectionCanvas(AppSections section = AppSections::Home) : section_(section) {}
    void Construct(di::InjectContext& context) override;
    void Setup(std::shared_ptr<AppNavigation> navigation);
    AppSections Section() const { return section_; }

private:
    void Apply();

    AppSections section_;
    std::shared_ptr<AppNavigation> navigation_;
};

// Switches the background camera's object off while a page of the viewer, editor or heatmaps (or
// one of their menus) is on top, so that their 3D scenes show; on otherwise, also with an empty
// stack and under the loading overlay.
class AppBackgroundColorCamera final : public engine::Component, public di::IInjectable {
public:
    explicit AppBackgroundColorCamera(engine::GameObject* camera = nullptr) : camera_(camera) {}
    void Construct(di::InjectContext& context) override;
    void Setup(std::shared_ptr<AppNavigation> navigation) { navigation_ = std::move(navigation); }

    static bool ShowsBackground(const AppNavigationPagePtr& top);

protected:
    void Start() override;

private:
    engine::Ref<engine::GameObject> camera_;
    std::shared_ptr<AppNavigation> navigation_;
};

// The app's background colour, painted under every canvas while its object is active.
class BackgroundColorFill final : public engine::Component {
public:
    explicit BackgroundColorFill(Color32 color) : color_(color) {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color32 color_;
};

}  // namespace korvan::app
