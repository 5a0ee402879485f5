#pragma once
// The public entry of the space runtime: hooks the runtime's installers into the project container
// at start-up, checks whether this client can show a space, loads a space from its record into a
// KorvanSpace (also by uuid through the backend), holds the host's handlers of the space actions
// and of the pincode prompt of protected spaces, answers hit tests and camera tests, and injects
// clicks and selections as if the player had made them.

#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "backend/pincodes/IProtectedSpacePincodeCache.h"
#include "backend/pincodes/IProtectedSpacePincodeInputProviderManager.h"
#include "backend/service/IBackendService.h"
#include "core/actions/ActionHandlerManagers.h"
#include "core/data/SpaceResponse.h"
#include "core/hit-testing/HitTestResult.h"
#include "core/hit-testing/IHitTester.h"
#include "core/input/ISpaceInputModel.h"
#include "core/player/PlayerCamera.h"
#include "core/space/KorvanSpace.h"
#include "core/space/SpaceExceptions.h"
#include "core/space/SpaceModelFactory.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Math.h"
#include "platform/engine/Version.h"
#include "platform/rx/CancellationToken.h"
#include "sdk/SdkTextures.h"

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
        using Inject = di::Inject<IPlayerCameraManager, IPlayerHandOrControllersManager, IOpenUrlActionHandlerManager,
                                  ISpaceSwitchManager, IQuestionActionHandlerManager, ISpaceInputModel, IPlayerCamera,
                                  SpaceModelFactory, IProtectedSpacePincodeInputProviderManager,
                                  IProtectedSpacePincodeCache, IHitTester, IBackendService, SdkTextures>;
        DependenciesContainer(std::shared_ptr<IPlayerCameraManager> playerCameraManager,
                              std::shared_ptr<IPlayerHandOrControllersManager> playerHandOrControllersManager,
                              std::shared_ptr<IOpenUrlActionHandlerManager> openUrlActionManager,
                              std::shared_ptr<ISpaceSwitchManager> spaceSwitchActionManager,
                              std::shared_ptr<IQuestionActionHandlerManager> questionActionManager,
                              std::shared_ptr<ISpaceInputModel> spaceInput,
                              std::shared_ptr<IPlayerCamera> playerCamera,
                              std::shared_ptr<SpaceModelFactory> spaceModelFactory,
                              std::shared_ptr<IProtectedSpacePincodeInputProviderManager> pincodeInputProviderManager,
                              std::shared_ptr<IProtectedSpacePincodeCache> pincodeCache,
                              std::shared_ptr<IHitTester> hitTester,
                              std::shared_ptr<IBackendService> backendService,
                              std::shared_ptr<SdkTextures> textures)
            : playerCameraManager(std::move(playerCameraManager)),
              playerHandOrControllersManager(std::move(playerHandOrControllersManager)),
              openUrlActionManager(std::move(openUrlActionManager)),
              spaceSwitchActionManager(std::move(spaceSwitchActionManager)),
              questionActionManager(std::move(questionActionManager)),
              spaceInput(std::move(spaceInput)),
              playerCamera(std::move(playerCamera)),
              spaceModelFactory(std::move(spaceModelFactory)),
              pincodeInputProviderManager(std::move(pincodeInputProviderManager)),
              pincodeCache(std::move(pincodeCache)),
              hitTester(std::move(hitTester)),
              backendService(std::move(backendService)),
              textures(std::move(textures)) {}

        const std::shared_ptr<IPlayerCameraManager> playerCameraManager;
        const std::shared_ptr<IPlayerHandOrControllersManager> playerHandOrControllersManager;
        const std::shared_ptr<IOpenUrlActionHandlerManager> openUrlActionManager;
        const std::shared_ptr<ISpaceSwitchManager> spaceSwitchActionManager;
        const std::shared_ptr<IQuestionActionHandlerManager> questionActionManager;
        const std::shared_ptr<ISpaceInputModel> spaceInput;
        // The current player camera, whichever is registered.
        const std::shared_ptr<IPlayerCamera> playerCamera;
        const std::shared_ptr<SpaceModelFactory> spaceModelFactory;
        const std::shared_ptr<IProtectedSpacePincodeInputProviderManager> pincodeInputProviderManager;
        const std::shared_ptr<IProtectedSpacePincodeCache> pincodeCache;
        const std::shared_ptr<IHitTester> hitTester;
        const std::shared_ptr<IBackendService> backendService;
        // The facade's own texture downloader and cache.
        const std::shared_ptr<SdkTextures> textures;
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


    // ---- Hit testing and input injection --------------------------------------------------
    // Everything forwards to the project's hit tester and space input model. Distances are in
    // metres; a layer mask of -1 tests every layer.

    static constexpr float kMaxDistance = std::numeric_limits<float>::max();

    // The interactor of injected input: it stands for the player camera, whichever is current.
    class PlayerCameraSpaceInteractor final : public ISpaceInteractor {
    public:
        // The current player camera's transform; none before the project container is installed.
        engine::Ref<engine::Transform> transform() const override;
    };
    static const std::shared_ptr<PlayerCameraSpaceInteractor>& CameraInteractor();

    // The first spot along the ray through a screen point of the player camera (never beyond its
    // far clip plane), or along a ray. `result` is Empty() on a miss.
    static bool Raycast(const Vector2& screenPoint, KorvanRaycastHitResult& result, float maxDistance = kMaxDistance);
    static bool Raycast(const Vector3& origin, const Vector3& direction, KorvanRaycastHitResult& result,
                        int layerMask = -1, float maxDistance = kMaxDistance);
    static bool Raycast(const Ray& ray, KorvanRaycastHitResult& result, int layerMask = -1,
                        float maxDistance = kMaxDistance);

    // The asynchronous forms answer once the hit tester's camera has rendered, in a later frame.
    // They return false, and never call back, while the tester is busy with another one.
    using RaycastCallback = std::function<void(const KorvanRaycastHitResult&)>;
    static bool IsRaycastAsyncAvailable();
    static bool RaycastAsync(const Vector2& screenPoint, RaycastCallback callback, float maxDistance = kMaxDistance);
    static bool RaycastAsync(const Vector3& origin, const Vector3& direction, RaycastCallback callback,
                             int layerMask = -1, float maxDistance = kMaxDistance);
    static bool RaycastAsync(const Ray& ray, RaycastCallback callback, int layerMask = -1,
                             float maxDistance = kMaxDistance);

    // The spots the player camera (or `camera`) sees and each one's share of its image, largest
    // first; true when any is visible. The result views the tester's own list, which its next
    // camera test overwrites: copy Spots() to keep them.
    using CameraTestCallback = std::function<void(const KorvanCameraTestResult&)>;
    static bool CameraTest(KorvanCameraTestResult& result);
    static bool CameraTest(const engine::Ref<render::Camera>& camera, KorvanCameraTestResult& result);
    static bool IsCameraTestAsyncAvailable();
    static bool CameraTestAsync(CameraTestCallback callback);
    static bool CameraTestAsync(const engine::Ref<render::Camera>& camera, CameraTestCallback callback);

    // A click of CameraInteractor() on the result's spot at its estimated point.
    static void ExecuteEvent(const HitTestResult& result);
    // A click on whatever the ray through the point, or the ray, hits first; nothing on a miss.
    // Tested asynchronously (the click follows in a later frame) unless the tester is busy, then at once.
    static void ExecuteClickEvent(const Vector2& screenPoint, float maxRaycastDistance = kMaxDistance);
    static void ExecuteClickEvent(const Vector3& origin, const Vector3& direction, int layerMask = -1,
                                  float maxRaycastDistance = kMaxDistance);
    static void ExecuteClickEvent(const Ray& ray, int layerMask = -1, float maxRaycastDistance = kMaxDistance);
    // A selection of what the ray through the point hits, tested as clicks are. The asynchronous
    // test selects even on a miss (the empty uuid), the synchronous one only on a hit.
    static void ExecuteSelectEntered(const Vector2& screenPoint, float maxRaycastDistance = kMaxDistance);
    // Ends the selection; the point is not used.
    static void ExecuteSelectExited(const Vector2& screenPoint, float maxRaycastDistance = kMaxDistance);

#define KORVAN_SDK_COMPATIBILITY                                                                   \
    "Present for backwards compatibility, please use a different overload or preferably call the " \
    "events manually using the ISpaceInputModel"
    // A click on `spotUuid` at hit.Point; the screen point is not used.
    [[deprecated(KORVAN_SDK_COMPATIBILITY)]] static void ExecuteClickEvent(const Guid& spotUuid,
                                                                           const Vector2& screenPoint,
                                                                           const KorvanRaycastHitResult& hit);
    // A click on hit.Uuid at hit.Point; the other arguments are not used.
    [[deprecated(KORVAN_SDK_COMPATIBILITY)]] static void ExecuteClickEvent(const Guid& spotUuid, const Vector3& origin,
                                                                           const Vector3& direction,
                                                                           const KorvanRaycastHitResult& hit);
    [[deprecated(KORVAN_SDK_COMPATIBILITY)]] static void ExecuteClickEvent(const Guid& spotUuid, const Ray& ray,
                                                                           const KorvanRaycastHitResult& hit);
    // A selection of `spotUuid` at the zero point.
    [[deprecated(KORVAN_SDK_COMPATIBILITY)]] static void ExecuteSelectEntered(const Guid& spotUuid);
    // Ends the selection; the uuid is not used.
    [[deprecated(KORVAN_SDK_COMPATIBILITY)]] static void ExecuteSelectExited(const Guid& spotUuid);
#undef KORVAN_SDK_COMPATIBILITY
    // ---------------------------------------------------------------------------------------

    // ---- Textures -------------------------------------------------------------------------
    // 2D textures from URLs through the facade's own texture cache and downloader (see
    // SdkTextures): a cached texture that still exists comes at once, else the URL is downloaded
    // once. The forms without a token cannot be cancelled; those without a progress handler
    // report no progress.
    using LoadTextureResultHandler = SdkTextures::ResultHandler;
    using LoadTextureProgressHandler = SdkTextures::ProgressHandler;
    using LoadTextureErrorHandler = SdkTextures::ErrorHandler;
    static void LoadTexture(const LoadAssetRequest& request, LoadTextureResultHandler resultHandler,
                            LoadTextureErrorHandler errorHandler);
    static void LoadTexture(const LoadAssetRequest& request, LoadTextureResultHandler resultHandler,
                            LoadTextureErrorHandler errorHandler, const CancellationToken& cancellation);
    static void LoadTexture(const LoadAssetRequest& request, LoadTextureResultHandler resultHandler,
                            LoadTextureProgressHandler progressHandler, LoadTextureErrorHandler errorHandler);
    static void LoadTexture(const LoadAssetRequest& request, LoadTextureResultHandler resultHandler,
                            LoadTextureProgressHandler progressHandler, LoadTextureErrorHandler errorHandler,
                            const CancellationToken& cancellation);
    // Unloads a texture the facade delivered (by its URL) or destroys any other that still
    // exists; false for none or a destroyed texture. Nothing is counted: other users lose it too.
    static bool UnloadTexture(const std::shared_ptr<render::Texture2D>& texture);
    // Destroys the texture cached for the URL; true when the cache had an entry for it.
    static bool UnloadTexture(const std::string& textureUrl);
    // ---------------------------------------------------------------------------------------

    // The facade's dependencies; none before the project container is installed.
    static const std::shared_ptr<DependenciesContainer>& Container();
    // Forgets the dependencies and the start-up hooks (the end of a run, and tests).
    static void Shutdown();

private:
    static const DependenciesContainer& Require();
};

}  // namespace korvan
