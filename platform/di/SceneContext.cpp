/*
 * Builds a scene's container as a child of the parent it keeps alive, handing the queued extra
 * bindings to InstallInto as a callback.
 */
#include "platform/di/SceneContext.h"

namespace korvan::di {

SceneContext::SceneContext(std::shared_ptr<DiContainer> parent) : parent_(std::move(parent)) {
    if (!parent_) throw DiException("A scene context needs a parent container");
}

void SceneContext::AddExtraBindings(std::function<void(DiContainer&)> install) {
    // The queue is read during installation, so a later entry would come too late.
    if (IsInstalled()) throw DiException("The scene context is already installed");
    extraBindings_.push_back(std::move(install));
}

void SceneContext::Install() {
    InstallInto(parent_->CreateSubContainer(), [this](DiContainer& container) {
        for (auto& install : extraBindings_) install(container);
    });
}

void SceneContext::Run() {
    Install();
    Initialize();
}

}  // namespace korvan::di
