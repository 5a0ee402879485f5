#pragma once
// The public entry of the space runtime: hooks the runtime's installers into the project container
// at start-up, checks whether this client can show a space, loads a space from its record into a
// KorvanSpace, and holds the host's handlers of the space actions.

#include <memory>
#include <optional>

#include "core/actions/ActionHandlerManagers.h"
#include "core/data/SpaceResponse.h"
#include "core/input/ISpaceInputModel.h"
#include "core/space/KorvanSpace.h"
#include "core/space/SpaceExceptions.h"
#include "core/space/SpaceModelFactory.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Version.h"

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
                                  ISpaceInputModel, SpaceModelFactory>;
        DependenciesContainer(std::shared_ptr<IOpenUrlActionHandlerManager> openUrlActionManager,
                              std::shared_ptr<ISpaceSwitchManager> spaceSwitchActionManager,
                              std::shared_ptr<IQuestionActionHandlerManager> questionActionManager,
                              std::shared_ptr<ISpaceInputModel> spaceInput,
                              std::shared_ptr<SpaceModelFactory> spaceModelFactory)
            : openUrlActionManager(std::move(openUrlActionManager)),
              spaceSwitchActionManager(std::move(spaceSwitchActionManager)),
              questionActionManager(std::move(questionActionManager)),
              spaceInput(std::move(spaceInput)),
              spaceModelFactory(std::move(spaceModelFactory)) {}

        // The player camera and hands, the textures, the hit tester, the backend service and the
        // pincode services join here with their subsystems.
        const std::shared_ptr<IOpenUrlActionHandlerManager> openUrlActionManager;
        const std::shared_ptr<ISpaceSwitchManager> spaceSwitchActionManager;
        const std::shared_ptr<IQuestionActionHandlerManager> questionActionManager;
        const std::shared_ptr<ISpaceInputModel> spaceInput;
        const std::shared_ptr<SpaceModelFactory> spaceModelFactory;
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

    // The handler slots: reading gives the effective handler (never none), writing none clears
    // the host's handler.
    static std::shared_ptr<IOpenUrlActionHandler> OpenUrlActionHandler();
    static void SetOpenUrlActionHandler(std::shared_ptr<IOpenUrlActionHandler> handler);
    static std::shared_ptr<ISpaceSwitchActionHandler> SpaceSwitchActionHandler();
    static void SetSpaceSwitchActionHandler(std::shared_ptr<ISpaceSwitchActionHandler> handler);
    static std::shared_ptr<IQuestionActionHandler> QuestionActionHandler();
    static void SetQuestionActionHandler(std::shared_ptr<IQuestionActionHandler> handler);

    // The facade's dependencies; none before the project container is installed.
    static const std::shared_ptr<DependenciesContainer>& Container();
    // Forgets the dependencies and the start-up hooks (the end of a run, and tests).
    static void Shutdown();

private:
    static const DependenciesContainer& Require();
};

}  // namespace korvan
