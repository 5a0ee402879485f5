#pragma once
// The public entry of the space runtime: hooks the runtime's installers into the project container
// at start-up, checks whether this client can show a space, loads a space from its record into a
// KorvanSpace (also by uuid through the backend), and holds the host's handlers of the space
// actions and of the pincode prompt of protected spaces.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/pincodes/IProtectedSpacePincodeCache.h"
#include "backend/pincodes/IProtectedSpacePincodeInputProviderManager.h"
#include "backend/service/IBackendService.h"
#include "core/actions/ActionHandlerManagers.h"
#include "core/data/SpaceResponse.h"
#include "core/input/ISpaceInputModel.h"
#include "core/space/KorvanSpace.h"
#include "core/space/SpaceExceptions.h"
#include "core/space/SpaceModelFactory.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Version.h"
#include "platform/rx/CancellationToken.h"

namespace korvan {

struct LoadSpaceRequest {
    explicit LoadSpaceRequest(const Guid& spaceUuid) : SpaceUuid(spaceUuid) {}
    const Guid SpaceUuid;
};

struct LoadSpaceResult {
    LoadSpaceResult(const Guid& spaceUuid, engine::Ref<KorvanSpace> space) : SpaceUuid(spaceUuid), Space(space) {}
    const Guid SpaceUuid;
    const engine::Ref<KorvanSpace> Space;
};

// Static; main thread only. Everything but Initialize, the support checks and
// SupportedSpaceVersion needs the project container to be installed (std::logic_error before).
class KorvanSDK {
public:
    // The services of the facade, resolved from the project container once it is installed.
    class DependenciesContainer {
    public:
        using Inject = di::Inject<IOpenUrlActionHandlerManager, ISpaceSwitchManager, IQuestionActionHandlerManager,
                                  ISpaceInputModel, SpaceModelFactory, IProtectedSpacePincodeInputProviderManager,
                                  IProtectedSpacePincodeCache, IBackendService>;
        DependenciesContainer(std::shared_ptr<IOpenUrlActionHandlerManager> openUrlActionManager,
                              std::shared_ptr<ISpaceSwitchManager> spaceSwitchActionManager,
                              std::shared_ptr<IQuestionActionHandlerManager> questionActionManager,
                              std::shared_ptr<ISpaceInputModel> spaceInput,
                              std::shared_ptr<SpaceModelFactory> spaceModelFactory,
                              std::shared_ptr<IProtectedSpacePincodeInputProviderManager> pincodeInputProviderManager,
                              std::shared_ptr<IProtectedSpacePincodeCache> pincodeCache,
                              std::shared_ptr<IBackendService> backendService)
            : openUrlActionManager(std::move(openUrlActionManager)),
              spaceSwitchActionManager(std::move(spaceSwitchActionManager)),
              questionActionManager(std::move(questionActionManager)),
              spaceInput(std::move(spaceInput)),
              spaceModelFactory(std::move(spaceModelFactory)),
              pincodeInputProviderManager(std::move(pincodeInputProviderManager)),
              pincodeCache(std::move(pincodeCache)),
              backendService(std::move(backendService)) {}

        // The player camera and hands, the textures and the hit tester join here with their
        // subsystems.
        const std::shared_ptr<IOpenUrlActionHandlerManager> openUrlActionManager;
        const std::shared_ptr<ISpaceSwitchManager> spaceSwitchActionManager;
        const std::shared_ptr<IQuestionActionHandlerManager> questionActionManager;
        const std::shared_ptr<ISpaceInputModel> spaceInput;
        const std::shared_ptr<SpaceModelFactory> spaceModelFactory;
        const std::shared_ptr<IProtectedSpacePincodeInputProviderManager> pincodeInputProviderManager;
        const std::shared_ptr<IProtectedSpacePincodeCache> pincodeCache;
        const std::shared_ptr<IBackendService> backendService;
    };

    // Hooks the project context's installation: before it, every ProjectInstaller registered
    // under "Installers" is appended to its installers (once each); after it, the facade's
    // dependencies are resolved. Call once, before the project context installs.
    static void Initialize();

    // The newest space format this client shows: 1.4.0.
    static const Version& SupportedSpaceVersion();

    // Checks, in this order: the space's version (OUTDATED), spot types no longer supported
    // (UNSUPPORTED_SPOTS), spot assets (ASSETS_VALIDATION_FAILED). `error` is none when supported.
    static bool IsSpaceSupported(const SpaceResponse& space, std::optional<SpaceUnsupportedException>& error);
    static bool IsSpaceSupported(const SpaceResponse& space);
    [[deprecated("Please use IsSpaceSupported instead")]] static bool IsSpaceVersionSupported(const Version& version);

    // A new space object for the record, with its spot models created; loading starts with
    // KorvanSpace::Load (or the model's AutoLoad). Raises SpaceUnsupportedException, creating
    // nothing, when the space is not supported.
    static engine::Ref<KorvanSpace> LoadSpace(std::shared_ptr<SpaceResponse> spaceResponse);

    using LoadSpaceResultCallback = std::function<void(const LoadSpaceResult&)>;
    using LoadSpaceErrorCallback = std::function<void(std::exception_ptr)>;

    // Fetches the record through the bound IBackendService (protected spaces ask the provider in
    // ProtectedSpacePincodeInputProvider) and loads it as above. Exactly one callback runs, on the
    // main thread, unless `cancellation` is cancelled first; either may be empty.
    // The result carries the request's uuid. errorCallback gets the SpaceUnsupportedException of
    // an unsupported space (nothing is created) and the backend's failures unchanged; a fetch that
    // ends without a record (the pincode prompt closed without an answer) fails with
    // OperationCanceledException.
    static void LoadSpace(const LoadSpaceRequest& request, LoadSpaceResultCallback resultCallback,
                          LoadSpaceErrorCallback errorCallback);
    static void LoadSpace(const LoadSpaceRequest& request, LoadSpaceResultCallback resultCallback,
                          LoadSpaceErrorCallback errorCallback, const CancellationToken& cancellation);

    // The handler slots: reading gives the effective handler (never none), writing none clears
    // the host's handler.
    static std::shared_ptr<IOpenUrlActionHandler> OpenUrlActionHandler();
    static void SetOpenUrlActionHandler(std::shared_ptr<IOpenUrlActionHandler> handler);
    static std::shared_ptr<ISpaceSwitchActionHandler> SpaceSwitchActionHandler();
    static void SetSpaceSwitchActionHandler(std::shared_ptr<ISpaceSwitchActionHandler> handler);
    static std::shared_ptr<IQuestionActionHandler> QuestionActionHandler();
    static void SetQuestionActionHandler(std::shared_ptr<IQuestionActionHandler> handler);

    // The pincode prompt used by space loads that bring no provider of their own; may be none
    // (then a protected space fails with the server's refusal).
    static std::shared_ptr<IProtectedSpacePincodeInputProvider> ProtectedSpacePincodeInputProvider();
    static void SetProtectedSpacePincodeInputProvider(std::shared_ptr<IProtectedSpacePincodeInputProvider> provider);
    // The user under whom entered pincodes are remembered; blank: the device's anonymous user.
    static std::string ProtectedSpacePincodeCacheUserId();
    static void SetProtectedSpacePincodeCacheUserId(const std::string& userId);

    // The facade's dependencies; none before the project container is installed.
    static const std::shared_ptr<DependenciesContainer>& Container();
    // Forgets the dependencies and the start-up hooks (the end of a run, and tests).
    static void Shutdown();

private:
    static const DependenciesContainer& Require();
};

}  // namespace korvan
