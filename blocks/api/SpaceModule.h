#pragma once
// The Space module: the spots of the space as script objects, found by name or id, the `Space`
// and `AttachType` globals, the camera object, and the pause of scripted movement. One per module
// set of a space, shared by all its engines. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "blocks/api/BlocksAPIBaseModule.h"
#include "blocks/api/documentation/Documentation.h"
#include "platform/engine/Guid.h"

namespace korvan {
class ISpotModel;
class SpaceModel;
}  // namespace korvan
namespace korvan::render {
class Material;
class Renderer;
}  // namespace korvan::render
namespace korvan::engine {
class Transform;
template <typename T>
class Ref;
}

namespace korvan::blocks {

class BlocksSpot;
class SpaceAPI;

// How an attached spot follows the rotation of what it follows.
enum class AttachType : int { Normal = 0, KeepYUp = 1, NoRotation = 2 };

class SpaceModule final : public BlocksAPIBaseModule {
public:
    // Makes a spot's physics, animation or interaction object; none: the spot has none.
    using SpotObjectFactory =
        std::function<std::shared_ptr<IBlocksAPIObject>(SpaceModule&, BlocksSpot&, ISpotModel&)>;
    struct Factories {
        SpotObjectFactory physics, animation, interaction;
    };
    using OnSpotChanged = std::function<void(BlocksSpot&)>;

    SpaceModule(IBlocksController& controller, std::vector<std::shared_ptr<ISpotModel>> spots,
                Factories factories = {}, OnSpotChanged onSpotChanged = {});
    // The spots of the controller's space, in their order.
    explicit SpaceModule(IBlocksController& controller);
    ~SpaceModule() override;

    static docs::BDModule GetDocumentation();
    std::vector<Mapping> Register() override;
    void Dispose() override;

    // Makes and appends a script object per spot; the first spot with a name or id wins lookups.
    void AddSpots(const std::vector<std::shared_ptr<ISpotModel>>& spotModels);

    // By id text (any Guid form) or Guid; none when no spot has it.
    std::shared_ptr<BlocksSpot> GetSpot(const std::string& uuid) const;
    std::shared_ptr<BlocksSpot> GetSpot(const Guid& id) const;
    // Exact name first, then ignoring case; none when no spot has the name.
    std::shared_ptr<BlocksSpot> GetSpotByName(const std::string& name) const;
    // The script object of a spot model, or none.
    std::shared_ptr<BlocksSpot> GetSpot(const ISpotModel& spotModel) const;
    // Script text that evaluates to the spot.
    static std::string GetSpotAsCall(const BlocksSpot& spot);

    std::shared_ptr<IBlocksAPIObject> CreateSpotPhysics(BlocksSpot& spot, ISpotModel& spotModel);
    std::shared_ptr<IBlocksAPIObject> CreateSpotAnimation(BlocksSpot& spot, ISpotModel& spotModel);
    std::shared_ptr<IBlocksAPIObject> CreateSpotInteraction(BlocksSpot& spot, ISpotModel& spotModel);
    void NotifySpotChanged(BlocksSpot& spot);

    // Whether scripts can change the spot's materials (its model offers them).
    static bool SupportsMaterial(const ISpotModel& spotModel);
    // Materials bookkeeping of the script materials: the shared materials of each renderer's
    // scene object before its first change by a script (the first record stays), copies of
    // source materials onto targets, and putting the recorded ones back.
    void StoreOriginalMaterials(const std::vector<engine::Ref<render::Renderer>>& renderers);
    // Target i takes source array i modulo their count. `materialId` below 0: every slot, from the
    // source's slot of the same index (its last beyond its end); otherwise that slot only, from the
    // source's first material.
    void CopyMaterials(const std::vector<std::vector<std::shared_ptr<render::Material>>>& sourceMaterials,
                       const std::vector<engine::Ref<render::Renderer>>& targetRenderers, int materialId);
    void ResetMaterials(ISpotModel& spotModel);

    // Scripted movement of every spot (Space.pause, resume, isPausing).
    void Pause();
    void Resume();
    // The space's own pause, called for every engine: pauses the spots that are not paused and
    // remembers them; the space's resume resumes those only.
    void SpacePause(const BlocksEngine* engine);
    void SpaceResume();

    const std::vector<std::shared_ptr<BlocksSpot>>& spots() const { return spots_; }
    const std::vector<std::string>& spotNames() const { return spotNames_; }
    const std::vector<std::string>& spotIds() const { return spotIds_; }
    SpaceAPI& spaceAPI() const { return *spotsAPIInstance_; }

private:
    // The script object of the spot's kind (media, question, avatar, code, 3D text or plain).
    std::shared_ptr<BlocksSpot> MakeSpotObject(const std::shared_ptr<ISpotModel>& model);

    std::vector<std::shared_ptr<ISpotModel>> spotModels_;
    std::vector<std::shared_ptr<BlocksSpot>> spots_;
    std::vector<std::string> spotNames_;
    std::vector<std::string> spotIds_;
    std::unordered_map<const ISpotModel*, std::weak_ptr<BlocksSpot>> spotModelLookup_;
    std::unordered_map<std::string, size_t> spotsLookup_;
    std::unordered_map<std::string, size_t> spotsLookupIgnoreCase_;  // keys in lower case
    std::unordered_map<Guid, size_t> spotsIdLookup_;
    Factories factories_;
    OnSpotChanged onSpotChanged_;
    std::vector<std::weak_ptr<BlocksSpot>> resumables_;
    // By the instance id of a renderer's scene object.
    std::unordered_map<int, std::vector<std::shared_ptr<render::Material>>> originalMaterials_;
    std::shared_ptr<SpaceAPI> spotsAPIInstance_;
};

// The `Space` global.
class SpaceAPI final : public BlocksAPIBaseObject {
public:
    SpaceAPI(BlocksAPIBaseModule& module, SpaceModule& space) : BlocksAPIBaseObject(module), space_(&space) {}
    std::vector<std::pair<std::string, HostFunction>> Members() override;
    std::vector<Property> Properties() override;
    std::string ToString() override { return "Space"; }

    bool isPausing() const { return isPausing_; }
    void SetPausing(bool pausing);
    // The space's Reset command, then isPausing false and every spot resumed.
    void Reset();

private:
    SpaceModule* space_;
    bool isPausing_ = false;
};

// The read-only pose properties of a script object that follows a transform (position, rotation,
// rotationEuler, forward, up, right), read at every access; each reads null while `transformOf`
// gives none.
std::vector<IBlocksAPIObject::Property> PoseProperties(std::function<engine::Ref<engine::Transform>()> transformOf);

// `Camera`: the player camera's pose, read at every access.
class BlocksCamera final : public IBlocksAPIObject {
public:
    explicit BlocksCamera(IBlocksController& controller) : controller_(&controller) {}
    std::vector<std::pair<std::string, HostFunction>> Members() override { return {}; }
    std::vector<Property> Properties() override;
    std::string ToString() override { return "Camera"; }

private:
    IBlocksController* controller_;
};

}  // namespace korvan::blocks
