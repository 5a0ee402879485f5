/*
 * Holds the run's single root context in a function-local static that is filled on first request,
 * and installs it into a container created without a parent.
 */
#include "platform/di/ProjectContext.h"

namespace korvan::di {
namespace {

std::unique_ptr<ProjectContext>& Slot() {
    static std::unique_ptr<ProjectContext> instance;
    return instance;
}

}  // namespace

ProjectContext::ProjectContext() = default;

ProjectContext& ProjectContext::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<ProjectContext>();
    return *slot;
}

void ProjectContext::ResetInstance() {
    // Emptying the slot first means Instance() called during disposal makes a new context.
    auto context = std::move(Slot());
    if (context) context->Dispose();
}

void ProjectContext::Install() {
    InstallInto(DiContainer::Create(), nullptr);
}

}  // namespace korvan::di
