#pragma once
// The answers of the hit tester, internal and as the SDK facade hands them to the application.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/engine/Guid.h"
#include "platform/engine/Math.h"

namespace korvan {

// One ray test. Equality compares every field exactly.
struct HitTestResult {
    HitTestResult() = default;
    explicit HitTestResult(const Guid& uuid) : Uuid(uuid) {}
    HitTestResult(const Guid& uuid, const Vector3& origin, float distance, const Vector3& point)
        : Uuid(uuid), Origin(origin), EstimatedDistance(distance), EstimatedPoint(point) {}

    static HitTestResult Empty() { return HitTestResult(); }

    Guid Uuid;                // empty when nothing was hit
    Vector3 Origin{0.0f};     // of the tested ray
    float EstimatedDistance = 0.0f;
    Vector3 EstimatedPoint{0.0f};  // Origin + direction x EstimatedDistance

    [[deprecated("use Uuid")]] const Guid& SpotUuid() const { return Uuid; }
    [[deprecated("use Uuid")]] const Guid& SpotSpotUuid() const { return Uuid; }

    friend bool operator==(const HitTestResult& a, const HitTestResult& b) {
        return a.Uuid == b.Uuid && a.Origin.x == b.Origin.x && a.Origin.y == b.Origin.y &&
               a.Origin.z == b.Origin.z && a.EstimatedDistance == b.EstimatedDistance &&
               a.EstimatedPoint.x == b.EstimatedPoint.x && a.EstimatedPoint.y == b.EstimatedPoint.y &&
               a.EstimatedPoint.z == b.EstimatedPoint.z;
    }
    std::size_t Hash() const;
};

// One camera test: the visible hit-testables, largest share of the image first.
struct CameraTestResult {
    struct HitTestable {
        Guid Uuid;
        float ScreenFillPercentage = 0.0f;  // 0 to 1
    };

    CameraTestResult() : HitTestables(std::make_shared<std::vector<HitTestable>>()) {}
    explicit CameraTestResult(std::shared_ptr<std::vector<HitTestable>> list) : HitTestables(std::move(list)) {}
    static CameraTestResult Empty() { return CameraTestResult(); }

    // The tester's own list, reused by its next camera test: copy it to keep it.
    std::shared_ptr<std::vector<HitTestable>> HitTestables;
    [[deprecated("use HitTestables")]] const std::shared_ptr<std::vector<HitTestable>>& Spots() const {
        return HitTestables;
    }
};

// A ray test as the application sees it. Equal when uuid and distance are; ordered by distance.
struct KorvanRaycastHitResult {
    KorvanRaycastHitResult() = default;
    explicit KorvanRaycastHitResult(const Guid& uuid) : Uuid(uuid) {}
    KorvanRaycastHitResult(const Guid& uuid, const Vector3& origin, const Vector3& point, float distance)
        : Uuid(uuid), Origin(origin), Point(point), Distance(distance) {}
    explicit KorvanRaycastHitResult(const HitTestResult& result)
        : Uuid(result.Uuid), Origin(result.Origin), Point(result.EstimatedPoint), Distance(result.EstimatedDistance) {}
    static KorvanRaycastHitResult Empty() { return KorvanRaycastHitResult(); }

    Guid Uuid;
    Vector3 Origin{0.0f};
    Vector3 Point{0.0f};
    float Distance = 0.0f;

    bool HitSuccessful() const { return Uuid != Guid(); }
    [[deprecated("use Uuid")]] const Guid& SpotUuid() const { return Uuid; }
    HitTestResult ToInternal() const { return HitTestResult(Uuid, Origin, Distance, Point); }
    int CompareTo(const KorvanRaycastHitResult& other) const {
        return Distance < other.Distance ? -1 : (other.Distance < Distance ? 1 : 0);
    }
    friend bool operator==(const KorvanRaycastHitResult& a, const KorvanRaycastHitResult& b) {
        return a.Uuid == b.Uuid && a.Distance == b.Distance;
    }
    friend bool operator<(const KorvanRaycastHitResult& a, const KorvanRaycastHitResult& b) {
        return a.CompareTo(b) < 0;
    }
    std::size_t Hash() const;
};

// A camera test as the application sees it: a view of the internal list at enumeration time.
class KorvanCameraTestResult {
public:
    struct Spot {
        Guid Uuid;
        float ScreenFillPercentage = 0.0f;
    };

    KorvanCameraTestResult() = default;
    explicit KorvanCameraTestResult(std::vector<Spot> spots)
        : own_(std::make_shared<std::vector<Spot>>(std::move(spots))) {}
    explicit KorvanCameraTestResult(const CameraTestResult& result) : internal_(result.HitTestables) {}
    static KorvanCameraTestResult Empty() { return KorvanCameraTestResult(); }

    std::vector<Spot> Spots() const;

private:
    std::shared_ptr<std::vector<Spot>> own_;
    std::shared_ptr<std::vector<CameraTestResult::HitTestable>> internal_;
};

}  // namespace korvan

template <>
struct std::hash<korvan::HitTestResult> {
    std::size_t operator()(const korvan::HitTestResult& value) const { return value.Hash(); }
};
template <>
struct std::hash<korvan::KorvanRaycastHitResult> {
    std::size_t operator()(const korvan::KorvanRaycastHitResult& value) const { return value.Hash(); }
};
