#pragma once
// The runtime shader bundles that some spot types (glTF, AI avatar, particles) draw with.

#include <exception>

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

// One instance for the application. Initialize() starts an initialisation from None, Ready or a
// failure state and does nothing while Initializing or Loading; it ends in Ready or in a failure
// state, announcing the failure's error on InitializeFailed (the shader list could not be fetched)
// or LoadingFailed (the bundles could not be downloaded or loaded). Main thread only.
class IRuntimeShaders {
public:
    virtual ~IRuntimeShaders() = default;
    virtual rx::ReadOnlyReactiveProperty<RuntimeShadersStates> State() const = 0;
    virtual rx::Observable<std::exception_ptr> InitializeFailed() const = 0;
    virtual rx::Observable<std::exception_ptr> LoadingFailed() const = 0;
    virtual void Initialize() = 0;
};

}  // namespace korvan
