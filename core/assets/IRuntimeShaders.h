#pragma once
// The runtime shader bundles that some spot types (glTF, AI avatar, particles) draw with.

#include <exception>
#include <memory>
#include <string>

#include "platform/render/Shader.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan {

enum class RuntimeShadersStates {
    None = 0,
    Initializing = 1,
    InitializeFailed = 2,
    Loading = 3,
    LoadingFailed = 4,
    Ready = 5,
};

// How far the bundles of the current list have come.
struct RuntimeShadersLoadingState {
    int ShadersTotal = 0;
    int ShadersLoaded = 0;
    float Progress = 0.0f;  // 0..1

    friend bool operator==(const RuntimeShadersLoadingState&, const RuntimeShadersLoadingState&) = default;
};

// One instance for the application. Initialize() starts an initialisation from None, Ready or a
// failure state and does nothing while Initializing or Loading; it ends in Ready or in a failure
// state, announcing the failure's error on InitializeFailed (the shader list could not be fetched)
// or LoadingFailed (the bundles could not be downloaded or loaded). Main thread only.
class IRuntimeShaders {
public:
    virtual ~IRuntimeShaders() = default;
    virtual void Initialize() = 0;
    virtual rx::ReadOnlyReactiveProperty<RuntimeShadersStates> State() const = 0;
    virtual rx::ReadOnlyReactiveProperty<RuntimeShadersLoadingState> LoadingState() const = 0;
    virtual rx::Observable<std::exception_ptr> InitializeFailed() const = 0;
    virtual rx::Observable<std::exception_ptr> LoadingFailed() const = 0;
    // The shader of that name from the downloaded bundles, or none.
    virtual std::shared_ptr<const render::Shader> LoadShader(const std::string& name) = 0;
    // Releases a shader LoadShader gave.
    virtual void UnloadShader(const std::string& name) = 0;
};

}  // namespace korvan
