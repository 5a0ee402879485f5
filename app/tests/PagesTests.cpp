// Pages: commands to entries with the restricted-content gate, views made for entries and drawn
// in stack order, detail-page visits and the outside pages.

#include <gtest/gtest.h>

#include "app/l10n/LocalizationUtils.h"
#include "app/pages/AppPagesController.h"
#include "app/pages/AppPagesInstaller.h"
#include "app/pages/AppPagesViewsController.h"
#include "app/pages/DetailPageVisits.h"
#include "app/pages/PageCanvas.h"
#include "app/tests/ShellFixture.h"
#include "backend/records/CompanyPageResponse.h"
#include "backend/records/FeedResponse.h"
#include "platform/di/DiContainer.h"
#include "platform/di/GameObjectContext.h"
#include "platform/native/fakes/FakeNative.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace korvan::app {
namespace {

using namespace testsupport;

const Guid kUser = Guid::Parse("aaaaaaaa-0000-4000-8000-00000000000a");
const Guid kSpace = Guid::Parse("cccccccc-0000-4000-8000-00000000000c");

// Adds the pages controller to the shell fixture, so executing a command leads to an entry on the
// navigation stack. The tests need no Initialize call on it: it listens once constructed.
class PagesTest : public ShellFixture {
protected:
    AppNavigationPagePtr Top() const { return navigation->TopPage(); }

    // Built after the base class, whose commands, navigation and other services it is given.
    AppPagesController pages{commands, navigation, restricted, analytics};
};

TEST_F(PagesTest, ARestrictedSpaceOpensBehindTheGateIsBlockedOrOpens) {
    // The same origin is used in the signed-out and hiding cases, so only the user's state changes
    // the outcome.
    const FeedCardOrigin<SpaceCardResponse> origin(SpaceCard(kSpace, true), FeedCardOrigins::Feed);
    {
        SCOPED_TRACE("signed out: the gate page, then the detail page once passed");
        commands->OpenSpaceDetail.Execute(origin);
        ASSERT_EQ(navigation->PageStack().Count(), 1);
        // A typed lookup, so the assertion also proves that the entry carries the gate's own
        // parameters and not just the right page kind.
        auto gate = AsTyped<SpaceRestrictedContentGatePageParams>(Top());
        ASSERT_TRUE(gate);
        EXPECT_EQ(gate->Page(), AppPages::SpaceRestrictedContentGate);
        EXPECT_EQ(gate->NavMenuBehaviour(), NavigationMenuBehaviour::Show);
        EXPECT_EQ(gate->Payload().SpaceCard, origin.Response);

        SignIn(Profile(kUser, true, false));
        // Passing the gate doesn't remove it from the stack. Without this removal the count after
        // the callback would be 2.
        navigation->RemoveFromStack(Top());  // what the gate page does when passed
        gate->Payload().OnGatePassed();
        ASSERT_EQ(navigation->PageStack().Count(), 1);
        auto detail = AsTyped<FeedCardOrigin<SpaceCardResponse>>(Top());
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->Page(), AppPages::Detail);
        // The origin went into the gate and must come out unchanged, so the detail page still
        // knows which feed the card came from.
        EXPECT_EQ(detail->Payload(), origin);
    }
    // Emptied first, so that a count of 0 below proves that the blocked commands added nothing.
    navigation->ClearStack();
    {
        SCOPED_TRACE("hiding restricted content: nothing opens, one report");
        SignIn(Profile(kUser, false, true));
        commands->OpenSpaceDetail.Execute(origin);
        commands->OpenUserStory.Execute(UserStoryPageParams(FeedCardOrigin<UserStoryCardResponse>(StoryCard(kSpace, true))));
        EXPECT_EQ(navigation->PageStack().Count(), 0);
        // Each blocked command reports once, which makes two events. The total also shows that the
        // gate shown earlier reported nothing through this reporter.
        ASSERT_EQ(reporter->events.size(), 2u);
        EXPECT_EQ(reporter->events[0].name, "RestrictedContent");
        EXPECT_EQ(reporter->events[0].Step(), "OpenSpacePageBlocked");
        EXPECT_EQ(reporter->events[1].Step(), "OpenUserStoryPageBlocked");
    }
    {
        SCOPED_TRACE("a story of a restricted space, signed out: its own gate");
        // Signs out by hand: both the flag and the profile are reset, or the profile that hides
        // restricted content would remain.
        user->IsLoggedIn.SetValue(false);
        user->UserProfile.SetValue(nullptr);
        const UserStoryPageParams story(FeedCardOrigin<UserStoryCardResponse>(StoryCard(kSpace, true)));
        commands->OpenUserStory.Execute(story);
        auto gate = AsTyped<UserStoryRestrictedContentGatePageParams>(Top());
        ASSERT_TRUE(gate);
        // Unlike the space gate, which keeps the navigation menu, the gate of a story hides it.
        EXPECT_EQ(gate->NavMenuBehaviour(), NavigationMenuBehaviour::Hide);
        // The gate carries the whole story parameters, so the story can be opened from them once
        // the gate is passed.
        EXPECT_EQ(gate->Payload().UserStoryPageParams.Card(), story.Card());
    }
}

TEST_F(PagesTest, CommandsWithoutTheirDataOpenNothing) {
    auto noCompany = std::make_shared<CompanyPageResponse>();
    // A response without a UUID names no company to open and is treated like the null one after
    // it.
    commands->OpenSpaceCompany.Execute(noCompany);
    commands->OpenSpaceCompany.Execute(nullptr);
    commands->OpenSpaceDetail.Execute(FeedCardOrigin<SpaceCardResponse>());
    commands->OpenStory.Execute(FeedCardOrigin<StoryCardResponse>());
    commands->OpenUserStory.Execute(UserStoryPageParams());
    commands->OpenUserDetailPage.Execute(nullptr);
    commands->OpenDeepLinkedSpaceDetail.Execute(DeepLinkedSpaceParams{});
    EXPECT_EQ(navigation->PageStack().Count(), 0);

    auto company = std::make_shared<CompanyPageResponse>();
    // The only difference from the refused response is the UUID, so the entry pushed now proves
    // that the missing id was the reason.
    company->SetUuid(kSpace);
    commands->OpenSpaceCompany.Execute(company);
    LoginPageParams login;
    login.NavMenuBehaviour = NavigationMenuBehaviour::HideAlways;
    commands->OpenLogin.Execute(login);
    commands->OpenWebView.Execute(WebViewPageParams("help", "https://example.com"));
    const auto& stack = navigation->PageStack();
    ASSERT_EQ(stack.Count(), 3);
    EXPECT_EQ(stack[0]->Page(), AppPages::Company);
    // Login takes its menu behaviour from the parameters, while the web view below is given Hide
    // without asking for it.
    EXPECT_EQ(stack[1]->NavMenuBehaviour(), NavigationMenuBehaviour::HideAlways);
    EXPECT_EQ(stack[2]->NavMenuBehaviour(), NavigationMenuBehaviour::Hide);
}

// A page canvas with views made in code: a Canvas, a fading group and the page component.
struct Views {
    engine::Ref<engine::GameObject> root = ui::MakeUiObject("pages");
    std::shared_ptr<AppPagesCanvas> canvas = std::make_shared<AppPagesCanvas>();
    std::shared_ptr<AppPageFactories> factories = std::make_shared<AppPageFactories>();
    // Holds the views in the order they were made, so an index stays tied to one view. A handle
    // remains here after its object is destroyed and then tests false.
    std::vector<engine::Ref<engine::GameObject>> made;

    explicit Views(std::shared_ptr<AppNavigation> navigation) {
        root->AddComponent<ui::Canvas>();
        canvas->Rect = root->GetComponent<ui::RectTransform>();
        // The lambda keeps a pointer to this object, so a Views must stay where it is and outlive
        // the controller that calls its factories.
        auto make = [this, navigation](const AppNavigationPagePtr& entry) {
            auto view = ui::MakeUiObject(ToString(entry->Page()));
            view->AddComponent<ui::Canvas>();
            // The group has to exist before the page component, whose options take a pointer to
            // it.
            auto group = view->AddComponent<ui::CanvasGroup>();
            AppPageCanvas::Options options;
            options.canvasGroup = group.Get();
            // SetPage tells the component which entry it shows and on which stack, and from these
            // its sorting order and visibility can follow.
            view->AddComponent<AppPageCanvas>(options)->SetPage(navigation, entry);
            made.push_back(view);
            return view;
        };
        // Only these kinds and the feed pages get a factory. Entries of other kinds stay on the
        // stack without a view.
        for (auto kind : {AppPages::Detail, AppPages::Login, AppPages::MySpaces}) factories->Pages[kind] = make;
        factories->Feed = std::make_shared<CustomFeedPageFactory>(
            nullptr, [make](const FeedPageFactoryArgs& args) { return make(args.Page); });
    }
    static ui::Canvas& CanvasOf(const engine::Ref<engine::GameObject>& view) { return *view->GetComponent<ui::Canvas>(); }
    static ui::CanvasGroup& GroupOf(const engine::Ref<engine::GameObject>& view) {
        return *view->GetComponent<ui::CanvasGroup>();
    }
};

// Each call makes a new entry for the same space, so tests can tell apart what depends on the
// entry and what on the space.
AppNavigationPagePtr Detail() {
    return std::make_shared<TypedAppNavigationPage<FeedCardOrigin<SpaceCardResponse>>>(
        AppPages::Detail, FeedCardOrigin<SpaceCardResponse>(SpaceCard(kSpace)), NavigationMenuBehaviour::Show);
}

TEST_F(PagesTest, ViewsFillTheCanvasAreDrawnInStackOrderAndFadeInOnce) {
    Views views(navigation);
    auto first = Detail();
    navigation->AddToStack(first);  // already on the stack when the controller starts
    AppPagesViewsController controller(views.canvas, navigation, views.factories);
    controller.Initialize();
    // The first entry is listed too, although it is already pushed, so that entries[i] and made[i]
    // belong together. The loop therefore starts at 1.
    std::vector<AppNavigationPagePtr> entries{first, Detail(), Detail(), Detail()};
    for (size_t i = 1; i < entries.size(); ++i) navigation->AddToStack(entries[i]);
    ASSERT_EQ(views.made.size(), 4u);  // made inside the pushes
    for (const auto& view : views.made) {
        auto rect = view->GetComponent<ui::RectTransform>();
        EXPECT_EQ(rect->ParentRect(), views.root->GetComponent<ui::RectTransform>().Get());
        // Anchors at opposite corners with zero offsets stretch the view over its parent at any
        // size.
        EXPECT_EQ(rect->AnchorMin(), Vector2(0, 0));
        EXPECT_EQ(rect->AnchorMax(), Vector2(1, 1));
        EXPECT_EQ(rect->OffsetMin(), Vector2(0, 0));
        EXPECT_EQ(rect->OffsetMax(), Vector2(0, 0));
    }
    runtime_.Tick();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Views::CanvasOf(views.made[i]).SortingOrder(), i);
        EXPECT_TRUE(Views::CanvasOf(views.made[i]).OverrideSorting());
        // Only the topmost canvas is drawn. The covered ones keep their order but are disabled.
        EXPECT_EQ(Views::CanvasOf(views.made[i]).Enabled(), i == 3);
    }
    auto& top = Views::GroupOf(views.made[3]);
    // A page takes no touches until its fade has finished; 0.2 seconds are enough for that.
    EXPECT_FALSE(top.BlocksRaycasts());  // fading in
    runtime_.TickSeconds(0.2);
    EXPECT_FLOAT_EQ(top.Alpha(), 1.0f);
    EXPECT_TRUE(top.BlocksRaycasts());

    // Taking out a middle entry closes the gap, so the top view moves from order 3 to 2.
    navigation->RemoveFromStack(entries[1]);
    runtime_.Tick();
    EXPECT_EQ(Views::CanvasOf(views.made[3]).SortingOrder(), 2);
    EXPECT_FALSE(views.made[1]);  // destroyed when its entry left

    // Entries first, [2] and [3] are left, so the pop uncovers [2]. It was covered within the
    // frame of its push and has never been on top during a tick.
    navigation->PopStack();  // back to the third page: its first time on top, it fades
    runtime_.Tick();
    EXPECT_LT(Views::GroupOf(views.made[2]).Alpha(), 1.0f);
    runtime_.TickSeconds(0.2);
    // Covers the page once more after its fade, so the next pop tests a return to a page that has
    // already been seen.
    navigation->AddToStack(Detail());
    runtime_.Tick();
    navigation->PopStack();  // back again: no second fade
    runtime_.Tick();
    EXPECT_FLOAT_EQ(Views::GroupOf(views.made[2]).Alpha(), 1.0f);
    EXPECT_TRUE(Views::GroupOf(views.made[2]).BlocksRaycasts());
    EXPECT_TRUE(Views::CanvasOf(views.made[2]).Enabled());
}

TEST_F(PagesTest, EntriesOfTheWrongFormMakeNoViewAndSayWhy) {
    Views views(navigation);
    AppPagesViewsController controller(views.canvas, navigation, views.factories);
    controller.Initialize();
    std::vector<std::string> warnings;
    // The handle keeps the subscription alive, so it needs a name that lasts until the end of the
    // test.
    auto listening = Log::OnMessage([&](const LogMessage& m) {
        if (m.level == LogLevel::Warning) warnings.push_back(m.text);
    });
    // A detail entry needs its card as payload. The plain form can't be shown and gives the one
    // expected warning.
    navigation->AddToStack(std::make_shared<AppNavigationPage>(AppPages::Detail));
    // Login has a factory here, yet its plain entry gets no view and no warning, just like the two
    // kinds after it that have no factory.
    navigation->AddToStack(std::make_shared<AppNavigationPage>(AppPages::Login));
    navigation->AddToStack(std::make_shared<AppNavigationPage>(AppPages::Loading));
    navigation->AddToStack(std::make_shared<AppNavigationPage>(AppPages::ViewerMenu));
    navigation->AddToStack(std::make_shared<AppNavigationPage>(AppPages::MySpaces));  // plain is its form
    EXPECT_EQ(warnings, std::vector<std::string>{"Failed to process page Detail"});
    EXPECT_EQ(views.made.size(), 1u);

    auto feed = std::make_shared<FeedResponse>("Featured", kSpace, FeedTypes::Featured);
    commands->OpenFeedPage.Execute(feed);
    // The same feed again is not merged with the first: 5 + 2 entries make 7, and 1 + 2 views make
    // 3. Entries without a view still count on the stack.
    commands->OpenFeedPage.Execute(feed);
    EXPECT_EQ(navigation->PageStack().Count(), 7);
    EXPECT_EQ(views.made.size(), 3u);
}

TEST(CustomFeedPageFactoryTests, TheLastMatchingCustomFeedWins) {
    auto settings = std::make_shared<FeedPageSettings>();
    // The templates are never instantiated; they only serve as distinct pointers to compare.
    std::shared_ptr<const engine::Template> popularA = engine::Template::Create("a", [](engine::GameObject&) {});
    std::shared_ptr<const engine::Template> popularB = engine::Template::Create("b", [](engine::GameObject&) {});
    // Popular is listed twice on purpose: popularB comes later and must win over popularA.
    settings->CustomFeeds = {{FeedTypes::Popular, popularA, {}}, {FeedTypes::New, nullptr, {}}, {FeedTypes::Popular, popularB, {}}};
    std::vector<std::shared_ptr<const engine::Template>> used;
    // Records the template chosen for each call and returns an empty reference, since no view is
    // needed.
    CustomFeedPageFactory factory(settings, [&](const FeedPageFactoryArgs& args) {
        used.push_back(args.BucketTemplate);
        return engine::Ref<engine::GameObject>();
    });
    auto page = [](AppPages kind, FeedTypes type) {
        return std::make_shared<TypedAppNavigationPage<std::shared_ptr<IFeedResponse>>>(
            kind, std::make_shared<FeedResponse>("", Guid(), type), NavigationMenuBehaviour::Show);
    };
    factory.Create({page(AppPages::Feed, FeedTypes::Popular), nullptr, {}});
    factory.Create({page(AppPages::Category, FeedTypes::Popular), nullptr, {}});  // categories keep the defaults
    // No custom feed is listed for Featured, so the template stays null, as it does for the
    // category page.
    factory.Create({page(AppPages::Feed, FeedTypes::Featured), nullptr, {}});
    EXPECT_EQ(used, (std::vector<std::shared_ptr<const engine::Template>>{popularB, nullptr, nullptr}));
}

TEST_F(PagesTest, ACanvasIsShownOnlyWhileItsEnclosingOneIs) {
    auto outer = ui::MakeUiObject("outer");
    auto outerCanvas = outer->AddComponent<ui::Canvas>();
    // The outer canvas has an observer as well, and the inner one's state is expected to depend on
    // the outer's.
    outer->AddComponent<ObservableCanvas>();
    auto inner = ui::MakeUiObject("inner", outer->GetComponent<ui::RectTransform>().Get());
    inner->AddComponent<ui::Canvas>();
    auto observable = inner->AddComponent<ObservableCanvas>();
    std::vector<bool> seen;
    // The first true arrives on subscribing. After that the list grows once per change, so two
    // ticks without a change must add nothing.
    auto watching = observable->IsEnabled().Subscribe([&](const bool& v) { seen.push_back(v); });
    // The inner canvas itself is never switched off; the false it reports comes from the outer one
    // alone.
    outerCanvas->SetEnabled(false);
    runtime_.Tick(2);
    outerCanvas->SetEnabled(true);
    runtime_.Tick(2);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

TEST_F(PagesTest, ADetailPageCountsOneVisitPerDisplay) {
    const std::string path = "/api/v2/Space/" + kSpace.ToString() + "/DetailPageVisit";
    server_.On("POST", path).Reply(200, "", "application/json");
    AppDetailPageVisitsController visits(std::make_shared<std::string>("Android"),
                                         std::static_pointer_cast<IAppBackendService>(service_), navigation);
    auto visitsSoFar = [&] { return server_.Requests("POST", path).size(); };
    // A request that should not happen can't be waited for, so this gives a stray one 0.3 seconds
    // to arrive before counting.
    auto settle = [&] { runtime_.TickSeconds(0.3); };

    auto detail = Detail();
    navigation->AddToStack(detail);
    // The request goes out asynchronously, so the test runs until it has reached the server.
    ASSERT_TRUE(RunUntil([&] { return visitsSoFar() == 1; }));
    EXPECT_EQ(server_.Requests("POST", path)[0].Param("appType"), "Android");

    auto loading = std::make_shared<AppNavigationPage>(AppPages::Loading);
    // A loading page on top doesn't end the display of the page beneath, whether it goes within
    // the frame or stays for three. The count remains 1.
    navigation->AddToStack(loading);  // over the page, within the same frame
    navigation->RemoveFromStack(loading);
    navigation->AddToStack(loading);  // and for a while
    runtime_.Tick(3);
    navigation->RemoveFromStack(loading);
    settle();
    EXPECT_EQ(visitsSoFar(), 1u);

    auto viewer = std::make_shared<AppNavigationPage>(AppPages::Viewer, NavigationMenuBehaviour::HideAlways);
    navigation->AddToStack(viewer);
    // Gives the viewer a frame on top. Unlike a loading page it ends the display, so the return
    // counts as visit 2.
    runtime_.Tick();
    navigation->RemoveFromStack(viewer);
    ASSERT_TRUE(RunUntil([&] { return visitsSoFar() == 2; }));

    // Visits belong to entries, not spaces: a new entry for the same space makes visit 3.
    navigation->AddToStack(Detail());  // a second page of the same space
    ASSERT_TRUE(RunUntil([&] { return visitsSoFar() == 3; }));
    auto brief = Detail();
    navigation->AddToStack(brief);  // pushed and removed within one frame
    // The short-lived entry is never displayed during a frame, so it isn't counted, and neither is
    // the page it uncovers again.
    navigation->RemoveFromStack(brief);
    settle();
    EXPECT_EQ(visitsSoFar(), 3u);
}

TEST_F(PagesTest, OutsidePagesOpenTheirLocalisedAddresses) {
    AppExternalPagesController external(commands);
    external.Initialize();
    commands->OpenAppInfo.Execute();
    commands->OpenLegal.Execute();
    commands->OpenFeedback.Execute();
    commands->OpenRestrictedContentGuidelines.Execute();
    std::vector<std::string> expected;
    for (const char* term : {"Settings-App-Info-Url", "Settings-Legal-Url", "Settings-Feedback-Url",
                             "Settings-RestrictedContentGuidelines-Url"})
        expected.push_back(LocalizationUtils::LocalizeTermForURL(term));
    EXPECT_EQ(fake.urls->Opened(), expected);
}

}  // namespace
}  // namespace korvan::app

namespace korvan::app {
namespace {

TEST_F(PagesTest, TheInstallerRefusesMissingTemplatesAndBuildsViewsFromThem) {
    auto pageCanvas = ui::MakeUiObject("page canvas");
    pageCanvas->AddComponent<ui::Canvas>();
    auto settings = std::make_shared<AppPagesSettings>();
    auto scene = di::DiContainer::Create();
    try {
        // The settings hold no templates yet, so installing must throw, and the message has to
        // list the missing pages by name.
        scene->Install<AppPagesInstaller>(settings, std::make_shared<FeedPageSettings>(),
                                          engine::Ref<engine::Component>(pageCanvas->GetComponent<ui::RectTransform>()));
        FAIL() << "installed without templates";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Detail, CodeSearch"), std::string::npos) << e.what();
    }

    // One template serves all required pages. It carries its own object context and entry
    // installer, through which each instance can receive its entry.
    auto view = engine::Template::Create("page", [](engine::GameObject& root) {
        root.AddComponent<ui::RectTransform>();
        root.AddComponent<ui::Canvas>();
        root.AddComponent<di::GameObjectContext>();
        root.AddComponent<PageEntryInstaller>();
        root.AddComponent<AppPageCanvas>();
    });
    for (AppPages page : AppPagesSettings::Required()) settings->Templates[page] = view;
    // A fresh container, so nothing bound during the refused install can affect this one.
    scene = di::DiContainer::Create();
    // The container must hand out the fixture's own navigation, or the pushes below would go to a
    // stack that the views don't follow.
    scene->Bind<AppNavigation>().FromInstance(navigation);
    scene->Bind<IAppBackendService>().FromInstance(std::static_pointer_cast<IAppBackendService>(service_));
    scene->Bind<std::string>().WithId("platformType").FromInstance(std::make_shared<std::string>("Android"));
    scene->Install<AppPagesInstaller>(settings, std::make_shared<FeedPageSettings>(),
                                      engine::Ref<engine::Component>(pageCanvas->GetComponent<ui::RectTransform>()));
    // Roots are resolved before they are initialised, and both steps come before the pushes that
    // the views controller has to notice.
    scene->ResolveRoots();
    scene->Initialize();
    navigation->AddToStack(std::make_shared<AppNavigationPage>(AppPages::MySpaces));
    navigation->AddToStack(std::make_shared<AppNavigationPage>(AppPages::MySpaces));
    runtime_.Tick();
    const auto& children = pageCanvas->GetTransform();
    ASSERT_EQ(children.ChildCount(), 2);
    // The second entry's view is the last child, so index 1 is the top page: order 1 and enabled,
    // with the one below it disabled.
    auto top = children.GetChild(1).GetGameObject().GetComponent<ui::Canvas>();
    EXPECT_EQ(top->SortingOrder(), 1);
    EXPECT_TRUE(top->Enabled());
    EXPECT_FALSE(children.GetChild(0).GetGameObject().GetComponent<ui::Canvas>()->Enabled());
    navigation->ClearStack();
    // The children are counted only after a frame, once the views of the removed entries have been
    // destroyed.
    runtime_.Tick();
    EXPECT_EQ(pageCanvas->GetTransform().ChildCount(), 0);
    // Disposed while the page canvas and the navigation still exist, since the installed objects
    // refer to them.
    scene->Dispose();
}

}  // namespace
}  // namespace korvan::app
