/*
 * Runs a simulated AR session as a state machine that one frame hook advances. The static calls
 * share a single simulation through Current(), which makes it on first use. Checks and installs
 * are queued as jobs; Tick() takes the due ones, and their finish functions move the state.
 * Enabled session components are only counted, and a session starts once that count is above zero
 * and the state is Ready, whichever comes last.
 */
#include "platform/ar/ArSession.h"

#include <stdexcept>
#include <vector>

#include "platform/ar/ArWorld.h"
#include "platform/engine/Application.h"
#include "platform/engine/Runtime.h"

namespace korvan::ar {
namespace {

// A piece of simulated work that completes its operation once the clock reaches `due`.
struct Job {
    double due = 0.0;
    std::shared_ptr<engine::AsyncOperation> operation;
    std::function<std::exception_ptr()> finish;
};

struct Simulation {
    ArSessionState state = ArSessionState::None;
    engine::Event<ArSessionState> changed;
    ArSimulatorSettings settings;
    ArWorld world = ArWorld::DesktopDefault();
    std::shared_ptr<engine::AsyncOperation> check;
    std::vector<Job> jobs;
    int enabledSessions = 0;
    double sessionStart = 0.0;  // unscaled time
    bool ended = false;         // the runtime it belongs to has ended
    DisposablePtr hook, quitting;

    Simulation() = default;
    // Not copyable because the frame hook, the quitting handler and the queued jobs hold this
    // object's raw address.
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;
    // The frame hook is released while its runtime still runs: at its end, or here.
    ~Simulation() {
        if (!ended && hook) hook->Dispose();
        if (quitting) quitting->Dispose();
    }

    // The new state is stored before the event is raised, so a handler that calls State() sees it;
    // setting the same state again raises nothing.
    void SetState(ArSessionState next) {
        if (state == next) return;
        state = next;
        changed.Invoke(next);
    }

    void Tick();
};

double Now() { return engine::Runtime::Current().UnscaledTime(); }

std::unique_ptr<Simulation>& Slot() {
    static std::unique_ptr<Simulation> simulation;
    return simulation;
}

// The simulation of the running engine, without making one (components leaving while their
// runtime ends must not start a new one on it).
Simulation* Peek() {
    auto& simulation = Slot();
    return simulation && !simulation->ended ? simulation.get() : nullptr;
}

Simulation& Current() {
    auto& simulation = Slot();
    if (!engine::Runtime::HasCurrent()) {
        if (!simulation) simulation = std::make_unique<Simulation>();
        return *simulation;
    }
    // A simulation made while no engine ran has no hook, so the first call under a runtime
    // discards it, together with its settings, world and StateChanged subscribers.
    if (!simulation || simulation->ended || !simulation->hook) {
        simulation = std::make_unique<Simulation>();
        Simulation* self = simulation.get();
        simulation->hook = engine::Runtime::Current().OnFrame(rx::FramePhase::Update, [self] { self->Tick(); });
        simulation->quitting = engine::Application::Quitting().Subscribe([self] {
            self->ended = true;
            self->hook->Dispose();
        });
    }
    return *simulation;
}

void Simulation::Tick() {
    const double now = Now();
    // Jobs started this frame complete on a later one at the earliest.
    std::vector<Job> due;
    // Due jobs leave the queue before any is completed, since a finish function or a completion
    // handler may schedule another job and grow the vector being walked.
    for (auto it = jobs.begin(); it != jobs.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = jobs.erase(it);
        } else {
            ++it;
        }
    }
    // The finish function runs first, so the state has already changed when the operation
    // completes.
    for (auto& job : due) job.operation->Complete(job.finish ? job.finish() : nullptr);

    // Comes after the jobs, so a session started by one of them is looked at in the same frame.
    // Started at 2.0 with a delay of 0.5, it tracks from the first frame at 2.5 or later; with a
    // delay of 0 it tracks at once.
    if (state == ArSessionState::SessionInitializing && enabledSessions > 0 &&
        now - sessionStart >= settings.trackingDelaySeconds)
        SetState(ArSessionState::SessionTracking);
}

std::shared_ptr<engine::AsyncOperation> Schedule(Simulation& sim, double seconds,
                                                 std::function<std::exception_ptr()> finish) {
    auto operation = std::make_shared<engine::AsyncOperation>();
    // A zero duration still waits for the next frame: the due time lies just past this frame's.
    const double due = Now() + (seconds > 0.0 ? seconds : 1e-9);
    sim.jobs.push_back({due, operation, std::move(finish)});
    return operation;
}

// Does nothing once a session runs, so a second enabled component keeps the first one's start
// time.
void StartSessionIfWanted(Simulation& sim) {
    if (sim.enabledSessions > 0 && sim.state == ArSessionState::Ready) {
        sim.sessionStart = Now();
        sim.SetState(ArSessionState::SessionInitializing);
    }
}

}  // namespace

std::string ToString(ArSessionState state) {
    switch (state) {
        case ArSessionState::None: return "None";
        case ArSessionState::Unsupported: return "Unsupported";
        case ArSessionState::CheckingAvailability: return "CheckingAvailability";
        case ArSessionState::NeedsInstall: return "NeedsInstall";
        case ArSessionState::Installing: return "Installing";
        case ArSessionState::Ready: return "Ready";
        case ArSessionState::SessionInitializing: return "SessionInitializing";
        case ArSessionState::SessionTracking: return "SessionTracking";
    }
    return "State(" + std::to_string(static_cast<int>(state)) + ")";
}

ArSessionState ArSession::State() { return Current().state; }
engine::IEvent<ArSessionState>& ArSession::StateChanged() { return Current().changed; }

NotTrackingReason ArSession::GetNotTrackingReason() {
    auto& sim = Current();
    if (sim.state == ArSessionState::SessionInitializing) return NotTrackingReason::Initializing;
    if (sim.state != ArSessionState::SessionTracking) return NotTrackingReason::None;
    return sim.world.ReasonAt(SessionTime()).value_or(NotTrackingReason::None);
}

double ArSession::SessionTime() {
    auto& sim = Current();
    if (sim.state < ArSessionState::SessionInitializing || !engine::Runtime::HasCurrent()) return 0.0;
    return Now() - sim.sessionStart;
}

std::shared_ptr<engine::AsyncOperation> ArSession::CheckAvailability() {
    auto& sim = Current();
    if (sim.check && !sim.check->IsDone()) return sim.check;
    // From Installing or Ready on there is nothing to ask, so the state, and with it a running
    // session, is left alone.
    if (sim.state != ArSessionState::None && sim.state != ArSessionState::Unsupported &&
        sim.state != ArSessionState::NeedsInstall)
        return Schedule(sim, 0.0, nullptr);

    sim.SetState(ArSessionState::CheckingAvailability);
    Simulation* self = &sim;
    // The settings are read when the job finishes, so an availability changed while the check runs
    // still counts; only the duration is fixed here.
    sim.check = Schedule(sim, sim.settings.checkSeconds, [self]() -> std::exception_ptr {
        if (self->settings.checkFails) {
            self->SetState(ArSessionState::None);
            return std::make_exception_ptr(std::runtime_error("the AR availability check failed"));
        }
        switch (self->settings.availability) {
            case ArAvailability::Supported: self->SetState(ArSessionState::Ready); break;
            case ArAvailability::NeedsInstall: self->SetState(ArSessionState::NeedsInstall); break;
            case ArAvailability::Unsupported: self->SetState(ArSessionState::Unsupported); break;
        }
        StartSessionIfWanted(*self);
        return nullptr;
    });
    return sim.check;
}

std::shared_ptr<engine::AsyncOperation> ArSession::Install() {
    auto& sim = Current();
    if (sim.state != ArSessionState::NeedsInstall) {
        // Copied now because the error names the state at the time of the call, which may differ a
        // frame later.
        const auto state = sim.state;
        return Schedule(sim, 0.0, [state] {
            return std::make_exception_ptr(std::logic_error("nothing to install in the AR state " + ToString(state)));
        });
    }
    sim.SetState(ArSessionState::Installing);
    Simulation* self = &sim;
    return Schedule(sim, sim.settings.installSeconds, [self]() -> std::exception_ptr {
        if (self->settings.installSucceeds) {
            self->settings.availability = ArAvailability::Supported;
            self->SetState(ArSessionState::Ready);
            StartSessionIfWanted(*self);
        } else {
            self->SetState(ArSessionState::NeedsInstall);
        }
        // A refused install completes without an exception too; callers learn the outcome from the
        // state.
        return nullptr;
    });
}

ArSimulatorSettings& ArSession::Settings() { return Current().settings; }
ArWorld& ArSession::World() { return Current().world; }
void ArSession::SetWorld(ArWorld world) { Current().world = std::move(world); }

void ArSessionComponent::OnEnable() {
    auto& sim = Current();
    ++sim.enabledSessions;
    StartSessionIfWanted(sim);
}

void ArSessionComponent::OnDisable() {
    Simulation* sim = Peek();
    if (!sim) return;
    if (sim->enabledSessions > 0) --sim->enabledSessions;
    // Only the last one to leave ends the session; enabling one again starts it over with a new
    // start time and tracking delay.
    if (sim->enabledSessions == 0 && sim->state >= ArSessionState::SessionInitializing)
        sim->SetState(ArSessionState::Ready);
}

}  // namespace korvan::ar
