/*
 * Runs a list of installers into one container and ends by building its eager objects. Initialize
 * is a separate, later call, and disposal passes to the container, also from the destructor.
 */
#include "platform/di/Context.h"

namespace korvan::di {

Context::Context() = default;

Context::~Context() {
    if (container_) container_->Dispose();
}

void Context::InstallInto(std::shared_ptr<DiContainer> container, const std::function<void(DiContainer&)>& before,
                          const std::function<void(DiContainer&)>& after) {
    if (installed_) throw DiException("The context is already installed");
    // Set before any installer runs, so an install that throws cannot be repeated on the
    // half-filled container. The container is stored next, so pre-install handlers can already
    // reach it.
    installed_ = true;
    container_ = std::move(container);
    preInstall_.Invoke();
    if (before) before(*container_);
    // A copy: an installer may not change the list it is run from.
    auto installers = installers_;
    for (auto& installer : installers) {
        if (!installer) throw DiException("The context's installer list holds an empty entry");
        container_->Install(*installer);
    }
    if (after) after(*container_);
    postInstall_.Invoke();
    container_->ResolveRoots();
}

void Context::Initialize() {
    if (!container_) throw DiException("The context is not installed");
    container_->Initialize();
}

void Context::Dispose() {
    if (container_) container_->Dispose();
}

}  // namespace korvan::di
