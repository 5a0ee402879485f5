/*
 * Sets up a loaded spot with animated content and the means to read and write its state.
 * AnimatedSpot creates the spot from the template, builds the content below its scene object,
 * attaches the state controller and only then sets Loaded, the signal on which the controller
 * collects the components. Capture passes an empty result through the spot's GetState command and
 * takes out the state that was put there. StatesSerializer reads the same state type from JSON by
 * its number, so a test can apply states captured from another spot or written as text.
 */
#pragma once
// Test spots whose content holds an animator, a clip animation and a particle system, with an
// animation-based state controller, and a serializer that reads their state type (which carries
// material states too, as model spot types' states do).

#include <memory>
#include <string>

#include "core/data/ImageSpotResponse.h"
#include "core/json/ColorJsonConverter.h"
#include "core/json/JsonDotNetSerializer.h"
#include "core/spots/AnimationsBasedSpotState.h"
#include "core/spots/AnimationsBasedStateController.h"
#include "core/spots/SpotMaterialState.h"
#include "core/spots/SpotStateTypes.h"
#include "core/spots/SpotStatesJsonConverter.h"
#include "core/tests/space/TestSpots.h"
#include "platform/di/GameObjectContext.h"
#include "platform/json/JsonFields.h"

namespace korvan::testing {

// An animation-based state under the glTF number, as a model spot type defines it.
class ModelLikeState final : public AnimationsBasedSpotState, public ISpotMaterialState {
public:
    // Delegates to the other constructor, so that a state created without an uuid carries type 16
    // as well.
    ModelLikeState() : ModelLikeState(std::string()) {}
    explicit ModelLikeState(std::string uuid) : AnimationsBasedSpotState(std::move(uuid)) { Type = 16; }
    const JsonContract& DynamicJsonContract() const override { return ContractOf<ModelLikeState>(); }
    // The inherited animation fields come from the base description; the material states, which
    // belong to the second base class, are added under "mats".
    static void Describe(JsonFields<ModelLikeState>& fields) {
        fields.Base<AnimationsBasedSpotState>();
        fields("mats", &ISpotMaterialState::materialStates);
    }
};

inline const JsonDotNetSerializer& StatesSerializer() {
    // Built on the first call and shared by later ones. ModelLikeState is the only type registered
    // here, so type 16 is the one that can be read as this state.
    static const JsonDotNetSerializer serializer = [] {
        auto types = std::make_shared<SpotStateTypes>();
        types->Register<ModelLikeState>();
        auto converter = std::make_shared<SpotStatesJsonConverter>(types);
        return JsonDotNetSerializer(
            std::vector<std::shared_ptr<IJsonConverter>>{converter, std::make_shared<ColorJsonConverter>()});
    }();
    return serializer;
}

using TestSpot = DrivenSpotModel<ImageSpotResponse>;

// Makes a new controller with new clips on each call, so animators do not share one. The tests
// compare against the hash of "Base Layer.Idle" and "Base Layer.Wave", so the layer and state
// names here are part of their expectations.
inline std::shared_ptr<engine::AnimatorController> WalkerController() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->layers.push_back({"Base Layer",
                                  {{"Idle", std::make_shared<engine::AnimationClip>("idle", 2.0f), 1.0f, true},
                                   {"Wave", std::make_shared<engine::AnimationClip>("wave", 4.0f)}}});
    controller->layers.push_back({"Face", {{"Blink", std::make_shared<engine::AnimationClip>("blink", 1.0f)}}});
    return controller;
}

// A spot of `uuid` with content: one animator, one clip animation ("walk" 6 s, "run" 1 s), one
// particle system with an automatic seed; loaded, so its controller has collected them.
struct AnimatedSpot {
    AnimatedSpot(di::DiContainer& project, const Guid& uuid, int animators = 1) {
        auto record = std::make_shared<ImageSpotResponse>();
        record->Uuid = uuid;
        spot = std::dynamic_pointer_cast<TestSpot>(
            di::CreateFromTemplate<ISpotModel>(project, *DrivenSpotTemplate<ImageSpotResponse>(), nullptr, record));
        auto content = engine::GameObject::Create("content", engine::Ref<engine::Transform>(&spot->SceneObject()->GetTransform()));
        for (int i = 0; i < animators; ++i) {
            auto holder = engine::GameObject::Create("animated", engine::Ref<engine::Transform>(&content->GetTransform()));
            auto made = holder->AddComponent<engine::Animator>();
            made->SetController(WalkerController());
            // Only the first animator is kept for the tests. Further ones exist to change the
            // count that a captured state carries.
            if (i == 0) animator = made;
        }
        animation = content->AddComponent<engine::Animation>();
        animation->AddClip(std::make_shared<engine::AnimationClip>("walk", 6.0f, engine::WrapMode::Loop));
        animation->AddClip(std::make_shared<engine::AnimationClip>("run", 1.0f, engine::WrapMode::Loop));
        particles = content->AddComponent<engine::ParticleSystem>();
        // Ranges instead of constants make the particles depend on the random seed, which is what
        // the states have to reproduce.
        particles->Main().startLifetime = engine::MinMaxValue(1.0f, 4.0f);
        particles->Main().startSpeed = engine::MinMaxValue(1.0f, 3.0f);
        // The controller must exist before the state becomes Loaded, and the content must be
        // complete by then, because that change triggers the collection. The uuid is captured as a
        // string of its own, so each state made here names this spot.
        controller = std::make_unique<AnimationsBasedStateController<ModelLikeState>>(
            spot, engine::Ref<engine::Transform>(&content->GetTransform()),
            [id = uuid.ToString()] { return std::make_shared<ModelLikeState>(id); });
        spot->LoadState().SetValue(LoadStates::Loaded);
    }

    std::shared_ptr<ModelLikeState> Capture() const {
        // The result is read straight after Execute, so the handler has to fill it during the
        // call. Returns null if the state there is not a ModelLikeState.
        auto result = std::make_shared<SpotStateResult>();
        spot->GetState().Execute(result);
        return std::dynamic_pointer_cast<ModelLikeState>(result->Value());
    }

    // The spot is declared before the controller, so on destruction the controller goes first.
    std::shared_ptr<TestSpot> spot;
    std::unique_ptr<AnimationsBasedStateController<ModelLikeState>> controller;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Animation> animation;
    engine::Ref<engine::ParticleSystem> particles;
};

}  // namespace korvan::testing
