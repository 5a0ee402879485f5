// The app's backend state as its installer binds it, and the status-code text parameter.

#include <gmock/gmock.h>

#include "backend/buckets/FeedCardsBucket.h"
#include "backend/http/KorvanBackendException.h"
#include "backend/http/NoInternetConnectionException.h"
#include "backend/http/UnauthorizedAccessException.h"
#include "backend/http/WebRequestErrorException.h"
#include "backend/installers/BackendAppBackendInstaller.h"
#include "backend/records/FeedResponse.h"
#include "backend/records/SpaceCardResponse.h"
#include "backend/records/UserTeamResponse.h"
#include "backend/records/json/IFeedCardJsonConversionHandler.h"
#include "backend/repositories/FeedCardsRepository.h"
#include "backend/seams/AppBackendUserModel.h"
#include "backend/seams/AppCommands.h"
#include "backend/seams/AppDevicePrefs.h"
#include "backend/service/BackendUtility.h"
#include "platform/l10n/LocalizationParamsProviders.h"
#include "backend/tests/controllers/ContentTestSupport.h"
#include "backend/tests/endpoints/EndpointSupport.h"
#include "platform/di/DiContainer.h"

namespace korvan::backendtests {
namespace {

// One fixture installs the backend bindings into a container and fires the feed refresh command,
// then follows its effects through repository, buckets and user model. The other turns failures
// into short-lived localization providers and asks the static parameter lookup what they answer.
// The container must hold the test's own instances, be installed, have its roots resolved and be
// initialized, in that order, before a command is executed. Providers answer through state outside
// the fixture, so each one is disposed before its test ends.
class BackendAppBackendInstallerTest : public EndpointTest {
protected:
    BackendAppBackendInstallerTest() {
        container_->Bind<AppCommands>().FromInstance(commands_);
        container_->Bind<AppDevicePrefs>().FromInstance(std::make_shared<AppDevicePrefs>());
        // The cast gives the pointer the interface type under which it is bound; the same service
        // object stays in use by the fixture.
        container_->Bind<IAppBackendService>().FromInstance(std::static_pointer_cast<IAppBackendService>(service_));
        container_->Bind<app::AppNavigation>().FromInstance(std::make_shared<app::AppNavigation>());
        container_->Bind<app::IAnalyticsReporter>().FromInstance(
            std::static_pointer_cast<app::IAnalyticsReporter>(std::make_shared<RecordingAnalytics>()));
        container_->Bind<IRestrictedContentVisibility>().FromInstance(
            std::static_pointer_cast<IRestrictedContentVisibility>(std::make_shared<FakeRestrictedContent>()));
        container_->Install<BackendAppBackendInstaller>();
        container_->ResolveRoots();
        container_->Initialize();
    }
    // Disposal runs in the destructor body, while the server, the Api and the runtime of the base
    // classes still exist for whatever the container releases.
    ~BackendAppBackendInstallerTest() override { container_->Dispose(); }

    std::shared_ptr<AppCommands> commands_ = std::make_shared<AppCommands>();
    std::shared_ptr<di::DiContainer> container_ = di::DiContainer::Create();
};

TEST_F(BackendAppBackendInstallerTest, AFeedRefreshClearsTheRepositoriesResetsTheBucketsAndReloadsTheCategories) {
    // The route is registered before the command runs, because the refresh requests the categories
    // itself.
    server_.On("GET", "/api/v2/Feed/Categories")
        .Reply(200, R"([{"name":"Art","partialLoadId":"aaaaaaaa-0000-4000-8000-00000000000a"}])", "application/json");
    auto cards = container_->Resolve<FeedCardsRepository>();
    auto userModel = container_->Resolve<AppBackendUserModel>();
    // Handing a card to the conversion handler also stores it, as the TryGet on kB below shows.
    // This gives the refresh something to clear.
    EXPECT_EQ(container_->Resolve<IFeedCardJsonConversionHandler>()->HandleFeedCardJsonConversion(
                  std::make_shared<SpaceCardResponse>(kB))->Uuid(),
              kB);
    std::shared_ptr<FeedCardResponse> stored;
    EXPECT_TRUE(cards->TryGet(kB, stored));

    auto factory = container_->Resolve<FeedCardsBucket::Factory>();
    auto likes = factory->Create(std::make_shared<FeedResponse>("Likes", kA, FeedTypes::Likes));
    // The second feed has another id, kC instead of kA, yet yields the same bucket, so a Likes
    // bucket is shared across feed ids.
    EXPECT_EQ(factory->Create(std::make_shared<FeedResponse>("Likes", kC, FeedTypes::Likes)), likes);
    auto company = factory->Create(std::make_shared<FeedResponse>("Company", kA, FeedTypes::Company));
    // A one-card page raises the count to 1 first. Otherwise the 0 expected after the refresh
    // would prove nothing.
    likes->Reset().Execute(api_->JsonSerializer()->Deserialize<std::shared_ptr<LoadFeedCardsPageResponse>>(
        R"({"rowCount":1,"results":[{"guid":"cccccccc-0000-4000-8000-00000000000c"}]})"));
    EXPECT_EQ(likes->Status().Value().CardsCount(), 1);

    // The repository and bucket checks follow without a frame step, so those effects must happen
    // during Execute. The categories depend on an HTTP answer and are therefore waited for.
    commands_->RefreshFeeds->Execute();
    EXPECT_FALSE(cards->TryGet(kB, stored));
    // The refresh treats the two buckets differently: the Company bucket is disposed, while the
    // Likes bucket stays alive and is emptied, so holders of it can go on using it.
    EXPECT_TRUE(company->IsDisposed());
    EXPECT_FALSE(likes->IsDisposed());
    EXPECT_EQ(likes->Status().Value().CardsCount(), 0);
    ASSERT_TRUE(RunUntil([&] { return userModel->Categories.Value().has_value(); }));
    EXPECT_EQ(userModel->Categories.Value()->front()->Title(), "Art");
}

// What a localised text would ask for the status-code parameters while the provider lives.
class StatusCodeParameterTest : public EndpointTest {};

TEST_F(StatusCodeParameterTest, TheProviderAnswersTheStatusOfHttpAndBackendFailuresOnly) {
    // The body "gone" is not an error record, so the 404 arrives as a web failure that carries a
    // real finished request, and its status is read from there.
    server_.On("GET", "/api/v2/Team").Reply(404, "gone");
    auto notFound = Await(service_->LoadMyTeams());
    ASSERT_TRUE(notFound.ErrorIs<WebRequestErrorException>()) << notFound.ErrorText();
    KorvanBackendException backend;
    backend.StatusCode = HttpStatusCode::Conflict;
    struct Case {
        std::exception_ptr error;
        std::optional<std::string> answer;
    } cases[] = {
        {notFound.error, "404"},
        {std::make_exception_ptr(backend), "409"},
        {std::make_exception_ptr(NoInternetConnectionException()), std::nullopt},
        {std::make_exception_ptr(UnauthorizedAccessException()), std::nullopt},
        {std::make_exception_ptr(WebRequestErrorException()), std::nullopt},  // no answer, no status
        {std::make_exception_ptr(std::runtime_error("other")), std::nullopt},
    };
    for (const auto& c : cases) {
        // An error without a status still yields a provider object, which is why Dispose can be
        // called on every row; its lookup simply gives no value.
        auto provider = BackendUtility::CreateShortLivedLocalizationParamForHttpsStatusCode(c.error);
        EXPECT_EQ(l10n::LocalizationParamsProviders::GetParameterValue("HTTP-Code"), c.answer);
        EXPECT_EQ(l10n::LocalizationParamsProviders::GetParameterValue("code"), std::nullopt);
        provider->Dispose();
        // Asking again after disposal, in another accepted spelling, shows that the answer ends
        // with the provider and cannot leak into the next row.
        EXPECT_EQ(l10n::LocalizationParamsProviders::GetParameterValue("httpcode"), std::nullopt);
    }
}

// Both providers are alive at the first lookup and the later one wins with 502. Disposing it
// uncovers the older one, which then answers 404.
TEST_F(StatusCodeParameterTest, TheNewestProviderIsAskedFirst) {
    KorvanBackendException first, second;
    first.StatusCode = HttpStatusCode::NotFound;
    second.StatusCode = static_cast<HttpStatusCode>(502);
    auto older = BackendUtility::CreateShortLivedLocalizationParamForHttpsStatusCode(std::make_exception_ptr(first));
    auto newer = BackendUtility::CreateShortLivedLocalizationParamForHttpsStatusCode(std::make_exception_ptr(second));
    EXPECT_EQ(l10n::LocalizationParamsProviders::GetParameterValue("statuscode"), "502");
    newer->Dispose();
    EXPECT_EQ(l10n::LocalizationParamsProviders::GetParameterValue("httpstatuscode"), "404");
    // Disposing the last provider keeps its 404 from answering lookups in later tests of the same
    // process.
    older->Dispose();
}

TEST_F(StatusCodeParameterTest, TheStatusCodeNamesAreKnownInAnyLetterCase) {
    for (const char* name : {"httpcode", "HTTP-CODE", "StatusCode", "httpStatusCode", "http-status-code"})
        EXPECT_TRUE(BackendUtility::IsLocalizationParamHttpStatusCode(name)) << name;
    // Hyphens are not simply ignored: "StatusCode" and "http-status-code" are accepted, but
    // "status-code" is not. Code that adds a spelling has to list it as a whole name.
    for (const char* name : {"code", "http", "status-code", ""})
        EXPECT_FALSE(BackendUtility::IsLocalizationParamHttpStatusCode(name)) << name;
}

}  // namespace
}  // namespace korvan::backendtests
