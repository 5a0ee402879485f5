#pragma once
// The animator: a state machine per layer, each layer in one state at a time with its own
// normalised time, stepped by the frame clock; and the parameters scripts and transitions read.
// States name a clip; transitions between states are not modelled: states change through Play.
//
// Each step samples the layers, then runs a movement pass (root motion: the root bone's motion
// taken off the bone and handed to the object) and an inverse-kinematics pass (a look-at goal set
// during the pass turns a humanoid rig's spine, neck, head and eyes toward a point). Components
// deriving from AnimatorPassTrigger on the animator's object hear both passes.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"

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

// The bones of a humanoid rig that the look-at goal turns, from the hips up.
enum class HumanBodyBones { Spine, Chest, UpperChest, Neck, Head, LeftEye, RightEye };

// Hears the passes of the animator on its own object, as streams: the movement pass (after the
// layers were sampled) and the inverse-kinematics pass (where a look-at goal is set). While any
// component of the object listens to the movement pass, the animator leaves the root motion to
// it (see Animator::ApplyBuiltinRootMotion) instead of applying it itself.
class AnimatorPassTrigger : public Component {
public:
    rx::Observable<rx::Unit> OnAnimatorMoveAsObservable() const { return moves_; }
    rx::Observable<rx::Unit> OnAnimatorIKAsObservable() const { return ikPasses_; }

private:
    friend class Animator;
    rx::Subject<rx::Unit> moves_;
    rx::Subject<rx::Unit> ikPasses_;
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

    // Humanoid rig. Bones are mapped while the rig stands in its reference pose facing the
    // object's forward: a bone's facing is then its turn away from that pose applied to the
    // object's forward. The rig is humanoid once its head is mapped; none unmaps a bone.
    void SetBoneTransform(HumanBodyBones bone, Ref<Transform> transform);
    Ref<Transform> GetBoneTransform(HumanBodyBones bone) const;
    bool IsHuman() const;

    // The look-at goal of the current inverse-kinematics pass; the animator forgets it at the end
    // of each pass, so a listener sets it on every pass. `weight` scales the whole turn; `body`,
    // `head` and `eyes` how far the spine, the neck and head, and the eyes turn toward the
    // target (all 0..1); `clamp` limits the turn away from the object's forward, from 0 (no
    // limit) to 1 (no turn at all; 0.5 allows 90 degrees).
    void SetLookAtPosition(const Vector3& worldPosition) { lookAtPosition_ = worldPosition; }
    Vector3 LookAtPosition() const { return lookAtPosition_; }
    void SetLookAtWeight(float weight, float body = 0.0f, float head = 1.0f, float eyes = 0.0f, float clamp = 0.5f);
    float LookAtWeight() const { return lookAtWeights_.global; }

    // Root motion: the root bone's motion relative to the object, taken off the bone (which stays
    // at its pose when it was set) and given to the object. Applied by the animator itself when
    // ApplyRootMotion is on and no pass trigger of its object listens to the movement pass.
    void SetRootBone(Ref<Transform> bone);
    Ref<Transform> RootBone() const { return rootBone_; }
    bool ApplyRootMotion() const { return applyRootMotion_; }
    void SetApplyRootMotion(bool apply) { applyRootMotion_ = apply; }
    // The root motion of the last step, in world space.
    Vector3 DeltaPosition() const { return deltaPosition_; }
    Quaternion DeltaRotation() const { return deltaRotation_; }
    // Moves and turns the object by the last step's root motion.
    void ApplyBuiltinRootMotion();

    // Advances every layer by `seconds` of frame time, samples, then runs the movement and the
    // inverse-kinematics passes; Update does this with the frame's delta time.
    void Step(float seconds);

protected:
    void Update() override;

private:
    struct LookAtWeights {
        float global = 0, body = 0, head = 1, eyes = 0, clamp = 0.5f;
    };
    struct HumanBone {
        Ref<Transform> transform;
        Quaternion rest{1.0f, 0.0f, 0.0f, 0.0f};  // rotation relative to the object when mapped
        Quaternion animated{1.0f, 0.0f, 0.0f, 0.0f};  // local rotation before the look-at turned it
        bool turned = false;
    };
    struct Pose {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    void SampleLayers();
    bool ExtractsRootMotion(const std::vector<Ref<AnimatorPassTrigger>>& triggers) const;
    Pose RootPose() const;
    void HoldRootBone();
    void TakeRootMotion(float baseTimeBefore);
    void RestoreTurnedBones();
    void SolveLookAt();
    Vector3 Facing(const HumanBone& bone) const;
    void Turn(HumanBone& bone, const Vector3& target, float fraction);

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

    std::map<HumanBodyBones, HumanBone> bones_;
    Vector3 lookAtPosition_{0.0f};
    LookAtWeights lookAtWeights_;

    Ref<Transform> rootBone_;
    bool applyRootMotion_ = false;
    Pose rootReference_;           // where the bone is held
    std::optional<Pose> lastRoot_;  // the sampled pose of the last step; none: start afresh
    int lastBaseState_ = -1;
    Vector3 deltaPosition_{0.0f};
    Quaternion deltaRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace korvan::engine
