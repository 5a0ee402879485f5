#pragma once
// Components that fit a canvas or a panel to the physical screen: a reference resolution that
// grows with the screen's diagonal, panels stretched over the unsafe strips at the top and bottom,
// a panel lifted above the navigation bar, and a panel the size of the screen. They sit on UI
// objects of the app's scenes and page templates; main thread only.

#include <memory>
#include <string>

#include "app/pages/PageCanvas.h"
#include "platform/di/InjectContext.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/rx/Observable.h"

namespace korvan::ui {
class CanvasScaler;
class RectTransform;
}  // namespace korvan::ui

namespace korvan::app {

// One for the whole app, bound by the settings installer.
struct CanvasScalerByScreenDPISettings {
    Vector2 PortraitReferenceResolution{1440.0f, 2560.0f};   // canvas units at ReferenceScreenInch
    Vector2 LandscapeReferenceResolution{2560.0f, 1440.0f};
    float ReferenceScreenInch = 7;                            // diagonal up to which UI keeps its size
    float MaxScreenInch = 15;                                 // diagonal at which UI is MaxCanvasScale as large
    float MaxCanvasScale = 2;
    float EditorScreenInches = 7;                             // the desktop editor's stand-in diagonal; not read here
};

// Writes the reference resolution (and match) of the canvas scaler on its object from the
// screen's diagonal, on its first frame and whenever the screen's size or the local scale changes.
// Between ReferenceScreenInch and MaxScreenInch the factor grows linearly to MaxCanvasScale and
// keeps growing beyond.
class CanvasScalerByScreenDPI final : public engine::Component, public di::IInjectable {
public:
    // The dpi used when the screen reports none or an implausible one.
    static constexpr float kFallbackDpi = 320;

    explicit CanvasScalerByScreenDPI(std::shared_ptr<const CanvasScalerByScreenDPISettings> settings = nullptr,
                                     bool updateMatchWidthOrHeight = true);
    // Takes the settings bound in the container when none were given.
    void Construct(di::InjectContext& context) override;

    float LocalReferenceResolutionScale() const { return localScale_; }
    // A different value recomputes at once.
    void SetLocalReferenceResolutionScale(float scale);

    // The screen's diagonal in inches.
    static float GetScreenInches();
    // Raised, with the dpi the screen reported, the first time in the process a diagonal is
    // computed from an unusable dpi. Subscribing and disposing may happen on any thread.
    [[nodiscard]] static DisposablePtr OnUnknownScreenDpi(std::function<void(float)> listener);
    static bool UnknownScreenDpiReported();

protected:
    void Start() override;
    void Update() override;

private:
    void Compute();

    std::shared_ptr<const CanvasScalerByScreenDPISettings> settings_;
    bool updateMatch_;
    float localScale_ = 1;
    engine::Ref<engine::Component> scaler_;
    int screenWidth_ = 0, screenHeight_ = 0;
    float processedLocalScale_ = 0;
};

// The canvas flag of the app's scenes: an ObservableCanvas whose own flag is the canvas being
// active and enabled, and which looks for an enclosing one once.
using CanvasObservable = ObservableCanvas;
engine::Ref<CanvasObservable> AddCanvasObservable(engine::GameObject& object, CanvasObservable* parent = nullptr,
                                                  bool lookForParentOnce = true);

// Stretches its panel over the strip of the screen outside the safe area, at the top or at the
// bottom, on wake and whenever the safe area or the screen changes. With a parent canvas flag the
// panel's object is shown only while that canvas is.
class SafeAreaFill : public engine::Component {
public:
    enum class Edge { Top, Bottom };
    explicit SafeAreaFill(Edge edge, CanvasObservable* parentCanvas = nullptr);

    // Compares with the last safe area and screen and applies when they differ.
    void Refresh();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Edge edge_;
    engine::Ref<engine::Component> parentCanvas_, panel_;
    Rect lastSafeArea_;
    int lastWidth_ = 0, lastHeight_ = 0;
};

class SafeAreaTopFill final : public SafeAreaFill {
public:
    explicit SafeAreaTopFill(CanvasObservable* parentCanvas = nullptr) : SafeAreaFill(Edge::Top, parentCanvas) {}
};

class SafeAreaBottomFill final : public SafeAreaFill {
public:
    explicit SafeAreaBottomFill(CanvasObservable* parentCanvas = nullptr) : SafeAreaFill(Edge::Bottom, parentCanvas) {}
};

// Keeps its panel's bottom edge (offset min y) at the navigation bar's height while the bar is
// shown, at 0 while it is not. The bar's state comes as its two reactive values.
class NavigationMenuBottomOffset final : public engine::Component {
public:
    NavigationMenuBottomOffset(rx::Observable<bool> barIsActive, rx::Observable<float> barHeight);

protected:
    void Start() override;

private:
    rx::Observable<bool> isActive_;
    rx::Observable<float> height_;
};

// Keeps its panel exactly the screen's size in pixels, checked every frame.
class UIFillScreen final : public engine::Component {
protected:
    void Update() override;
};

}  // namespace korvan::app
