#pragma once
// What the project, scene and object contexts share: one container, an ordered list of installers
// run into it, and events just before and after they run.

#include <functional>
#include <memory>
#include <vector>

#include "platform/di/DiContainer.h"
#include "platform/di/Installer.h"
#include "platform/engine/Event.h"

namespace korvan::di {

// Main thread only. The context holds its container; disposing the context disposes it.
class Context {
public:
    Context();
    virtual ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The installers run by Install(), in this order. A pre-install handler may change the list.
    std::vector<std::shared_ptr<IInstaller>>& Installers() { return installers_; }
    const std::vector<std::shared_ptr<IInstaller>>& Installers() const { return installers_; }

    // Raised just before the installers run (handlers may still change Installers()) and just
    // after them, before the eager objects are created. A handler may dispose its own subscription.
    engine::IEvent<>& PreInstall() { return preInstall_; }
    engine::IEvent<>& PostInstall() { return postInstall_; }

    // Null until the context has made its container.
    const std::shared_ptr<DiContainer>& Container() const { return container_; }
    bool IsInstalled() const { return installed_; }

    // Initialises the container (after its parent, see DiContainer).
    void Initialize();
    void Dispose();

protected:
    // Pre-install event, `before` (extra bindings), the installers in order, `after` (installers of
    // the context's own), post-install event, then the container's eager objects. Fails with
    // DiException when already installed.
    void InstallInto(std::shared_ptr<DiContainer> container, const std::function<void(DiContainer&)>& before,
                     const std::function<void(DiContainer&)>& after = nullptr);

private:
    std::vector<std::shared_ptr<IInstaller>> installers_;
    engine::Event<> preInstall_, postInstall_;
    std::shared_ptr<DiContainer> container_;
    bool installed_ = false;
};

}  // namespace korvan::di
