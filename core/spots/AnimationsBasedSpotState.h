#pragma once
// The state of spots whose content moves by itself: animator poses, clip animations and particle
// simulations, captured on one device and applied on the others so that their content runs in
// step. Spot types with such content (glTF, asset bundle, particles) derive their state from
// AnimationsBasedSpotState and register it under their own number.
//
// Times are stamped with the receiver's clock when a state is read (never written), so a state
// applied with corrected times advances by the time it waited after arrival.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/spots/SpotStateBase.h"
#include "platform/engine/Math.h"

namespace korvan {

using StateTime = std::chrono::system_clock::time_point;

// Seconds from `since` to the state clock's now.
double SecondsSince(StateTime since);

// An animator parameter's value; monostate: none.
using AnimatorParameterValue = std::variant<std::monostate, float, int, bool>;

struct SpotAnimatorState {
    // The current state of one animator layer.
    struct Layer {
        int Hash = 0;    // full-path hash of the layer's current state
        float Time = 0;  // normalised time of that state
        StateTime Timestamp = SpotStateClockNow();

        static void Describe(JsonFields<Layer>& fields);

    private:
        void StampArrival() { Timestamp = SpotStateClockNow(); }
    };

    SpotAnimatorState() = default;
    // The scripts' form: the look-at values are present, Layers and CustomSpeed absent.
    SpotAnimatorState(const Vector3& position, const Quaternion& rotation,
                      const std::map<std::string, AnimatorParameterValue>& parameterValues,
                      std::map<std::string, float> blendShapeWeights, bool isPaused, std::string lookAtSpotUuid,
                      bool lookAtCamera, const Vector3& lookAtPosition, float lookAtSpeed, const Vector4& lookAtWeights,
                      const Vector2& lookAtTriggerAngles);

    Vector3 Position{0.0f};
    Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::optional<std::vector<Layer>> Layers;
    // Script data, applied by the scripts themselves.
    bool IsPaused = false;
    std::optional<float> CustomSpeed;
    bool LookAtCamera = false;
    std::optional<std::string> LookAtSpotUuid;
    std::optional<Vector3> LookAtPosition;
    std::optional<float> LookAtSpeed;
    std::optional<Vector4> LookAtWeights;
    std::optional<Vector2> LookAtTriggerAngles;
    std::optional<std::map<std::string, float>> AnimatorBlendShapeWeightValues;
    std::optional<std::map<std::string, float>> AnimatorParameterFloatValues;
    std::optional<std::map<std::string, int>> AnimatorParameterIntValues;
    std::optional<std::map<std::string, bool>> AnimatorParameterBoolValues;

    // The three parameter maps as one: floats, then integers, then bools. Setting splits by value
    // type and leaves a map absent when it gets no entry; none makes all three absent.
    std::map<std::string, AnimatorParameterValue> AnimatorParameterValues() const;
    void SetAnimatorParameterValues(const std::optional<std::map<std::string, AnimatorParameterValue>>& values);

    static void Describe(JsonFields<SpotAnimatorState>& fields);
};

struct SpotAnimationState {
    struct ClipState {
        std::string ClipName;
        float Time = 0;  // normalised: 0 at the clip's start, 1 at its end
        float Speed = 0;
        bool IsPlaying = false;

        static void Describe(JsonFields<ClipState>& fields);
    };

    // Script data.
    bool IsPaused = false;
    std::optional<float> CustomSpeed;
    std::vector<ClipState> ClipStates;
    StateTime Timestamp = SpotStateClockNow();

    // The normalised time of `clip` of `length` seconds (at least a millisecond) advanced by the
    // seconds since Timestamp.
    float CorrectedTime(const ClipState& clip, float length) const;

    static void Describe(JsonFields<SpotAnimationState>& fields);

private:
    void StampArrival() { Timestamp = SpotStateClockNow(); }
};

enum class SystemPlayStates { IsPlaying = 0, IsPaused = 1, IsStopping = 2, IsStopped = 3 };

struct SpotParticlesState {
    float Time = 0;  // seconds of simulation, the start delay included
    uint32_t Seed = 0;
    SystemPlayStates PlayState = SystemPlayStates::IsPlaying;
    StateTime Timestamp = SpotStateClockNow();

    // Time advanced by the seconds since Timestamp.
    float CorrectedTime() const;

    static void Describe(JsonFields<SpotParticlesState>& fields);

private:
    void StampArrival() { Timestamp = SpotStateClockNow(); }
};

class AnimationsBasedSpotState : public SpotStateBase, public ITimeBasedSpotState {
public:
    // One entry per component of the content, in hierarchy order; absent until first filled.
    std::optional<std::vector<SpotAnimatorState>> Animators;
    std::optional<std::vector<SpotAnimationState>> Animations;
    std::optional<std::vector<SpotParticlesState>> Particles;
    // When the state was read from JSON; none for a state captured here.
    std::optional<StateTime> Timestamp;

    // Fresh without animator records; with them, only within a second of arrival (animator layer
    // times are applied as recorded, so an older state would set stale poses).
    bool CheckCorrectedTimes() const override;

    static void Describe(JsonFields<AnimationsBasedSpotState>& fields);

protected:
    AnimationsBasedSpotState() = default;
    explicit AnimationsBasedSpotState(std::string uuid) : SpotStateBase(std::move(uuid)) {}

private:
    void StampArrival() { Timestamp = SpotStateClockNow(); }
};

}  // namespace korvan
