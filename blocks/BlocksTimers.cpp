/*
 * Runs script callbacks at set times. BlocksModuleManager hooks the Update frame phase and, unless
 * paused, has its BlocksIntervalManager make one pass over the live timers, where due calls run in
 * creation order through the Blocks controller. The manager keeps three tables in step: calls by
 * handle, handles in order, and a count per engine, which BlocksIntervalCallsConstraint reads to
 * limit an engine. Create and Destroy must therefore change them together.
 */
#include "blocks/BlocksTimers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "blocks/BlocksEngine.h"
#include "blocks/IBlocksController.h"
#include "blocks/Interpreter.h"
#include "platform/engine/Log.h"
#include "platform/rx/CancellationToken.h"
#include "platform/rx/FrameScheduler.h"

namespace korvan::blocks {

// Stores a last run that makes the due time come out right: added at 10 with delay 2 and interval
// 0.5 gives 11.5, due at 12. Without a delay the lowest float makes it due at once. The
// initialisers rely on member order, as `lastTimeExecuted` reads two earlier members.
BlocksIntervalCall::BlocksIntervalCall(BlocksEngine* engine, const BlocksIntervalManager& time,
                                       std::shared_ptr<ScriptFunction> callback, float interval, int repeat,
                                       float delay)
    : timeAdded(time.Time()),
      interval(std::fabs(interval)),
      runsLeft(repeat < 0 ? -1 : repeat + 1),
      engineReference(engine),
      lastTimeExecuted(delay > 0 ? timeAdded + delay - this->interval : std::numeric_limits<float>::lowest()),
      time_(&time),
      callback_(std::move(callback)) {}

bool BlocksIntervalCall::canExecute() const {
    return time_->Time() >= lastTimeExecuted + interval && (runsLeft > 0 || runsLeft == -1);
}

void BlocksIntervalCall::Execute() {
    // Counted before the call, so a failing run is used up too; -1 stays -1.
    if (runsLeft > 0) --runsLeft;
    // The next interval starts from now, so runs missed in a stall are not made up.
    lastTimeExecuted = time_->Time();
    auto callback = callback_;
    engineReference->blocksController().InvokeWithContext(engineReference, [callback] {
        if (callback) callback->Call({nullptr});
    });
}

float BlocksIntervalManager::Time() const {
    return rx::HasMainThread() ? static_cast<float>(rx::MainThread().UnscaledTime()) : 0.0f;
}

int32_t BlocksIntervalManager::Create(BlocksEngine* engine, std::shared_ptr<ScriptFunction> callback,
                                      float intervalSeconds) {
    return Create(std::make_shared<BlocksIntervalCall>(engine, *this, std::move(callback), intervalSeconds, -1, -1.0f));
}

int32_t BlocksIntervalManager::CreateDelayedAndRunOnce(BlocksEngine* engine, std::shared_ptr<ScriptFunction> callback,
                                                       float delaySeconds) {
    return Create(std::make_shared<BlocksIntervalCall>(engine, *this, std::move(callback), 0.0f, 0, delaySeconds));
}

int32_t BlocksIntervalManager::Create(std::shared_ptr<BlocksIntervalCall> call) {
    const int32_t handle = ++highestHandle_;
    ++counts_[call->engineReference];
    calls_.emplace(handle, std::move(call));
    handles_.push_back(handle);
    return handle;
}

void BlocksIntervalManager::Destroy(int32_t handle) {
    auto it = calls_.find(handle);
    if (it == calls_.end()) return;
    auto count = counts_.find(it->second->engineReference);
    if (count != counts_.end() && --count->second <= 0) counts_.erase(count);
    calls_.erase(it);
    handles_.erase(std::find(handles_.begin(), handles_.end(), handle));
}

int BlocksIntervalManager::Count(const BlocksEngine* engine) const {
    auto it = counts_.find(engine);
    return it == counts_.end() ? 0 : it->second;
}

void BlocksIntervalManager::Execute() {
    restarted_.clear();
    destroyStack_.clear();
    // By index, since a callback may add timers and reallocate `handles_`; those join this same
    // pass.
    for (size_t i = 0; i < handles_.size(); ++i) {
        const int32_t handle = handles_[i];
        auto it = calls_.find(handle);
        if (it == calls_.end()) {
            Log::Error("Timer {} is listed but not stored", handle);
            continue;
        }
        auto call = it->second;  // kept: the callback may clear its own timer
        if (!call || !call->canExecute()) continue;
        // An engine's limits restart once per pass, so its due timers share them.
        if (std::find(restarted_.begin(), restarted_.end(), call->engineReference) == restarted_.end()) {
            call->engineReference->ResetConstraints();
            restarted_.push_back(call->engineReference);
        }
        try {
            call->Execute();
        } catch (...) {
            // A timer whose callback throws is removed, even a repeating one, along with those
            // finished earlier in the pass.
            destroyStack_.push_back(handle);
            for (int32_t h : destroyStack_) Destroy(h);
            destroyStack_.clear();
            throw;
        }
        // Removal waits until after the loop, because it shifts the handles behind it.
        if (call->runsLeft == 0) destroyStack_.push_back(handle);
    }
    for (int32_t h : destroyStack_) Destroy(h);
    destroyStack_.clear();
}

void BlocksIntervalManager::Dispose() {
    calls_.clear();
    handles_.clear();
    counts_.clear();
}

void BlocksIntervalManager::DisposeAllSpots(const BlocksEngine* engine) {
    // Collected first, as Destroy edits `handles_`.
    std::vector<int32_t> owned;
    for (int32_t handle : handles_)
        if (calls_.at(handle)->engineReference == engine) owned.push_back(handle);
    for (int32_t handle : owned) Destroy(handle);
}

BlocksModuleManager::BlocksModuleManager() : intervals_(std::make_shared<BlocksIntervalManager>()) {
    frame_ = rx::MainThread().OnFrame(rx::FramePhase::Update, [this] {
        if (paused_) return;
        auto intervals = intervals_;  // a callback may reset the space
        try {
            intervals->Execute();
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    });
}

BlocksModuleManager::~BlocksModuleManager() { Dispose(); }

void BlocksModuleManager::Reset() {
    // Empties the list under a pass that is still running on the old manager, which then ends.
    intervals_->Dispose();
    intervals_ = std::make_shared<BlocksIntervalManager>();
}

void BlocksModuleManager::Dispose() {
    if (intervals_) intervals_->Dispose();
    if (frame_) frame_->Dispose();
    frame_ = nullptr;
}

void BlocksIntervalCallsConstraint::Check() const {
    if (!manager_) throw std::logic_error("Initialization failed. Forgot to call init ?");
    // With a limit of 3, two timers pass and the third makes the check throw.
    if (manager_->Count(engine_) >= maxCalls_) throw OperationCanceledException("The operation was canceled.");
}

}  // namespace korvan::blocks
