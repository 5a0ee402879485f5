#pragma once
// The scripts' timers: all timers of all engines of a space in one interval manager, owned by the
// space's module manager, which runs them every frame. Each timer runs its callback on behalf of
// the engine that made it. Main thread only.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/rx/Disposable.h"

namespace korvan::blocks {

class BlocksEngine;
class BlocksIntervalManager;
class ScriptFunction;

class BlocksIntervalCall {
public:
    // `interval`, `delay` in seconds; `repeat` < 0: unlimited runs, else repeat + 1 runs; a delay
    // above 0 makes the first run due after it, else at once.
    BlocksIntervalCall(BlocksEngine* engine, const BlocksIntervalManager& time, std::shared_ptr<ScriptFunction> callback,
                       float interval, int repeat, float delay);

    bool canExecute() const;
    void Execute();

    float timeAdded;
    float interval;
    int32_t runsLeft;
    BlocksEngine* engineReference;
    float lastTimeExecuted;

private:
    const BlocksIntervalManager* time_;
    std::shared_ptr<ScriptFunction> callback_;
};

class BlocksIntervalManager {
public:
    // Repeating, first run due at once.
    int32_t Create(BlocksEngine* engine, std::shared_ptr<ScriptFunction> callback, float intervalSeconds);
    // One run after the delay.
    int32_t CreateDelayedAndRunOnce(BlocksEngine* engine, std::shared_ptr<ScriptFunction> callback, float delaySeconds);
    int32_t Create(std::shared_ptr<BlocksIntervalCall> call);
    // A handle that is not live is ignored.
    void Destroy(int32_t handle);
    int Count(const BlocksEngine* engine) const;
    // One timer pass; a failing callback ends it with its error.
    void Execute();
    void Dispose();
    void DisposeAllSpots(const BlocksEngine* engine);
    // Unscaled seconds since the app started.
    float Time() const;

private:
    std::unordered_map<int32_t, std::shared_ptr<BlocksIntervalCall>> calls_;
    std::vector<int32_t> handles_;  // live handles in creation order
    std::unordered_map<const BlocksEngine*, int> counts_;
    int32_t highestHandle_ = 0;
    std::vector<BlocksEngine*> restarted_;
    std::vector<int32_t> destroyStack_;
};

class BlocksModuleManager : public IDisposable {
public:
    BlocksModuleManager();
    ~BlocksModuleManager() override;
    // Drops every timer; handles start at 1 again.
    void Reset();
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }
    bool IsPaused() const { return paused_; }
    void Dispose() override;
    const std::shared_ptr<BlocksIntervalManager>& blocksIntervalManager() const { return intervals_; }

private:
    std::shared_ptr<BlocksIntervalManager> intervals_;
    bool paused_ = false;
    DisposablePtr frame_;
};

// Holds an engine below its limit of live timers: checked before the engine's script goes on.
class BlocksIntervalCallsConstraint {
public:
    BlocksIntervalCallsConstraint(const BlocksEngine* engine, int maxCalls) : engine_(engine), maxCalls_(maxCalls) {}
    void SetManager(std::shared_ptr<BlocksIntervalManager> manager) { manager_ = std::move(manager); }
    // Fails with "Initialization failed. Forgot to call init ?" without a manager, and with an
    // operation-cancelled error while the engine owns maxCalls timers or more.
    void Check() const;
    void Reset() {}

private:
    const BlocksEngine* engine_;
    int maxCalls_;
    std::shared_ptr<BlocksIntervalManager> manager_;
};

}  // namespace korvan::blocks
