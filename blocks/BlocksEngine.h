#pragma once
// The engine that runs the script of one code spot: one interpreter and one shared script state
// per engine, the space's modules, timers and host shared by all. Made by the space's Blocks
// controller, which runs its Init right after construction. Main thread only; the engine must be
// disposed (Dispose) before it is destroyed.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "blocks/BlocksCode.h"
#include "blocks/BlocksEvents.h"
#include "blocks/BlocksState.h"
#include "blocks/BlocksTimers.h"
#include "blocks/IBlocksController.h"
#include "blocks/Interpreter.h"
#include "blocks/api/Mappings.h"
#include "platform/engine/Guid.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan {
class ISpotModel;
class BlocksSpotState;
}  // namespace korvan

namespace korvan::blocks {

class EventModule;
class TriggerManager;

// Collision data of a collision event: the other spot (none for the floor) and whether the
// collider is a trigger.
struct CollisionData {
    ISpotModel* other = nullptr;
    bool isTrigger = false;
};

class BlocksEngine {
public:
    static constexpr const char* apiVersion = "1.5.0";
    static constexpr int kMaxTimers = 20;
    static constexpr double kRunTimeoutSeconds = 4.0;
    // The statement budget of a run, counted by the interpreter in bytecode instructions.
    static constexpr int64_t kRunInstructionBudget = 25000;

    // Reads the script; malformed JSON fails with std::invalid_argument. Loads the modules and
    // subscribes the per-frame work; does not run Init.
    BlocksEngine(std::shared_ptr<ISpotModel> owner, IPlayerCamera* playerCamera, SpaceModel* spaceModel,
                 std::vector<std::shared_ptr<ISpotModel>> spots, std::string_view blocksCodeJSON,
                 IBlocksController& blocksController);
    ~BlocksEngine();
    BlocksEngine(const BlocksEngine&) = delete;
    BlocksEngine& operator=(const BlocksEngine&) = delete;

    // Application errors (limits, host failures) are raised as BlocksException; script errors are
    // recorded and logged, and the run ends there.
    void Run(BlocksEvents event, ISpotModel* spot = nullptr, const CollisionData* collision = nullptr);
    void OnAllCodeSpotsLoaded() { Run(BlocksEvents::Init); }
    bool HasEvent(BlocksEvents event) const { return handlers_.count(event) > 0; }
    void OnSpacePaused();
    void OnSpaceResumed();
    void ResetConstraints();

    ScriptValue Evaluate(std::string_view code);
    void SetValue(std::string_view name, const ScriptValue& value);
    ScriptValue Invoke(std::string_view function, const std::vector<ScriptValue>& arguments = {});
    // Executes `code` now as a run of this engine.
    void AddLocalCall(std::string_view code) { ExecuteScript(code); }
    // Queues a call for the other members of the group: a call of a global function with literal or
    // JSON arguments, such as `f(1, "a")`; other texts fail with std::invalid_argument.
    void AddRemoteCall(std::string_view call);
    const std::deque<std::string>& remoteCalls() const { return remoteCalls_; }

    std::shared_ptr<BlocksSpotState> GetState();
    void SetState(const BlocksSpotState& state);
    void Dispose();

    void ExecuteScript(std::string_view code, bool mayDeclareHandlers = false);
    // Records and logs an error of work done for this engine outside a run (per-frame work, an
    // answer's callback), with the last executed text as its code.
    void ReportError(const std::exception_ptr& error);

    template <class T>
    T* GetModule() const;

    const std::string& codeSpotName() const { return codeSpotName_; }
    const Guid& codeSpotId() const { return codeSpotId_; }
    bool isPaused() const { return isPaused_; }
    IBlocksController& blocksController() const { return *controller_; }
    Interpreter* interpreter() const { return interpreter_.get(); }
    const BlocksState& state() const { return state_; }
    const std::string& lastKnownExecutedCode() const { return lastKnownExecutedCode_; }
    ISpotModel* owner() const { return owner_.get(); }
    // The timed-event triggers of this engine's scripts, checked every frame.
    TriggerManager& triggerManager() const { return *triggerManager_; }

private:
    void LoadModules();
    void RebuildHandlerTable();
    void ExecuteCustomEventHandlers(BlocksEvents event, ISpotModel* spot);
    void RemoveUnusedEventHandlers();
    // Script and parser errors are recorded; anything else is raised as an application error.
    void HandleException(const std::exception_ptr& error, std::string_view code);
    void FrameWork();
    // Runs `call` on behalf of this engine as a received call; refuses other texts.
    void RunReceivedCall(const std::string& call);

    std::shared_ptr<ISpotModel> owner_;
    IPlayerCamera* playerCamera_;
    SpaceModel* spaceModel_;
    std::vector<std::shared_ptr<ISpotModel>> spots_;
    IBlocksController* controller_;
    std::string codeSpotName_;
    Guid codeSpotId_;
    std::optional<BlocksCode> code_;
    BlocksIntervalCallsConstraint constraint_;
    std::unique_ptr<Interpreter> interpreter_;
    BlocksState state_;
    BlocksStateManager stateManager_;
    std::unique_ptr<TriggerManager> triggerManager_;
    std::deque<std::string> remoteCalls_;
    std::map<BlocksEvents, std::vector<EventHandlerMap>> handlers_;
    bool isPaused_ = false;
    bool disposed_ = false;
    std::string lastKnownExecutedCode_;
    EventModule* eventModule_ = nullptr;
    std::optional<std::string> watchedState_;
    CompositeDisposable lifetime_;
    CompositeDisposable frame_;
};

template <class T>
T* BlocksEngine::GetModule() const {
    for (const auto& module : controller_->modules())
        if (auto* found = dynamic_cast<T*>(module.get())) return found;
    return nullptr;
}

// The call a received text stands for: a global function name and its arguments, or none when
// the text is anything but a call of a global function with literal or JSON arguments.
struct RemoteCall {
    std::string function;
    std::vector<ScriptValue> arguments;
    static std::optional<RemoteCall> Parse(std::string_view text);
};

}  // namespace korvan::blocks
