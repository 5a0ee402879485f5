#pragma once
// Whether the device can run AR at all, found out once per run when the app's services are
// initialised: a hidden session object (kept across scenes, its session disabled, no automatic
// install) and one availability check. Buttons and menus that offer AR ask it. Single, eager;
// main thread.

#include <functional>

#include "platform/di/Lifecycle.h"
#include "platform/engine/GameObject.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan::app {

class ARSupportedController final : public di::IInitializable, public IDisposable {
public:
    enum class States : int32_t { Unknown = 0, Checking = 1, Supported = 2, Unsupported = 3, Failed = 4 };

    ARSupportedController() = default;
    ~ARSupportedController() override { Dispose(); }

    // Starts the one check of the run.
    void Initialize() override;
    void Dispose() override;

    States State() const { return state_.Value(); }
    rx::ReadOnlyReactiveProperty<States> ObserveState() const { return state_; }
    // The state is not Unknown (a running check counts as known).
    bool IsSupportedKnown() const { return State() != States::Unknown; }
    bool IsSupported() const { return State() == States::Supported; }
    // Calls `result` once with IsSupported() as soon as the check has ended (at once when it has):
    // a call before or during the check waits for its outcome instead of answering false.
    void CheckIsSupported(std::function<void(bool)> result);

private:
    void DestroySessionObject();

    rx::ReactiveProperty<States> state_{States::Unknown};
    engine::Ref<engine::GameObject> sessionObject_;
    CompositeDisposable disposables_;
};

}  // namespace korvan::app
