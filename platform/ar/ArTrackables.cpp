/*
 * Plays the scripted world into the scene frame by frame. The plane and image managers compare the
 * script at the current session time with the objects they hold, then create, move or drop objects
 * and raise one event with the differences. They do this only while the session tracks, whereas
 * camera frames start with initialisation. Ray casts keep no state: they read the plane manager's
 * list on the same object, so they see what its last Update left there.
 */
#include "platform/ar/ArTrackables.h"

#include <algorithm>

#include "platform/ar/ArSession.h"
#include "platform/ar/ArSessionOrigin.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/render/Camera.h"

namespace korvan::ar {
namespace {

bool Matches(PlaneDetectionMode mode, PlaneAlignment alignment) {
    switch (mode) {
        case PlaneDetectionMode::None: return false;
        case PlaneDetectionMode::Horizontal:
            return alignment == PlaneAlignment::HorizontalUp || alignment == PlaneAlignment::HorizontalDown;
        case PlaneDetectionMode::Vertical: return alignment == PlaneAlignment::Vertical;
        // Both also takes NotAxisAligned planes, which neither Horizontal nor Vertical lets
        // through.
        case PlaneDetectionMode::Both: return true;
    }
    return false;
}

// Even-odd rule on the x, z polygon.
bool InsidePolygon(const std::vector<Vector2>& polygon, const Vector2& p) {
    bool inside = false;
    // j starts at the last corner, so the closing edge is tested too. For an empty polygon size()
    // - 1 wraps around, but the body never runs and the result is false.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vector2& a = polygon[i];
        const Vector2& b = polygon[j];
        // Only an edge whose ends lie on different sides of p.y counts, which also keeps b.y - a.y
        // from being zero. In a 4 x 4 rectangle with p = (0, 1.4), the edge at x = 2 toggles and
        // the one at x = -2 does not, so p is inside; for (0, 2.8) no edge spans p.y.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

std::vector<Vector2> Rectangle(const Vector2& size) {
    const Vector2 h = size * 0.5f;
    return {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
}

// Compares exactly, without a tolerance, so even a tiny difference counts as a move.
bool SamePose(const engine::Transform& t, const Pose& pose) {
    return t.LocalPosition() == pose.position && t.LocalRotation() == pose.rotation;
}

engine::Ref<engine::Transform> TrackablesOf(const engine::Component& component) {
    auto origin = component.GetComponent<ArSessionOrigin>();
    // Without an origin on the same object, found objects go under the component's own transform.
    if (origin) return origin->TrackablesParent();
    return engine::Ref<engine::Transform>(&component.GetTransform());
}

}  // namespace

Vector3 ArPlane::Center() const { return GetTransform().LocalPosition(); }

Plane ArPlane::InfinitePlane() const { return Plane(GetTransform().Up(), GetTransform().Position()); }

bool ArPlane::ContainsWorldPoint(const Vector3& point) const {
    const Vector3 local = GetTransform().InverseTransformPoint(point);
    // Local y is dropped, so a point off the plane is judged as if projected onto it. Callers have
    // to pass a point on the plane, as Raycast does.
    return InsidePolygon(boundary_, {local.x, local.z});
}

engine::Ref<ArPlane> ArPlaneManager::GetPlane(const std::string& id) const {
    for (const auto& plane : planes_)
        if (plane && plane->Id() == id) return plane;
    return nullptr;
}

void ArPlaneManager::SetPlanesVisible(bool visible) {
    visible_ = visible;
    for (const auto& plane : planes_)
        if (plane) plane->GetGameObject().SetActive(visible);
}

void ArPlaneManager::Update() {
    // While tracking is lost the list stays as it is; a plane whose time runs out meanwhile is
    // reported as removed only once tracking returns.
    if (!ArSession::IsTracking()) return;
    const double t = ArSession::SessionTime();
    const auto& world = ArSession::World();
    PlanesChanged changes;

    for (auto it = planes_.begin(); it != planes_.end();) {
        const auto& plane = *it;
        auto scripted = std::find_if(world.planes.begin(), world.planes.end(),
                                     [&](const ScriptedPlane& s) { return plane && s.id == plane->Id(); });
        // The mode is tested here as well, so narrowing it removes planes found earlier. An entry
        // whose object is already gone is erased without being reported.
        const bool lost = !plane || scripted == world.planes.end() || t >= scripted->lostAt ||
                          !Matches(mode_, scripted->alignment);
        if (lost) {
            if (plane) {
                // plane refers to the element inside planes_, so it has to be copied into the
                // changes before erase shifts the list.
                changes.removed.push_back(plane);
                engine::Object::Destroy(engine::Ref<engine::Object>(&plane->GetGameObject()));
            }
            it = planes_.erase(it);
            continue;
        }
        if (!SamePose(plane->GetTransform(), scripted->pose)) {
            plane->GetTransform().SetLocalPositionAndRotation(scripted->pose.position, scripted->pose.rotation);
            changes.updated.push_back(plane);
        }
        ++it;
    }

    for (const auto& scripted : world.planes) {
        // The window includes detectedAt and excludes lostAt, the mirror of the loss test above,
        // so a plane that has just timed out is not found again. GetPlane keeps a plane already
        // held from being created a second time.
        if (t < scripted.detectedAt || t >= scripted.lostAt || !Matches(mode_, scripted.alignment) || GetPlane(scripted.id))
            continue;
        auto object = engine::GameObject::Create("Plane " + scripted.id, TrackablesOf(*this));
        object->GetTransform().SetLocalPositionAndRotation(scripted.pose.position, scripted.pose.rotation);
        auto plane = object->AddComponent<ArPlane>();
        plane->id_ = scripted.id;
        plane->alignment_ = scripted.alignment;
        plane->size_ = scripted.size;
        plane->boundary_ = scripted.polygon.empty() ? Rectangle(scripted.size) : scripted.polygon;
        // Applies the last SetPlanesVisible choice to planes found after that call.
        object->SetActive(visible_);
        planes_.push_back(plane);
        changes.added.push_back(plane);
    }

    // Raised after both passes, so handlers that read Planes() see the finished list.
    if (!changes.added.empty() || !changes.updated.empty() || !changes.removed.empty()) changed_.Invoke(changes);
}

// Empties the list without raising Changed. Once updates run again, planes still in the script are
// found afresh and reported as added.
void ArPlaneManager::OnDisable() {
    for (const auto& plane : planes_)
        if (plane) engine::Object::Destroy(engine::Ref<engine::Object>(&plane->GetGameObject()));
    planes_.clear();
}

std::vector<ArRaycastHit> ArRaycastManager::Raycast(const Vector2& screenPoint) const {
    auto origin = GetComponent<ArSessionOrigin>();
    if (!origin || !origin->GetCamera()) return {};
    return Raycast(origin->GetCamera()->ScreenPointToRay(Vector3(screenPoint, 0.0f)));
}

std::vector<ArRaycastHit> ArRaycastManager::Raycast(const Ray& worldRay) const {
    std::vector<ArRaycastHit> hits;
    auto planes = GetComponent<ArPlaneManager>();
    if (!planes) return hits;
    for (const auto& plane : planes->Planes()) {
        if (!plane || !plane->GetGameObject().ActiveInHierarchy()) continue;
        const auto distance = plane->InfinitePlane().Raycast(worldRay);
        if (!distance) continue;
        const Vector3 point = worldRay.GetPoint(*distance);
        // The distance is to the unbounded plane, so the boundary still has to be checked at the
        // point where the ray meets it.
        if (!plane->ContainsWorldPoint(point)) continue;
        hits.push_back({*distance, {point, plane->GetTransform().Rotation()}, plane->Id()});
    }
    // Stable, so planes at equal distance stay in the order they were found.
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    return hits;
}

// The result points into images_ and holds only until the library grows.
// ArTrackedImageManager::Update therefore adds the waiting images before it looks any up.
const ArReferenceImage* ArReferenceImageLibrary::Find(const std::string& name) const {
    for (const auto& image : images_)
        if (image.name == name) return &image;
    return nullptr;
}

std::shared_ptr<AddImageJob> ArTrackedImageManager::ScheduleAddImage(ArReferenceImage image) {
    auto job = std::make_shared<AddImageJob>();
    // The checks run at once: a job that fails here is already done when it is returned and is
    // never queued.
    if (!library_ || !library_->IsMutable()) {
        job->state = AddImageJobState::Failed;
        job->error = "the reference image library cannot take images";
    } else if (image.name.empty()) {
        job->state = AddImageJobState::Failed;
        job->error = "a reference image needs a name";
    } else if (library_->Find(image.name)) {
        job->state = AddImageJobState::Failed;
        job->error = "the library already holds an image named \"" + image.name + "\"";
    } else {
        pending_.push_back({std::move(image), job, engine::Runtime::Current().FrameCount()});
    }
    return job;
}

void ArTrackedImageManager::Update() {
    // A job completes on a frame after the one it was scheduled in.
    const int64_t frame = engine::Runtime::Current().FrameCount();
    // Runs before the tracking test below, so the library can grow without a tracking session. A
    // job scheduled in frame 7 is passed over in frame 7 and completes in frame 8.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->frame >= frame) {
            ++it;
            continue;
        }
        library_->images_.push_back(it->image);
        it->job->state = AddImageJobState::Succeeded;
        it = pending_.erase(it);
    }

    if (!ArSession::IsTracking() || !library_) return;
    const double t = ArSession::SessionTime();
    TrackedImagesChanged changes;
    // Counted before the loop so that images already tracking keep their slots, even against one
    // that stands earlier in the script and has just come into view.
    int tracking = 0;
    for (const auto& image : images_)
        if (image && image->trackingState_ == TrackingState::Tracking) ++tracking;

    for (const auto& scripted : ArSession::World().images) {
        const ArReferenceImage* reference = library_->Find(scripted.name);
        if (!reference) continue;
        const bool inView = t >= scripted.visibleFrom && t < scripted.visibleUntil;
        auto found = std::find_if(images_.begin(), images_.end(),
                                  [&](const auto& i) { return i && i->image_.name == scripted.name; });
        if (found == images_.end()) {
            // An image gets its object when it is first seen. After that it stays in the list and
            // only drops to Limited when out of view.
            if (!inView) continue;
            auto object = engine::GameObject::Create("Image " + scripted.name, TrackablesOf(*this));
            object->GetTransform().SetLocalPositionAndRotation(scripted.pose.position, scripted.pose.rotation);
            auto image = object->AddComponent<ArTrackedImage>();
            image->image_ = *reference;
            image->width_ = reference->width > 0.0f ? reference->width : scripted.width;
            image->trackingState_ = tracking < maxMoving_ ? TrackingState::Tracking : TrackingState::Limited;
            if (image->trackingState_ == TrackingState::Tracking) ++tracking;
            images_.push_back(image);
            changes.added.push_back(image);
            continue;
        }
        auto& image = *found;
        TrackingState state = TrackingState::Limited;
        // An image that is tracking keeps its slot while in view; another needs a free one. With a
        // limit of 1 and one image tracking, a second stays Limited; at a limit of 2 the test is 1
        // < 2 and it starts tracking.
        if (inView && (image->trackingState_ == TrackingState::Tracking || tracking < maxMoving_)) {
            state = TrackingState::Tracking;
            if (image->trackingState_ != TrackingState::Tracking) ++tracking;
        } else if (image->trackingState_ == TrackingState::Tracking) {
            // Frees the slot at once, so an image later in the script can take it in this same
            // pass.
            --tracking;
        }
        bool changed = state != image->trackingState_;
        image->trackingState_ = state;
        // A Limited image is not moved and keeps its last pose.
        if (state == TrackingState::Tracking && !SamePose(image->GetTransform(), scripted.pose)) {
            image->GetTransform().SetLocalPositionAndRotation(scripted.pose.position, scripted.pose.rotation);
            changed = true;
        }
        if (changed) changes.updated.push_back(image);
    }
    if (!changes.added.empty() || !changes.updated.empty() || !changes.removed.empty()) changed_.Invoke(changes);
}

// Raises no event. The library and pending_ are kept, so waiting jobs complete when Update runs
// again.
void ArTrackedImageManager::OnDisable() {
    for (const auto& image : images_)
        if (image) engine::Object::Destroy(engine::Ref<engine::Object>(&image->GetGameObject()));
    images_.clear();
}

void ArCameraManager::Update() {
    // Relies on the order of the ArSessionState values: everything from SessionInitializing up
    // delivers frames.
    if (ArSession::State() < ArSessionState::SessionInitializing) return;
    ArCameraFrame frame;
    frame.time = ArSession::SessionTime();
    // With estimation off, or before the first light sample, the frame is still sent with its
    // three light values empty.
    if (lightEstimation_) {
        if (const auto light = ArSession::World().LightAt(frame.time)) {
            frame.averageBrightness = light->brightness;
            frame.colorTemperature = light->colorTemperature;
            frame.colorCorrection = light->colorCorrection;
        }
    }
    frameReceived_.Invoke(frame);
}

}  // namespace korvan::ar
