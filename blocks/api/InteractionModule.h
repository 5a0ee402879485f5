#pragma once
// The Interaction module: a spot's `interaction` (SpotInteraction) hears clicks and drags of the
// spot from the space input model, can make a dragged spot follow the interactor and keep its
// velocity when released, and offers snapping (`interaction.snapping`): each physics step a
// spot's position is compared with snap positions and a grid, and touching a target spot raises
// onSnapping too. The handler decides what to do: the module never moves a spot when snapping.
// One per module set of a space; main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "blocks/BlocksAction.h"
#include "blocks/api/BlocksAPIBaseModule.h"
#include "blocks/api/BlocksSpot.h"
#include "blocks/api/documentation/Documentation.h"
#include "platform/engine/Math.h"

namespace korvan {
class ISpotModel;
class ISpaceInputModel;
class ISpaceInteractor;
}  // namespace korvan

namespace korvan::blocks {

class InteractionModule;
class SpaceModule;

// An interactor of an event: its values are read from its transform when asked.
class Interactor final : public IBlocksAPIObject, public IBlocksInteractor {
public:
    explicit Interactor(std::shared_ptr<ISpaceInteractor> interactor) : interactor_(std::move(interactor)) {}
    std::vector<std::pair<std::string, HostFunction>> Members() override { return {}; }
    std::vector<Property> Properties() override;
    std::string ToString() override { return "Interactor"; }
    engine::Ref<engine::Transform> interactorTransform() const override;

private:
    std::shared_ptr<ISpaceInteractor> interactor_;
};

// The grid interval per axis; an absent axis is not snapped.
struct SizeType {
    std::optional<float> x, y, z;
};

// The snapping object of one spot.
class SnappingFunc final : public BlocksAPIBaseObject {
public:
    static constexpr float defaultDistance = 0.1f;
    SnappingFunc(InteractionModule& module, BlocksSpot& spot);
    std::vector<std::pair<std::string, HostFunction>> Members() override;
    std::vector<Property> Properties() override;
    std::string ToString() override { return "SnappingFunc"; }

    bool enabled() const { return isEnabled_; }
    void SetEnabled(bool enabled);
    void SetPositions(std::vector<Vector3> positions, float distance);
    void SetSpots(const std::vector<std::shared_ptr<BlocksSpot>>& targets);
    void RemoveSpot(const BlocksSpot& target);
    bool HasTarget(const BlocksSpot& target) const;
    bool HasTargets() const { return !snapTargets_.empty(); }
    void SetGridSize(std::optional<float> x, std::optional<float> y, std::optional<float> z);
    // The spots of the space whose snapping targets this one; none when there is none.
    std::optional<std::vector<std::shared_ptr<BlocksSpot>>> TargetOf() const;
    void Reset();

    // Runs the handler of every engine with (target spot or none, target position).
    void InvokeSnapping(BlocksSpot* target, const Vector3& position);
    // Once per physics step while enabled: snap positions first, then the grid.
    void ProcessSnappingUpdate();

    BlocksEngineAction<std::shared_ptr<IBlocksAPIObject>>& onSnappingEvent() { return onSnapping_; }

private:
    InteractionModule& interaction() const;

    BlocksSpot* spot_;
    int snappingBehaviour_ = 0;
    bool isEnabled_ = false;
    BlocksEngineAction<std::shared_ptr<IBlocksAPIObject>> onSnapping_;
    std::optional<SizeType> gridSize_;
    std::vector<std::weak_ptr<BlocksSpot>> snapTargets_;
    std::optional<std::vector<Vector3>> snapPositions_;
    float snapPositionsDistance_ = 0.0f;
    Vector3 previousPosition_{0.0f};
    bool wasSnappingOnPosition_ = false;
};

class SpotInteraction final : public BlocksAPIBaseObject {
public:
    SpotInteraction(InteractionModule& module, BlocksSpot& spot, ISpotModel& spotModel);
    std::vector<std::pair<std::string, HostFunction>> Members() override;
    std::vector<Property> Properties() override;
    std::string ToString() override { return "SpotInteraction"; }
    void Dispose() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    void SetAttachToInteractor(bool attach);
    void SetAttachType(int attachType);
    bool isSelected() const { return isSelected_; }
    bool HasSnapping() const { return activeSnapping_ != nullptr; }
    // Made on first use.
    SnappingFunc& snapping();
    SnappingFunc* snappingIfAny() const { return activeSnapping_.get(); }
    void Reset();

private:
    void Subscribe(ISpaceInputModel& input);
    bool Matches(const Guid& uuid) const;

    BlocksSpot* spot_;
    ISpotModel* spotModel_;
    bool isSelected_ = false;
    std::shared_ptr<ISpaceInteractor> selector_;
    std::shared_ptr<SnappingFunc> activeSnapping_;
    bool attachToInteractor_ = false;
    bool enabled_ = true;
    int attachType_ = 0;
    bool keepVelocity_ = true;
    bool keepAngularVelocity_ = true;
    std::unique_ptr<BlocksEngineAction<std::shared_ptr<IBlocksAPIObject>>> onStartEvent_, onEndEvent_, onClickEvent_;
};

class InteractionModule final : public BlocksAPIBaseModule {
public:
    explicit InteractionModule(IBlocksController& controller);
    static docs::BDModule GetDocumentation();
    std::vector<Mapping> Register() override;
    // The controller's Interaction module, or none.
    static InteractionModule* Of(const IBlocksController& controller) {
        return FindModule<InteractionModule>(controller);
    }

    std::shared_ptr<SpotInteraction> CreateSpotInteraction(SpaceModule& space, BlocksSpot& spot, ISpotModel& spotModel);
    // For (a, b) and then (b, a): a's snapping, when enabled and targeting b, hears of b.
    void InvokeSnappingEvents(BlocksSpot& a, BlocksSpot& b);
    void InvokeSnappingEvent(BlocksSpot& spot, BlocksSpot& target);
    // Whether some spot's snapping targets `spot`; and taking it out of every such target set.
    bool IsSnappingTarget(const BlocksSpot& spot) const;
    void RemoveSnappingTarget(const BlocksSpot& spot);

    SpaceModule* spaceModule() const { return spaceModule_; }
    ISpaceInputModel* spaceInputModel() const { return spaceInputModel_; }

private:
    SpaceModule* spaceModule_ = nullptr;
    ISpaceInputModel* spaceInputModel_ = nullptr;
    std::shared_ptr<IBlocksAPIObject> interactionAPIInstance_;
};

}  // namespace korvan::blocks
