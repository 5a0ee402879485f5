#pragma once
// The space's side of scripting: one set of modules shared by all scripts of the space, one engine
// per code spot, and the scripts' timers. Rebuilds them when the space is loaded (active and not a
// preview) and when it is reset, routes clicks to the scripts, pauses them with the space, and
// keeps track of the engine module code runs for. One per space, in the space's container; main
// thread only.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "blocks/BlocksEngine.h"
#include "blocks/BlocksSpotAttachmentManager.h"
#include "blocks/IBlocksController.h"
#include "platform/di/Inject.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan {
class ISpaceInputModel;
class BlocksCodeSpotModel;
}  // namespace korvan

namespace korvan::blocks {

// Makes one module of a space's set; the controller keeps them in the order given.
using ModuleFactory = std::function<std::shared_ptr<BlocksAPIBaseModule>(IBlocksController&)>;

// The modules of the scripting core in their publishing order.
std::vector<ModuleFactory> DefaultModules();

class BlocksController final : public IBlocksController, public IBlocksDebugTools, public IDisposable {
public:
    struct Options {
        std::vector<ModuleFactory> modules = DefaultModules();
        std::function<double()> scriptClock;  // the run time-out's clock; empty: real time
        bool forceLoad = false;               // build at once instead of waiting for an active space
    };
    using Inject = di::Inject<SpaceModel, di::Optional<ISpaceInputModel>, di::Optional<IPlayerCamera>>;
    using Interfaces = di::Interfaces<IBlocksController, IBlocksDebugTools, IDisposable>;

    BlocksController(std::shared_ptr<SpaceModel> space, std::shared_ptr<ISpaceInputModel> input,
                     std::shared_ptr<IPlayerCamera> camera);
    BlocksController(std::shared_ptr<SpaceModel> space, std::shared_ptr<ISpaceInputModel> input,
                     std::shared_ptr<IPlayerCamera> camera, Options options);
    ~BlocksController() override;

    BlocksModuleManager& blocksModuleManager() override { return moduleManager_; }
    BlocksEngine* currentEngineContext() const override { return current_; }
    const std::vector<std::shared_ptr<BlocksAPIBaseModule>>& modules() const override { return modules_; }
    const rx::ReactiveCommand<>& Reset() const override { return reset_; }
    const rx::Subject<BlocksSpot*>& OnSpotMoved() const override { return spotMoved_; }
    BlocksSpotAttachmentManager& blocksSpotAttachmentManager() override { return attachments_; }
    IPlayerCamera* playerCamera() const override { return camera_.get(); }
    ISpaceInputModel* spaceInputModel() const override { return input_.get(); }
    BlocksEngine* FindReference(const Guid& codeSpotUuid) override;
    void HintCodespotDependency(const Guid& codeSpotUuid) override;
    SpaceModel* spaceModel() const override { return space_.get(); }
    void ResetAllConstraints() override;
    ScriptValue InvokeJSWithContext(BlocksEngine* engine, const std::string& name,
                                    const std::vector<ScriptValue>& parameters) override;
    bool InvokeWithContext(BlocksEngine* engine, const std::function<void()>& action) override;
    void SetEngineContext(BlocksEngine* engine) override { current_ = engine; }
    std::function<double()> scriptClock() const override { return options_.scriptClock; }

    void SetDebugCodeOverrideAndResetSpace(const Guid& codeSpotUuid, const std::string& code) override;

    // The engines in the order of their Init.
    std::vector<BlocksEngine*> engines() const;
    void Dispose() override;

private:
    void Rebuild(bool isReset);
    void Clear();
    void CreateModules();
    void CreateAndInitialiseEngine(const Guid& codeSpotUuid);
    void Pause(bool paused);

    std::shared_ptr<SpaceModel> space_;
    std::shared_ptr<ISpaceInputModel> input_;
    std::shared_ptr<IPlayerCamera> camera_;
    Options options_;
    BlocksModuleManager moduleManager_;
    BlocksSpotAttachmentManager attachments_;
    rx::ReactiveCommand<> reset_;
    rx::Subject<BlocksSpot*> spotMoved_;
    std::vector<std::shared_ptr<BlocksAPIBaseModule>> modules_;
    std::vector<std::unique_ptr<BlocksEngine>> engines_;
    std::unordered_map<Guid, std::shared_ptr<ISpotModel>> spotLookup_;
    std::vector<std::shared_ptr<ISpotModel>> spotOrder_;
    std::vector<std::shared_ptr<BlocksCodeSpotModel>> codeSpots_;
    std::vector<BlocksEngine*> dependencySolverStack_;
    std::unordered_map<Guid, std::string> codeOverrides_;
    BlocksEngine* current_ = nullptr;
    bool paused_ = false;
    CompositeDisposable disposables_;
    CompositeDisposable spaceEvents_;
    CompositeDisposable loadWatch_;
};

}  // namespace korvan::blocks
