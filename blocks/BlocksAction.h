#pragma once
// Script callbacks handed to modules, bound to the engine whose script handed them over. Modules
// are shared by all engines of a space, so a callback run later (a tween finished, a trigger
// fired, a spot was clicked) runs with its own engine as the host's current engine context, and
// module functions it calls act on behalf of that engine.
//
// An action holds its engine by pointer: the host keeps its engines (disposed or not) until it has
// disposed the modules whose script objects hold the actions. Main thread only.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "blocks/IBlocksController.h"

namespace korvan::blocks {

// A required argument was missing; `argument` names it.
class MissingArgumentError : public std::invalid_argument {
public:
    explicit MissingArgumentError(std::string argument)
        : std::invalid_argument("Value cannot be null. (Parameter '" + argument + "')"), argument(std::move(argument)) {}
    std::string argument;
};

class BlocksActionBase {
public:
    BlocksEngine* engine() const { return engine_; }
    IBlocksController* controller() const { return controller_; }

protected:
    // Binds the host's current engine context; fails with a MissingArgumentError named "engine"
    // outside a script run.
    explicit BlocksActionBase(IBlocksController& controller)
        : engine_(controller.currentEngineContext()), controller_(&controller) {
        if (!engine_) throw MissingArgumentError("engine");
    }
    // Runs `action` with the bound engine current; false without one. An error of the action
    // reaches the caller once the host has made the previous engine current again.
    bool PerformInvoke(const std::function<void()>& action) const {
        if (!engine_ || !action) return false;
        return controller_->InvokeWithContext(engine_, action);
    }

private:
    BlocksEngine* engine_;
    IBlocksController* controller_;
};

// BlocksAction<> takes no argument, BlocksAction<T> one value of type T.
template <class... T>
class BlocksAction : public BlocksActionBase {
    static_assert(sizeof...(T) <= 1, "a Blocks action takes at most one argument");

public:
    using Callback = std::function<void(const T&...)>;

    // Fails with a MissingArgumentError named "engine" outside a script run and with one named
    // "action" for an empty callback.
    BlocksAction(Callback action, IBlocksController& controller)
        : BlocksActionBase(controller), action_(std::move(action)) {
        if (!action_) throw MissingArgumentError("action");
    }

    bool Invoke(const T&... value) const {
        return PerformInvoke([&] { action_(value...); });
    }
    const Callback& action() const { return action_; }

private:
    Callback action_;
};

class BlocksEngineActionBase {
public:
    explicit BlocksEngineActionBase(IBlocksController& controller) : blocksController_(&controller) {}
    // The engine whose script is running now; none without a host.
    BlocksEngine* engineContext() const {
        return blocksController_ ? blocksController_->currentEngineContext() : nullptr;
    }

protected:
    IBlocksController* blocksController_;
};

// An event slot of a script object shared by all engines (a spot's onCollision, a tween's
// completion): one callback per engine, so that several code spots can listen to the same object.
// Lives with its script object; ending an engine does not clear its callback.
template <class... T>
class BlocksEngineAction : public BlocksEngineActionBase {
public:
    using Action = BlocksAction<T...>;
    using Callback = typename Action::Callback;

    using BlocksEngineActionBase::BlocksEngineActionBase;

    // Stores the callback for the current engine, replacing its earlier one; an empty callback
    // clears it. Other engines' callbacks stay. Outside a script run the MissingArgumentError
    // named "engine" of BlocksAction is raised.
    void Set(Callback callback) {
        BlocksEngine* engine = engineContext();
        std::optional<Action> action;
        if (callback) action.emplace(std::move(callback), *blocksController_);
        for (auto& [owner, slot] : actions_)
            if (owner == engine) {
                slot = std::move(action);
                return;
            }
        actions_.emplace_back(engine, std::move(action));
    }
    void Unset() { Set(nullptr); }
    bool IsSet() const {
        for (const auto& entry : actions_)
            if (entry.second) return true;
        return false;
    }

    // Runs every engine's callback, in the order the engines first set one, each with its own
    // engine current. Callbacks may change the slot meanwhile: the run works on a copy. An error
    // stops the run and reaches the caller.
    void Invoke(const T&... value) const {
        const auto snapshot = actions_;
        for (const auto& entry : snapshot)
            if (entry.second) entry.second->Invoke(value...);
    }

private:
    std::vector<std::pair<BlocksEngine*, std::optional<Action>>> actions_;
};

}  // namespace korvan::blocks
