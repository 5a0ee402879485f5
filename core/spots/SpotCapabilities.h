#pragma once
// Capabilities that spot types add to their models; callers test for them and skip spots that
// lack them. (Those whose members need the render, media or editor layers join with them.)

#include <any>
#include <memory>

#include "core/spots/SpotProfilerStats.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan {

class AnimationsBasedSpotState;

// A scale gesture: the state the spot's GetScaleState answered when it began (its type is the
// spot type's: a height, a size, ...) and the factor since then.
struct SpotUpdateScaleArgs {
    std::any StartState;
    float Scale = 1.0f;
};

// The spot can be clicked; HasClickAction is set when a click action is wired.
class IClickableSpotModel {
public:
    virtual ~IClickableSpotModel() = default;
    virtual const rx::ReactiveCommand<>& Click() const = 0;
    virtual const rx::ReactiveProperty<bool>& HasClickAction() const = 0;
};

// Returns to the state right after loading.
class IResettableSpotModel {
public:
    virtual ~IResettableSpotModel() = default;
    virtual const rx::ReactiveCommand<>& Reset() const = 0;
};

// Stops and continues time-based content.
class IPausableSpotModel {
public:
    virtual ~IPausableSpotModel() = default;
    virtual const rx::ReactiveCommand<>& Pause() const = 0;
    virtual const rx::ReactiveCommand<>& Resume() const = 0;
};

// Jumps to a point of time-based content, given as a fraction 0 to 1.
class ISetTimeBasedSpotModel {
public:
    virtual ~ISetTimeBasedSpotModel() = default;
    virtual const rx::ReactiveCommand<float>& SetTime() const = 0;
};

// The content plays sound.
class IMediaBasedSpotModel {
public:
    virtual ~IMediaBasedSpotModel() = default;
    virtual const rx::ReactiveProperty<bool>& HasAudio() const = 0;
};

// Adds the spot's renderer and material counts to the totals it is executed with (none is ignored).
class IProfilableSpotModel {
public:
    virtual ~IProfilableSpotModel() = default;
    virtual const rx::ReactiveCommand<std::shared_ptr<SpotProfilerStats>>& GetProfilerStats() const = 0;
};

// The content's animation state travels with the spot and scripts take part in it: AnimationUpdate
// runs after a state was captured, so that listeners add their part before it is sent, and
// AnimationSet after a received state was applied, so that they apply theirs.
class IBlocksAnimationSpotModel {
public:
    virtual ~IBlocksAnimationSpotModel() = default;
    virtual const rx::ReactiveCommand<std::shared_ptr<AnimationsBasedSpotState>>& AnimationUpdate() const = 0;
    virtual const rx::ReactiveCommand<std::shared_ptr<AnimationsBasedSpotState>>& AnimationSet() const = 0;
};

// Marks spot types that orient themselves: the editor offers no rotation for them.
class IAutoRotateSpotModel {
public:
    virtual ~IAutoRotateSpotModel() = default;
};

}  // namespace korvan
