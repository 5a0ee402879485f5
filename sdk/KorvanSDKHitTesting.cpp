// The facade's hit tests, camera tests and injected input.

#include <memory>

#include "sdk/KorvanSDK.h"

namespace korvan {

namespace {

// Copies the tester's internal result into the type applications see, so no internal result type
// leaves the public raycast calls.
KorvanRaycastHitResult Public(const HitTestResult& result) { return KorvanRaycastHitResult(result); }

// Converts the tester's answer for the application's callback; skipped when none was given.
std::function<void(const HitTestResult&)> Forward(KorvanSDK::RaycastCallback callback) {
    // An empty callback becomes an empty std::function rather than a wrapper that would call
    // nothing, and std::function throws std::bad_function_call when an empty one is invoked.
    if (!callback) return nullptr;
    // The callback is moved into the wrapper because the answer can arrive after the facade call
    // has returned. The converted result is a temporary that lives only for the call, so an
    // application that wants to keep it must copy it.
    return [callback = std::move(callback)](const HitTestResult& result) { callback(Public(result)); };
}

// Same wrapping for camera tests; the callback type alone picks the overload.
std::function<void(const CameraTestResult&)> Forward(KorvanSDK::CameraTestCallback callback) {
    if (!callback) return nullptr;
    return [callback = std::move(callback)](const CameraTestResult& result) {
        callback(KorvanCameraTestResult(result));
    };
}

// Runs `input` with the first hit of a ray test: asynchronously while the tester is free (the
// answer comes after its camera has rendered), at once while it is busy. `onMiss` decides whether
// an answer without a hit reaches `input` on the asynchronous path.
template <typename TAsync, typename TSync>
void TestThen(IHitTester& tester, TAsync async, TSync sync, std::function<void(const HitTestResult&)> input,
              bool onMiss) {
    // The branch is chosen once, on entry: a free tester takes the asynchronous path and a busy
    // one is asked synchronously, so injected input is not held up behind a test already running.
    if (!tester.IsWorking()) {
        // `input` and `onMiss` are captured by value since this handler outlives the call to
        // TestThen.
        async([input, onMiss](const HitTestResult& result) {
            // The facade's dependencies may be gone by the time the answer comes.
            if (!KorvanSDK::Container()) return;
            // A miss arrives as a result equal to Empty(). With onMiss false it is dropped here;
            // with onMiss true `input` runs with that empty result.
            if (onMiss || !(result == HitTestResult::Empty())) input(result);
        });
        return;
    }
    HitTestResult result;
    // The synchronous path relies on the returned bool alone and does not look at onMiss, so a
    // miss ends here for both kinds of input.
    if (sync(result)) input(result);
}

void Click(const HitTestResult& result) { KorvanSDK::ExecuteEvent(result); }

// Turns a test result into a select-entered event. On the asynchronous path `result` may be the
// empty one, and its Uuid and EstimatedPoint are passed on as they are.
void Select(const HitTestResult& result) {
    const auto& container = KorvanSDK::Container();
    if (!container) return;
    container->spaceInput->SelectEntered().Execute(
        std::make_shared<SelectEnteredEventArgs>(KorvanSDK::CameraInteractor(), result.Uuid, result.EstimatedPoint));
}

}  // namespace

engine::Ref<engine::Transform> KorvanSDK::PlayerCameraSpaceInteractor::transform() const {
    const auto& container = Container();
    // The camera is looked up on each call instead of being stored, so the interactor follows the
    // current container and yields a null reference while there is none.
    return container ? container->playerCamera->transform() : nullptr;
}

const std::shared_ptr<KorvanSDK::PlayerCameraSpaceInteractor>& KorvanSDK::CameraInteractor() {
    // It holds nothing of the container, so one instance serves every run.
    static const auto interactor = std::make_shared<PlayerCameraSpaceInteractor>();
    return interactor;
}

// The result is written on a miss as well as on a hit, so whatever the caller had in it is lost;
// the returned bool is what tells the two apart. The other synchronous overloads keep the same
// rule.
bool KorvanSDK::Raycast(const Vector2& screenPoint, KorvanRaycastHitResult& result, float maxDistance) {
    HitTestResult internal;
    const bool hit = Require().hitTester->HitTestSync(screenPoint, internal, maxDistance);
    result = Public(internal);
    return hit;
}

bool KorvanSDK::Raycast(const Vector3& origin, const Vector3& direction, KorvanRaycastHitResult& result,
                        int layerMask, float maxDistance) {
    HitTestResult internal;
    const bool hit = Require().hitTester->HitTestSync(origin, direction, internal, layerMask, maxDistance);
    result = Public(internal);
    return hit;
}

bool KorvanSDK::Raycast(const Ray& ray, KorvanRaycastHitResult& result, int layerMask, float maxDistance) {
    HitTestResult internal;
    const bool hit = Require().hitTester->HitTestSync(ray, internal, layerMask, maxDistance);
    result = Public(internal);
    return hit;
}

// Reads the same flag that TestThen uses to choose its path, so injected clicks and selects run
// synchronously exactly when this is false. The answer holds only for the moment of the call.
bool KorvanSDK::IsRaycastAsyncAvailable() { return !Require().hitTester->IsWorking(); }

// The returned bool is the tester's own answer to the request, not whether something was hit; the
// hit comes through the callback.
bool KorvanSDK::RaycastAsync(const Vector2& screenPoint, RaycastCallback callback, float maxDistance) {
    return Require().hitTester->HitTestAsync(screenPoint, Forward(std::move(callback)), maxDistance);
}

bool KorvanSDK::RaycastAsync(const Vector3& origin, const Vector3& direction, RaycastCallback callback,
                             int layerMask, float maxDistance) {
    return Require().hitTester->HitTestAsync(origin, direction, Forward(std::move(callback)), layerMask, maxDistance);
}

bool KorvanSDK::RaycastAsync(const Ray& ray, RaycastCallback callback, int layerMask, float maxDistance) {
    return Require().hitTester->HitTestAsync(ray, Forward(std::move(callback)), layerMask, maxDistance);
}

// Mirrors the synchronous raycasts: the result is overwritten whatever the outcome, and the bool
// reports visibility.
bool KorvanSDK::CameraTest(KorvanCameraTestResult& result) {
    CameraTestResult internal;
    const bool visible = Require().hitTester->CameraTestSync(internal);
    result = KorvanCameraTestResult(internal);
    return visible;
}

bool KorvanSDK::CameraTest(const engine::Ref<render::Camera>& camera, KorvanCameraTestResult& result) {
    CameraTestResult internal;
    const bool visible = Require().hitTester->CameraTestSync(camera, internal);
    result = KorvanCameraTestResult(internal);
    return visible;
}

// Camera tests and ray tests share one tester and one busy flag, so a running test of either kind
// makes both availability checks false.
bool KorvanSDK::IsCameraTestAsyncAvailable() { return !Require().hitTester->IsWorking(); }

bool KorvanSDK::CameraTestAsync(CameraTestCallback callback) {
    return Require().hitTester->CameraTestAsync(Forward(std::move(callback)));
}

bool KorvanSDK::CameraTestAsync(const engine::Ref<render::Camera>& camera, CameraTestCallback callback) {
    return Require().hitTester->CameraTestAsync(camera, Forward(std::move(callback)));
}

// Raises the click without testing anything. Both paths of TestThen end here through Click, so
// tested clicks and clicks passed in directly produce the same event arguments.
void KorvanSDK::ExecuteEvent(const HitTestResult& result) {
    Require().spaceInput->Clicked().Execute(
        std::make_shared<ClickedEventArgs>(CameraInteractor(), result.Uuid, result.EstimatedPoint));
}

void KorvanSDK::ExecuteClickEvent(const Vector2& screenPoint, float maxRaycastDistance) {
    auto& tester = *Require().hitTester;
    // Both lambdas capture by reference, which works because TestThen calls one of them before it
    // returns and stores neither. Passing false means that an asynchronous miss raises no click.
    TestThen(
        tester, [&](auto answer) { tester.HitTestAsync(screenPoint, std::move(answer), maxRaycastDistance); },
        [&](HitTestResult& result) { return tester.HitTestSync(screenPoint, result, maxRaycastDistance); }, Click,
        false);
}

// Packs the two vectors into a Ray and leaves the choice between the free and the busy path to the
// ray overload.
void KorvanSDK::ExecuteClickEvent(const Vector3& origin, const Vector3& direction, int layerMask,
                                  float maxRaycastDistance) {
    ExecuteClickEvent(Ray(origin, direction), layerMask, maxRaycastDistance);
}

void KorvanSDK::ExecuteClickEvent(const Ray& ray, int layerMask, float maxRaycastDistance) {
    auto& tester = *Require().hitTester;
    TestThen(
        tester, [&](auto answer) { tester.HitTestAsync(ray, std::move(answer), layerMask, maxRaycastDistance); },
        [&](HitTestResult& result) { return tester.HitTestSync(ray, result, layerMask, maxRaycastDistance); }, Click,
        false);
}

void KorvanSDK::ExecuteSelectEntered(const Vector2& screenPoint, float maxRaycastDistance) {
    auto& tester = *Require().hitTester;
    // Passing true lets an asynchronous miss through, so select is entered with the empty result,
    // whereas the click calls drop it.
    TestThen(
        tester, [&](auto answer) { tester.HitTestAsync(screenPoint, std::move(answer), maxRaycastDistance); },
        [&](HitTestResult& result) { return tester.HitTestSync(screenPoint, result, maxRaycastDistance); }, Select,
        true);
}

// Leaving a selection needs no ray: the event carries only the interactor, so the point and
// distance are left unnamed and no test is started.
void KorvanSDK::ExecuteSelectExited(const Vector2&, float) {
    Require().spaceInput->SelectExited().Execute(std::make_shared<SelectExitedEventArgs>(CameraInteractor()));
}

// The caller brings its own hit, so nothing is tested; the spot comes from spotUuid and only the
// point is taken from the hit.
void KorvanSDK::ExecuteClickEvent(const Guid& spotUuid, const Vector2&, const KorvanRaycastHitResult& hit) {
    Require().spaceInput->Clicked().Execute(std::make_shared<ClickedEventArgs>(CameraInteractor(), spotUuid, hit.Point));
}

void KorvanSDK::ExecuteClickEvent(const Guid&, const Vector3&, const Vector3&, const KorvanRaycastHitResult& hit) {
    Require().spaceInput->Clicked().Execute(std::make_shared<ClickedEventArgs>(CameraInteractor(), hit.Uuid, hit.Point));
}

void KorvanSDK::ExecuteClickEvent(const Guid&, const Ray&, const KorvanRaycastHitResult& hit) {
    Require().spaceInput->Clicked().Execute(std::make_shared<ClickedEventArgs>(CameraInteractor(), hit.Uuid, hit.Point));
}

// With only a spot known, the event's point is the zero vector. A listener cannot tell it from a
// real hit at the origin.
void KorvanSDK::ExecuteSelectEntered(const Guid& spotUuid) {
    Require().spaceInput->SelectEntered().Execute(
        std::make_shared<SelectEnteredEventArgs>(CameraInteractor(), spotUuid, Vector3(0.0f)));
}

void KorvanSDK::ExecuteSelectExited(const Guid&) {
    Require().spaceInput->SelectExited().Execute(std::make_shared<SelectExitedEventArgs>(CameraInteractor()));
}

}  // namespace korvan
