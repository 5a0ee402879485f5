#pragma once
// Stand-ins of the runtime shader service until the shader bundles are fetched from the backend:
// one whose bundles are built in and become ready, and one that has none and fails. The core
// installer binds one of them by RuntimeShadersSettings.

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/di/Inject.h"
#include "platform/rx/FrameOperators.h"
#include "platform/rx/Subject.h"
#include "core/assets/IRuntimeShaders.h"

namespace korvan {

struct RuntimeShadersSettings {
    // True: the built-in bundles load and the service becomes Ready. False: no bundles are
    // available and every initialisation fails.
    bool BundlesAvailable = true;
    // The reason the failing service gives.
    std::string UnavailableReason = "no runtime shader bundles are available";
};

namespace detail {

// Initialize goes to Initializing at once and finishes one frame later (Finish). Main thread only.
class LocalRuntimeShadersBase : public IRuntimeShaders, public IDisposable {
public:
    rx::ReadOnlyReactiveProperty<RuntimeShadersStates> State() const override { return state_; }
    rx::Observable<std::exception_ptr> InitializeFailed() const override { return initializeFailed_; }
    rx::Observable<std::exception_ptr> LoadingFailed() const override { return loadingFailed_; }

    void Initialize() override {
        const auto state = state_.Value();
        if (state == RuntimeShadersStates::Initializing || state == RuntimeShadersStates::Loading) return;
        state_.SetValue(RuntimeShadersStates::Initializing);
        pending_ = rx::DelayFrame(1).Subscribe([this] { Finish(); });
    }

    void Dispose() override {
        if (pending_) pending_->Dispose();
        initializeFailed_.OnCompleted();
        loadingFailed_.OnCompleted();
    }

protected:
    virtual void Finish() = 0;

    rx::ReactiveProperty<RuntimeShadersStates> state_{RuntimeShadersStates::None};
    rx::Subject<std::exception_ptr> initializeFailed_;
    rx::Subject<std::exception_ptr> loadingFailed_;

private:
    DisposablePtr pending_;
};

}  // namespace detail

// The built-in bundles: Initializing, then Loading and Ready one frame later.
class BuiltInRuntimeShaders final : public detail::LocalRuntimeShadersBase {
public:
    using Interfaces = di::Interfaces<IRuntimeShaders>;

protected:
    void Finish() override {
        state_.SetValue(RuntimeShadersStates::Loading);
        state_.SetValue(RuntimeShadersStates::Ready);
    }
};

// No bundles: Initializing, then InitializeFailed one frame later with the settings' reason.
class UnavailableRuntimeShaders final : public detail::LocalRuntimeShadersBase {
public:
    using Interfaces = di::Interfaces<IRuntimeShaders>;
    using Inject = di::Inject<RuntimeShadersSettings>;
    explicit UnavailableRuntimeShaders(std::shared_ptr<RuntimeShadersSettings> settings)
        : reason_(settings ? settings->UnavailableReason : RuntimeShadersSettings().UnavailableReason) {}

protected:
    void Finish() override {
        state_.SetValue(RuntimeShadersStates::InitializeFailed);
        initializeFailed_.OnNext(std::make_exception_ptr(std::runtime_error(reason_)));
    }

private:
    std::string reason_;
};

}  // namespace korvan
