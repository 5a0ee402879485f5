/*
 * Maps the state records to short JSON keys and works out how far a received state has to be
 * advanced. Reading fills the fields and then runs the AfterRead hooks, which stamp the local
 * arrival time. The corrected times add the seconds since that stamp to the recorded position when
 * the state is finally applied. Animator parameters are held in one map per value type, and the
 * accessors here join and split them.
 */
#include "core/spots/AnimationsBasedSpotState.h"

#include <algorithm>

#include "platform/json/JsonFields.h"
#include "platform/json/JsonMapper.h"

namespace korvan {

namespace {

// Rotations as {"x", "y", "z", "w"}; a missing component keeps its value.
class RotationJsonConverter final : public JsonConverter<Quaternion> {
public:
    // Starts from the existing value, so {"y": 0.5} read over the identity gives y 0.5 and leaves
    // w at 1. The result is not normalised.
    Quaternion ReadValue(const nlohmann::json& json, const Quaternion& existing, const JsonMapper&) const override {
        if (!json.is_object()) json_detail::ThrowExpected("a rotation object", json);
        Quaternion rotation = existing;
        auto take = [&json](const char* key, float& component) {
            // A component that is present but not a number is ignored like a missing one; only a
            // value that is no object at all throws.
            const auto found = json.find(key);
            if (found != json.end() && found->is_number()) component = found->get<float>();
        };
        take("x", rotation.x);
        take("y", rotation.y);
        take("z", rotation.z);
        take("w", rotation.w);
        return rotation;
    }
    nlohmann::ordered_json WriteValue(const Quaternion& value, const JsonMapper&) const override {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        object["x"] = json_detail::WriteFloat(value.x);
        object["y"] = json_detail::WriteFloat(value.y);
        object["z"] = json_detail::WriteFloat(value.z);
        object["w"] = json_detail::WriteFloat(value.w);
        return object;
    }
    // Every captured animator carries a rotation: written straight as text, in the same form.
    void WriteValueText(const Quaternion& value, JsonTextWriter& out, const JsonMapper&) const override {
        // Keys and their order must stay the same as in WriteValue, so that both ways of writing
        // give the same object.
        out.BeginObject();
        out.Key("x");
        out.Float(value.x);
        out.Key("y");
        out.Float(value.y);
        out.Key("z");
        out.Float(value.z);
        out.Key("w");
        out.Float(value.w);
        out.EndObject();
    }
};

// Creates the map with its first entry, which is how a type without any values stays absent rather
// than empty.
template <typename T>
void Put(std::optional<std::map<std::string, T>>& map, const std::string& name, T value) {
    if (!map) map.emplace();
    (*map)[name] = value;
}

}  // namespace

// Fractions are kept, so 1500 ms gives 1.5.
double SecondsSince(StateTime since) { return std::chrono::duration<double>(SpotStateClockNow() - since).count(); }

// As Layers stays absent, applying such a record sets the position and rotation but leaves the
// animator's current states alone.
SpotAnimatorState::SpotAnimatorState(const Vector3& position, const Quaternion& rotation,
                                     const std::map<std::string, AnimatorParameterValue>& parameterValues,
                                     std::map<std::string, float> blendShapeWeights, bool isPaused,
                                     std::string lookAtSpotUuid, bool lookAtCamera, const Vector3& lookAtPosition,
                                     float lookAtSpeed, const Vector4& lookAtWeights,
                                     const Vector2& lookAtTriggerAngles)
    : Position(position),
      Rotation(rotation),
      IsPaused(isPaused),
      LookAtCamera(lookAtCamera),
      LookAtSpotUuid(std::move(lookAtSpotUuid)),
      LookAtPosition(lookAtPosition),
      LookAtSpeed(lookAtSpeed),
      LookAtWeights(lookAtWeights),
      LookAtTriggerAngles(lookAtTriggerAngles),
      AnimatorBlendShapeWeightValues(std::move(blendShapeWeights)) {
    SetAnimatorParameterValues(parameterValues);
}

std::map<std::string, AnimatorParameterValue> SpotAnimatorState::AnimatorParameterValues() const {
    // A name present in two maps keeps its first entry, in the order floats, integers, bools.
    std::map<std::string, AnimatorParameterValue> values;
    // emplace never overwrites, so the order of these three blocks decides which value wins: a
    // name held as float 1.5 and as integer 2 comes out as 1.5.
    if (AnimatorParameterFloatValues)
        for (const auto& [name, value] : *AnimatorParameterFloatValues) values.emplace(name, value);
    if (AnimatorParameterIntValues)
        for (const auto& [name, value] : *AnimatorParameterIntValues) values.emplace(name, value);
    if (AnimatorParameterBoolValues)
        for (const auto& [name, value] : *AnimatorParameterBoolValues) values.emplace(name, value);
    return values;
}

void SpotAnimatorState::SetAnimatorParameterValues(
    const std::optional<std::map<std::string, AnimatorParameterValue>>& values) {
    // All three are cleared first, so the new values replace the old set instead of merging with
    // it.
    AnimatorParameterFloatValues.reset();
    AnimatorParameterIntValues.reset();
    AnimatorParameterBoolValues.reset();
    if (!values) return;
    for (const auto& [name, value] : *values) {
        // The variant's exact type picks the map, without conversion: an integer 1 goes to the
        // integers, not the floats. A monostate matches none of the three tests, so its name is
        // dropped.
        if (const float* number = std::get_if<float>(&value)) Put(AnimatorParameterFloatValues, name, *number);
        if (const int* whole = std::get_if<int>(&value)) Put(AnimatorParameterIntValues, name, *whole);
        if (const bool* flag = std::get_if<bool>(&value)) Put(AnimatorParameterBoolValues, name, *flag);
    }
}

// The timestamp has no key. Only the receiver's own clock is used to measure waiting, so the
// clocks of two devices need not agree.
void SpotAnimatorState::Layer::Describe(JsonFields<Layer>& fields) {
    fields("hash", &Layer::Hash);
    fields("t", &Layer::Time);
    fields.AfterRead(&Layer::StampArrival);
}

// The keys are the format shared with other devices: a renamed key would no longer be matched by a
// reader that expects the old one. Members can be renamed freely.
void SpotAnimatorState::Describe(JsonFields<SpotAnimatorState>& fields) {
    fields("pos", &SpotAnimatorState::Position);
    fields("rot", &SpotAnimatorState::Rotation).Converter<RotationJsonConverter>();
    fields("layers", &SpotAnimatorState::Layers);
    fields("paused", &SpotAnimatorState::IsPaused);
    fields("customSpeed", &SpotAnimatorState::CustomSpeed);
    fields("lac", &SpotAnimatorState::LookAtCamera);
    fields("las", &SpotAnimatorState::LookAtSpotUuid);
    fields("lap", &SpotAnimatorState::LookAtPosition);
    fields("lasp", &SpotAnimatorState::LookAtSpeed);
    fields("law", &SpotAnimatorState::LookAtWeights);
    fields("lat", &SpotAnimatorState::LookAtTriggerAngles);
    fields("abs", &SpotAnimatorState::AnimatorBlendShapeWeightValues);
    fields("apf", &SpotAnimatorState::AnimatorParameterFloatValues);
    fields("api", &SpotAnimatorState::AnimatorParameterIntValues);
    fields("apb", &SpotAnimatorState::AnimatorParameterBoolValues);
}

// Clips have no stamp of their own; they share the one of the record that holds them.
void SpotAnimationState::ClipState::Describe(JsonFields<ClipState>& fields) {
    fields("c", &ClipState::ClipName);
    fields("t", &ClipState::Time);
    fields("s", &ClipState::Speed);
    fields("p", &ClipState::IsPlaying);
}

// Turns the normalised time into seconds, adds the wait and divides by the length again. A clip of
// 4 s recorded at 0.5 and applied 1 s after arrival gives (4 * 0.5 + 1) / 4 = 0.75. The result is
// not wrapped, so it can pass 1.
float SpotAnimationState::CorrectedTime(const ClipState& clip, float length) const {
    // The lower bound keeps the division finite for a clip of length 0.
    const double seconds = std::max(length, 0.001f);
    return static_cast<float>((seconds * clip.Time + SecondsSince(Timestamp)) / seconds);
}

void SpotAnimationState::Describe(JsonFields<SpotAnimationState>& fields) {
    fields("paused", &SpotAnimationState::IsPaused);
    fields("customSpeed", &SpotAnimationState::CustomSpeed);
    fields("clips", &SpotAnimationState::ClipStates);
    fields.AfterRead(&SpotAnimationState::StampArrival);
}

// Already in seconds, so no length is needed: 2.5 after a wait of 0.5 s is 3.0.
float SpotParticlesState::CorrectedTime() const { return static_cast<float>(Time + SecondsSince(Timestamp)); }

void SpotParticlesState::Describe(JsonFields<SpotParticlesState>& fields) {
    fields("t", &SpotParticlesState::Time);
    fields("s", &SpotParticlesState::Seed);
    fields("st", &SpotParticlesState::PlayState);
    fields.AfterRead(&SpotParticlesState::StampArrival);
}

bool AnimationsBasedSpotState::CheckCorrectedTimes() const {
    // Clip and particle times can be advanced by any wait, so without animators the age does not
    // matter.
    if (!Animators) return true;
    // A state captured here has no timestamp and passes. One that arrived 0.4 s ago passes too,
    // while from 1 s on it fails.
    return !Timestamp || SecondsSince(*Timestamp) < 1.0;
}

void AnimationsBasedSpotState::Describe(JsonFields<AnimationsBasedSpotState>& fields) {
    // Brings in the fields of the base state, which would otherwise be missing from the JSON.
    fields.Base<SpotStateBase>();
    fields("animators", &AnimationsBasedSpotState::Animators);
    fields("animations", &AnimationsBasedSpotState::Animations);
    fields("particles", &AnimationsBasedSpotState::Particles);
    // This stamp is the one CheckCorrectedTimes measures age from; the corrected times use the
    // stamps inside the clip and particle records.
    fields.AfterRead(&AnimationsBasedSpotState::StampArrival);
}

}  // namespace korvan
