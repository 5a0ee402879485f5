#pragma once
// A native web view laid over the app, and the service that makes them. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace korvan::ui {
class RectTransform;
}

namespace korvan::native {

// One web view. Load refuses (and logs) anything but http and https addresses. The events come
// as pages start, finish or fail; ShouldClose asks whether the page may close the view.
class IWebView {
public:
    virtual ~IWebView() = default;

    virtual void Load(const std::string& uri) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Stop() = 0;
    virtual void GoBack() = 0;
    virtual bool CanGoBack() const = 0;
    virtual void SetImmersiveModeEnabled(bool enabled) = 0;
    // Screen pixels, origin bottom left.
    virtual void SetFrame(const Rect& frame) = 0;
    // A UI rectangle to follow; when set it takes precedence over the frame.
    virtual void SetReferenceRectTransform(engine::Ref<ui::RectTransform> rect) = 0;
    // Ends the view; no event comes after it.
    virtual void Destroy() = 0;

    engine::IEvent<const std::string&>& PageStarted() { return pageStarted_; }
    engine::IEvent<int, const std::string&>& PageFinished() { return pageFinished_; }  // status code, url
    engine::IEvent<int, const std::string&>& PageErrorReceived() { return pageError_; }  // error code, message
    // Answers whether the view may close; without a handler it may.
    void SetShouldClose(std::function<bool()> handler) { shouldClose_ = std::move(handler); }

protected:
    engine::Event<const std::string&> pageStarted_;
    engine::Event<int, const std::string&> pageFinished_;
    engine::Event<int, const std::string&> pageError_;
    std::function<bool()> shouldClose_;
};

class IWebViews {
public:
    virtual ~IWebViews() = default;
    // A new, hidden web view; `name` labels it ("WebView: EditorHelp").
    virtual std::shared_ptr<IWebView> Create(const std::string& name) = 0;
};

}  // namespace korvan::native
