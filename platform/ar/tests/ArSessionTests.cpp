/*
 * Drives the simulated AR session through a test runtime and checks its states, the placing of
 * content and what the managers find in scripted worlds. A typical test sets the world, builds an
 * origin with its managers, starts the session and then ticks the clock past the scripted times.
 * Session time counts from the creation of the session component, so the tick lengths are chosen
 * to land clearly before or after a threshold such as the 0.5 s tracking delay.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ar/ArSession.h"
#include "platform/ar/ArSessionOrigin.h"
#include "platform/ar/ArTrackables.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::ar {
namespace {

using engine::GameObject;

// The order of the members matters: the runtime has to exist before watch subscribes, and states
// before a callback can append to it. As members are destroyed in reverse, the subscription handle
// goes first.
struct ArFixture : ::testing::Test {
    testing::TestRuntime runtime;
    std::vector<ArSessionState> states;
    DisposablePtr watch = ArSession::StateChanged().Subscribe([this](ArSessionState s) { states.push_back(s); });

    // A session origin with its camera, planes, ray casts and images.
    engine::Ref<ArSessionOrigin> MakeOrigin() {
        auto object = GameObject::Create("AR Session Origin");
        auto origin = object->AddComponent<ArSessionOrigin>();
        // The camera hangs under the trackables parent, so its local pose is a session pose, which
        // the camera script test reads back.
        auto cameraObject = GameObject::Create("AR Camera", origin->TrackablesParent());
        origin->SetCamera(cameraObject->AddComponent<render::Camera>());
        object->AddComponent<ArPlaneManager>();
        object->AddComponent<ArRaycastManager>();
        object->AddComponent<ArTrackedImageManager>();
        return origin;
    }
    // Brings the session to the point where it initialises. The check has to finish first, because
    // session time begins when a session component is enabled in the Ready state. A failed ASSERT
    // leaves only this helper, not the calling test.
    void StartSession() {
        auto check = ArSession::CheckAvailability();
        runtime.Tick();
        ASSERT_TRUE(check->IsDone());
        GameObject::Create("AR Session")->AddComponent<ArSessionComponent>();
    }
};

TEST(ArSession, AvailabilityCheckAnswersWhatTheDeviceCanDo) {
    struct Case {
        ArAvailability availability;
        bool fails;
        ArSessionState result;
    };
    for (const Case& c : {Case{ArAvailability::Supported, false, ArSessionState::Ready},
                          Case{ArAvailability::NeedsInstall, false, ArSessionState::NeedsInstall},
                          Case{ArAvailability::Unsupported, false, ArSessionState::Unsupported},
                          Case{ArAvailability::Supported, true, ArSessionState::None}}) {
        // The session is reached through static functions, so each case gets a runtime of its own
        // and first confirms that the state is back at None.
        testing::TestRuntime fresh;
        ArSession::Settings().availability = c.availability;
        ArSession::Settings().checkFails = c.fails;
        // Long enough that the single Tick below leaves the check running; the further 0.1 s then
        // completes it.
        ArSession::Settings().checkSeconds = 0.1;
        EXPECT_EQ(ArSession::State(), ArSessionState::None);
        auto check = ArSession::CheckAvailability();
        EXPECT_EQ(ArSession::CheckAvailability(), check) << "a running check is shared";
        EXPECT_EQ(ArSession::State(), ArSessionState::CheckingAvailability);
        fresh.Tick();
        EXPECT_FALSE(check->IsDone());
        fresh.TickSeconds(0.1);
        ASSERT_TRUE(check->IsDone());
        // Only the failing case carries an error. Unsupported is a valid answer, not a failure of
        // the check.
        EXPECT_EQ(check->Error() != nullptr, c.fails);
        EXPECT_EQ(ArSession::State(), c.result) << ToString(c.result);
    }
}

// Walks the state machine from the check to tracking and back. The recorded list at the end also
// proves that no state was skipped or raised twice.
TEST_F(ArFixture, DesktopIsReadyAfterTheFirstFrameAndTracksHalfASecondAfterTheSessionStarts) {
    auto check = ArSession::CheckAvailability();
    EXPECT_FALSE(check->IsDone());
    runtime.Tick();
    EXPECT_EQ(ArSession::State(), ArSessionState::Ready);
    auto session = GameObject::Create("AR Session")->AddComponent<ArSessionComponent>();
    EXPECT_EQ(ArSession::State(), ArSessionState::SessionInitializing);
    EXPECT_EQ(ArSession::GetNotTrackingReason(), NotTrackingReason::Initializing);
    // 0.45 s is just short of the 0.5 s delay; the next 0.1 s brings the total to 0.55 s, just
    // past it.
    runtime.TickSeconds(0.45);
    EXPECT_EQ(ArSession::State(), ArSessionState::SessionInitializing);
    runtime.TickSeconds(0.1);
    EXPECT_EQ(ArSession::State(), ArSessionState::SessionTracking);
    session->SetEnabled(false);
    EXPECT_EQ(ArSession::State(), ArSessionState::Ready);
    EXPECT_EQ(states, (std::vector{ArSessionState::CheckingAvailability, ArSessionState::Ready,
                                   ArSessionState::SessionInitializing, ArSessionState::SessionTracking,
                                   ArSessionState::Ready}));
}

TEST_F(ArFixture, InstallRunsOnlyFromNeedsInstallAndMayFail) {
    ArSession::Settings().availability = ArAvailability::NeedsInstall;
    ArSession::Settings().installSucceeds = false;
    ArSession::CheckAvailability();
    runtime.Tick();
    auto failed = ArSession::Install();
    EXPECT_EQ(ArSession::State(), ArSessionState::Installing);
    runtime.Tick();
    EXPECT_TRUE(failed->IsDone());
    // A failed install goes back to NeedsInstall, which is what allows the second attempt below.
    EXPECT_EQ(ArSession::State(), ArSessionState::NeedsInstall);

    ArSession::Settings().installSucceeds = true;
    ArSession::Settings().installSeconds = 1.0;
    auto install = ArSession::Install();
    // The install takes 1 s: at 0.5 s it is still running, at 1.1 s it is done.
    runtime.TickSeconds(0.5);
    EXPECT_EQ(ArSession::State(), ArSessionState::Installing);
    runtime.TickSeconds(0.6);
    EXPECT_EQ(ArSession::State(), ArSessionState::Ready);

    // Called in the Ready state, the operation still finishes, but with an error, so callers that
    // wait for it do not hang.
    auto again = ArSession::Install();
    runtime.Tick();
    ASSERT_TRUE(again->IsDone());
    EXPECT_NE(again->Error(), nullptr) << "nothing to install once ready";
}

TEST_F(ArFixture, ContentAppearsAtTheGivenPoseAndTheOriginLiesAtTheContent) {
    auto origin = MakeOrigin();
    auto content = GameObject::Create("Content");
    content->GetTransform().SetPosition({2, 0, 3});
    content->GetTransform().SetRotation(EulerToQuaternion({0, 90, 0}));
    auto plane = GameObject::Create("Tracked", origin->TrackablesParent());
    plane->GetTransform().SetLocalPosition({1, -1, 0});

    // The tracked point at (1, -1, 0) is to show the content, turned by 30 degrees.
    origin->MakeContentAppearAt(content->GetTransform(), Vector3(1, -1, 0), EulerToQuaternion({0, 30, 0}));
    // The origin and the tracked object both end at the content's position although the object's
    // local position is (1, -1, 0). The trackables parent must therefore be offset from the origin
    // to make up for it.
    EXPECT_TRUE(Approximately(origin->GetTransform().Position(), Vector3(2, 0, 3)));
    EXPECT_TRUE(Approximately(plane->GetTransform().Position(), Vector3(2, 0, 3)));
    // Both turns are about y, so they simply subtract: 90 - 30 leaves the origin turned by 60
    // degrees.
    EXPECT_TRUE(Approximately(origin->GetTransform().Rotation(),
                              glm::inverse(EulerToQuaternion({0, 30, 0})) * EulerToQuaternion({0, 90, 0})));

    // Scale 0.5: the tracked world is half as large, so content looks twice as large.
    origin->SetScale(0.5f);
    EXPECT_FLOAT_EQ(origin->Scale(), 0.5f);
    EXPECT_TRUE(Approximately(plane->GetTransform().LossyScale(), Vector3(0.5f)));
}

TEST_F(ArFixture, DesktopFloorIsFoundAndRayCastsMeetItWithinItsBounds) {
    auto origin = MakeOrigin();
    auto planes = origin->GetComponent<ArPlaneManager>();
    std::vector<std::string> added;
    // Subscribed before the session starts, so the floor's one added event cannot be missed.
    auto sub = planes->Changed().Subscribe([&](const PlanesChanged& c) {
        for (const auto& p : c.added) added.push_back(p->Id());
    });
    StartSession();
    // The default floor appears at 1 s of session time: 0.9 s is too early, 1.1 s is past it.
    runtime.TickSeconds(0.9);
    EXPECT_EQ(planes->Count(), 0);
    runtime.TickSeconds(0.2);
    ASSERT_EQ(added, std::vector<std::string>{"floor"});
    auto floor = planes->GetPlane("floor");
    EXPECT_TRUE(Approximately(floor->Center(), Vector3(0, -1.4f, 0)));
    EXPECT_EQ(floor->Extents(), Vector2(2, 2));

    auto rays = origin->GetComponent<ArRaycastManager>();
    // The ray falls 1.4 m and goes equally far forward, meeting the floor at z = 1.4, inside its
    // half depth of 2. The steeper z of the next ray takes it to 2.8, outside.
    auto hits = rays->Raycast(Ray({0, 0, 0}, {0, -1, 1}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_TRUE(Approximately(hits[0].pose.position, Vector3(0, -1.4f, 1.4f)));
    EXPECT_TRUE(rays->Raycast(Ray({0, 0, 0}, {0, -1, 2})).empty()) << "z = 2.8 is past the 4 m floor";

    planes->SetPlanesVisible(false);
    EXPECT_TRUE(rays->Raycast(Ray({0, 0, 0}, {0, -1, 1})).empty()) << "hidden planes are not hit";
}

TEST_F(ArFixture, RayCastsGiveTheNearestPlaneFirstAndHonourTheDetectionMode) {
    ArWorld world;
    // These planes keep the default times, found from 0 and never lost, so they appear as soon as
    // tracking begins.
    ScriptedPlane table{"table", PlaneAlignment::HorizontalUp, {{0, -0.5f, 0}}, {1, 1}, {}};
    ScriptedPlane floor{"floor", PlaneAlignment::HorizontalUp, {{0, -1.5f, 0}}, {6, 6}, {}};
    // Turned by -90 degrees about x, the wall's normal points along -z, back towards the session
    // origin.
    ScriptedPlane wall{"wall", PlaneAlignment::Vertical, {{0, 0, 2}, EulerToQuaternion({-90, 0, 0})}, {4, 4}, {}};
    // The floor comes before the table on purpose of the check below: in the order found the floor
    // would be first, so only sorting by distance (0.5 before 1.5) puts the table in front.
    world.planes = {floor, table, wall};
    ArSession::SetWorld(world);
    auto origin = MakeOrigin();
    origin->GetComponent<ArPlaneManager>()->SetDetectionMode(PlaneDetectionMode::Horizontal);
    StartSession();
    runtime.TickSeconds(0.6);
    auto hits = origin->GetComponent<ArRaycastManager>()->Raycast(Ray({0, 0, 0}, {0, -1, 0}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].planeId, "table");
    EXPECT_EQ(hits[1].planeId, "floor");
    // The downward ray runs parallel to the wall and would miss it in any mode, so the detection
    // mode is checked by looking the wall up.
    EXPECT_EQ(origin->GetComponent<ArPlaneManager>()->GetPlane("wall"), nullptr);
}

TEST_F(ArFixture, ImagesOfTheLibraryAreTrackedWhileInViewUpToTheMovingLimit) {
    ArWorld world;
    // The poster is in view from 1 s to 2 s, the card from the start without end. The poster is
    // listed first, so the test also shows that the card keeps its slot when the poster arrives.
    world.images = {ScriptedImage{"poster", {{0, 0, 1}}, 0.3f, 1.0, 2.0}, ScriptedImage{"card", {{1, 0, 1}}, 0.1f, 0.0}};
    world.light = {ScriptedLight{0.0, 0.4f, 5000.0f}};
    ArSession::SetWorld(world);
    auto origin = MakeOrigin();
    auto images = origin->GetComponent<ArTrackedImageManager>();
    // The poster's width of 0 leaves its size to the script. The library has to be mutable for the
    // card to be added.
    images->SetReferenceLibrary(std::make_shared<ArReferenceImageLibrary>(std::vector<ArReferenceImage>{{"poster", 0}}, true));
    auto unknown = images->ScheduleAddImage({"poster", 0});
    EXPECT_EQ(unknown->state, AddImageJobState::Failed) << "a name already in the library";
    auto job = images->ScheduleAddImage({"card", 0.12f});
    EXPECT_FALSE(job->IsDone());

    std::vector<ArCameraFrame> frames;
    auto cameraManager = origin->GetCamera()->GetGameObject().AddComponent<ArCameraManager>();
    auto sub = cameraManager->FrameReceived().Subscribe([&](const ArCameraFrame& f) { frames.push_back(f); });
    StartSession();
    // The tick inside StartSession was the later frame the job needed. It ran before the session
    // component existed, so adding images does not depend on tracking.
    EXPECT_EQ(job->state, AddImageJobState::Succeeded);
    // At 0.6 s the session tracks, but the poster is not yet in view, so the card is the only
    // image.
    runtime.TickSeconds(0.6);
    ASSERT_EQ(images->Trackables().size(), 1u);
    EXPECT_EQ(images->Trackables()[0]->ReferenceImage().name, "card");
    // The script gives the card a width of 0.1, the library 0.12.
    EXPECT_EQ(images->Trackables()[0]->Size().x, 0.12f) << "the library's width wins";

    runtime.TickSeconds(0.5);  // the poster comes into view, but one image moves at a time
    ASSERT_EQ(images->Trackables().size(), 2u);
    EXPECT_EQ(images->Trackables()[1]->GetTrackingState(), TrackingState::Limited);
    // Raising the limit takes effect at the next Update, hence the single Tick.
    images->SetMaxMovingImages(2);
    runtime.Tick();
    EXPECT_EQ(images->Trackables()[1]->GetTrackingState(), TrackingState::Tracking);
    // Session time is now past 2.1 s and the poster's view ended at 2 s. It stays in the list as
    // Limited.
    runtime.TickSeconds(1.0);  // out of view again
    EXPECT_EQ(images->Trackables()[1]->GetTrackingState(), TrackingState::Limited);

    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().averageBrightness, 0.4f);
    EXPECT_EQ(frames.back().colorTemperature, 5000.0f);
}

TEST_F(ArFixture, NotTrackingReasonsAndCameraPoseFollowTheScript) {
    ArWorld world;
    world.reasons = {ScriptedReason{1.0, 2.0, NotTrackingReason::InsufficientLight}};
    // The camera's z equals the session time, so its position shows directly which time the script
    // was asked for.
    world.cameraPose = [](double t) { return Pose{{0, 0, static_cast<float>(t)}}; };
    ArSession::SetWorld(world);
    auto origin = MakeOrigin();
    StartSession();
    runtime.TickSeconds(0.6);
    EXPECT_EQ(ArSession::GetNotTrackingReason(), NotTrackingReason::None);
    // 1.2 s in total, inside the span from 1 s to 2 s; the check at 0.6 s lay before it.
    runtime.TickSeconds(0.6);
    EXPECT_EQ(ArSession::GetNotTrackingReason(), NotTrackingReason::InsufficientLight);
    EXPECT_NEAR(origin->GetCamera()->GetTransform().LocalPosition().z, ArSession::SessionTime(), 0.02);
}

}  // namespace
}  // namespace korvan::ar
