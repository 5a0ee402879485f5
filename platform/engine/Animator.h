#pragma once
// The animator: a state machine per layer, each layer in one state at a time with its own
// normalised time, stepped by the frame clock; and the parameters scripts and transitions read.
// States name a clip; transitions between states are not modelled: states change through Play.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/Component.h"

namespace korvan::engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    // The starting value: a float for Float, an integer for Int, a bool for Bool and Trigger.
    std::variant<float, int, bool> defaultValue = 0.0f;
};

struct AnimatorStateDefinition {
    std::string name;
    // The clip the state plays; without one the state lasts a second and samples nothing.
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
    // Whether the pose repeats beyond the end (the normalised time grows on either way).
    bool loop = false;
};

struct AnimatorLayerDefinition {
    std::string name;
    std::vector<AnimatorStateDefinition> states;
    int defaultState = 0;
    float weight = 1;
};

// What an animator plays: its layers and parameters. Shared between animators (read-only once
// assigned).
struct AnimatorController {
    std::vector<AnimatorLayerDefinition> layers;
    std::vector<AnimatorParameter> parameters;
};

struct AnimatorStateInfo {
    // Hash of "<layer name>.<state name>", and of the state name alone.
    int fullPathHash = 0;
    int shortNameHash = 0;
    // Time over the state's length: the integer part counts the completed loops.
    float normalizedTime = 0;
    float length = 0;  // seconds
    float speed = 1;
    bool loop = false;
};

// Main thread only. A disabled animator (or one without a controller) neither steps nor samples.
class Animator : public Component {
public:
    // A stable 32-bit hash (CRC-32) of a name, the same on every machine.
    static int StringToHash(const std::string& name);

    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }
    // Puts every layer in its default state at time 0 and every parameter at its default.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    // Fails with std::out_of_range for a layer that does not exist.
    const std::string& GetLayerName(int layer) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool HasState(int layer, int stateHash) const;

    // Multiplies every layer's progress; 0 holds the animation.
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // Puts `layer` (-1: the first layer holding the state) in the state of `stateHash` (full-path
    // or short-name hash) at `normalizedTime`; a negative time keeps the current time when the
    // state is already current and starts at 0 otherwise. False, changing nothing, when no such
    // state exists.
    bool Play(int stateHash, int layer = -1, float normalizedTime = -1);
    bool Play(const std::string& stateName, int layer = -1, float normalizedTime = -1);

    // Parameters. Reading or writing a name the controller does not declare, or as another type,
    // fails with std::invalid_argument naming it.
    const std::vector<AnimatorParameter>& Parameters() const;
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    int GetInteger(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    bool GetBool(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

    // Advances every layer by `seconds` of frame time and samples; Update does this with the
    // frame's delta time.
    void Step(float seconds);

protected:
    void Update() override;

private:
    struct LayerRuntime {
        int state = 0;
        float time = 0;  // seconds in the current state
    };
    const AnimatorStateDefinition& StateOf(int layer) const;
    float LengthOf(const AnimatorStateDefinition& state) const;
    std::variant<float, int, bool>& Value(const std::string& name, AnimatorParameterType type);
    const std::variant<float, int, bool>& Value(const std::string& name, AnimatorParameterType type) const;

    struct StateHashes {
        int fullPath = 0;
        int shortName = 0;
    };

    std::shared_ptr<const AnimatorController> controller_;
    // Per layer and state; taken when the controller is set, as it does not change afterwards.
    std::vector<std::vector<StateHashes>> hashes_;
    std::vector<LayerRuntime> layers_;
    std::map<std::string, std::variant<float, int, bool>> values_;
    float speed_ = 1;
};

}  // namespace korvan::engine
