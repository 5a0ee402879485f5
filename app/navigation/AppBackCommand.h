#pragma once
// Back handling: one stack of back steps answers the device back key and every back button. Owners
// push a step while back must mean something special (close a detail view, block back while
// loading) and remove it when that state ends. A request tries the steps from the newest down; the
// first that answers true handles it. The back controller's navigation step lies at the bottom.
// Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "platform/rx/Disposable.h"

namespace korvan::app {

// One step: true = handled, stop; false = try the next one. A disposed step answers false.
class AppBackCommand final : public IDisposable {
public:
    explicit AppBackCommand(std::function<bool()> execute) : execute_(std::move(execute)) {}

    bool Execute() const { return execute_ ? execute_() : false; }
    void Dispose() override { execute_ = nullptr; }

private:
    std::function<bool()> execute_;
};

using AppBackCommandPtr = std::shared_ptr<AppBackCommand>;

// Each step is on the stack at most once. A step may add or remove steps while the stack is
// walked; the walk in progress keeps to the steps it started with.
class AppBackCommandStack {
public:
    // Moves a step already present to the top; ignores null.
    void AddOrMoveToTop(const AppBackCommandPtr& command);
    // False for null or a step not on the stack.
    bool Remove(const AppBackCommandPtr& command);
    // Walks the steps newest first; true when one handled the request. Asking again from inside a
    // step fails with std::logic_error "already executing". A step that throws ends the walk with
    // its failure, and the stack takes requests again afterwards.
    bool Execute();

    int Count() const { return static_cast<int>(commands_.size()); }

private:
    std::vector<AppBackCommandPtr> commands_;  // oldest first
    std::vector<AppBackCommandPtr> copy_;      // the snapshot of the walk, reused
    bool isExecuting_ = false;
};

}  // namespace korvan::app
