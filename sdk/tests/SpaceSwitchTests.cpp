// The default space-switch handler each space brings: the slot it fills, a switch that reloads
// the space in place from a loopback backend, and a failed switch that is reported once.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/http/WebRequestErrorException.h"
#include "core/data/BlocksSpotResponse.h"
#include "core/data/UnknownSpotResponse.h"
#include "core/tests/space/TestSpots.h"
#include "sdk/DefaultSpaceSwitchActionHandler.h"
#include "sdk/tests/SpaceHarness.h"
#include "platform/testing/LoopbackServer.h"

using namespace korvan;
using namespace korvan::testing;

namespace {

// The id is spliced into both the route and the served JSON, so the space that comes back carries
// the id that was asked for. It has to stay a well-formed guid: the tests dereference
// Guid::TryParse(kOther) without a check.
const std::string kOther = "6f1c2b9e-0d4a-4c57-9a61-2f3e8b7d5c10";
// Begins with the same "/api/v2" that Settings puts into the backend's Uri, so the two have to
// change together.
const std::string kOtherPath = "/api/v2/Space/" + kOther;

std::shared_ptr<SpotTemplates> Templates() {
    auto templates = std::make_shared<SpotTemplates>();
    templates->UnknownSpotTemplate = DrivenSpotTemplate<UnknownSpotResponse>();
    templates->BlocksSpotTemplate = DrivenSpotTemplate<BlocksSpotResponse>();
    return templates;
}

// Does nothing when called, because the test only compares which handler object sits in the slot.
class AppSwitchHandler final : public ISpaceSwitchActionHandler {
public:
    void HandleSwitchSpaceAction(const Guid&) override {}
};

class SpaceSwitchTest : public ::testing::Test {
protected:
    SpaceSwitchTest() : harness(Templates(), {}, Settings(server)) {}

    // Static and handed the server as an argument, so it can run in the constructor's initialiser
    // list while the fixture is still being built.
    static std::shared_ptr<BackendSettings> Settings(const LoopbackServer& server) {
        auto settings = std::make_shared<BackendSettings>();
        settings->Uri = server.Url("/api/v2");
        return settings;
    }
    static engine::Ref<KorvanSpace> NewSpace() { return KorvanSDK::LoadSpace(Space({})); }
    // Resolves the concrete class from the space's own container but returns it as the interface,
    // so it can be compared directly with the pointer in the SDK's slot.
    static std::shared_ptr<ISpaceSwitchActionHandler> DefaultOf(const engine::Ref<KorvanSpace>& space) {
        return SpaceHarness::ContainerOf(space->GetSpaceModel()->SceneObject())
            ->Resolve<DefaultSpaceSwitchActionHandler>();
    }
    // The space's content, and with it its container, goes at the end of the frame.
    void Destroy(const engine::Ref<KorvanSpace>& space) {
        engine::Object::DestroyImmediate(engine::Ref<engine::Object>(&space->GetGameObject()));
        harness.Tick();
    }

    LoopbackServer server;  // before the harness, which reads its address
    SpaceHarness harness;
};

TEST_F(SpaceSwitchTest, TheNewestSpacesHandlerIsTheDefaultUntilTheAppSetsItsOwn) {
    auto first = NewSpace();
    // Loading a space is enough to fill the slot; nothing has called the setter yet.
    EXPECT_EQ(DefaultOf(first), KorvanSDK::SpaceSwitchActionHandler());
    auto second = NewSpace();
    const auto newest = DefaultOf(second);
    EXPECT_EQ(newest, KorvanSDK::SpaceSwitchActionHandler());

    auto app = std::make_shared<AppSwitchHandler>();
    KorvanSDK::SetSpaceSwitchActionHandler(app);
    EXPECT_EQ(app, KorvanSDK::SpaceSwitchActionHandler());
    // Null takes the app's handler away and brings back the newest space's default, it doesn't
    // leave the slot empty.
    KorvanSDK::SetSpaceSwitchActionHandler(nullptr);
    EXPECT_EQ(newest, KorvanSDK::SpaceSwitchActionHandler());

    // The older space gone, the newer one's handler stays; with none left, the null handler.
    Destroy(first);
    EXPECT_EQ(newest, KorvanSDK::SpaceSwitchActionHandler());
    Destroy(second);
    // The getter's result is called without a null check. With no space left it has to be a real
    // object whose method throws.
    EXPECT_THROW(KorvanSDK::SpaceSwitchActionHandler()->HandleSwitchSpaceAction(Guid::NewGuid()),
                 NotImplementedException);
}

TEST_F(SpaceSwitchTest, ASwitchReloadsTheSpaceInPlaceWithTheOtherSpace) {
    server.On("GET", kOtherPath)
        .Reply(200, R"({"id":")" + kOther + R"(","name":"Other","version":"1.4.0","spotData":[]})",
               "application/json");
    auto space = NewSpace();
    auto model = space->GetSpaceModel();
    // Preview is turned off first, so the true expected below can only come from the switch.
    model->IsPreview().SetValue(false);

    KorvanSDK::SpaceSwitchActionHandler()->HandleSwitchSpaceAction(*Guid::TryParse(kOther));
    // Read before a frame has run: the handler drops the old data and goes back to preview within
    // the call itself, and the new record arrives only in later ticks.
    EXPECT_EQ(nullptr, model->Data().Value());
    EXPECT_TRUE(model->IsPreview().Value());
    // An ASSERT, since the next line dereferences the data that a finished load provides.
    ASSERT_TRUE(harness.runtime.RunUntil([&] { return model->IsLoaded().Value(); }));
    EXPECT_EQ("Other", model->Data().Value()->Title);
    EXPECT_EQ(1u, server.Requests("GET", kOtherPath).size());
}

TEST_F(SpaceSwitchTest, AFailedSwitchFailsTheSpacesLoadOnceAndLeavesItEmpty) {
    server.On("GET", kOtherPath).Reply(404, "gone");
    auto space = NewSpace();
    auto model = space->GetSpaceModel();
    std::vector<KorvanSpace::LoadFailedEventArgs> failures;
    // Subscribed before the switch, so no failure can be missed; the handle is disposed at the end
    // because the callback refers to the local vector.
    auto listener = space->OnLoadFailed().Subscribe(
        [&](const KorvanSpace::LoadFailedEventArgs& e) { failures.push_back(e); });

    KorvanSDK::SpaceSwitchActionHandler()->HandleSwitchSpaceAction(*Guid::TryParse(kOther));
    ASSERT_TRUE(harness.runtime.RunUntil([&] { return !failures.empty(); }));
    // The count is taken at the moment of failure and not fixed at one. Repeated requests before
    // the failure are therefore tolerated, but none in the two seconds after it.
    const auto requests = server.Requests("GET", kOtherPath).size();
    harness.runtime.TickSeconds(2.0);
    EXPECT_EQ(requests, server.Requests("GET", kOtherPath).size());  // not asked again
    ASSERT_EQ(1u, failures.size());
    ASSERT_EQ(1u, failures[0].Exceptions.size());
    // An exception_ptr doesn't show its type, so it is rethrown to check it.
    EXPECT_THROW(std::rethrow_exception(failures[0].Exceptions[0]), WebRequestErrorException);
    EXPECT_EQ(nullptr, model->Data().Value());
    EXPECT_TRUE(model->IsPreview().Value());
    // The failure is also logged a single time, with the id of the space that couldn't be loaded.
    ASSERT_EQ(1u, harness.errors.size());
    EXPECT_NE(std::string::npos, harness.errors[0].find(kOther));
    listener->Dispose();
}

}  // namespace
