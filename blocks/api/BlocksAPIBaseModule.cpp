/*
 * Keeps the records of a module's last Load and runs one-shot frame callbacks that end with the
 * module: a pending callback is tied to a hook in disposables_, so disposing that group cancels
 * whatever has not run yet.
 */
#include "blocks/api/BlocksAPIBaseModule.h"

#include "platform/rx/FrameScheduler.h"
#include "platform/rx/SingleAssignmentDisposable.h"

namespace korvan::blocks {

BlocksAPIBaseModule::BlocksAPIBaseModule(IBlocksController& controller) : controller_(&controller) {}

BlocksAPIBaseModule::~BlocksAPIBaseModule() { disposables_.Dispose(); }

void BlocksAPIBaseModule::Dispose() { disposables_.Dispose(); }

const std::vector<Mapping>& BlocksAPIBaseModule::Load() {
    functionMappings_ = Register();
    return functionMappings_;
}

namespace {
// The callback holds its hook weakly and touches the group only while that hook is alive and
// undisposed. The raw pointer to the group relies on this: the module disposes the group, and with
// it the hooks, before the group goes.
void RunOnce(CompositeDisposable& group, rx::FramePhase phase, std::function<void()> action) {
    if (!action || group.IsDisposed()) return;
    auto hook = std::make_shared<SingleAssignmentDisposable>();
    group.Add(hook);
    std::weak_ptr<SingleAssignmentDisposable> weak = hook;
    CompositeDisposable* owner = &group;
    hook->Set(rx::MainThread().OnFrame(phase, [weak, owner, action = std::move(action)] {
        auto self = weak.lock();
        if (!self || self->IsDisposed()) return;
        auto run = action;     // this callback ends with the hook
        owner->Remove(self);  // disposes the hook: this runs once
        run();
    }));
}
}  // namespace

void BlocksAPIBaseModule::RunInNextFrame(std::function<void()> action) {
    RunOnce(disposables_, rx::FramePhase::Update, std::move(action));
}

void BlocksAPIBaseModule::RunInNextPhysicsStep(std::function<void()> action) {
    RunOnce(disposables_, rx::FramePhase::FixedUpdate, std::move(action));
}

}  // namespace korvan::blocks
