/*
 * Builds and tears down the scripting of a space and carries clicks, pauses and resets to the
 * engines. Rebuild clears what is there, collects the spots, creates the modules and then makes
 * the engines, running Init on them one by one. A script that refers to another code spot comes
 * back through HintCodespotDependency, which builds that engine first. current_ names the engine
 * that module code works for, so nested calls must put the former value back. Engines use the
 * modules and moduleManager_, so they are disposed before both.
 */
#include "blocks/BlocksController.h"

#include "blocks/BlocksException.h"
#include "blocks/api/AnimationModule.h"
#include "blocks/api/ContentSpots.h"
#include "blocks/api/CoreModule.h"
#include "blocks/api/InteractionModule.h"
#include "blocks/api/MediaSpots.h"
#include "blocks/api/Modules.h"
#include "blocks/api/PhysicsModule.h"
#include "blocks/api/SpaceModule.h"
#include "blocks/api/WebModule.h"
#include "core/input/ISpaceInputModel.h"
#include "core/space/SpaceModel.h"
#include "platform/engine/Log.h"
#include "platform/rx/FrameOperators.h"
#include "platform/rx/FrameScheduler.h"
#include "spots/code/BlocksCodeSpotModel.h"

namespace korvan::blocks {

// The order carries through: CreateModules runs the factories in it and the engines load the
// modules in it. A script that a module brings along can therefore use names published by the
// modules before it.
std::vector<ModuleFactory> DefaultModules() {
    return {
        [](IBlocksController& c) { return std::make_shared<DebugModule>(c); },
        [](IBlocksController& c) { return std::make_shared<TimeModule>(c); },
        [](IBlocksController& c) { return std::make_shared<NetworkModule>(c); },
        [](IBlocksController& c) { return std::make_shared<CoreModule>(c); },
        [](IBlocksController& c) { return std::make_shared<UtilityModule>(c); },
        // Before the Space module, whose spots get their physics, animation and interaction from them.
        [](IBlocksController& c) { return std::make_shared<PhysicsModule>(c); },
        [](IBlocksController& c) { return std::make_shared<AnimationModule>(c); },
        [](IBlocksController& c) { return std::make_shared<InteractionModule>(c); },
        // Before the Space module, whose video and question spot objects belong to them.
        [](IBlocksController& c) { return std::make_shared<QuestionModule>(c); },
        [](IBlocksController& c) { return std::make_shared<VideoModule>(c); },
        [](IBlocksController& c) { return std::make_shared<SpaceModule>(c); },
        [](IBlocksController& c) { return std::make_shared<EventModule>(c); },
        [](IBlocksController& c) { return std::make_shared<WebModule>(c); },
    };
}

BlocksController::BlocksController(std::shared_ptr<SpaceModel> space, std::shared_ptr<ISpaceInputModel> input,
                                   std::shared_ptr<IPlayerCamera> camera)
    : BlocksController(std::move(space), std::move(input), std::move(camera), Options{}) {}

BlocksController::BlocksController(std::shared_ptr<SpaceModel> space, std::shared_ptr<ISpaceInputModel> input,
                                   std::shared_ptr<IPlayerCamera> camera, Options options)
    : space_(std::move(space)), input_(std::move(input)), camera_(std::move(camera)), options_(std::move(options)) {
    if (options_.forceLoad) {
        Rebuild(false);
    } else {
        // Each change of the loaded state drops the watches of the load before. Unloading clears
        // the scripts; loading waits until the space is active and not a preview.
        disposables_.Add(space_->IsLoaded().Subscribe([this](bool loaded) {
            loadWatch_.Clear();
            if (!loaded) {
                Clear();
                return;
            }
            // Shared by both subscriptions below, so one load builds once, whichever condition is
            // met last. Later changes of active or preview then do nothing until the next load.
            auto built = std::make_shared<bool>(false);
            const auto check = [this, built](bool) {
                if (*built || !space_->IsActive().Value() || space_->IsPreview().Value()) return;
                *built = true;
                Rebuild(false);
            };
            loadWatch_.Add(space_->IsActive().Subscribe(check));
            loadWatch_.Add(space_->IsPreview().Subscribe(check));
        }));
    }
    // Resets are listened to only from the next frame on, so a reset executed before that does not
    // cause a second build.
    disposables_.Add(rx::NextFrame().Subscribe([this](rx::Unit) {
        disposables_.Add(space_->Reset().Subscribe([this](rx::Unit) { Rebuild(true); }));
    }));
    disposables_.Add(space_->IsPaused().Subscribe([this](bool paused) { Pause(paused); }));
    // The engines do their frame work in the Update phase, so attachments are updated after the
    // scripts of the frame.
    disposables_.Add(rx::MainThread().OnFrame(rx::FramePhase::LateUpdate, [this] { attachments_.UpdateSpots(); }));
}

BlocksController::~BlocksController() { Dispose(); }

// The order matters. spaceEvents_ goes first because its subscriptions hold raw engine pointers,
// and the engines go before the modules they were loaded from. codeOverrides_ is left alone, so a
// debug override still applies after the rebuild that a reset brings.
void BlocksController::Clear() {
    spaceEvents_.Clear();
    for (auto& engine : engines_) engine->Dispose();
    engines_.clear();
    spotLookup_.clear();
    spotOrder_.clear();
    codeSpots_.clear();
    for (auto& module : modules_) module->Dispose();
    modules_.clear();
    attachments_.Dispose();
    current_ = nullptr;
}

void BlocksController::Rebuild(bool isReset) {
    Clear();
    const auto& spots = space_->Spots();
    for (int i = 0; i < spots.Count(); ++i) {
        const auto& spot = spots[i];
        spotLookup_[spot->Uuid()] = spot;
        spotOrder_.push_back(spot);
        if (auto code = std::dynamic_pointer_cast<BlocksCodeSpotModel>(spot)) codeSpots_.push_back(code);
    }
    // Without code spots nothing more is made: no modules, no engines and no click subscriptions,
    // and reset_ is not executed either.
    if (codeSpots_.empty()) return;
    CreateModules();
    // Listeners of reset_ run when the new modules exist but before an engine has run its Init.
    if (isReset) {
        moduleManager_.Reset();
        reset_.Execute();
    }
    // Loops over a copy, so the loop stays valid if codeSpots_ changes while an Init runs. An
    // engine already built as a dependency is skipped inside the call.
    for (const auto& code : std::vector(codeSpots_)) CreateAndInitialiseEngine(code->Uuid());
    if (!input_) return;
    // One engine with a Click event is enough to make any known spot clickable, because a global
    // click text runs for clicks on whichever spot was hit.
    spaceEvents_.Add(input_->IsSpotClickable().Subscribe([this](const std::shared_ptr<IsSpotClickableQueryArgs>& query) {
        if (!query || !spotLookup_.count(query->SpotUuid)) return;
        for (const auto& engine : engines_)
            if (engine->HasEvent(BlocksEvents::Click)) {
                query->MarkAsClickable();
                return;
            }
    }));
    spaceEvents_.Add(input_->Clicked().Subscribe([this](const std::shared_ptr<ClickedEventArgs>& click) {
        if (!click) return;
        auto it = spotLookup_.find(click->SpotUuid);
        if (it == spotLookup_.end()) return;
        // Keeps its own reference, so the spot stays alive for all engines even if a script causes
        // the lookup to be cleared.
        const auto spot = it->second;
        std::vector<BlocksEngine*> engines = this->engines();
        for (auto* engine : engines) {
            // A BlocksException from one engine is logged here, and the engines after it still get
            // the click.
            try {
                engine->Run(BlocksEvents::Click, spot.get());
            } catch (const BlocksException& error) {
                Log::Error("{}", error.what());
            }
        }
    }));
}

// A module is stored before the next factory runs, so a later factory already finds the earlier
// modules through modules().
void BlocksController::CreateModules() {
    for (auto& module : modules_) module->Dispose();
    modules_.clear();
    for (const auto& factory : options_.modules) modules_.push_back(factory(*this));
}

// Does nothing for an unknown spot or one that already has an engine. The engine joins engines_
// only after its Init, so dependencies come first in the list: if A refers to B during Init, the
// order is B, A, and the later turn of B in Rebuild ends at the check.
void BlocksController::CreateAndInitialiseEngine(const Guid& uuid) {
    std::shared_ptr<BlocksCodeSpotModel> codeSpot;
    for (const auto& candidate : codeSpots_)
        if (candidate->Uuid() == uuid) codeSpot = candidate;
    if (!codeSpot || FindReference(uuid)) return;
    std::string text = codeSpot->Response() ? codeSpot->Response()->blocksCode : std::string();
    // An override replaces the stored text completely, even when the override is empty.
    if (auto it = codeOverrides_.find(uuid); it != codeOverrides_.end()) text = it->second;

    std::unique_ptr<BlocksEngine> engine;
    // Malformed script JSON makes the constructor throw. The spot is then left without an engine
    // and the others go on.
    try {
        engine = std::make_unique<BlocksEngine>(codeSpot, camera_.get(), space_.get(), spotOrder_, text, *this);
    } catch (...) {
        Log::Error("The script of code spot '{}' could not start: {}",
                   codeSpot->Response() ? codeSpot->Response()->Name : uuid.ToString(),
                   Log::Describe(std::current_exception()));
        return;
    }
    try {
        engine->Run(BlocksEvents::Init);
    } catch (const BlocksException& error) {
        // Recorded; the other code spots still get their engines, and this one keeps its handlers.
        Log::Error("{}", error.what());
    }
    BlocksEngine* raw = engine.get();
    engines_.push_back(std::move(engine));
    // The raw pointer is valid because Clear drops spaceEvents_ before it destroys the engines.
    // The disposed engine stays in the list but no longer runs event texts.
    spaceEvents_.Add(codeSpot->Disposed().Subscribe([raw](rx::Unit) { raw->Dispose(); }));
}

// Does not find an engine that is still in its constructor or Init, since it is not in engines_
// yet.
BlocksEngine* BlocksController::FindReference(const Guid& codeSpotUuid) {
    for (const auto& engine : engines_)
        if (engine->codeSpotId() == codeSpotUuid) return engine.get();
    return nullptr;
}

// Makes sure the engine of a referenced code spot exists before the running script goes on.
// dependencySolverStack_ holds the engines waiting for such a build. If A refers to B and B refers
// back to A, the stack holds A while B is current, so the second call throws instead of recursing
// without end.
void BlocksController::HintCodespotDependency(const Guid& uuid) {
    BlocksEngine* current = current_;
    bool circular = current && current->codeSpotId() == uuid;
    for (auto* waiting : dependencySolverStack_) circular = circular || waiting->codeSpotId() == uuid;
    if (circular) {
        std::string referenced = uuid.ToString();
        for (const auto& code : codeSpots_)
            if (code->Uuid() == uuid && code->Response()) referenced = code->Response()->Name;
        throw BlocksException(BlocksException::Type::RuntimeScriptError,
                              "Unable to reference code spot '" + referenced + "' from code spot '" +
                                  (current ? current->codeSpotName() : std::string()) +
                                  "'. Circular reference detected.");
    }
    bool isCodeSpot = false;
    for (const auto& code : codeSpots_) isCodeSpot = isCodeSpot || code->Uuid() == uuid;
    if (!isCodeSpot || FindReference(uuid)) return;
    dependencySolverStack_.push_back(current);
    try {
        CreateAndInitialiseEngine(uuid);
    } catch (...) {
        dependencySolverStack_.pop_back();
        // The other engine's scripts set the context to that engine and leave it so, hence the
        // restore here and on the normal path.
        current_ = current;
        throw;
    }
    dependencySolverStack_.pop_back();
    current_ = current;
    // The nested Init took time while this script was waiting, so its limits start afresh.
    if (current) current->ResetConstraints();
}

void BlocksController::ResetAllConstraints() {
    for (const auto& engine : engines_) engine->ResetConstraints();
}

// Calls a global function of the given engine with fresh limits and returns null for a missing
// engine or empty name. The former context comes back on failure too, which lets such calls nest.
ScriptValue BlocksController::InvokeJSWithContext(BlocksEngine* engine, const std::string& name,
                                                  const std::vector<ScriptValue>& parameters) {
    if (!engine || name.empty()) return nullptr;
    BlocksEngine* previous = current_;
    current_ = engine;
    engine->ResetConstraints();
    try {
        auto result = engine->Invoke(name, parameters);
        current_ = previous;
        return result;
    } catch (...) {
        current_ = previous;
        throw;
    }
}

// Like InvokeJSWithContext but for native code. True means the action ran to its end; false means
// there was no engine or action, and a failure is passed on to the caller.
bool BlocksController::InvokeWithContext(BlocksEngine* engine, const std::function<void()>& action) {
    if (!engine || !action) return false;
    BlocksEngine* previous = current_;
    // Also gives the calling engine fresh limits before the action runs.
    if (previous) previous->ResetConstraints();
    current_ = engine;
    engine->ResetConstraints();
    try {
        action();
    } catch (...) {
        current_ = previous;
        throw;
    }
    current_ = previous;
    return true;
}

// The override is stored before the reset, because the rebuild that the reset triggers reads it.
void BlocksController::SetDebugCodeOverrideAndResetSpace(const Guid& codeSpotUuid, const std::string& code) {
    codeOverrides_[codeSpotUuid] = code;
    space_->Reset().Execute();
}

std::vector<BlocksEngine*> BlocksController::engines() const {
    std::vector<BlocksEngine*> list;
    for (const auto& engine : engines_) list.push_back(engine.get());
    return list;
}

void BlocksController::Pause(bool paused) {
    paused_ = paused;
    // The spots' scripted movement pauses with the space; spots a script paused stay paused.
    for (const auto& module : modules_)
        if (auto* space = dynamic_cast<SpaceModule*>(module.get())) {
            // Resuming is done once per space module, pausing once per engine.
            if (!paused) space->SpaceResume();
            for (const auto& engine : engines_)
                if (paused) space->SpacePause(engine.get());
        }
    if (paused)
        moduleManager_.Pause();
    else
        moduleManager_.Resume();
    for (const auto& engine : engines_) paused ? engine->OnSpacePaused() : engine->OnSpaceResumed();
}

// Clear comes first because disposing an engine still needs the interval manager inside
// moduleManager_. Also called by the destructor, so it must bear a second call.
void BlocksController::Dispose() {
    Clear();
    moduleManager_.Dispose();
    disposables_.Dispose();
    loadWatch_.Dispose();
}

}  // namespace korvan::blocks
