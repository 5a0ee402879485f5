#pragma once
// The web-view page: a native web view laid over a page of its own. The controller makes the web
// view when the page's container starts, shows it only while its page is on top and no loading
// page is on the stack, lets the back key go back inside the web view first, and ends the web view
// when the page leaves the stack. The view hands the controller the rectangle the web view covers.
// One controller per page entry, in the page's own container; main thread.

#include <memory>

#include "backend/seams/PageParams.h"
#include "app/navigation/AppBackCommand.h"
#include "backend/seams/AppNavigation.h"
#include "platform/di/Inject.h"
#include "platform/di/InjectContext.h"
#include "platform/di/Installer.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/native/WebView.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/SerialDisposable.h"

namespace korvan::ui {
class Button;
class RectTransform;
class Text;
}  // namespace korvan::ui

namespace korvan::app {

using WebViewPage = TypedAppNavigationPage<WebViewPageParams>;

class WebViewPageController final : public di::IInitializable, public IDisposable {
public:
    using Inject = di::Inject<AppNavigation, AppBackCommandStack, WebViewPage>;
    WebViewPageController(std::shared_ptr<AppNavigation> navigation, std::shared_ptr<AppBackCommandStack> backCommands,
                          std::shared_ptr<WebViewPage> page);
    ~WebViewPageController() override;

    void Initialize() override;
    void Dispose() override;

    // Takes the page off the stack.
    void Close();
    // The rectangle the web view follows, again whenever its size changes while it lives.
    void AssignWebViewReferenceRect(engine::Ref<ui::RectTransform> rect);

    // The web view while the page lives; none before Initialize and after Dispose.
    native::IWebView* WebView() const { return webView_.get(); }

private:
    void SetVisible(bool visible);
    void Refresh();
    bool HandleBack();

    std::shared_ptr<AppNavigation> navigation_;
    std::shared_ptr<AppBackCommandStack> backCommands_;
    std::shared_ptr<WebViewPage> page_;
    std::shared_ptr<native::IWebView> webView_;
    engine::Ref<engine::GameObject> webViewObject_;  // "WebView: <identifier>", kept across scenes
    engine::Ref<ui::RectTransform> referenceRect_;
    AppBackCommandPtr backCommand_;
    CompositeDisposable webViewEvents_;
    SerialDisposable referenceRectSize_;
    CompositeDisposable disposables_;
    bool visible_ = false;
    bool disposed_ = false;
};

// The page's view: an optional title and done button, and the rectangle the web view fills.
class WebViewPageView final : public engine::Component, public di::IInjectable {
public:
    struct Parts {
        ui::Text* title = nullptr;
        ui::Button* doneButton = nullptr;
        ui::RectTransform* webViewRect = nullptr;
    };
    WebViewPageView();
    explicit WebViewPageView(Parts parts);

    // Resolves the entry and the controller from the page's container and sets the view up.
    void Construct(di::InjectContext& context) override;
    void Setup(std::shared_ptr<WebViewPage> page, std::shared_ptr<WebViewPageController> controller);

protected:
    void OnDestroy() override;

private:
    engine::Ref<engine::Component> title_, doneButton_, webViewRect_;
    std::shared_ptr<WebViewPage> page_;
    std::weak_ptr<WebViewPageController> controller_;
    SerialDisposable doneClicks_;
};

// The page template's installer: binds, in the page's container, its view, the entry under both
// its types and the controller (single, created at once).
class WebViewPageInstaller final : public engine::Component, public di::IInstaller, public di::IInjectable {
public:
    void Construct(di::InjectContext& context) override;
    void InstallBindings() override;

private:
    AppNavigationPagePtr entry_;
};

}  // namespace korvan::app
