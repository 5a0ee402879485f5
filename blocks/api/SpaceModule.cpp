/*
 * Keeps one script object per spot model and answers the script's lookups and commands on them.
 * AddSpots builds the objects and fills several parallel lists; the name and id maps hold indices
 * into those lists, so the lists must grow together and keep their order. The pausing flag of the
 * script global is separate from the list of spots that the space's own pause remembers. Materials
 * are recorded before a script first replaces them and are put back on Dispose, while the spot
 * models are still held.
 */
#include "blocks/api/SpaceModule.h"

#include <algorithm>
#include <cctype>

#include "blocks/BlocksEngine.h"
#include "blocks/api/AnimationModule.h"
#include "blocks/api/BlocksSpot.h"
#include "blocks/api/ContentSpots.h"
#include "blocks/api/InteractionModule.h"
#include "blocks/api/MediaSpots.h"
#include "blocks/api/PhysicsModule.h"
#include "blocks/api/ScriptVectors.h"
#include "core/player/PlayerCamera.h"
#include "core/space/SpaceModel.h"
#include "core/spots/IMaterialsSpotModel.h"
#include "core/spots/ISpotModel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Material.h"
#include "spots/ai-avatar/AIAvatarSpot.h"
#include "spots/audio/AudioSpot.h"
#include "spots/code/BlocksCodeSpotModel.h"
#include "spots/holo/HoloPresenterSpot.h"
#include "spots/text3d/Text3DSpot.h"
#include "spots/video/VideoSpot.h"

namespace korvan::blocks {
namespace {

// Lowers byte by byte. The lambda takes unsigned char because std::tolower is undefined for
// negative values, which a plain char can hold for bytes above 127.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Copies the shared pointers in the order of the space's list. A null space gives an empty list,
// so the module is then made with no spots.
std::vector<std::shared_ptr<ISpotModel>> SpotsOf(const SpaceModel* space) {
    std::vector<std::shared_ptr<ISpotModel>> spots;
    if (!space) return spots;
    const auto& all = space->Spots();
    for (int i = 0; i < all.Count(); ++i) spots.push_back(all[i]);
    return spots;
}

// `AttachType`: the three constants.
class AttachTypeObject final : public IBlocksAPIObject {
public:
    std::vector<std::pair<std::string, HostFunction>> Members() override { return {}; }
    std::vector<Property> Properties() override {
        // Each constant is a getter that captures its number; the empty third field leaves the
        // property without a setter.
        const auto constant = [](int value) { return [value](HostCall& call) { call.ReturnNumber(value); }; };
        return {{"normal", constant(static_cast<int>(AttachType::Normal)), {}},
                {"keepYUp", constant(static_cast<int>(AttachType::KeepYUp)), {}},
                {"noRotation", constant(static_cast<int>(AttachType::NoRotation)), {}}};
    }
    std::string ToString() override { return "AttachType"; }
};

// The spots' physics, animation and interaction objects come from the modules made before this one.
SpaceModule::Factories ModuleFactories(IBlocksController& controller) {
    // The lambdas outlive this call, so they hold a pointer to the controller, which must live as
    // long as the factories. The module is looked up on each call, not here; when it is absent the
    // spot gets a null object.
    IBlocksController* host = &controller;
    SpaceModule::Factories factories;
    factories.physics = [host](SpaceModule& space, BlocksSpot& spot, ISpotModel& model) {
        auto* module = FindModule<PhysicsModule>(*host);
        return module ? std::shared_ptr<IBlocksAPIObject>(module->CreateSpotPhysics(space, spot, model)) : nullptr;
    };
    factories.animation = [host](SpaceModule& space, BlocksSpot& spot, ISpotModel& model) {
        auto* module = FindModule<AnimationModule>(*host);
        return module ? std::shared_ptr<IBlocksAPIObject>(module->CreateSpotAnimation(space, spot, model)) : nullptr;
    };
    factories.interaction = [host](SpaceModule& space, BlocksSpot& spot, ISpotModel& model) {
        auto* module = FindModule<InteractionModule>(*host);
        return module ? std::shared_ptr<IBlocksAPIObject>(module->CreateSpotInteraction(space, spot, model))
                      : nullptr;
    };
    return factories;
}

// A spot whose content changed gets its colliders collected again.
SpaceModule::OnSpotChanged RecollectColliders(IBlocksController& controller) {
    IBlocksController* host = &controller;
    // Without a physics module a changed spot is ignored, as there are no colliders to collect.
    return [host](BlocksSpot& spot) {
        if (auto* physics = FindModule<PhysicsModule>(*host)) physics->CacheAllColliders(spot);
    };
}

}  // namespace

SpaceModule::SpaceModule(IBlocksController& controller, std::vector<std::shared_ptr<ISpotModel>> spots,
                         Factories factories, OnSpotChanged onSpotChanged)
    : BlocksAPIBaseModule(controller), factories_(std::move(factories)), onSpotChanged_(std::move(onSpotChanged)) {
    // The factories and the callback are already set by the initializer list at this point, so
    // spot objects made in AddSpots can use them.
    AddSpots(spots);
    spotsAPIInstance_ = BlocksAPIBaseObject::Make<SpaceAPI>(*this, *this);
}

// Delegates with the controller's own spots and the factories above; the other constructor takes
// all of these from its caller and accepts empty ones.
SpaceModule::SpaceModule(IBlocksController& controller)
    : SpaceModule(controller, SpotsOf(controller.spaceModel()), ModuleFactories(controller),
                  RecollectColliders(controller)) {}

SpaceModule::~SpaceModule() = default;

// May be called again later: new spots are appended, so indices already stored in the lookup maps
// stay valid.
void SpaceModule::AddSpots(const std::vector<std::shared_ptr<ISpotModel>>& spotModels) {
    for (size_t i = 0; i < spotModels.size(); ++i) {
        const auto& model = spotModels[i];
        // Null models are skipped, so positions in the lists can differ from positions in the
        // input: [A, null, B] puts B at index 1.
        if (!model) continue;
        auto spot = MakeSpotObject(model);
        disposables().Add(spot);
        // Plain assignment, unlike the try_emplace calls below: if the same model is added twice,
        // the lookup by model gives the newer object and the lookup by id the older one.
        spotModelLookup_[model.get()] = spot;
        // Taken before the push_back calls, so it is the position the spot is about to get.
        const size_t index = spots_.size();
        spotsLookup_.try_emplace(spot->name(), index);
        // Spots named "Door" and "door" share one key here, which keeps the index of whichever was
        // added first.
        spotsLookupIgnoreCase_.try_emplace(Lower(spot->name()), index);
        spotsIdLookup_.try_emplace(model->Uuid(), index);
        spotModels_.push_back(model);
        spots_.push_back(spot);
        spotNames_.push_back(spot->name());
        spotIds_.push_back(spot->id());
    }
}

// Tests the model's type from most specific handling to plain BlocksSpot. The order of the tests
// is behaviour: moving one changes the script object of a model that fits several kinds.
std::shared_ptr<BlocksSpot> SpaceModule::MakeSpotObject(const std::shared_ptr<ISpotModel>& model) {
    // The first kind that fits wins: a media spot that opens a question keeps its media kind.
    if (auto text = std::dynamic_pointer_cast<Text3DSpotModel>(model))
        return std::make_shared<BlocksText3DSpot>(*this, text, [this](BlocksText3DSpot& spot) { NotifySpotChanged(spot); });
    BlocksAPIBaseModule* videoModule = FindModule<VideoModule>(blocksController());
    // Media objects need an owning module; this module stands in when the controller has no
    // VideoModule.
    if (!videoModule) videoModule = this;
    if (auto holo = std::dynamic_pointer_cast<HoloPresenterSpotModel>(model))
        return std::make_shared<BlocksVideoBasedSpot>(*this, model, holo, *videoModule,
                                                      BlocksVideoBasedSpot::Kind::HoloPresenter);
    if (auto video = std::dynamic_pointer_cast<VideoSpotModel>(model))
        return std::make_shared<BlocksVideoBasedSpot>(*this, model, video, *videoModule, BlocksVideoBasedSpot::Kind::Video);
    if (auto audio = std::dynamic_pointer_cast<AudioSpotModel>(model)) return std::make_shared<BlocksAudioSpot>(*this, audio);
    // The question test looks at the spot's record, not its class, so an avatar or code spot whose
    // record has a question becomes a question spot.
    const auto record = model->AbstractResponse();
    if (record && record->question()) {
        BlocksAPIBaseModule* questionModule = FindModule<QuestionModule>(blocksController());
        return std::make_shared<BlocksQuestionSpot>(*this, model, questionModule ? *questionModule : *this,
                                                    record->question());
    }
    if (auto avatar = std::dynamic_pointer_cast<AIAvatarSpotModel>(model))
        return std::make_shared<BlocksAIAvatarSpot>(*this, avatar);
    if (auto code = std::dynamic_pointer_cast<BlocksCodeSpotModel>(model))
        return std::make_shared<BlocksCodeSpot>(*this, code);
    return std::make_shared<BlocksSpot>(*this, model);
}

// Text that does not parse as a Guid gives null, the same answer as an unknown id.
std::shared_ptr<BlocksSpot> SpaceModule::GetSpot(const std::string& uuid) const {
    const auto id = Guid::TryParse(uuid);
    return id ? GetSpot(*id) : nullptr;
}

std::shared_ptr<BlocksSpot> SpaceModule::GetSpot(const Guid& id) const {
    auto it = spotsIdLookup_.find(id);
    return it != spotsIdLookup_.end() && it->second < spots_.size() ? spots_[it->second] : nullptr;
}

// With spots "door" then "Door", asking for "Door" finds the second by its exact name, while
// "DOOR" falls back to the lower-case key and finds the first.
std::shared_ptr<BlocksSpot> SpaceModule::GetSpotByName(const std::string& name) const {
    auto it = spotsLookup_.find(name);
    if (it == spotsLookup_.end()) {
        it = spotsLookupIgnoreCase_.find(Lower(name));
        if (it == spotsLookupIgnoreCase_.end()) return nullptr;
    }
    return it->second < spots_.size() ? spots_[it->second] : nullptr;
}

// Goes by the model's address. The map holds weak pointers, so an object that no longer exists
// reads as null.
std::shared_ptr<BlocksSpot> SpaceModule::GetSpot(const ISpotModel& spotModel) const {
    auto it = spotModelLookup_.find(&spotModel);
    return it == spotModelLookup_.end() ? nullptr : it->second.lock();
}

// Refers to the spot by id, because a lookup by name would give the first of several spots sharing
// that name.
std::string SpaceModule::GetSpotAsCall(const BlocksSpot& spot) { return "Space.getSpotById('" + spot.id() + "')"; }

// This and the two methods below give null when the factory was not supplied, which is the default
// of the constructor that takes a spot list.
std::shared_ptr<IBlocksAPIObject> SpaceModule::CreateSpotPhysics(BlocksSpot& spot, ISpotModel& spotModel) {
    return factories_.physics ? factories_.physics(*this, spot, spotModel) : nullptr;
}
std::shared_ptr<IBlocksAPIObject> SpaceModule::CreateSpotAnimation(BlocksSpot& spot, ISpotModel& spotModel) {
    return factories_.animation ? factories_.animation(*this, spot, spotModel) : nullptr;
}
std::shared_ptr<IBlocksAPIObject> SpaceModule::CreateSpotInteraction(BlocksSpot& spot, ISpotModel& spotModel) {
    return factories_.interaction ? factories_.interaction(*this, spot, spotModel) : nullptr;
}

void SpaceModule::NotifySpotChanged(BlocksSpot& spot) {
    if (onSpotChanged_) onSpotChanged_(spot);
}

// Acts on all spots and leaves resumables_ alone; only SpacePause and SpaceResume maintain that
// list.
void SpaceModule::Pause() {
    for (const auto& spot : spots_) spot->Pause();
}

void SpaceModule::Resume() {
    for (const auto& spot : spots_) spot->Resume();
}

// Unlike Pause, this remembers which spots it stopped, so a spot the script had already paused
// stays paused after SpaceResume. An engine that is already paused makes the call a no-op; a null
// engine does not.
void SpaceModule::SpacePause(const BlocksEngine* engine) {
    if (engine && engine->isPaused()) return;
    // A second pause without a resume between would find the spots already paused and remember
    // none of them. Resuming first lets them be recorded again: with A running and B paused by
    // script, both calls end with just A in the list.
    if (!resumables_.empty()) SpaceResume();
    resumables_.clear();
    for (const auto& spot : spots_)
        if (!spot->isPausing()) {
            resumables_.push_back(spot);
            spot->Pause();
        }
}

void SpaceModule::SpaceResume() {
    // The list is moved out before any spot resumes, so the member is already empty while Resume
    // runs. Spots that have gone since the pause are skipped by the weak pointer.
    const auto resumables = std::move(resumables_);
    resumables_.clear();
    for (const auto& weak : resumables)
        if (auto spot = weak.lock()) spot->Resume();
}

bool SpaceModule::SupportsMaterial(const ISpotModel& spotModel) {
    return dynamic_cast<const IMaterialsSpotModel*>(&spotModel) != nullptr;
}

// try_emplace keeps the first record: a second copy onto the same renderer would otherwise store
// the script's material as the original.
void SpaceModule::StoreOriginalMaterials(const std::vector<engine::Ref<render::Renderer>>& renderers) {
    for (const auto& renderer : renderers)
        if (renderer)
            originalMaterials_.try_emplace(renderer->GetGameObject().GetInstanceID(), renderer->SharedMaterials());
}

void SpaceModule::CopyMaterials(const std::vector<std::vector<std::shared_ptr<render::Material>>>& sourceMaterials,
                                const std::vector<engine::Ref<render::Renderer>>& targetRenderers, int materialId) {
    if (sourceMaterials.empty()) {
        Log::Error("No source renderers found to get materials from.");
        return;
    }
    // Must run before the loop, since SetSharedMaterials replaces the very arrays that are
    // recorded here.
    StoreOriginalMaterials(targetRenderers);
    for (size_t i = 0; i < targetRenderers.size(); ++i) {
        render::Renderer* target = targetRenderers[i].Get();
        if (!target) continue;
        // Sources repeat when there are fewer of them than targets: with 2 sources and 5 targets
        // the order is 0, 1, 0, 1, 0.
        const auto& source = sourceMaterials[i % sourceMaterials.size()];
        if (source.empty()) {
            Log::Error("No source materials found on renderer to get materials from.");
            continue;
        }
        // Each target slot gets its own copy, so a later change to it does not show on the source
        // spot or on other slots. A null source material stays null.
        const auto copy = [](const std::shared_ptr<render::Material>& material) {
            return material ? std::make_shared<render::Material>(*material) : nullptr;
        };
        auto materials = target->SharedMaterials();
        if (materialId < 0) {
            // A source with 2 materials fills a target with 4 slots as 0, 1, 1, 1.
            for (size_t j = 0; j < materials.size(); ++j) materials[j] = copy(source[std::min(j, source.size() - 1)]);
        } else if (materialId < static_cast<int>(materials.size())) {
            materials[static_cast<size_t>(materialId)] = copy(source.front());
        } else {
            // The target has no such slot, so its materials stay as they are.
            continue;
        }
        target->SetSharedMaterials(std::move(materials));
    }
}

// Does nothing for a model without materials or one whose renderer list is null; renderers without
// a record are left as they are.
void SpaceModule::ResetMaterials(ISpotModel& spotModel) {
    auto* materials = dynamic_cast<IMaterialsSpotModel*>(&spotModel);
    if (!materials) return;
    const SpotRendererList renderers = materials->Renderers().Value();
    if (!renderers) return;
    for (const auto& renderer : *renderers) {
        if (!renderer) continue;
        auto recorded = originalMaterials_.find(renderer->GetGameObject().GetInstanceID());
        if (recorded == originalMaterials_.end()) continue;
        // The record is moved out and erased, so the next CopyMaterials on this renderer records
        // its materials afresh.
        renderer->SetSharedMaterials(std::move(recorded->second));
        originalMaterials_.erase(recorded);
    }
}

void SpaceModule::Dispose() {
    // Material changes made by scripts do not outlive the module set.
    for (const auto& spotModel : spotModels_) ResetMaterials(*spotModel);
    originalMaterials_.clear();
    resumables_.clear();
    BlocksAPIBaseModule::Dispose();
}

std::vector<Mapping> SpaceModule::Register() {
    // The script gets the same Space object that spaceAPI() returns, so native code and scripts
    // see one isPausing state.
    return {ClassMap{"Space", spotsAPIInstance_}, ClassMap{"AttachType", std::make_shared<AttachTypeObject>()}};
}

// Calls the module even when the flag already has this value, so it also brings back in line spots
// that were paused or resumed one by one.
void SpaceAPI::SetPausing(bool pausing) {
    isPausing_ = pausing;
    pausing ? space_->Pause() : space_->Resume();
}

void SpaceAPI::Reset() {
    // With no space model the command is skipped, but the flag and the spots are still reset.
    if (auto* model = space_->blocksController().spaceModel()) model->Reset().Execute();
    isPausing_ = false;
    space_->Resume();
}

std::vector<std::pair<std::string, HostFunction>> SpaceAPI::Members() {
    SpaceModule* space = space_;
    // The returned handlers hold the module by raw pointer and must not be called after it is
    // gone. They return true when the name was found and false otherwise.
    const auto showOrHide = [space](bool show) {
        return [space, show](HostCall& call) {
            auto spot = space->GetSpotByName(call.String(0));
            if (spot) show ? spot->Show() : spot->Hide();
            call.Return(spot != nullptr);
        };
    };
    // The media spot kinds have objects of their own; a spot of another kind gives null.
    const auto ofKind = [space](const char* type) {
        return [space, type](HostCall& call) {
            // The name is resolved first and the kind checked after, so a video spot hidden behind
            // an earlier text spot of the same name gives null.
            auto spot = space->GetSpotByName(call.String(0));
            call.ReturnObject(spot && spot->type() == type ? spot : nullptr);
        };
    };
    return {
        {"getSpot", [space](HostCall& call) { call.ReturnObject(space->GetSpotByName(call.String(0))); }},
        {"getSpotById", [space](HostCall& call) { call.ReturnObject(space->GetSpot(call.String(0))); }},
        {"show", showOrHide(true)},
        {"hide", showOrHide(false)},
        {"reset", [this](HostCall&) { Reset(); }},
        {"pause", [this](HostCall&) { SetPausing(true); }},
        {"resume", [this](HostCall&) { SetPausing(false); }},
        {"GetText3DSpot", ofKind("Text3DSpot")},
        {"GetVideoSpot", ofKind("VideoSpot")},
        {"GetHoloPresenterSpot", ofKind("HoloPresenterSpot")},
    };
}

std::vector<IBlocksAPIObject::Property> SpaceAPI::Properties() {
    SpaceModule* space = space_;
    const auto spots = [space] {
        // Builds a new vector because the list of BlocksSpot pointers has to be converted to
        // pointers to the base interface.
        std::vector<std::shared_ptr<IBlocksAPIObject>> all(space->spots().begin(), space->spots().end());
        return all;
    };
    return {
        {"spotIds", [space](HostCall& call) { call.Return(space->spotIds()); }, {}},
        {"spotNames", [space](HostCall& call) { call.Return(space->spotNames()); }, {}},
        {"spots", [spots](HostCall& call) { call.ReturnObjects(spots()); }, {}},
        {"camera",
         [space](HostCall& call) { call.ReturnObject(std::make_shared<BlocksCamera>(space->blocksController()), true); },
         {}},
        {"isPausing", [this](HostCall& call) { call.Return(isPausing_); },
         [this](HostCall& call) {
             const ScriptValue value = call.Value(0);
             // A number counts as true unless it is 0, and values of other types count as false: 2
             // pauses, while the string "true" resumes.
             SetPausing(value.is_boolean() ? value.get<bool>() : (value.is_number() && value.get<double>() != 0.0));
         }},
    };
}

std::vector<IBlocksAPIObject::Property> PoseProperties(std::function<engine::Ref<engine::Transform>()> transformOf) {
    // Wraps a function of the transform into a getter. The transform is asked for inside the
    // getter, so a pose is never cached and a transform that disappears later reads as null.
    const auto read = [transformOf](auto value) {
        return [transformOf, value](HostCall& call) {
            auto transform = transformOf();
            if (!transform) {
                call.Return(nullptr);
                return;
            }
            call.Return(value(*transform));
        };
    };
    return {
        {"position", read([](const engine::Transform& t) { return ToScript(t.Position()); }), {}},
        {"rotation", read([](const engine::Transform& t) { return ToScript(t.Rotation()); }), {}},
        {"rotationEuler", read([](const engine::Transform& t) { return ToScript(t.EulerAngles()); }), {}},
        {"forward", read([](const engine::Transform& t) { return ToScript(glm::normalize(t.Forward())); }), {}},
        {"up", read([](const engine::Transform& t) { return ToScript(glm::normalize(t.Up())); }), {}},
        {"right", read([](const engine::Transform& t) { return ToScript(glm::normalize(t.Right())); }), {}},
    };
}

std::vector<IBlocksAPIObject::Property> BlocksCamera::Properties() {
    IBlocksController* controller = controller_;
    return PoseProperties([controller] {
        // The controller may have no player camera; the empty reference then makes every pose
        // property read null.
        auto* camera = controller->playerCamera();
        return camera ? camera->transform() : engine::Ref<engine::Transform>();
    });
}

}  // namespace korvan::blocks
