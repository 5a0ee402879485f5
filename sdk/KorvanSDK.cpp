#include "sdk/KorvanSDK.h"

#include <algorithm>
#include <stdexcept>

#include "core/space/ProjectInstaller.h"
#include "core/space/SpaceSupport.h"
#include "platform/di/ProjectContext.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

namespace korvan {

namespace {

struct SdkState {
    std::shared_ptr<KorvanSDK::DependenciesContainer> container;
    DisposablePtr preInstall, postInstall;
};

SdkState& State() {
    static SdkState state;
    return state;
}

void Release(DisposablePtr& hook) {
    if (auto held = std::move(hook)) held->Dispose();
}

}  // namespace

void KorvanSDK::Initialize() {
    auto& state = State();
    auto& project = di::ProjectContext::Instance();
    Release(state.preInstall);
    Release(state.postInstall);
    state.preInstall = project.PreInstall().Subscribe([&project] {
        Release(State().preInstall);
        auto installers = project.Installers();
        for (auto& asset : engine::Resources::LoadAll<ProjectInstaller>("Installers")) {
            const bool listed = std::any_of(installers.begin(), installers.end(),
                                            [&](const std::shared_ptr<di::IInstaller>& existing) {
                                                return existing.get() == static_cast<di::IInstaller*>(asset.get());
                                            });
            if (!listed) installers.push_back(asset);
        }
        project.Installers() = std::move(installers);
    });
    state.postInstall = project.PostInstall().Subscribe([&project] {
        Release(State().postInstall);
        State().container = project.Container()->Resolve<DependenciesContainer>();
    });
}

void KorvanSDK::Shutdown() {
    auto& state = State();
    Release(state.preInstall);
    Release(state.postInstall);
    state.container.reset();
}

const std::shared_ptr<KorvanSDK::DependenciesContainer>& KorvanSDK::Container() { return State().container; }

const KorvanSDK::DependenciesContainer& KorvanSDK::Require() {
    const auto& container = State().container;
    if (!container)
        throw std::logic_error("KorvanSDK is not ready: the project container has not been installed yet");
    return *container;
}

const Version& KorvanSDK::SupportedSpaceVersion() { return SpaceSupport::SupportedVersion(); }

bool KorvanSDK::IsSpaceSupported(const SpaceResponse& space, std::optional<SpaceUnsupportedException>& error) {
    return SpaceSupport::IsSupported(space, error);
}

bool KorvanSDK::IsSpaceSupported(const SpaceResponse& space) {
    std::optional<SpaceUnsupportedException> error;
    return IsSpaceSupported(space, error);
}

bool KorvanSDK::IsSpaceVersionSupported(const Version& version) { return !(version > SupportedSpaceVersion()); }

engine::Ref<KorvanSpace> KorvanSDK::LoadSpace(std::shared_ptr<SpaceResponse> spaceResponse) {
    if (!spaceResponse) throw std::invalid_argument("KorvanSDK.LoadSpace: the space data is null");
    std::optional<SpaceUnsupportedException> error;
    if (!IsSpaceSupported(*spaceResponse, error)) throw *error;
    const auto& dependencies = Require();

    auto object = engine::GameObject::Create("KorvanSpace");
    object->SetActive(false);
    try {
        auto space = object->AddComponent<KorvanSpace>();
        auto model = dependencies.spaceModelFactory->Create();
        model->Data().SetValue(std::move(spaceResponse));
        space->Initialize(std::move(model));
        object->SetActive(true);
        return space;
    } catch (...) {
        engine::Object::DestroyImmediate(engine::Ref<engine::Object>(object.Get()));
        throw;
    }
}

void KorvanSDK::LoadSpace(const LoadSpaceRequest& request, LoadSpaceResultCallback resultCallback,
                          LoadSpaceErrorCallback errorCallback) {
    LoadSpace(request, std::move(resultCallback), std::move(errorCallback), CancellationToken::None());
}

void KorvanSDK::LoadSpace(const LoadSpaceRequest& request, LoadSpaceResultCallback resultCallback,
                          LoadSpaceErrorCallback errorCallback, const CancellationToken& cancellation) {
    const auto& dependencies = Require();
    // Nothing is sent for a load given up before it started.
    if (cancellation.IsCancellationRequested()) return;

    auto fail = [errorCallback](std::exception_ptr error) {
        if (errorCallback) errorCallback(std::move(error));
    };
    auto received = std::make_shared<bool>(false);
    auto subscription = dependencies.backendService->LoadSpace(request.SpaceUuid, nullptr)
                            .Subscribe(
                                [uuid = request.SpaceUuid, resultCallback, fail, received](const SpaceResponse& data) {
                                    *received = true;
                                    auto record = std::make_shared<SpaceResponse>(data);
                                    std::optional<SpaceUnsupportedException> unsupported;
                                    if (!IsSpaceSupported(*record, unsupported)) {
                                        fail(std::make_exception_ptr(*unsupported));
                                        return;
                                    }
                                    engine::Ref<KorvanSpace> space;
                                    try {
                                        space = LoadSpace(std::move(record));
                                    } catch (...) {
                                        fail(std::current_exception());
                                        return;
                                    }
                                    if (resultCallback) resultCallback(LoadSpaceResult(uuid, space));
                                },
                                fail,
                                [fail, received] {
                                    // Left without a record, the caller would wait forever.
                                    if (!*received)
                                        fail(std::make_exception_ptr(
                                            OperationCanceledException("The space load ended without a space.")));
                                });
    AddTo(std::move(subscription), cancellation);
}

std::shared_ptr<IProtectedSpacePincodeInputProvider> KorvanSDK::ProtectedSpacePincodeInputProvider() {
    return Require().pincodeInputProviderManager->InputProvider();
}
void KorvanSDK::SetProtectedSpacePincodeInputProvider(std::shared_ptr<IProtectedSpacePincodeInputProvider> provider) {
    Require().pincodeInputProviderManager->SetInputProvider(std::move(provider));
}
std::string KorvanSDK::ProtectedSpacePincodeCacheUserId() { return Require().pincodeCache->UserIdentifier(); }
void KorvanSDK::SetProtectedSpacePincodeCacheUserId(const std::string& userId) {
    Require().pincodeCache->SetUserIdentifier(userId);
}

std::shared_ptr<IOpenUrlActionHandler> KorvanSDK::OpenUrlActionHandler() {
    return Require().openUrlActionManager->Handler();
}
void KorvanSDK::SetOpenUrlActionHandler(std::shared_ptr<IOpenUrlActionHandler> handler) {
    Require().openUrlActionManager->SetHandler(std::move(handler));
}
std::shared_ptr<ISpaceSwitchActionHandler> KorvanSDK::SpaceSwitchActionHandler() {
    return Require().spaceSwitchActionManager->Handler();
}
void KorvanSDK::SetSpaceSwitchActionHandler(std::shared_ptr<ISpaceSwitchActionHandler> handler) {
    Require().spaceSwitchActionManager->SetHandler(std::move(handler));
}
std::shared_ptr<IQuestionActionHandler> KorvanSDK::QuestionActionHandler() {
    return Require().questionActionManager->Handler();
}
void KorvanSDK::SetQuestionActionHandler(std::shared_ptr<IQuestionActionHandler> handler) {
    Require().questionActionManager->SetHandler(std::move(handler));
}

}  // namespace korvan
