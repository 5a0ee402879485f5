// The app shell's services as their installer binds them, beside the backend client's state.

#include <gtest/gtest.h>

#include "app/ar/ARReadyChecker.h"
#include "app/ar/ARSupportedController.h"
#include "app/commands/AppShellServicesInstaller.h"
#include "app/device/AppDeviceServicesInstaller.h"
#include "app/flows/AppNetworkingDelegate.h"
#include "app/flows/ViewerFlowServices.h"
#include "app/device/AppDevicePrefs.h"
#include "app/device/iOSMuteSwitchController.h"
#include "app/feeds/AppRefreshFeedsController.h"
#include "app/feeds/StartQRScanController.h"
#include "app/l10n/AppLanguagesController.h"
#include "app/l10n/AppLocalizationProvider.h"
#include "core/data/LocalizationProvider.h"
#include "app/navigation/LoadingCurtain.h"
#include "app/pages/AppPagesController.h"
#include "app/restricted/AppRestrictedContentController.h"
#include "app/stories/AppUserStoryPageSwipeHandler.h"
#include "app/tests/AppTestSupport.h"
#include "backend/installers/BackendAppBackendInstaller.h"
#include "backend/seams/AppDevicePrefs.h"
#include "backend/tests/endpoints/EndpointSupport.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/native/fakes/FakeNative.h"

namespace korvan::app {
namespace {

// Builds the shell's container on top of the endpoint fixture, whose test server and runtime stand
// behind the backend service.
class AppShellServicesTest : public backendtests::EndpointTest {
protected:
    // Binds what the installers rely on first, then installs the shell and the backend, and
    // finally resolves the roots and initializes them. `deviceServices` chooses between the real
    // device installer and a bare prefs object. Each test calls this before resolving anything,
    // with the container still unbuilt.
    void Build(bool debugConsole, bool deviceServices = false) {
        container->Bind<IAnalyticsReporter>().FromInstance(
            std::static_pointer_cast<IAnalyticsReporter>(std::make_shared<testsupport::RecordingAnalyticsReporter>()));
        container->Bind<IAppBackendService>().FromInstance(std::static_pointer_cast<IAppBackendService>(service_));
        if (deviceServices) {
            // Bound before the device installer runs so that there is a core provider for the
            // app's own to replace.
            container->Bind<ILocalizationProvider>().To<LocalizationProvider>().AsSingle();  // as the core binds it
            container->Install<AppDeviceServicesInstaller>();
        } else {
            container->Bind<korvan::AppDevicePrefs>().FromInstance(std::make_shared<korvan::AppDevicePrefs>());
        }
        container->Install<AppShellServicesInstaller>(debugConsole);
        container->Install<BackendAppBackendInstaller>();
        container->ResolveRoots();
        container->Initialize();
    }
    // Disposes whatever container the member holds at the end, so a test that disposes its
    // container itself has to leave a new one here.
    ~AppShellServicesTest() override { container->Dispose(); }

    std::shared_ptr<di::DiContainer> container = di::DiContainer::Create();
};

TEST_F(AppShellServicesTest, TheSeamsResolveToTheAppsOwnObjects) {
    Build(false);
    auto commands = container->Resolve<AppCommands>();
    // Resolving by the base type must give the same object as resolving by the app's type, or
    // commands and their listeners would end up on different instances. The cast matters because a
    // base part can have another address than the whole object.
    EXPECT_EQ(container->Resolve<korvan::AppCommands>().get(), static_cast<korvan::AppCommands*>(commands.get()));
    auto user = container->Resolve<AppBackendUserModel>();
    EXPECT_EQ(container->Resolve<korvan::AppBackendUserModel>().get(), static_cast<korvan::AppBackendUserModel*>(user.get()));
    // Built without the debug console, the command refuses and reports it by returning false.
    EXPECT_FALSE(commands->OpenDebugPage.Execute());
    EXPECT_EQ(container->Resolve<korvan::IRestrictedContentVisibility>().get(),
              static_cast<korvan::IRestrictedContentVisibility*>(container->Resolve<AppRestrictedContentController>().get()));

    // Wired together: a page command pushes an entry, Back takes it away.
    auto navigation = container->Resolve<AppNavigation>();
    commands->OpenSpaceCodeSearch.Execute("1234");
    ASSERT_EQ(navigation->PageStack().Count(), 1);
    EXPECT_EQ(navigation->TopPage()->ToString(), "[AppNavigationPage: CodeSearch, payload:1234]");
    commands->Back->Execute();
    EXPECT_EQ(navigation->PageStack().Count(), 0);

    // The editor and heatmaps start flow listens from the start.
    auto card = std::make_shared<SpaceCardResponse>(Guid::NewGuid());
    commands->StartAREditor.Execute(card);
    // The same card object arrives in the loading page's model although the test never resolved
    // the flow that puts it there.
    EXPECT_EQ(container->Resolve<SpaceLoadingPageModel>()->SpaceCard.Value(), card);
}

TEST_F(AppShellServicesTest, SharingAndTheNetworkingSeamsServeFromTheStart) {
    // The fake is in place before the services are built, so the text share ends up in its
    // journal.
    native::fakes::FakeNative fake;
    Build(false);
    auto commands = container->Resolve<AppCommands>();
    commands->ShareText.Execute("hello");
    EXPECT_EQ(*fake.journal, native::fakes::Journal{"Share.Share( | hello | )"});

    const std::string path = "/api/v2/UserStory/" + backendtests::kB.ToString() + "/Shared";
    // The reply is set up before the command runs, because the command sends its request on its
    // own.
    server_.On("POST", path).Reply(200, "", "application/json");
    commands->ShareUserStory.Execute(testsupport::StoryCard(backendtests::kB));
    // The request travels asynchronously, so the loop is run until the server has seen exactly
    // one.
    EXPECT_TRUE(RunUntil([&] { return server_.Requests("POST", path).size() == 1; }));

    EXPECT_NE(dynamic_cast<AppNetworkingDelegate*>(container->Resolve<networking::INetworkingDelegate>().get()), nullptr);
    // The provider is reached through a static accessor rather than the container, so this checks
    // that starting the shell registered the container's own instance there.
    EXPECT_EQ(networking::KorvanNetworking::HostedEventHostPincodeInputProvider(),
              static_cast<networking::INetworkingHostedEventHostPincodeInputProvider*>(
                  container->Resolve<AppNetworkingHostedEventHostPincodeInputProvider>().get()));
}

TEST_F(AppShellServicesTest, ALanguageSwitchWaitsBehindItsOwnLoadingEntry) {
    Build(false);
    auto navigation = container->Resolve<AppNavigation>();
    auto curtain = container->Resolve<ILanguageSwitchCurtain>();
    auto page = std::make_shared<AppNavigationPage>(AppPages::Detail);
    // The curtain's entry goes in first and the page lands on top of it, which leaves the second
    // Show something to move.
    curtain->Show();
    navigation->AddToStack(page);
    curtain->Show();  // moved back on top, not pushed twice
    ASSERT_EQ(navigation->PageStack().Count(), 2);
    EXPECT_EQ(navigation->TopPage()->Page(), AppPages::Loading);
    curtain->Hide();
    EXPECT_EQ(navigation->TopPage(), page);
    // Hiding twice is harmless: the curtain removes its own entry and leaves the page below alone.
    curtain->Hide();
    EXPECT_EQ(navigation->PageStack().Count(), 1);
}

TEST_F(AppShellServicesTest, AnEnabledConsoleLetsTheDebugPageOpen) {
    Build(true);
    auto commands = container->Resolve<AppCommands>();
    EXPECT_TRUE(commands->OpenDebugPage.Execute());
    EXPECT_EQ(container->Resolve<AppNavigation>()->TopPage()->Page(), AppPages::Debug);
}

TEST_F(AppShellServicesTest, DeviceServicesStandInForTheCoresAndTheBackendsOwn) {
    Build(false, true);
    auto prefs = container->Resolve<AppDevicePrefs>();
    EXPECT_EQ(container->Resolve<korvan::AppDevicePrefs>().get(), static_cast<korvan::AppDevicePrefs*>(prefs.get()));
    // The dynamic cast looks at the concrete type, since both the core's provider and the app's
    // satisfy the interface.
    EXPECT_NE(dynamic_cast<AppLocalizationProvider*>(container->Resolve<ILocalizationProvider>().get()), nullptr)
        << "the app's size labels replace the core's";
    auto languages = container->Resolve<AppLanguagesController>();
    prefs->ChosenLanguage.SetValue(AppLanguage{"Deutsch", "de"});
    // The parameter is the language's name, not its code: choosing {"Deutsch", "de"} yields
    // "Deutsch". It follows the prefs without a further call on the controller.
    EXPECT_EQ(languages->GetParameterValue("applanguage"), std::optional<std::string>("Deutsch"));
}

// The swipes, the feed refresh rules and the QR scan start work from the start, unasked.
TEST_F(AppShellServicesTest, TheAppWideControllersListenFromTheStart) {
    Build(false);
    // The handler is reached both by its interface and by its own type and must be one instance,
    // because it keeps the feed's bucket from one swipe to the next.
    EXPECT_EQ(container->Resolve<IUserStoryPageSwipeHandler>().get(),
              static_cast<IUserStoryPageSwipeHandler*>(container->Resolve<AppUserStoryPageSwipeHandler>().get()));
    auto commands = container->Resolve<AppCommands>();
    int refreshes = 0;
    // Subscribed after Build but before the first tick, which is when the initial refresh is sent;
    // subscribing after the tick would miss it.
    auto counting = commands->ObserveRefreshFeeds().Subscribe([&](const rx::Unit&) { ++refreshes; });
    runtime_.Tick();
    EXPECT_EQ(refreshes, 1) << "the first load of the feeds";

    commands->OpenQRSearch.Execute();  // the desktop's permissions allow the camera
    EXPECT_EQ(container->Resolve<AppNavigation>()->TopPage()->Page(), AppPages::QRScan);
}

// AR support is checked as the services start; the mute switch exists in iOS builds only.
TEST_F(AppShellServicesTest, ArServicesStartWithTheShellAndTheMuteSwitchOnlyOnIos) {
    for (auto platform : {engine::RuntimePlatform::LinuxPlayer, engine::RuntimePlatform::IPhonePlayer}) {
        // Set before the services are installed, because which of them get bound depends on the
        // platform. Each round therefore also needs a container of its own.
        engine::Application::SetPlatform(platform);
        container = di::DiContainer::Create();
        Build(false);
        // No tick has run since Build, so the check has been started but has not come to a result.
        EXPECT_EQ(container->Resolve<ARSupportedController>()->State(), ARSupportedController::States::Checking);
        EXPECT_EQ(container->Resolve<IArReadiness>().get(),
                  static_cast<IArReadiness*>(container->Resolve<ARReadyChecker>().get()));
        // TryResolve gives null for a type that is not bound, so the comparison demands the
        // controller on iOS and its absence on Linux. The tracker below follows the same rule.
        EXPECT_EQ(container->TryResolve<iOSMuteSwitchController>() != nullptr,
                  platform == engine::RuntimePlatform::IPhonePlayer);
        EXPECT_EQ(container->TryResolve<iOSMuteSwitchTracker>() != nullptr,
                  platform == engine::RuntimePlatform::IPhonePlayer);
        container->Dispose();
    }
    // The last container is already disposed, so an empty one takes its place for the fixture's
    // destructor to dispose.
    container = di::DiContainer::Create();
}

}  // namespace
}  // namespace korvan::app
