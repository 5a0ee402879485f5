#pragma once
// The view that script modules, engines and timers have of the space's Blocks controller. It
// offers no way to replace a script: that belongs to debug tooling (IBlocksDebugTools).

#include <functional>
#include <memory>
#include <vector>

#include "blocks/ScriptValue.h"
#include "platform/engine/Guid.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/Subject.h"

namespace korvan {
class SpaceModel;
class IPlayerCamera;
class ISpaceInputModel;
}  // namespace korvan

namespace korvan::blocks {

class BlocksAPIBaseModule;
class BlocksEngine;
class BlocksModuleManager;
class BlocksSpot;
class BlocksSpotAttachmentManager;

class IBlocksController {
public:
    virtual ~IBlocksController() = default;
    virtual BlocksModuleManager& blocksModuleManager() = 0;
    // The engine on whose behalf module code runs; none outside script runs.
    virtual BlocksEngine* currentEngineContext() const = 0;
    virtual const std::vector<std::shared_ptr<BlocksAPIBaseModule>>& modules() const = 0;
    // Executed when the scripts are rebuilt because the space was reset.
    virtual const rx::ReactiveCommand<>& Reset() const = 0;
    // Raised when a script moved, turned or resized a spot, or a synchronised pose started to
    // drive it; the Physics module listens.
    virtual const rx::Subject<BlocksSpot*>& OnSpotMoved() const = 0;
    void SpotMoved(BlocksSpot& spot) const {
        if (OnSpotMoved().HasObservers()) OnSpotMoved().OnNext(&spot);
    }
    // The space's one attachment manager, updated every frame after all other per-frame work.
    virtual BlocksSpotAttachmentManager& blocksSpotAttachmentManager() = 0;
    virtual IPlayerCamera* playerCamera() const = 0;
    // Where the user's clicks and drags of spots arrive; none without input.
    virtual ISpaceInputModel* spaceInputModel() const = 0;
    // The engine of that code spot, or none.
    virtual BlocksEngine* FindReference(const Guid& codeSpotUuid) = 0;
    // Makes sure the engine of that code spot exists and ran its Init; fails with a
    // BlocksException on a circular reference.
    virtual void HintCodespotDependency(const Guid& codeSpotUuid) = 0;
    virtual SpaceModel* spaceModel() const = 0;
    virtual void ResetAllConstraints() = 0;
    // Calls a global script function of `engine` with it as the current engine; none without an
    // engine or a name. The previous engine is current again afterwards, also on error.
    virtual ScriptValue InvokeJSWithContext(BlocksEngine* engine, const std::string& name,
                                            const std::vector<ScriptValue>& parameters) = 0;
    // Runs `action` on behalf of `engine`; false without an engine or an action.
    virtual bool InvokeWithContext(BlocksEngine* engine, const std::function<void()>& action) = 0;
    virtual void SetEngineContext(BlocksEngine* engine) = 0;
    // The clock of the scripts' run time-out, in seconds; empty: the main thread's real time.
    virtual std::function<double()> scriptClock() const = 0;
};

// What debug tooling (an editor, a debugging overlay) may do beside the scripts; never handed to
// script modules.
class IBlocksDebugTools {
public:
    virtual ~IBlocksDebugTools() = default;
    // Uses `code` as the script of that code spot from now on and resets the space.
    virtual void SetDebugCodeOverrideAndResetSpace(const Guid& codeSpotUuid, const std::string& code) = 0;
};

}  // namespace korvan::blocks
