/*
 * Replaces the content of the current space when a switch to another one is requested: the old
 * data is cleared, the new record is fetched from the backend, checked for support, stored and
 * loaded. Every failure on the way ends in Fail. At most one fetch is active, and it stops when
 * the space or this handler is disposed.
 */
#include "sdk/DefaultSpaceSwitchActionHandler.h"

#include "blocks/BlocksInstaller.h"

#include <optional>
#include <vector>

#include "core/space/SpaceSupport.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Log.h"
#include "platform/rx/CancellationToken.h"

namespace korvan {

DefaultSpaceSwitchActionHandler::DefaultSpaceSwitchActionHandler(std::shared_ptr<SpaceModel> space,
                                                                 std::shared_ptr<IBackendService> backendService,
                                                                 std::shared_ptr<ISpaceSwitchManager> manager)
    : space_(std::move(space)), backendService_(std::move(backendService)), manager_(std::move(manager)) {
    // Not owning: the manager outlives every space and gives the default back on disposal.
    manager_->SetDefault(std::shared_ptr<ISpaceSwitchActionHandler>(std::shared_ptr<void>(), this));
    // The space can be disposed before this handler is, and a late response must not write into
    // it.
    disposedSubscription_ = space_->Disposed().Subscribe([this] { StopFetch(); });
}

DefaultSpaceSwitchActionHandler::~DefaultSpaceSwitchActionHandler() { Dispose(); }

void DefaultSpaceSwitchActionHandler::Dispose() {
    // The destructor calls this again after an explicit Dispose, so a second call must do nothing.
    if (disposed_) return;
    disposed_ = true;
    StopFetch();
    if (disposedSubscription_) disposedSubscription_->Dispose();
    // Cleared only while it still points here, so a default set later by someone else is kept.
    if (manager_->Default().get() == this) manager_->SetDefault(nullptr);
}

void DefaultSpaceSwitchActionHandler::StopFetch() {
    // Moved out first, so fetch_ is already empty if disposing leads back here.
    if (auto fetch = std::move(fetch_)) fetch->Dispose();
}

void DefaultSpaceSwitchActionHandler::HandleSwitchSpaceAction(const Guid& spaceUuid) {
    if (disposed_ || space_->IsDisposed().Value()) return;
    // Ends an earlier switch first; otherwise its response could overwrite the newer one.
    StopFetch();
    space_->Data().SetValue(nullptr);
    space_->IsPreview().SetValue(true);
    // Shared by the callbacks, which run after this method's locals are gone.
    auto received = std::make_shared<bool>(false);
    // The subscription is this object's and ends with it, so the callbacks never outlive it.
    fetch_ = backendService_->LoadSpace(spaceUuid, nullptr)
                 .Subscribe(
                     [this, spaceUuid, received](const SpaceResponse& data) {
                         *received = true;
                         auto record = std::make_shared<SpaceResponse>(data);
                         std::optional<SpaceUnsupportedException> unsupported;
                         // A false result comes with the reason in unsupported, which is
                         // dereferenced next.
                         if (!SpaceSupport::IsSupported(*record, unsupported)) {
                             Fail(spaceUuid, std::make_exception_ptr(*unsupported));
                             return;
                         }
                         // The data must be in place before Load runs.
                         space_->Data().SetValue(std::move(record));
                         space_->Load().Execute();
                     },
                     [this, spaceUuid](std::exception_ptr error) { Fail(spaceUuid, std::move(error)); },
                     [this, spaceUuid, received] {
                         // Completion without a response would otherwise leave the space empty
                         // with no error.
                         if (!*received)
                             Fail(spaceUuid, std::make_exception_ptr(OperationCanceledException(
                                                 "The space switch ended without a space.")));
                     });
}

void DefaultSpaceSwitchActionHandler::Fail(const Guid& spaceUuid, std::exception_ptr error) {
    Log::Error("Switching to space {} failed: {}", spaceUuid.ToString(), Log::Describe(error));
    // Errors are set before the state, so whoever reacts to Failed finds them.
    space_->LoadErrors().SetValue(std::make_shared<const std::vector<std::exception_ptr>>(1, std::move(error)));
    space_->LoadState().SetValue(LoadStates::Failed);
}

void SdkSpaceModelInstaller::InstallBindings() {
    // NonLazy because the constructor registers the handler with the manager, even if nothing asks
    // for it.
    Container().BindInterfacesAndSelfTo<DefaultSpaceSwitchActionHandler>().AsSingle().NonLazy();
    blocks::BindBlocksController(Container());
}

}  // namespace korvan
