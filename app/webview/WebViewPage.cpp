/*
 * Drives a native web view from one navigation entry. Initialize creates it, loads the address and
 * subscribes; after that the navigation stack drives SetVisible, page events drive Refresh and the
 * back command calls HandleBack. Closing, by the done button or by the web view itself, goes
 * through removing the entry from the stack. The installer binds the entry that the controller and
 * the view both need, and the view may pass its rectangle before or after Initialize. Dispose
 * undoes all of it once.
 */
#include "app/webview/WebViewPage.h"

#include "platform/di/DiContainer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/native/Native.h"
#include "platform/native/Urls.h"
#include "platform/rx/Combining.h"
#include "platform/rx/Operators.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace korvan::app {

namespace {

// Carries the page's web view on its own object and ends it with the object.
class WebViewCarrier final : public engine::Component {
public:
    explicit WebViewCarrier(std::shared_ptr<native::IWebView> webView) : webView_(std::move(webView)) {}

protected:
    void OnDestroy() override {
        // The controller's Dispose drops its pointer without calling Destroy, so the native view
        // ends here, when the object that carries it is destroyed.
        if (webView_) webView_->Destroy();
        webView_.reset();
    }

private:
    std::shared_ptr<native::IWebView> webView_;
};

}  // namespace

WebViewPageController::WebViewPageController(std::shared_ptr<AppNavigation> navigation,
                                             std::shared_ptr<AppBackCommandStack> backCommands,
                                             std::shared_ptr<WebViewPage> page)
    : navigation_(std::move(navigation)), backCommands_(std::move(backCommands)), page_(std::move(page)) {}

// Covers a controller that was not disposed before; after an earlier Dispose this does nothing.
WebViewPageController::~WebViewPageController() { Dispose(); }

void WebViewPageController::Initialize() {
    // One controller makes one web view: a second call, or a call after Dispose, returns here.
    if (disposed_ || webView_) return;
    const WebViewPageParams& params = page_->Payload();
    webView_ = native::Native::WebViews().Create("WebView: " + params.Identifier);
    webViewObject_ = engine::GameObject::Create("WebView: " + params.Identifier);
    // Otherwise a scene change would destroy the object, and its carrier would destroy the web
    // view while the controller still uses it.
    webViewObject_->SetKeepAcrossScenes(true);
    webViewObject_->AddComponent<WebViewCarrier>(webView_);

    // The full screen is the starting frame. The rectangle may not be assigned yet;
    // AssignWebViewReferenceRect then applies it when it comes.
    webView_->SetFrame(Rect{0, 0, static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())});
    webView_->SetReferenceRectTransform(referenceRect_);
    // A refused address skips only the load. The subscriptions and the back command are still set
    // up, so the user can leave the page.
    if (native::IsWebUrl(params.Uri)) {
        webView_->Load(params.Uri);
    } else {
        Log::Warning("WebView: {}: refused to load \"{}\": only http and https pages are shown", params.Identifier,
                     params.Uri);
    }
    webView_->SetImmersiveModeEnabled(params.ImmersiveMode);
    webViewEvents_.Add(webView_->PageStarted().Subscribe([this](const std::string&) { Refresh(); }));
    webViewEvents_.Add(webView_->PageErrorReceived().Subscribe([this](int, const std::string&) { Refresh(); }));
    webViewEvents_.Add(webView_->PageFinished().Subscribe([this](int, const std::string&) {
        Refresh();
        if (webView_) webView_->Show();
    }));
    // The callback holds a plain this, so Dispose has to clear it before the controller goes.
    webView_->SetShouldClose([this] {
        navigation_->RemoveFromStack(page_);
        return true;
    });
    webView_->Show();
    // Set before the subscription below, because SetVisible ignores a value equal to visible_: a
    // first true changes nothing, a first false hides the view just shown.
    visible_ = true;

    // Emits once both sources have a value. For example, on top with a loading page on the stack
    // gives false and hides the view; when the loading page leaves, the result turns true and
    // shows it again.
    disposables_.Add(navigation_->ObserveIsTopPage(page_)
                         .CombineLatest(navigation_->ObserveStackContains(AppNavigation::IsPage(AppPages::Loading)),
                                        [](bool isTop, bool loading) { return isTop && !loading; })
                         .DistinctUntilChanged()
                         .Subscribe([this](const bool& visible) { SetVisible(visible); }));

    backCommand_ = std::make_shared<AppBackCommand>([this] { return HandleBack(); });
    backCommands_->AddOrMoveToTop(backCommand_);
}

void WebViewPageController::Dispose() {
    if (disposed_) return;
    // Set first, so a call that comes back in during the teardown returns at once.
    disposed_ = true;
    if (webView_) {
        webView_->Stop();
        webView_->Hide();
        // The handlers capture this, so they are cut off before the web view is released; the
        // carrier still shares ownership of it until its object is destroyed.
        webViewEvents_.Dispose();
        webView_->SetShouldClose(nullptr);
        webView_.reset();
        engine::Object::Destroy(webViewObject_);
    }
    // Null when Initialize never ran. The command calls into this controller, so it must not stay
    // on the shared stack.
    if (backCommand_) {
        backCommands_->Remove(backCommand_);
        backCommand_->Dispose();
    }
    referenceRectSize_.Dispose();
    disposables_.Dispose();
}

void WebViewPageController::Close() { navigation_->RemoveFromStack(page_); }

void WebViewPageController::AssignWebViewReferenceRect(engine::Ref<ui::RectTransform> rect) {
    // Kept even without a web view, since Initialize and Refresh read it later.
    referenceRect_ = rect;
    if (webView_) webView_->SetReferenceRectTransform(rect);
    if (!rect || disposed_) return;
    auto sizes = rect->SizeChanges().Subscribe([this, rect](const Vector2&) {
        if (webView_) webView_->SetReferenceRectTransform(rect);
    });
    engine::AddTo(sizes, *rect);  // ends with the rectangle's object
    // Replaces the watch on an earlier rectangle, so one subscription at a time is held here;
    // Dispose ends it if the rectangle's object has not done so already.
    referenceRectSize_.Set(std::move(sizes));
}

void WebViewPageController::SetVisible(bool visible) {
    if (!webView_ || visible == visible_) return;
    visible_ = visible;
    if (visible) {
        webView_->Show();
    } else {
        webView_->Hide();
    }
}

// Applies the entry's immersive mode and the last assigned rectangle again whenever a page starts,
// fails or finishes.
void WebViewPageController::Refresh() {
    if (!webView_) return;
    webView_->SetImmersiveModeEnabled(page_->Payload().ImmersiveMode);
    webView_->SetReferenceRectTransform(referenceRect_);
}

// False means the key was not used here. With one earlier page in the history, the first press
// goes back and returns true; the next finds nothing to go back to and returns false.
bool WebViewPageController::HandleBack() {
    if (!webView_ || !webView_->CanGoBack() || !page_->Payload().BackNavigationEnabled) return false;
    webView_->GoBack();
    return true;
}

WebViewPageView::WebViewPageView() = default;

WebViewPageView::WebViewPageView(Parts parts)
    : title_(parts.title), doneButton_(parts.doneButton), webViewRect_(parts.webViewRect) {}

void WebViewPageView::Construct(di::InjectContext& context) {
    Setup(context.Resolve<WebViewPage>(), context.Resolve<WebViewPageController>());
}

void WebViewPageView::Setup(std::shared_ptr<WebViewPage> page, std::shared_ptr<WebViewPageController> controller) {
    page_ = std::move(page);
    controller_ = controller;
    const WebViewPageParams& params = page_->Payload();
    if (auto title = title_.As<ui::Text>()) title->SetText(params.Title);
    controller->AssignWebViewReferenceRect(webViewRect_.As<ui::RectTransform>());
    if (auto done = doneButton_.As<ui::Button>()) {
        done->GetGameObject().SetActive(params.CloseButtonEnabled);
        // Holds the controller weakly, so the button does not keep it alive and a click after its
        // end does nothing.
        doneClicks_.Set(done->Clicked().Subscribe([weak = controller_] {
            if (auto owner = weak.lock()) owner->Close();
        }));
    }
}

void WebViewPageView::OnDestroy() { doneClicks_.Dispose(); }

// Must run before InstallBindings, which reads entry_.
void WebViewPageInstaller::Construct(di::InjectContext& context) { entry_ = context.Resolve<AppNavigationPage>(); }

void WebViewPageInstaller::InstallBindings() {
    auto& container = Container();
    auto page = AsTyped<WebViewPageParams>(entry_);
    // Null when the entry is missing or carries parameters of another type; nothing is bound then,
    // so no controller is created.
    if (!page) {
        Log::Error("WebViewPageInstaller: the entry {} carries no web-view page parameters",
                   entry_ ? entry_->ToString() : std::string("null"));
        return;
    }
    if (auto view = GetGameObject().GetComponent<WebViewPageView>()) {
        container.Bind<engine::Ref<WebViewPageView>>().FromInstance(view);
    }
    container.Bind<WebViewPage>().FromInstance(page);
    container.Bind<AppNavigationPage>().FromInstance(entry_);
    // NonLazy creates the controller even if nothing resolves it, as on a template without the
    // view.
    container.Bind<WebViewPageController>().AsSingle().NonLazy();
}

}  // namespace korvan::app
