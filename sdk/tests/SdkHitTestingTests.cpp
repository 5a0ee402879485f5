// The facade's hit tests, camera tests and injected input over a space of box spots, and the
// player facades they look through.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/hit-testing/RenderBasedHitTester.h"
#include "platform/engine/Screen.h"
#include "sdk/KorvanCamera.h"
#include "sdk/KorvanHandOrController.h"
#include "sdk/tests/BoxSpots.h"
#include "sdk/tests/SpaceHarness.h"

using namespace korvan;
using namespace korvan::testing;

namespace {

// At 20 m one step is about 0.078 m, the tolerance of the distance checks below; raising this
// limit loosens them as well.
constexpr float kLimit = 20.0f;  // metres: one depth step is a 255th of it

// The constructor records click and selection events into vectors that the tests read after
// calling the facade. Each test loads its own space, so a test that needs an empty scene can run
// before calling Load.
class SdkHitTestingTest : public ::testing::Test {
protected:
    SdkHitTestingTest() : harness(BoxSpotTemplates()) {
        // A square screen of 40 by 40 puts the centre, where the screen-point tests aim, at (20,
        // 20) and agrees with the aspect of 1 set below.
        engine::Screen::SetResolution(40, 40);
        eyes = engine::GameObject::Create("eyes")->AddComponent<KorvanCamera>();
        // With 90 degrees and a square aspect, the view at distance d is 2d wide and 2d high,
        // which keeps the screen shares easy to work out: 2 m by 2 m at 1 m.
        eyes->camera()->SetFieldOfView(90.0f);
        eyes->camera()->SetAspect(1.0f);
        eyes->camera()->SetEnabled(false);  // renders only for the tester
        input = harness.Project().Resolve<ISpaceInputModel>();
        subscriptions.Add(input->Clicked().Subscribe([this](const std::shared_ptr<ClickedEventArgs>& e) {
            clicks.push_back(e);
        }));
        subscriptions.Add(input->SelectEntered().Subscribe([this](const std::shared_ptr<SelectEnteredEventArgs>& e) {
            selections.push_back(e);
        }));
    }
    // The callbacks hold this and push into the vectors, so they are cut off here, while all
    // members still exist.
    ~SdkHitTestingTest() override { subscriptions.Dispose(); }

    // A space of the given spots, made and left to settle for a frame.
    std::vector<Guid> Load(std::vector<std::shared_ptr<SpotResponse>> spots) {
        // The uuids are copied out first because the records are moved into the space on the line
        // that loads it.
        std::vector<Guid> uuids;
        for (const auto& spot : spots) uuids.push_back(spot->Uuid);
        space = KorvanSDK::LoadSpace(Space(std::move(spots)));
        harness.Tick();
        return uuids;
    }
    // Two boxes on the +z axis, the front one first.
    std::vector<Guid> OneBehindTheOther() { return Load({BoxSpot({0, 0, 5}), BoxSpot({0, 0, 8})}); }

    // Declared first, so it is built before the camera and the input model that depend on it, and
    // destroyed after the other members.
    SpaceHarness harness;
    engine::Ref<KorvanCamera> eyes;
    engine::Ref<KorvanSpace> space;
    std::shared_ptr<ISpaceInputModel> input;
    std::vector<std::shared_ptr<ClickedEventArgs>> clicks;
    std::vector<std::shared_ptr<SelectEnteredEventArgs>> selections;
    CompositeDisposable subscriptions;
};

TEST_F(SdkHitTestingTest, ARayFindsTheFrontSpotWithinOneDepthStep) {
    const auto uuids = OneBehindTheOther();
    KorvanRaycastHitResult hit;
    // The direction has length 2 on purpose: the distance must still come back in metres, not in
    // multiples of the direction.
    ASSERT_TRUE(KorvanSDK::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 2), hit, -1, kLimit));
    EXPECT_EQ(uuids[0], hit.Uuid);
    // The box is centred at z = 5 and is 1 m deep, so its near face is at 5 - 0.5 = 4.5.
    EXPECT_NEAR(4.5f, hit.Distance, kLimit / 255.0f);  // the front face of the front box
    // The ray starts at the origin and runs along +z, so the z of the hit point and the distance
    // are the same number.
    EXPECT_NEAR(hit.Distance, hit.Point.z, 1e-4f);

    // From between the two, the back one; through the centre of the player camera's screen, the front one.
    ASSERT_TRUE(KorvanSDK::Raycast(Ray({0, 0, 6}, {0, 0, 1}), hit, -1, kLimit));
    // The ray starts at z = 6, past the front box, which ends at 5.5, so only the box at z = 8
    // lies ahead.
    EXPECT_EQ(uuids[1], hit.Uuid);
    ASSERT_TRUE(KorvanSDK::Raycast(Vector2(20, 20), hit, kLimit));
    EXPECT_EQ(uuids[0], hit.Uuid);

    // The result still holds the previous hit here, so the comparisons below prove that a miss
    // overwrites it instead of leaving old data with the caller.
    EXPECT_FALSE(KorvanSDK::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), hit));
    EXPECT_EQ(KorvanRaycastHitResult::Empty(), hit);
    EXPECT_EQ(Vector3(0.0f), hit.Point);
}

TEST_F(SdkHitTestingTest, ACameraTestGivesEachVisibleSpotsShareOfTheImage) {
    KorvanCameraTestResult result;
    // No space has been loaded yet: the test reports false and gives an empty list.
    EXPECT_FALSE(KorvanSDK::CameraTest(result));
    EXPECT_TRUE(result.Spots().empty());
    // The front face of the box lies 1 m away and covers the lower left quarter of a 90-degree view;
    // the other box, behind the camera, is not seen.
    const auto uuids = Load({BoxSpot({-0.5f, -0.5f, 1.5f}), BoxSpot({0, 0, -5})});
    ASSERT_TRUE(KorvanSDK::CameraTest(result));
    auto spots = result.Spots();
    ASSERT_EQ(1u, spots.size());
    EXPECT_EQ(uuids[0], spots[0].Uuid);
    // The 1 m by 1 m face fills 1 of the 4 square metres seen at 1 m, hence 0.25; the tolerance
    // leaves room for pixels at the edge.
    EXPECT_NEAR(0.25f, spots[0].ScreenFillPercentage, 0.01f);
    // The same through a camera given by the caller.
    ASSERT_TRUE(KorvanSDK::CameraTest(eyes->camera(), result));
    EXPECT_NEAR(0.25f, result.Spots().at(0).ScreenFillPercentage, 0.01f);
}

TEST_F(SdkHitTestingTest, AsynchronousTestsAnswerAfterTheRenderCamerasNotificationAndABusyTesterRefuses) {
    const auto uuids = OneBehindTheOther();
    // The project container gives the tester that the facade itself uses, which is why its render
    // notification can be ordered against the facade's answer.
    auto tester = harness.Project().Resolve<RenderBasedHitTester>();
    std::vector<std::string> order;
    auto rendered = tester->RenderCamera()->Rendered().Subscribe([&] { order.push_back("rendered"); });
    KorvanRaycastHitResult hit;

    EXPECT_TRUE(KorvanSDK::IsRaycastAsyncAvailable());
    ASSERT_TRUE(KorvanSDK::RaycastAsync(
        Vector3(0, 0, 0), Vector3(0, 0, 1),
        [&](const KorvanRaycastHitResult& answer) {
            order.push_back("answer");
            hit = answer;
        },
        -1, kLimit));
    // One pending ray test occupies the tester for both kinds of test, so camera tests are
    // unavailable too.
    EXPECT_FALSE(KorvanSDK::IsRaycastAsyncAvailable());
    EXPECT_FALSE(KorvanSDK::IsCameraTestAsyncAvailable());
    bool refusedCalled = false;
    // A refused request returns false and its callback is dropped, not queued for later; the flag
    // is checked again after the frames have run.
    EXPECT_FALSE(KorvanSDK::RaycastAsync(Vector2(20, 20), [&](const KorvanRaycastHitResult&) { refusedCalled = true; }));
    EXPECT_FALSE(KorvanSDK::CameraTestAsync([&](const KorvanCameraTestResult&) { refusedCalled = true; }));
    // Nothing has rendered or answered yet, so the accepted request did not run inside the call.
    EXPECT_TRUE(order.empty());

    harness.Tick(2);
    // The order matters: listeners of the render camera are told before the caller gets the
    // answer.
    EXPECT_EQ((std::vector<std::string>{"rendered", "answer"}), order);
    EXPECT_EQ(uuids[0], hit.Uuid);
    EXPECT_FALSE(refusedCalled);
    EXPECT_TRUE(KorvanSDK::IsRaycastAsyncAvailable());

    std::vector<KorvanCameraTestResult::Spot> seen;
    // The reverse case: a pending camera test blocks ray tests as well.
    ASSERT_TRUE(KorvanSDK::CameraTestAsync([&](const KorvanCameraTestResult& answer) { seen = answer.Spots(); }));
    EXPECT_FALSE(KorvanSDK::IsRaycastAsyncAvailable());
    harness.Tick(2);
    ASSERT_EQ(1u, seen.size());  // the back box is hidden behind the front one
    EXPECT_EQ(uuids[0], seen[0].Uuid);
    // The callback refers to the local vector, so the subscription has to end before the test
    // returns.
    rendered->Dispose();
}

TEST_F(SdkHitTestingTest, InjectedClicksReachTheHitSpotAndNothingOnAMiss) {
    const auto uuids = OneBehindTheOther();
    struct Case {
        const char* name;
        Vector3 direction;
        bool busy;  // another asynchronous test is pending: the click is tested at once
        bool clicked;
    };
    const Case cases[] = {
        {"hit, tested asynchronously", {0, 0, 1}, false, true},
        {"miss, tested asynchronously", {0, 1, 0}, false, false},
        {"hit, tested at once", {0, 0, 1}, true, true},
        {"miss, tested at once", {0, 1, 0}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        if (c.busy) {
            // This request only keeps the tester busy; a null callback is accepted. The click that
            // follows then has to take the immediate path.
            ASSERT_TRUE(KorvanSDK::RaycastAsync(Ray({0, 0, 0}, {0, 0, 1}), nullptr));
        }
        KorvanSDK::ExecuteClickEvent(Vector3(0, 0, 0), c.direction, -1, kLimit);
        if (c.busy) {
            // Checked before any Tick, since the immediate path must raise the click, or decide on
            // a miss, inside the call.
            EXPECT_EQ(c.clicked ? 1u : 0u, clicks.size());  // before any frame
        }
        // For an idle tester these frames deliver the click. For a busy one they finish the
        // pending ray test, without which the next busy case could not start its own.
        harness.Tick(2);
        // In the busy cases this also shows that the later frames do not add a second click for
        // the same call.
        ASSERT_EQ(c.clicked ? 1u : 0u, clicks.size());
        if (!c.clicked) continue;
        EXPECT_EQ(uuids[0], clicks[0]->SpotUuid);
        EXPECT_NEAR(4.5f, clicks[0]->WorldPosition.z, kLimit / 255.0f);
        // An injected click is attributed to the camera's interactor, as there is no hand behind
        // it.
        EXPECT_EQ(KorvanSDK::CameraInteractor(), clicks[0]->Interactor);
    }
}

TEST_F(SdkHitTestingTest, InjectedSelectionsFollowTheScreenPointAndEndWithoutATest) {
    const auto uuids = OneBehindTheOther();
    int exits = 0;
    subscriptions.Add(input->SelectExited().Subscribe([&](const std::shared_ptr<SelectExitedEventArgs>&) { ++exits; }));

    KorvanSDK::ExecuteSelectEntered(Vector2(20, 20), kLimit);
    harness.Tick(2);
    ASSERT_EQ(1u, selections.size());
    EXPECT_EQ(uuids[0], selections[0]->SpotUuid);
    // An asynchronous test selects even what it did not hit: the empty uuid.
    KorvanSDK::ExecuteSelectEntered(Vector2(0, 39), 1.0f);
    harness.Tick(2);
    ASSERT_EQ(2u, selections.size());
    // This differs from a click, which raises no event on a miss. The corner of the view points
    // away from the boxes, and the 1 m limit ends before the front face at 4.5 m.
    EXPECT_EQ(Guid(), selections[1]->SpotUuid);

    // No frame runs before the check: the exit event is raised inside the call, whatever the point
    // is.
    KorvanSDK::ExecuteSelectExited(Vector2(0, 0));
    EXPECT_EQ(1, exits);
}

TEST_F(SdkHitTestingTest, ThePlayerCameraIsTheEnabledKorvanCamera) {
    const auto& dependencies = *KorvanSDK::Container();
    // The constructor disabled the engine camera, yet these eyes count as the player's: what
    // matters is the KorvanCamera component being enabled, not the camera it wraps.
    EXPECT_EQ(eyes->transform(), dependencies.playerCamera->transform());
    EXPECT_EQ(eyes->transform(), KorvanSDK::CameraInteractor()->transform());

    // The facade follows the change without a frame or a new lookup, so a holder of it need not be
    // told when the player's camera changes.
    eyes->GetGameObject().SetActive(false);
    EXPECT_NE(eyes->transform(), dependencies.playerCamera->transform());
    eyes->GetGameObject().SetActive(true);
    EXPECT_EQ(eyes->transform(), dependencies.playerCamera->transform());

    EXPECT_EQ(eyes->camera()->FarClipPlane(), eyes->farClipPlane());
    // Without a wrapped camera the clip planes read as 0 instead of failing.
    eyes->SetCamera(nullptr);
    EXPECT_EQ(0.0f, eyes->nearClipPlane());
    EXPECT_EQ(0.0f, eyes->farClipPlane());
}

TEST_F(SdkHitTestingTest, HandComponentsAreThePlayersHandsWhileEnabled) {
    auto hands = harness.Project().Resolve<PlayerHandOrControllersManager>();
    // The hand facade exists before any hand component does, so callers test its presence, not a
    // null pointer.
    EXPECT_FALSE(hands->LeftHand()->isPresentAndActive());
    auto left = engine::GameObject::Create("left")->AddComponent<KorvanLeftHandOrController>();
    auto right = engine::GameObject::Create("right")->AddComponent<KorvanRightHandOrController>();
    EXPECT_TRUE(hands->LeftHand()->isPresentAndActive());
    EXPECT_EQ(left->transform(), hands->LeftHand()->transform());
    EXPECT_EQ(right->transform(), hands->RightHand()->transform());
    // Each side is tracked separately: disabling the left hand must leave the right one in place.
    left->SetEnabled(false);
    EXPECT_FALSE(hands->LeftHand()->isPresentAndActive());
    EXPECT_EQ(right->transform(), hands->RightHand()->transform());
}

}  // namespace
