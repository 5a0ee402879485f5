// The web-view page on the real road: the command pushes the page, the page layer builds its view
// from the template, and the page's installer binds the controller that drives the web view.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/pages/AppPagesController.h"
#include "app/pages/AppPagesInstaller.h"
#include "app/pages/PageCanvas.h"
#include "app/tests/ShellFixture.h"
#include "app/webview/WebViewPage.h"
#include "platform/di/DiContainer.h"
#include "platform/di/GameObjectContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace korvan::app {
namespace {

using namespace testsupport;
using native::fakes::FakeWebView;

class WebViewPageTest : public ShellFixture {
protected:
    // The bindings come before the installer, the root objects are resolved after it, and
    // Initialize runs last. The bound navigation and back stack are the very objects the tests
    // hold, so a page pushed through a command reaches the installed page layer, and the tests see
    // the same stack.
    WebViewPageTest() {
        pageCanvas->AddComponent<ui::Canvas>();
        auto plain = engine::Template::Create("page", [](engine::GameObject& root) {
            root.AddComponent<ui::RectTransform>();
            root.AddComponent<ui::Canvas>();
            root.AddComponent<di::GameObjectContext>();
            root.AddComponent<PageEntryInstaller>();
            root.AddComponent<AppPageCanvas>();
        });
        // The order of the children is part of the contract with the tests, which find the title
        // as child 0 and the done button as child 1. The name "web view" also appears in the
        // journal text they count. The parts must exist before the view component that receives
        // them is added.
        auto webView = engine::Template::Create("web view page", [](engine::GameObject& root) {
            auto& rect = *root.AddComponent<ui::RectTransform>();
            root.AddComponent<ui::Canvas>();
            root.AddComponent<di::GameObjectContext>();
            root.AddComponent<WebViewPageInstaller>();
            root.AddComponent<AppPageCanvas>();
            WebViewPageView::Parts parts;
            parts.title = ui::MakeUiObject("title", &rect)->AddComponent<ui::Text>().Get();
            parts.doneButton = ui::MakeUiObject("done", &rect)->AddComponent<ui::Button>().Get();
            parts.webViewRect = ui::MakeUiObject("web view", &rect)->GetComponent<ui::RectTransform>().Get();
            root.AddComponent<WebViewPageView>(parts);
        });
        auto settings = std::make_shared<AppPagesSettings>();
        for (AppPages page : AppPagesSettings::Required()) settings->Templates[page] = plain;
        // Set after the loop, so that the plain template cannot replace it should Required() list
        // the web view too.
        settings->Templates[AppPages::WebView] = webView;
        scene->Bind<AppNavigation>().FromInstance(navigation);
        scene->Bind<AppBackCommandStack>().FromInstance(backCommands);
        scene->Bind<IAppBackendService>().FromInstance(std::static_pointer_cast<IAppBackendService>(service_));
        scene->Bind<std::string>().WithId("platformType").FromInstance(std::make_shared<std::string>("Android"));
        scene->Install<AppPagesInstaller>(settings, std::make_shared<FeedPageSettings>(),
                                          engine::Ref<engine::Component>(pageCanvas->GetComponent<ui::RectTransform>()));
        scene->ResolveRoots();
        scene->Initialize();
    }
    // A destructor's body runs before the members are destroyed, so the scene is disposed while
    // the page canvas, the back stack and the native fakes still exist.
    ~WebViewPageTest() override { scene->Dispose(); }

    // Opens a page through the app command; its web view.
    FakeWebView& Open(WebViewPageParams params) {
        commands->OpenWebView.Execute(std::move(params));
        runtime_.Tick();
        EXPECT_FALSE(fake.webViews->Created().empty());
        // The newest entry belongs to the page just opened. Tests open several pages in turn and
        // still read a view after its page has closed, for example to see that it was destroyed.
        return *fake.webViews->Created().back();
    }
    engine::GameObject& TopView() {
        auto& children = pageCanvas->GetTransform();
        return children.GetChild(children.ChildCount() - 1).GetGameObject();
    }
    // How often the named web view was called so ("Load(https://a.example)").
    int Calls(const std::string& view, const std::string& call) const {
        // Whole journal entries are compared, such as "WebView[WebView: help].GoBack()". The count
        // covers the test so far, including earlier views of the same name, so a test that reuses
        // a name compares with a count taken beforehand.
        return static_cast<int>(std::count(fake.journal->begin(), fake.journal->end(), "WebView[" + view + "]." + call));
    }
    bool StackEmpty() const { return navigation->PageStack().Count() == 0; }

    engine::Ref<engine::GameObject> pageCanvas = ui::MakeUiObject("page canvas");
    std::shared_ptr<AppBackCommandStack> backCommands = std::make_shared<AppBackCommandStack>();
    std::shared_ptr<di::DiContainer> scene = di::DiContainer::Create();
    AppPagesController pages{commands, navigation, restricted, analytics};
};

TEST_F(WebViewPageTest, TheWebViewCoversThePageAndIsShownOnlyWhileItIsOnTopWithoutLoading) {
    engine::Screen::SetResolution(1080, 2340);
    WebViewPageParams params("EditorHelp", "https://help.example.com/editor");
    params.Title = "Help";
    params.ImmersiveMode = false;
    FakeWebView& view = Open(params);

    EXPECT_EQ(view.Name(), "WebView: EditorHelp");
    EXPECT_EQ(view.History(), std::vector<std::string>{"https://help.example.com/editor"});
    EXPECT_FALSE(view.Immersive());
    EXPECT_EQ(view.Frame(), (Rect{0, 0, 1080, 2340}));
    EXPECT_TRUE(view.Visible());
    ASSERT_NE(view.ReferenceRect(), nullptr);
    EXPECT_EQ(view.ReferenceRect()->GetGameObject().Name(), "web view");
    EXPECT_EQ(navigation->TopPage()->NavMenuBehaviour(), NavigationMenuBehaviour::Hide);
    auto& page = TopView();
    EXPECT_EQ(page.GetTransform().GetChild(0).GetGameObject().GetComponent<ui::Text>()->GetText(), "Help");
    EXPECT_FALSE(page.GetTransform().GetChild(1).GetGameObject().ActiveSelf()) << "no close button by default";

    // Both changes must show at once, as no tick runs between changing the stack and reading the
    // visibility.
    auto cover = std::make_shared<AppNavigationPage>(AppPages::MySpaces);
    navigation->AddToStack(cover);
    EXPECT_FALSE(view.Visible());
    navigation->RemoveFromStack(cover);
    EXPECT_TRUE(view.Visible());

    const int handed = Calls("WebView: EditorHelp", "SetReferenceRectTransform(web view)");
    // The rect object stays the same and just its size changes, so the controller has to notice
    // the new size on a tick. Opening the page already handed the rect over, hence the comparison
    // with an earlier count.
    view.ReferenceRect()->SetSizeDelta({300, 400});
    runtime_.Tick();
    EXPECT_EQ(Calls("WebView: EditorHelp", "SetReferenceRectTransform(web view)"), handed + 1) << "handed again on a new size";

    navigation->ClearStack();
    runtime_.Tick();
    auto loading = std::make_shared<AppNavigationPage>(AppPages::Loading);
    navigation->AddToStack(loading);
    FakeWebView& behindLoading = Open(params);  // on top, but a loading page is on the stack
    EXPECT_FALSE(behindLoading.Visible());
    // This removes a page from below the top, so the top page does not change. Visibility
    // therefore has to follow every stack change, not just a new top.
    navigation->RemoveFromStack(loading);
    EXPECT_TRUE(behindLoading.Visible());
}

// Execute returns true when the web view took the back step itself, which needs both
// BackNavigationEnabled and an earlier entry in the history. Each of the last two cases lacks one
// of these, so GoBack must not be called and the result is false.
TEST_F(WebViewPageTest, BackGoesBackInsideTheWebViewFirstThenClosesThePage) {
    struct Case {
        const char* name;
        bool backNavigation;
        std::vector<std::string> history;
        bool handledInside;
    };
    for (const Case& c : {Case{"history and back navigation", true, {"https://a.example", "https://b.example"}, true},
                          Case{"no history", true, {"https://a.example"}, false},
                          Case{"back navigation off", false, {"https://a.example", "https://b.example"}, false}}) {
        SCOPED_TRACE(c.name);
        WebViewPageParams params("help", "https://a.example");
        params.BackNavigationEnabled = c.backNavigation;
        FakeWebView& view = Open(params);
        view.SetHistory(c.history);
        // The cases share the name "help" and one journal. The first case leaves one GoBack there,
        // so in the other two the count starts at 1 and must stay at 1.
        const int goBacks = Calls("WebView: help", "GoBack()");
        EXPECT_EQ(backCommands->Execute(), c.handledInside);
        EXPECT_EQ(Calls("WebView: help", "GoBack()"), goBacks + (c.handledInside ? 1 : 0));
        navigation->ClearStack();
        runtime_.Tick(2);
        EXPECT_TRUE(view.Destroyed());
        // A step left behind could answer the next case's back command in place of the new page's
        // own.
        EXPECT_EQ(backCommands->Count(), 0) << "the page's back step leaves with it";
    }
}

TEST_F(WebViewPageTest, ThePageClosesWhenTheWebPageOrTheDoneButtonAsks) {
    WebViewPageParams params("help", "https://a.example");
    params.CloseButtonEnabled = true;
    FakeWebView& asked = Open(params);
    EXPECT_TRUE(asked.AskToClose());
    // The stack is empty as soon as the request is accepted; the native view is checked for
    // destruction only after two ticks.
    EXPECT_TRUE(StackEmpty());
    runtime_.Tick(2);
    EXPECT_TRUE(asked.Destroyed());
    // One stop for the whole closing, although both the request and the page's removal are
    // involved. It is counted before the next Open, whose view has the same name.
    EXPECT_EQ(Calls("WebView: help", "Stop()"), 1);

    Open(params);
    auto& done = *TopView().GetTransform().GetChild(1).GetGameObject().GetComponent<ui::Button>();
    EXPECT_TRUE(done.GetGameObject().ActiveSelf());
    ui::PointerEventData click;
    done.OnPointerClick(click);
    EXPECT_TRUE(StackEmpty());
}

TEST_F(WebViewPageTest, OnlyWebAddressesAreLoaded) {
    std::vector<std::string> warnings;
    // The result is kept for the length of the test. It is declared after the vector that its
    // callback fills by reference, so it is destroyed first.
    auto listening = Log::OnMessage([&](const LogMessage& message) {
        if (message.level == LogLevel::Warning) warnings.push_back(message.text);
    });
    for (const char* uri : {"file:///etc/passwd", "javascript:alert(1)", "intent://x"}) {
        FakeWebView& view = Open(WebViewPageParams("help", uri));
        EXPECT_TRUE(view.History().empty()) << uri;
        EXPECT_EQ(Calls("WebView: help", std::string("Load(") + uri + ")"), 0) << uri;
        navigation->ClearStack();
        runtime_.Tick();
    }
    // One warning per refused address and no other warning during the test. It is an ASSERT
    // because the next line indexes the vector.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("refused to load \"file:///etc/passwd\""), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace korvan::app
