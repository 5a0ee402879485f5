#pragma once
// The AR session of the running engine: its state, the availability check, the installation of
// the platform's AR software and the tracking quality. This build has no AR hardware; the session
// is simulated on the engine clock from ArSimulatorSettings and a scripted world (ArWorld.h).
//
// Desktop default: supported, and ready once the first availability check has run (it completes
// on the next frame); tracking 0.5 s after a session component is enabled.
//
// Main thread only. The state belongs to the running engine: a new runtime starts at None with the
// default settings again.

#include <memory>
#include <string>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace korvan::ar {

struct ArWorld;

// In this order; callers compare (a state below Ready is not usable yet).
enum class ArSessionState {
    None = 0,
    Unsupported = 1,
    CheckingAvailability = 2,
    NeedsInstall = 3,
    Installing = 4,
    Ready = 5,
    SessionInitializing = 6,
    SessionTracking = 7,
};
std::string ToString(ArSessionState state);

// Why a running session does not track well.
enum class NotTrackingReason {
    None = 0,
    Initializing = 1,
    Relocalizing = 2,
    InsufficientLight = 3,
    InsufficientFeatures = 4,
    ExcessiveMotion = 5,
    Unsupported = 6,
    CameraUnavailable = 7,
};

// What the simulated device can do.
enum class ArAvailability {
    Supported,     // the check answers Ready
    NeedsInstall,  // the check answers NeedsInstall; an install makes it Ready
    Unsupported,   // the check answers Unsupported
};

struct ArSimulatorSettings {
    ArAvailability availability = ArAvailability::Supported;  // what the check finds
    bool checkFails = false;           // the check's operation fails (the state goes back to None)
    double checkSeconds = 0.0;         // how long the check runs; 0: it completes on the next frame
    bool installSucceeds = true;       // false: the install ends with NeedsInstall again
    double installSeconds = 0.0;       // how long the install runs; 0: the next frame
    double trackingDelaySeconds = 0.5; // from an enabled session component to SessionTracking
};

class ArSession {
public:
    static ArSessionState State();
    // Raised with the new state on every change.
    static engine::IEvent<ArSessionState>& StateChanged();
    // None while tracking or while no session runs; otherwise the scripted world's reason at this
    // time, Initializing while the session starts.
    static NotTrackingReason GetNotTrackingReason();
    // Seconds since the session began initialising; 0 while no session runs.
    static double SessionTime();
    static bool IsTracking() { return State() == ArSessionState::SessionTracking; }

    // Moves None (and a finished check's result) to CheckingAvailability, then to the device's
    // answer when the operation completes. A check already running returns the same operation;
    // with a state past the check the operation completes on the next frame without a change.
    static std::shared_ptr<engine::AsyncOperation> CheckAvailability();
    // From NeedsInstall: Installing, then Ready or NeedsInstall when the operation completes. In
    // any other state the operation fails with std::logic_error on the next frame.
    static std::shared_ptr<engine::AsyncOperation> Install();

    // The simulated device and world; set them before the first check (a later change of the
    // world takes effect at once, one of the settings at the next check or install).
    static ArSimulatorSettings& Settings();
    static ArWorld& World();
    static void SetWorld(ArWorld world);
};

// The session itself: while one is enabled the state goes Ready → SessionInitializing → (after
// the tracking delay) SessionTracking; when the last one is disabled it goes back to Ready.
// Nothing happens while the state is below Ready.
class ArSessionComponent final : public engine::Component {
public:
    // Whether the session may install the AR software by itself; kept for the platform builds, the
    // simulation never installs on its own.
    bool AttemptUpdate() const { return attemptUpdate_; }
    void SetAttemptUpdate(bool attempt) { attemptUpdate_ = attempt; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool attemptUpdate_ = true;
};

}  // namespace korvan::ar
