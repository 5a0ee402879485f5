#pragma once
// What the simulated session finds in its scripted world: planes (and ray casts against them),
// tracked images and the camera's frames with their light estimates. The managers sit on the
// session origin's object (the camera manager on the camera's) and work only while the session
// tracks. Found planes and images are objects under the origin's trackables parent, so their
// local poses are session poses. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ar/ArWorld.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace korvan::ar {

class ArSessionOrigin;

// A found plane; its object's local pose is the plane's session pose.
class ArPlane final : public engine::Component {
public:
    const std::string& Id() const { return id_; }
    PlaneAlignment Alignment() const { return alignment_; }
    TrackingState GetTrackingState() const { return trackingState_; }
    // The centre in session space, and the half sizes along the plane's local x and z.
    Vector3 Center() const;
    Vector2 Extents() const { return size_ * 0.5f; }
    // The boundary in the plane's local x, z coordinates, counter-clockwise.
    const std::vector<Vector2>& Boundary() const { return boundary_; }
    // The plane without bounds, in world space.
    Plane InfinitePlane() const;
    // Whether a world point on the plane lies within its boundary.
    bool ContainsWorldPoint(const Vector3& point) const;

private:
    friend class ArPlaneManager;
    std::string id_;
    PlaneAlignment alignment_ = PlaneAlignment::HorizontalUp;
    TrackingState trackingState_ = TrackingState::Tracking;
    Vector2 size_{0.0f};
    std::vector<Vector2> boundary_;
};

enum class PlaneDetectionMode { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

struct PlanesChanged {
    std::vector<engine::Ref<ArPlane>> added, updated, removed;
};

class ArPlaneManager final : public engine::Component {
public:
    PlaneDetectionMode DetectionMode() const { return mode_; }
    void SetDetectionMode(PlaneDetectionMode mode) { mode_ = mode; }
    // Raised once a frame in which planes were found, changed or lost. Removed planes are
    // destroyed at the end of that frame.
    engine::IEvent<const PlanesChanged&>& Changed() { return changed_; }
    int Count() const { return static_cast<int>(planes_.size()); }
    const std::vector<engine::Ref<ArPlane>>& Planes() const { return planes_; }
    engine::Ref<ArPlane> GetPlane(const std::string& id) const;
    // Shows or hides every plane object, also those found later.
    void SetPlanesVisible(bool visible);
    bool PlanesVisible() const { return visible_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    PlaneDetectionMode mode_ = PlaneDetectionMode::Both;
    std::vector<engine::Ref<ArPlane>> planes_;
    engine::Event<const PlanesChanged&> changed_;
    bool visible_ = true;
};

struct ArRaycastHit {
    float distance = 0.0f;  // metres along the ray, in world space
    Pose pose;              // world space; the plane's rotation
    std::string planeId;
};

// Ray casts from a screen point (pixels, origin bottom-left) through the origin's camera against
// the found planes, within their boundaries; nearest first, empty without a camera or hit.
class ArRaycastManager final : public engine::Component {
public:
    std::vector<ArRaycastHit> Raycast(const Vector2& screenPoint) const;
    std::vector<ArRaycastHit> Raycast(const Ray& worldRay) const;
};

struct ArReferenceImage {
    std::string name;
    float width = 0.0f;  // metres; 0 or less: the size is estimated from the scripted image
};

// The images a tracked-image manager looks for. A mutable library takes images at run time through
// add-image jobs.
class ArReferenceImageLibrary {
public:
    explicit ArReferenceImageLibrary(std::vector<ArReferenceImage> images = {}, bool isMutable = false)
        : images_(std::move(images)), mutable_(isMutable) {}
    bool IsMutable() const { return mutable_; }
    int Count() const { return static_cast<int>(images_.size()); }
    const std::vector<ArReferenceImage>& Images() const { return images_; }
    const ArReferenceImage* Find(const std::string& name) const;

private:
    friend class ArTrackedImageManager;
    std::vector<ArReferenceImage> images_;
    bool mutable_;
};

enum class AddImageJobState { Pending = 0, Succeeded = 1, Failed = 2 };

struct AddImageJob {
    AddImageJobState state = AddImageJobState::Pending;
    std::string error;
    bool IsDone() const { return state != AddImageJobState::Pending; }
};

// A found image; its object's local pose is the image's session pose.
class ArTrackedImage final : public engine::Component {
public:
    const ArReferenceImage& ReferenceImage() const { return image_; }
    TrackingState GetTrackingState() const { return trackingState_; }
    // Width and height in metres (images are square in the simulation).
    Vector2 Size() const { return {width_, width_}; }

private:
    friend class ArTrackedImageManager;
    ArReferenceImage image_;
    TrackingState trackingState_ = TrackingState::Tracking;
    float width_ = 0.0f;
};

struct TrackedImagesChanged {
    std::vector<engine::Ref<ArTrackedImage>> added, updated, removed;
};

class ArTrackedImageManager final : public engine::Component {
public:
    // The run-time library; empty until set, which finds nothing.
    const std::shared_ptr<ArReferenceImageLibrary>& ReferenceLibrary() const { return library_; }
    void SetReferenceLibrary(std::shared_ptr<ArReferenceImageLibrary> library) { library_ = std::move(library); }
    // At most this many images are tracked at a time (the first in view first); the others stay
    // Limited. 1 at creation.
    int MaxMovingImages() const { return maxMoving_; }
    void SetMaxMovingImages(int count) { maxMoving_ = count < 0 ? 0 : count; }
    bool SupportsMutableLibrary() const { return true; }

    // Adds an image to a mutable library; the job is done on a later frame (poll it each frame).
    // Fails the job for an immutable or missing library, an empty name or a name already there.
    std::shared_ptr<AddImageJob> ScheduleAddImage(ArReferenceImage image);

    // Raised once a frame in which images were found, changed (pose or state) or lost.
    engine::IEvent<const TrackedImagesChanged&>& Changed() { return changed_; }
    const std::vector<engine::Ref<ArTrackedImage>>& Trackables() const { return images_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Pending {
        ArReferenceImage image;
        std::shared_ptr<AddImageJob> job;
        int64_t frame = 0;  // the frame it was scheduled in
    };
    std::shared_ptr<ArReferenceImageLibrary> library_;
    std::vector<Pending> pending_;
    std::vector<engine::Ref<ArTrackedImage>> images_;
    engine::Event<const TrackedImagesChanged&> changed_;
    int maxMoving_ = 1;
};

struct ArCameraFrame {
    double time = 0.0;  // session time
    std::optional<float> averageBrightness;
    std::optional<float> colorTemperature;
    std::optional<Color> colorCorrection;
};

// On the AR camera's object: one frame a frame while the session runs, with the scripted light
// when light estimation is on.
class ArCameraManager final : public engine::Component {
public:
    bool LightEstimation() const { return lightEstimation_; }
    void SetLightEstimation(bool on) { lightEstimation_ = on; }
    engine::IEvent<const ArCameraFrame&>& FrameReceived() { return frameReceived_; }

protected:
    void Update() override;

private:
    engine::Event<const ArCameraFrame&> frameReceived_;
    bool lightEstimation_ = true;
};

}  // namespace korvan::ar
