/*
 * Runs the scripts of one code spot in an interpreter of its own. The constructor reads the code,
 * sets the limits and loads the mappings of the shared modules. Run then executes the texts and
 * handler functions of an event, while FrameWork runs the triggers and turns a changed global
 * named state into StateChanged runs. GetState and SetState exchange that state and queued calls
 * with other members. Errors in event texts go through HandleException, which logs script errors
 * and throws the rest as BlocksException. The controller must outlive the engine, since Dispose
 * still calls it.
 */
#include "blocks/BlocksEngine.h"

#include <cctype>

#include "blocks/BlocksException.h"
#include "blocks/TriggerManager.h"
#include "blocks/api/BlocksAPIBaseModule.h"
#include "blocks/api/Modules.h"
#include "blocks/api/StringExtensions.h"
#include "core/spots/ISpotModel.h"
#include "platform/engine/Log.h"
#include "platform/rx/FrameScheduler.h"
#include "spots/code/BlocksSpotState.h"

namespace korvan::blocks {

namespace {
std::string UppercaseFirst(std::string name) {
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}
std::string LowercaseFirst(std::string name) {
    if (!name.empty()) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return name;
}
// Accepts a1 and $x but not 1a or a.b, so a remote call can name a global function but not a
// member path.
bool IsIdentifier(std::string_view name) {
    if (name.empty()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!(std::isalpha(c) || c == '_' || c == '$' || (i > 0 && std::isdigit(c)))) return false;
    }
    return true;
}
// Members under their name and under the name with the first letter in the other case.
std::vector<std::pair<std::string, HostFunction>> WithBothCases(std::vector<std::pair<std::string, HostFunction>> members) {
    std::vector<std::pair<std::string, HostFunction>> all;
    for (auto& [name, function] : members) {
        // Only the first letter changes: random is also published as Random, and Random as random.
        // A name that starts with neither case, such as _x, is added once.
        const std::string other = name.empty() || std::isupper(static_cast<unsigned char>(name[0]))
                                      ? LowercaseFirst(name)
                                      : UppercaseFirst(name);
        // Copies the function here because the next line moves it away.
        if (other != name) all.emplace_back(other, function);
        all.emplace_back(std::move(name), std::move(function));
    }
    return all;
}
}  // namespace

// Splits a call text into a function name and JSON arguments without running it. Surrounding
// blanks and closing semicolons are dropped, so " add(1, 2); " gives add with the arguments 1 and
// 2. Variables and nested calls are not JSON and give none.
std::optional<RemoteCall> RemoteCall::Parse(std::string_view text) {
    const auto trim = [](std::string_view s) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
        while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.back())) || s.back() == ';')) s.remove_suffix(1);
        return s;
    };
    text = trim(text);
    const size_t open = text.find('(');
    if (open == std::string_view::npos || text.empty() || text.back() != ')') return std::nullopt;
    const std::string_view name = trim(text.substr(0, open));
    if (!IsIdentifier(name)) return std::nullopt;
    // Drops the outer brackets and reads the rest as an array. For f(1) the size is 4 and open is
    // 1, so one character from position 2 is taken and the list is [1]. f() gives an empty array,
    // and "f(1) + g(2)" fails because "[1) + g(2]" is not JSON.
    const std::string list = "[" + std::string(text.substr(open + 1, text.size() - open - 2)) + "]";
    // Parsing without exceptions reports bad text as a discarded value.
    auto arguments = ScriptValue::parse(list, nullptr, false);
    if (arguments.is_discarded() || !arguments.is_array()) return std::nullopt;
    RemoteCall call;
    call.function = std::string(name);
    for (auto& argument : arguments) call.arguments.push_back(std::move(argument));
    return call;
}

BlocksEngine::BlocksEngine(std::shared_ptr<ISpotModel> owner, IPlayerCamera* playerCamera, SpaceModel* spaceModel,
                           std::vector<std::shared_ptr<ISpotModel>> spots, std::string_view blocksCodeJSON,
                           IBlocksController& blocksController)
    : owner_(std::move(owner)),
      playerCamera_(playerCamera),
      spaceModel_(spaceModel),
      spots_(std::move(spots)),
      controller_(&blocksController),
      constraint_(this, kMaxTimers) {
    // Throws std::invalid_argument for malformed code, before the interpreter and the
    // subscriptions exist.
    code_ = BlocksCode::Read(blocksCodeJSON);
    if (owner_) {
        codeSpotId_ = owner_->Uuid();
        if (auto response = owner_->AbstractResponse()) codeSpotName_ = response->Name;
    }
    eventModule_ = GetModule<EventModule>();

    Interpreter::Settings settings;
    settings.timeoutSeconds = kRunTimeoutSeconds;
    settings.instructionBudget = kRunInstructionBudget;
    settings.clock = controller_->scriptClock();
    settings.constraint = [this] { constraint_.Check(); };
    interpreter_ = std::make_unique<Interpreter>(std::move(settings));
    constraint_.SetManager(controller_->blocksModuleManager().blocksIntervalManager());
    triggerManager_ = std::make_unique<TriggerManager>(*controller_);
    // Runs before LoadModules, so scripts that modules bring along find it in place.
    interpreter_->Execute(StringExtensionsScript());

    LoadModules();

    // Subscribed last, because the callbacks need the interpreter, the trigger manager and the
    // loaded modules.
    frame_.Add(rx::MainThread().OnFrame(rx::FramePhase::Update, [this] { FrameWork(); }));
    if (owner_) {
        // States of other kinds are ignored.
        frame_.Add(owner_->SetState().Subscribe([this](const SpotSetStateArgs& args) {
            if (auto* state = dynamic_cast<BlocksSpotState*>(args.State.get())) SetState(*state);
        }));
        frame_.Add(owner_->GetState().Subscribe([this](const std::shared_ptr<SpotStateResult>& result) {
            if (result) result->SetValue(GetState());
        }));
    }
}

BlocksEngine::~BlocksEngine() { Dispose(); }

// Publishes the mappings in module order. A syntax or runtime script error in a module's own
// script is only logged, while another failure leaves the constructor and the code spot gets no
// engine.
void BlocksEngine::LoadModules() {
    for (const auto& module : controller_->modules()) {
        for (const auto& mapping : module->Load()) {
            if (const auto* func = std::get_if<FuncMap>(&mapping)) {
                interpreter_->SetFunction(func->javascriptKeyword, func->callback);
            } else if (const auto* object = std::get_if<ClassMap>(&mapping)) {
                interpreter_->SetObject(object->javascriptObjectName, object->classObject);
            } else if (const auto* type = std::get_if<TypeMap>(&mapping)) {
                interpreter_->SetType(type->javascriptObjectName, type->constructor, WithBothCases(type->statics));
            } else if (const auto* execution = std::get_if<ExecutionMap>(&mapping)) {
                ExecuteScript(execution->javascript);
            }
        }
    }
    RebuildHandlerTable();
}

// Starts again from all handler records the modules offer, including ones dropped earlier. That
// way a handler function declared by a later script is found again; RemoveUnusedEventHandlers then
// sorts out the rest.
void BlocksEngine::RebuildHandlerTable() {
    handlers_.clear();
    for (const auto& module : controller_->modules())
        for (const auto& mapping : module->Load())
            if (const auto* handler = std::get_if<EventHandlerMap>(&mapping))
                handlers_[handler->blocksEvent].push_back(*handler);
}

// Runs one event in a fixed order: declared handler functions, the global text, then the local
// text of the spot. Does nothing while paused or after Dispose.
void BlocksEngine::Run(BlocksEvents event, ISpotModel* spot, const CollisionData* collision) {
    if (isPaused_ || disposed_) return;
    // Old parameters are cleared even when this engine has no code.
    if (eventModule_) eventModule_->ResetEventParameters();
    if (!code_) return;
    if (eventModule_) eventModule_->SetEventParameters(event, spot, collision);
    const auto& global = code_->globalEvents;
    // Handler functions are declared by the global Init text, so they are not called during Init
    // itself or when there is no such text.
    if (event != BlocksEvents::Init && global && global->init) ExecuteCustomEventHandlers(event, spot);
    if (global) {
        if (const auto& text = global->For(event)) {
            if (event != BlocksEvents::Init) {
                ExecuteScript(*text);
            } else {
                // Checked also when Init stopped: handlers it never declared are not called later.
                try {
                    ExecuteScript(*text);
                } catch (...) {
                    RemoveUnusedEventHandlers();
                    throw;
                }
                RemoveUnusedEventHandlers();
            }
        }
    }
    if (spot && code_->localEvents) {
        // Local texts are found by the exact text form of the spot's id.
        auto it = code_->localEvents->find(spot->Uuid().ToString());
        if (it != code_->localEvents->end())
            if (const auto& text = it->second.For(event)) ExecuteScript(*text);
    }
}

void BlocksEngine::ExecuteScript(std::string_view code, bool mayDeclareHandlers) {
    if (isPaused_ || disposed_) return;
    // Kept so that an error caught later, outside a run, can still be reported with the code that
    // ran last.
    lastKnownExecutedCode_ = std::string(code);
    // Module functions called by the script look up their engine through this context. It is not
    // put back afterwards, so callers that nest restore it themselves.
    controller_->SetEngineContext(this);
    try {
        interpreter_->Execute(code);
        if (mayDeclareHandlers) {
            RebuildHandlerTable();
            RemoveUnusedEventHandlers();
        }
    } catch (...) {
        HandleException(std::current_exception(), code);
    }
}

// Rethrows to learn the kind of error. A ScriptError is logged and ends here, so the caller goes
// on; anything else falls through the empty catch, is logged and leaves as a BlocksException.
void BlocksEngine::HandleException(const std::exception_ptr& error, std::string_view code) {
    try {
        std::rethrow_exception(error);
    } catch (const ScriptError& script) {
        const auto record = script.kind == ScriptError::Kind::Syntax
                                ? BlocksException::ParseError(codeSpotName_, codeSpotId_, code, script)
                                : BlocksException::RuntimeScriptError(codeSpotName_, codeSpotId_, code, script);
        Log::Exception(std::make_exception_ptr(record));
        return;
    } catch (...) {
    }
    Log::Exception(error);
    throw BlocksException::ApplicationError(codeSpotName_, code, error);
}

// Needs a spot, so the StateChanged run without one calls no handlers. A failing handler is logged
// and the next one still runs.
void BlocksEngine::ExecuteCustomEventHandlers(BlocksEvents event, ISpotModel* spot) {
    if (!spot) return;
    auto it = handlers_.find(event);
    if (it == handlers_.end()) return;
    // Read once before the loop, so all handlers of the event receive the same parameters.
    const ScriptValue parameters = eventModule_ ? eventModule_->CurrentParameters() : ScriptValue(nullptr);
    const auto records = it->second;  // a failing handler's check may drop the list
    for (const auto& record : records) {
        // Gives each handler the full limits, whatever the one before it used up.
        ResetConstraints();
        try {
            interpreter_->Call(record.javascriptFunction, {parameters});
        } catch (...) {
            BlocksException::EventHandlerError(record.javascriptFunction);
            Log::Exception(std::current_exception());
            RemoveUnusedEventHandlers();
        }
    }
}

// Checks the records against the functions the interpreter now has. A record onClick is kept if
// onClick exists, and renamed to OnClick if only that one does.
void BlocksEngine::RemoveUnusedEventHandlers() {
    std::vector<BlocksEvents> unused;
    for (auto& [event, records] : handlers_) {
        for (auto record = records.rbegin(); record != records.rend(); ++record) {
            if (interpreter_->IsFunction(record->javascriptFunction)) continue;
            const std::string upper = UppercaseFirst(record->javascriptFunction);
            if (interpreter_->IsFunction(upper))
                record->javascriptFunction = upper;
            else
                unused.push_back(event);
        }
    }
    // Erased after the loop, since erasing inside it would break the iteration. An event listed
    // twice does no harm, as erasing an absent key does nothing.
    for (BlocksEvents event : unused) handlers_.erase(event);
}

void BlocksEngine::FrameWork() {
    if (disposed_) return;
    // Triggers run while the space is paused: media may still play.
    try {
        // Has its own try block, so a failing trigger does not keep the state check from running.
        triggerManager_->Execute(rx::MainThread().DeltaTime());
    } catch (...) {
        ReportError(std::current_exception());
    }
    try {
        // Comparing the state as JSON text also catches changes deep inside nested values. The
        // first check has nothing to compare with and counts as a change.
        const std::string text = interpreter_->GlobalAsJson("state");
        if (watchedState_ && *watchedState_ == text) return;
        // Stored before the scripts run, so a change made by a StateChanged script is noticed in
        // the next frame rather than in an endless loop within this one.
        watchedState_ = text;
        if (isPaused_) return;
        stateManager_.UpdateState(state_, interpreter_->GetGlobal("state"));
        // The global text runs once without a spot and once more for each spot: with three spots
        // that is four runs. An error that leaves Run skips the remaining spots for this frame.
        Run(BlocksEvents::StateChanged);
        for (const auto& spot : spots_) Run(BlocksEvents::StateChanged, spot.get());
    } catch (...) {
        ReportError(std::current_exception());
    }
}

// Ends an error inside the frame callback. A BlocksException has already been through
// HandleException; other errors are sent there now, and the exception it throws is swallowed.
void BlocksEngine::ReportError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const BlocksException&) {
        // recorded and logged by the error routing
    } catch (...) {
        try {
            HandleException(std::current_exception(), lastKnownExecutedCode_);
        } catch (const BlocksException&) {
        }
    }
}

void BlocksEngine::OnSpacePaused() {
    if (isPaused_) return;
    isPaused_ = true;
}

void BlocksEngine::OnSpaceResumed() {
    if (!isPaused_) return;
    isPaused_ = false;
}

// Restarts both the timer constraint and the interpreter's own budgets. Called before work that
// should not be charged for what ran earlier, such as a handler or a received call.
void BlocksEngine::ResetConstraints() {
    constraint_.Reset();
    interpreter_->ResetBudgets();
}

// Evaluate, SetValue and Invoke go straight to the interpreter, without the pause check, the
// engine context or the error routing. Callers set the context and handle the exceptions.
ScriptValue BlocksEngine::Evaluate(std::string_view code) { return interpreter_->Evaluate(code); }

void BlocksEngine::SetValue(std::string_view name, const ScriptValue& value) { interpreter_->SetGlobal(name, value); }

ScriptValue BlocksEngine::Invoke(std::string_view function, const std::vector<ScriptValue>& arguments) {
    return interpreter_->Call(function, arguments);
}

// Checks the call when it is queued, so the script that sends it gets the error. The call waits in
// remoteCalls_ until GetState takes it.
void BlocksEngine::AddRemoteCall(std::string_view call) {
    if (!RemoteCall::Parse(call))
        throw std::invalid_argument("A call for other members must call a global function with literal arguments: " +
                                    std::string(call.substr(0, 100)));
    remoteCalls_.emplace_back(call);
}

std::shared_ptr<BlocksSpotState> BlocksEngine::GetState() {
    auto record = std::make_shared<BlocksSpotState>(codeSpotId_.ToString());
    record->remoteCalls.assign(remoteCalls_.begin(), remoteCalls_.end());
    // Emptied once copied, so a queued call goes out in one record only.
    remoteCalls_.clear();
    try {
        stateManager_.UpdateState(state_, interpreter_->GetGlobal("state"));
    } catch (...) {
        // Reported, not raised: the record carries the last state that merged.
        Log::Exception(std::current_exception());
        BlocksException::ApplicationError(codeSpotName_, lastKnownExecutedCode_, std::current_exception());
    }
    record->blocksState = state_.ToJson();
    return record;
}

// Merges the received state first, so the received calls already see it. A failed merge is logged
// and does not stop the calls.
void BlocksEngine::SetState(const BlocksSpotState& record) {
    if (record.blocksState) {
        try {
            const BlocksState foreign = BlocksState::FromJson(*record.blocksState);
            auto merged = stateManager_.UpdateState(state_, foreign);
            // A null result leaves the script's state as it is.
            if (!merged.is_null()) interpreter_->SetGlobal("state", merged);
        } catch (...) {
            Log::Exception(std::current_exception());
            BlocksException::ApplicationError(codeSpotName_, "", std::current_exception());
        }
    }
    if (!record.remoteCalls.empty()) {
        // A received call may queue calls of its own, which would be sent on to other members.
        // Restoring the saved queue drops them: with a() waiting, and b() received that queues
        // c(), only a() remains.
        auto queued = remoteCalls_;
        for (const auto& call : record.remoteCalls) RunReceivedCall(call);
        remoteCalls_ = std::move(queued);
    }
    const_cast<BlocksSpotState&>(record).remoteCalls.clear();
}

// Runs a received call by function name and parsed arguments, so the received text itself is not
// executed as script. Texts that Parse refuses are logged and skipped.
void BlocksEngine::RunReceivedCall(const std::string& text) {
    if (isPaused_ || disposed_) return;
    auto call = RemoteCall::Parse(text);
    if (!call) {
        const BlocksException refused(BlocksException::Type::RuntimeScriptError,
                                      "A received call was refused: only calls of a global function with literal "
                                      "arguments run, not \"" + text.substr(0, 100) + "\" (in " + codeSpotName_ + ")");
        Log::Error("{}", refused.what());
        return;
    }
    lastKnownExecutedCode_ = text;
    controller_->SetEngineContext(this);
    try {
        ResetConstraints();
        interpreter_->Call(call->function, call->arguments);
    } catch (...) {
        try {
            HandleException(std::current_exception(), text);
        } catch (const BlocksException&) {
            // Recorded and logged; the other received calls still run.
        }
    }
}

// Runs once; the flag is set first, so script runs started from the steps below return at once.
void BlocksEngine::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    controller_->blocksModuleManager().blocksIntervalManager()->DisposeAllSpots(this);
    frame_.Clear();
    lifetime_.Dispose();
    // Clears the context only if it points here, so the controller does not keep a pointer to a
    // dead engine and another engine's context stays untouched.
    if (controller_->currentEngineContext() == this) controller_->SetEngineContext(nullptr);
}

}  // namespace korvan::blocks
