// KorvanSDK::LoadSpace by uuid: the record fetched through the project's backend service from a
// loopback server, the support check, failures passed through, cancellation, the pincode slots,
// and what the core installer binds of the backend.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "backend/http/KorvanBackendException.h"
#include "backend/http/WebRequestErrorException.h"
#include "backend/service/BackendService.h"
#include "core/data/BlocksSpotResponse.h"
#include "core/data/UnknownSpotResponse.h"
#include "sdk/tests/SpaceHarness.h"
#include "core/tests/space/TestSpots.h"
#include "platform/engine/SceneManager.h"
#include "platform/rx/Creation.h"
#include "platform/testing/LoopbackServer.h"

using namespace korvan;
using namespace korvan::testing;
using namespace std::chrono_literals;

namespace {

// Loads spaces by uuid against a loopback server and checks which callback runs, how often and
// with what. A test first sets the server's reply for kSpacePath, then Load starts the request and
// returns a shared LoadOutcome that the callbacks fill in later; Await steps frames until one of
// them has run. ErrorAs turns a stored exception back into a typed one for inspection. The pincode
// tests also set the provider and user slots on KorvanSDK, which must happen before the load that
// is to use them.
const std::string kUuid = "6f1c2b9e-0d4a-4c57-9a61-2f3e8b7d5c10";
// Built from kUuid, so it has to stay below it: constants in one source file are initialised from
// top to bottom.
const std::string kSpacePath = "/api/v2/Space/" + kUuid;

// The arguments are pasted in without escaping, so they must not contain quotes or backslashes.
// The tests expect the default version 1.4.0 to load and 1.5 to be refused.
std::string SpaceJson(const std::string& id, const std::string& name, const std::string& version = "1.4.0") {
    return R"({"id":")" + id + R"(","name":")" + name + R"(","version":")" + version + R"(","spotData":[]})";
}

// What the callbacks of one load received.
struct LoadOutcome {
    std::optional<LoadSpaceResult> result;
    std::exception_ptr error;
    // Counts both callbacks together, so a value of 1 also rules out a result followed by an
    // error.
    int calls = 0;
};

// Rethrows the stored exception to let the catch clauses test its type. A match is copied into
// `holder`, since the caught reference should not be used after the handler ends; the returned
// pointer is to that copy. No error, or one of another type, gives null.
template <class E>
const E* ErrorAs(const std::exception_ptr& error, E& holder) {
    if (!error) return nullptr;
    try {
        std::rethrow_exception(error);
    } catch (const E& typed) {
        holder = typed;
        return &holder;
    } catch (...) {
        return nullptr;
    }
}

class PincodeAnswer final : public IProtectedSpacePincodeInputProvider {
public:
    explicit PincodeAnswer(ProtectedSpacePincodeInput input) : input_(std::move(input)) {}
    rx::Observable<ProtectedSpacePincodeInput> GetProtectedSpacePincodeInput(const std::optional<std::string>&) override {
        // Counts calls of this method, so a test can tell how often the user would have been
        // prompted.
        ++questions;
        return rx::Return(input_);
    }
    int questions = 0;

private:
    ProtectedSpacePincodeInput input_;
};

// The templates every space needs, though these spaces hold no spots.
std::shared_ptr<SpotTemplates> Templates() {
    auto templates = std::make_shared<SpotTemplates>();
    templates->UnknownSpotTemplate = DrivenSpotTemplate<UnknownSpotResponse>();
    templates->BlocksSpotTemplate = DrivenSpotTemplate<BlocksSpotResponse>();
    return templates;
}

class LoadSpaceByUuidTest : public ::testing::Test {
protected:
    // Settings(server) runs while the harness is being initialised, so the server must already be
    // listening; the declaration order of the members ensures it is constructed by then.
    LoadSpaceByUuidTest() : harness(Templates(), {}, Settings(server)) {}

    static std::shared_ptr<BackendSettings> Settings(const LoopbackServer& server) {
        auto settings = std::make_shared<BackendSettings>();
        // The service adds "/Space/" and the uuid to this base, which gives the kSpacePath the
        // tests register.
        settings->Uri = server.Url("/api/v2");
        return settings;
    }

    // Both callbacks hold the outcome by shared pointer, so one that runs late still writes to
    // live memory. `uuid` must be well formed, because the parsed optional is dereferenced
    // unchecked.
    std::shared_ptr<LoadOutcome> Load(const std::string& uuid, const CancellationToken& token = {}) {
        auto outcome = std::make_shared<LoadOutcome>();
        KorvanSDK::LoadSpace(
            LoadSpaceRequest(*Guid::TryParse(uuid)),
            [outcome](const LoadSpaceResult& result) {
                outcome->result.emplace(result);
                ++outcome->calls;
            },
            [outcome](std::exception_ptr error) {
                outcome->error = error;
                ++outcome->calls;
            },
            token);
        return outcome;
    }

    // Steps frames until a callback ran (bounded: the answers travel over real sockets).
    std::shared_ptr<LoadOutcome> Await(std::shared_ptr<LoadOutcome> outcome) {
        EXPECT_TRUE(harness.runtime.RunUntil([&] { return outcome->calls > 0; })) << "no callback ran";
        return outcome;
    }

    // Compared before and after a load to show that no object was left at the top of the scene.
    static int Roots() { return engine::SceneManager::GetActiveScene().RootCount(); }

    LoopbackServer server;  // before the harness, which reads its address
    SpaceHarness harness;
};

TEST_F(LoadSpaceByUuidTest, LoadsTheFetchedSpaceAndAnswersWithTheRequestsUuid) {
    // The record names another id: the answer still carries the one asked for.
    const std::string recordId = "0b8e5a47-7c1d-4f2e-8d3b-9a6c5e4f3a21";
    server.On("GET", kSpacePath).Reply(200, SpaceJson(recordId, "Gallery"), "application/json");

    auto outcome = Await(Load(kUuid));
    ASSERT_TRUE(outcome->result) << Log::Describe(outcome->error);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->result->SpaceUuid.ToString(), kUuid);
    ASSERT_TRUE(outcome->result->Space);
    const auto& data = outcome->result->Space->GetSpaceModel()->Data().Value();
    EXPECT_EQ(data->Uuid.ToString(), recordId);
    EXPECT_EQ(data->Title, "Gallery");
    EXPECT_EQ(server.Requests("GET", kSpacePath).size(), 1u);

    // Five more frames give a second callback the chance to show itself.
    harness.Tick(5);
    EXPECT_EQ(outcome->calls, 1);  // one callback, once
}

TEST_F(LoadSpaceByUuidTest, AnUnsupportedSpaceGoesToTheErrorCallbackAndCreatesNothing) {
    server.On("GET", kSpacePath).Reply(200, SpaceJson(kUuid, "Future", "1.5"), "application/json");
    // Taken before the load starts, so the comparison at the end covers whatever the load created.
    const int roots = Roots();

    auto outcome = Await(Load(kUuid));
    // The holder starts as UNKNOWN, so the OUTDATED read below can only come from the caught
    // exception.
    SpaceUnsupportedException unsupported(SpaceUnsupportedException::Reasons::UNKNOWN);
    ASSERT_TRUE(ErrorAs(outcome->error, unsupported)) << Log::Describe(outcome->error);
    EXPECT_EQ(unsupported.Reason(), SpaceUnsupportedException::Reasons::OUTDATED);
    EXPECT_STREQ(unsupported.what(), "Space requires Core version: 1.5");
    EXPECT_FALSE(outcome->result);
    EXPECT_EQ(Roots(), roots);
}

TEST_F(LoadSpaceByUuidTest, BackendFailuresReachTheErrorCallbackUnchanged) {
    // A body that is not JSON: the error must keep the status and the raw text. The 403 further
    // down has a JSON body, and its fields arrive in a KorvanBackendException instead.
    server.On("GET", kSpacePath).Reply(404, "<html>gone</html>", "text/html");
    auto missing = Await(Load(kUuid));
    WebRequestErrorException httpError;
    ASSERT_TRUE(ErrorAs(missing->error, httpError)) << Log::Describe(missing->error);
    EXPECT_EQ(httpError.StatusCode(), HttpStatusCode::NotFound);
    EXPECT_EQ(httpError.Text(), std::optional<std::string>("<html>gone</html>"));
    EXPECT_FALSE(missing->result);

    // A protected space without any pincode provider: the server's refusal as it sent it.
    const std::string locked = "0b8e5a47-7c1d-4f2e-8d3b-9a6c5e4f3a21";
    server.On("GET", "/api/v2/Space/" + locked)
        .Reply(403, R"({"status":403,"title":"Locked","instance":"/Space"})", "application/json");
    auto refused = Await(Load(locked));
    KorvanBackendException refusal;
    ASSERT_TRUE(ErrorAs(refused->error, refusal)) << Log::Describe(refused->error);
    EXPECT_EQ(refusal.StatusCode, HttpStatusCode::Forbidden);
    EXPECT_EQ(refusal.Title, "Locked");
    EXPECT_EQ(refusal.Instance, "/Space");
}

TEST_F(LoadSpaceByUuidTest, AProtectedSpaceIsAnsweredByTheProviderInTheSlotAndCachedForTheSlotsUser) {
    // The first request carries no pincode and gets 403; the provider is then asked once, and the
    // repeated request with "1234" gets the space. That makes two requests for one question.
    server.On("GET", kSpacePath).Handle([](const RecordedRequest& request, LoopbackReply& reply) {
        reply.ContentType = "application/json";
        if (request.Header("pincode") == "1234") {
            reply.Body = SpaceJson(kUuid, "Protected");
        } else {
            reply.Status = 403;
            reply.Body = R"({"status":403,"title":"Forbidden"})";
        }
    });
    auto provider = std::make_shared<PincodeAnswer>(ProtectedSpacePincodeInput{"1234", true});
    KorvanSDK::SetProtectedSpacePincodeInputProvider(provider);
    KorvanSDK::SetProtectedSpacePincodeCacheUserId("user-1");
    EXPECT_EQ(KorvanSDK::ProtectedSpacePincodeInputProvider(), provider);
    EXPECT_EQ(KorvanSDK::ProtectedSpacePincodeCacheUserId(), "user-1");

    auto outcome = Await(Load(kUuid));
    ASSERT_TRUE(outcome->result) << Log::Describe(outcome->error);
    EXPECT_EQ(provider->questions, 1);
    EXPECT_EQ(server.Requests("GET", kSpacePath).size(), 2u);

    auto& cache = *KorvanSDK::Container()->pincodeCache;
    EXPECT_EQ(cache.GetPincodeForSpace(kUuid), std::optional<std::string>("1234"));
    // The same cache object now answers for another user, so the pincode stored for user-1 must
    // not be found.
    KorvanSDK::SetProtectedSpacePincodeCacheUserId("user-2");
    EXPECT_EQ(cache.GetPincodeForSpace(kUuid), std::nullopt);

    KorvanSDK::SetProtectedSpacePincodeInputProvider(nullptr);
    EXPECT_EQ(KorvanSDK::ProtectedSpacePincodeInputProvider(), nullptr);
}

TEST_F(LoadSpaceByUuidTest, AFetchEndingWithoutARecordStillAnswersOnce) {
    // The prompt closed without an answer: the load must not leave its caller waiting.
    server.On("GET", kSpacePath).Reply(403, R"({"status":403,"title":"Forbidden"})", "application/json");
    class Silent final : public IProtectedSpacePincodeInputProvider {
        rx::Observable<ProtectedSpacePincodeInput> GetProtectedSpacePincodeInput(const std::optional<std::string>&) override {
            // Completes without a value, so there is no pincode to retry with. The load has to
            // report this as a cancellation.
            return rx::Empty<ProtectedSpacePincodeInput>();
        }
    };
    KorvanSDK::SetProtectedSpacePincodeInputProvider(std::make_shared<Silent>());
    auto outcome = Await(Load(kUuid));
    OperationCanceledException cancelled;
    EXPECT_TRUE(ErrorAs(outcome->error, cancelled)) << Log::Describe(outcome->error);
    EXPECT_EQ(outcome->calls, 1);
}

TEST_F(LoadSpaceByUuidTest, ACancelledTokenCallsNeitherCallback) {
    // The delay leaves time to cancel while the request is still under way.
    server.On("GET", kSpacePath).Delay(300ms).Reply(200, SpaceJson(kUuid, "Late"), "application/json");

    CancellationTokenSource before;
    before.Cancel();
    auto early = Load(kUuid, before.Token());

    CancellationTokenSource during;
    auto late = Load(kUuid, during.Token());
    // Waiting until the server has recorded the request makes sure the second token is cancelled
    // in mid-flight and not before sending.
    ASSERT_TRUE(harness.runtime.RunUntil([&] { return !server.Requests("GET", kSpacePath).empty(); }));
    during.Cancel();

    // Past the server's delay, real time bounded: an answer would have arrived by now.
    harness.runtime.RunUntil([] { return false; }, 5000, 0.8);
    EXPECT_EQ(early->calls, 0);
    EXPECT_EQ(late->calls, 0);
    EXPECT_EQ(server.Requests("GET", kSpacePath).size(), 1u);  // nothing sent for the load cancelled before
}

TEST_F(LoadSpaceByUuidTest, TheCoreInstallerBindsTheBackendOncePerRun) {
    auto& project = harness.Project();
    const auto& sdk = *KorvanSDK::Container();
    // ResolveAll is used because its size would reveal a second binding.
    ASSERT_EQ(project.ResolveAll<IBackendService>().size(), 1u);
    EXPECT_EQ(project.Resolve<IBackendService>(), sdk.backendService);
    // The interface is cast to the concrete service to read the address it was configured with.
    auto service = std::dynamic_pointer_cast<BackendService>(sdk.backendService);
    ASSERT_TRUE(service);
    EXPECT_EQ(service->Uri(), server.Url("/api/v2"));
    ASSERT_EQ(project.ResolveAll<IProtectedSpacePincodeInputProviderManager>().size(), 1u);
    EXPECT_EQ(project.Resolve<IProtectedSpacePincodeInputProviderManager>(), sdk.pincodeInputProviderManager);
    EXPECT_EQ(project.Resolve<IProtectedSpacePincodeCache>(), sdk.pincodeCache);

    // The same installer asset in another container of this run binds nothing again.
    auto asset = engine::Resources::LoadAll<ProjectInstaller>("Installers");
    ASSERT_EQ(asset.size(), 1u);
    // A fresh container has no bindings of its own, so whatever it holds after Install came from
    // the installer.
    auto again = di::DiContainer::Create();
    again->Install(*asset.front());
    EXPECT_FALSE(again->HasBinding<IBackendService>());
    EXPECT_FALSE(again->HasBinding<IProtectedSpacePincodeInputProviderManager>());
}

}  // namespace
