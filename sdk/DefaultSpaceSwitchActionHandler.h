#pragma once
// The runtime's own space-switch handler: a switch action reloads the current space in place with
// the other space, fetched through the backend.

#include <memory>

#include "backend/service/IBackendService.h"
#include "core/actions/ActionHandlerManagers.h"
#include "core/space/SpaceModel.h"
#include "platform/di/Inject.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace korvan {

// One per space, made with the space's sub-container; it becomes the space-switch manager's
// default at once, so the newest space's handler serves until the host sets its own. A switch
// empties the space (in preview) and loads the other one when its record arrives. A failed fetch,
// or a space this client does not show, fails the space's load with that error (the space object
// raises OnLoadFailed) and leaves the space empty; nothing is retried until the next switch. A new
// switch replaces a pending one. Main thread only.
class DefaultSpaceSwitchActionHandler final : public ISpaceSwitchActionHandler, public IDisposable {
public:
    using Interfaces = di::Interfaces<ISpaceSwitchActionHandler>;
    using Inject = di::Inject<SpaceModel, IBackendService, ISpaceSwitchManager>;
    DefaultSpaceSwitchActionHandler(std::shared_ptr<SpaceModel> space, std::shared_ptr<IBackendService> backendService,
                                    std::shared_ptr<ISpaceSwitchManager> manager);
    ~DefaultSpaceSwitchActionHandler() override;

    void HandleSwitchSpaceAction(const Guid& spaceUuid) override;
    // Stops a pending fetch; gives up the manager's default unless a newer space took it.
    void Dispose() override;

private:
    void Fail(const Guid& spaceUuid, std::exception_ptr error);
    void StopFetch();

    std::shared_ptr<SpaceModel> space_;
    std::shared_ptr<IBackendService> backendService_;
    std::shared_ptr<ISpaceSwitchManager> manager_;
    DisposablePtr fetch_;
    DisposablePtr disposedSubscription_;
    bool disposed_ = false;
};

// The installer component the SDK adds to the space content template, beside the core's
// SpaceModelInstaller: binds each space's DefaultSpaceSwitchActionHandler and Blocks controller.
class SdkSpaceModelInstaller final : public engine::Component, public di::IInstaller {
public:
    void InstallBindings() override;
};

}  // namespace korvan
