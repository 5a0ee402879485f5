/*
 * Fits canvases and panels to the screen mostly by polling: on each Update the scaler, the
 * safe-area strips and the full-screen panel compare the current state with what they last
 * applied, or with the panel's size, and write when it differs. The offset above the navigation
 * bar is pushed by a subscription instead. The scaler turns pixels and dpi into a diagonal, and an
 * unusable dpi is reported to process-wide listeners on the way.
 */
#include "app/ui/CanvasScaling.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/native/Native.h"
#include "platform/rx/Combining.h"
#include "platform/rx/Operators.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace korvan::app {
namespace {

// The unknown-dpi event's listeners; guarded, as listeners may come and go on any thread.
struct UnknownDpiListeners {
    std::mutex mutex;
    std::vector<std::shared_ptr<std::function<void(float)>>> listeners;
    // Set by the first report and never cleared, so a listener added later isn't called;
    // UnknownScreenDpiReported tells whether it came too late.
    std::atomic<bool> reported{false};
};

UnknownDpiListeners& UnknownDpi() {
    static UnknownDpiListeners state;
    return state;
}

// Ends the registration when disposed or destroyed, so the caller has to keep the handle for as
// long as it wants the event. The entry is found by pointer, so one function registered twice
// stays two entries.
class UnknownDpiRegistration final : public IDisposable {
public:
    explicit UnknownDpiRegistration(std::shared_ptr<std::function<void(float)>> listener) : listener_(std::move(listener)) {}
    ~UnknownDpiRegistration() override { Dispose(); }
    void Dispose() override {
        auto& state = UnknownDpi();
        std::lock_guard lock(state.mutex);
        std::erase(state.listeners, listener_);
    }

private:
    std::shared_ptr<std::function<void(float)>> listener_;
};

void ReportUnknownDpi(float dpi) {
    auto& state = UnknownDpi();
    if (state.reported.exchange(true)) return;
    std::vector<std::shared_ptr<std::function<void(float)>>> listeners;
    {
        std::lock_guard lock(state.mutex);
        // Listeners run from a copy, outside the lock, because one that subscribes or disposes
        // would otherwise lock the mutex again on the same thread. One disposed after the copy was
        // taken may still be called.
        listeners = state.listeners;
    }
    for (auto& listener : listeners) (*listener)(dpi);
}

}  // namespace

CanvasScalerByScreenDPI::CanvasScalerByScreenDPI(std::shared_ptr<const CanvasScalerByScreenDPISettings> settings,
                                                 bool updateMatchWidthOrHeight)
    : settings_(std::move(settings)), updateMatch_(updateMatchWidthOrHeight) {}

void CanvasScalerByScreenDPI::Construct(di::InjectContext& context) {
    if (!settings_) settings_ = context.Resolve<CanvasScalerByScreenDPISettings>();
}

void CanvasScalerByScreenDPI::SetLocalReferenceResolutionScale(float scale) {
    if (scale == localScale_) return;
    localScale_ = scale;
    // Before Start there is no scaler; Start's own Compute then picks up the new scale.
    if (scaler_) Compute();
}

float CanvasScalerByScreenDPI::GetScreenInches() {
    float dpi = engine::Screen::Dpi();
    if (dpi <= 0 || dpi > 1000) {
        ReportUnknownDpi(dpi);
        dpi = kFallbackDpi;
    }
    // 1440 by 2560 pixels at 320 dpi are 4.5 by 8 inches, a diagonal of about 9.18.
    const float w = static_cast<float>(engine::Screen::Width()) / dpi;
    const float h = static_cast<float>(engine::Screen::Height()) / dpi;
    return std::sqrt(w * w + h * h);
}

DisposablePtr CanvasScalerByScreenDPI::OnUnknownScreenDpi(std::function<void(float)> listener) {
    auto entry = std::make_shared<std::function<void(float)>>(std::move(listener));
    {
        auto& state = UnknownDpi();
        std::lock_guard lock(state.mutex);
        state.listeners.push_back(entry);
    }
    return std::make_shared<UnknownDpiRegistration>(entry);
}

bool CanvasScalerByScreenDPI::UnknownScreenDpiReported() { return UnknownDpi().reported.load(); }

void CanvasScalerByScreenDPI::Start() {
    scaler_ = GetGameObject().GetComponent<ui::CanvasScaler>();
    if (!scaler_) Log::Error("CanvasScalerByScreenDPI on {} has no canvas scaler to drive", GetGameObject().Name());
    if (!settings_) settings_ = std::make_shared<CanvasScalerByScreenDPISettings>();
    Compute();
}

void CanvasScalerByScreenDPI::Update() { Compute(); }

void CanvasScalerByScreenDPI::Compute() {
    auto* scaler = dynamic_cast<ui::CanvasScaler*>(scaler_.Get());
    if (!scaler || !settings_) return;
    const int width = engine::Screen::Width(), height = engine::Screen::Height();
    // The stored sizes and scale start at 0, so the first call on a real screen passes even at the
    // default local scale of 1.
    if (width == screenWidth_ && height == screenHeight_ && localScale_ == processedLocalScale_) return;
    screenWidth_ = width;
    screenHeight_ = height;
    processedLocalScale_ = localScale_;
    // The size is already recorded above, so an empty screen is skipped until something changes,
    // and the aspect below never divides by zero.
    if (width <= 0 || height <= 0) return;

    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Vector2 reference = aspect > 1 ? settings_->LandscapeReferenceResolution : settings_->PortraitReferenceResolution;
    // The default portrait reference has an aspect of 0.5625: a 1536 by 2048 screen (0.75) gets
    // match 1, a 1080 by 2400 one (0.45) gets 0.
    if (updateMatch_) scaler->SetMatchWidthOrHeight(aspect > reference.x / reference.y ? 1.0f : 0.0f);
    // With the default settings 11 inches give t = 0.5, a factor of 1.5 and, at local scale 1, a
    // portrait reference of 2160 by 3840; below 7 inches t stays 0. MaxScreenInch has to differ
    // from ReferenceScreenInch, as their difference is the divisor.
    const float t = std::max(0.0f, (GetScreenInches() - settings_->ReferenceScreenInch) /
                                       (settings_->MaxScreenInch - settings_->ReferenceScreenInch));
    const float factor = 1 + (settings_->MaxCanvasScale - 1) * t;
    scaler->SetReferenceResolution(reference * (factor * localScale_));
}

engine::Ref<CanvasObservable> AddCanvasObservable(engine::GameObject& object, CanvasObservable* parent,
                                                  bool lookForParentOnce) {
    return object.AddComponent<CanvasObservable>(parent, lookForParentOnce, CanvasObservable::OwnFlag::ActiveAndEnabled);
}

SafeAreaFill::SafeAreaFill(Edge edge, CanvasObservable* parentCanvas) : edge_(edge), parentCanvas_(parentCanvas) {}

void SafeAreaFill::Awake() {
    panel_ = GetGameObject().GetComponent<ui::RectTransform>();
    Refresh();
}

void SafeAreaFill::Start() {
    // Here rather than on wake: Start runs inside a frame, so the object goes at its end.
    if (!panel_) {
        Log::Error("Cannot apply safe area - no RectTransform found on {}", GetGameObject().Name());
        engine::Object::Destroy(engine::Ref<engine::Object>(&GetGameObject()));
        return;
    }
    auto* canvas = dynamic_cast<CanvasObservable*>(parentCanvas_.Get());
    if (!canvas) return;
    // The callback holds the object by Ref and tests it before use; AddTo ties the subscription to
    // this component.
    engine::Ref<engine::GameObject> object(&GetGameObject());
    engine::AddTo(canvas->IsEnabled().Subscribe([object](const bool& enabled) {
        if (object) object->SetActive(enabled);
    }), *this);
}

void SafeAreaFill::Update() { Refresh(); }

void SafeAreaFill::Refresh() {
    auto* panel = dynamic_cast<ui::RectTransform*>(panel_.Get());
    if (!panel) return;
    const Rect area = native::Native::SafeArea().ScreenSafeArea();
    const int width = engine::Screen::Width(), height = engine::Screen::Height();
    if (area == lastSafeArea_ && width == lastWidth_ && height == lastHeight_) return;
    lastWidth_ = width;
    lastHeight_ = height;
    lastSafeArea_ = area;
    if (width <= 0 || height <= 0) return;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Anchors are fractions of the screen, with y counted from the bottom. On a screen 2400 pixels
    // high, a safe area from y 60 to 2280 puts the bottom strip at 0 to 0.025 and the top strip at
    // 0.95 to 1.
    if (edge_ == Edge::Bottom) {
        panel->SetAnchorMin(Vector2(0.0f, 0.0f));
        panel->SetAnchorMax(Vector2(1.0f, area.y / h));
    } else {
        panel->SetAnchorMin(Vector2(0.0f, area.YMax() / h));
        panel->SetAnchorMax(Vector2(1.0f, 1.0f));
        Log::Info("(x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f}) => {:.2f},{:.2f} : {:.2f},{:.2f}", area.x,
                          area.y, area.width, area.height, area.x / w, area.y / h, area.XMax() / w, area.YMax() / h);
    }
}

NavigationMenuBottomOffset::NavigationMenuBottomOffset(rx::Observable<bool> barIsActive, rx::Observable<float> barHeight)
    : isActive_(std::move(barIsActive)), height_(std::move(barHeight)) {}

void NavigationMenuBottomOffset::Start() {
    engine::Ref<engine::GameObject> object(&GetGameObject());
    // Nothing is written until both values have arrived; after that a change of either one counts.
    // A height of 150 gives 150 while active and 0 otherwise, and the offset's x keeps its value.
    engine::AddTo(isActive_
                      .CombineLatest(height_, [](const bool& active, const float& height) { return active ? height : 0.0f; })
                      .Subscribe([object](const float& bottom) {
                          auto panel = object ? object->GetComponent<ui::RectTransform>() : nullptr;
                          if (panel) panel->SetOffsetMin(Vector2(panel->OffsetMin().x, bottom));
                      }),
                  *this);
}

void UIFillScreen::Update() {
    auto panel = GetGameObject().GetComponent<ui::RectTransform>();
    if (!panel) return;
    const Vector2 screen(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
    // The size is read back from the panel, so a change made to it elsewhere is also corrected on
    // the next Update.
    if (panel->Size() == screen) return;
    panel->SetSizeWithCurrentAnchors(0, screen.x);
    panel->SetSizeWithCurrentAnchors(1, screen.y);
}

}  // namespace korvan::app
