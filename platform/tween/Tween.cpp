/*
 * Runs tweens from a per-frame hook: Step passes the frame time to Advance, which moves the clock
 * through Goto, and Goto works out loop and fraction, applies the value and runs the callbacks.
 * Killing or completing a tween only sets flags; Step removes such tweens from the registry at the
 * end of its pass. The registry is created on the first Add in a runtime and counts as empty once
 * that runtime's hook is gone.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/rx/FrameScheduler.h"

namespace korvan::tween {
namespace {

// Runs a user callback; a failure is logged and the tween goes on.
void Call(const std::function<void()>& callback, const char* what) {
    if (!callback) return;
    try {
        callback();
    } catch (...) {
        Log::Write(LogLevel::Exception,
                           fmt::format("a tween's {} callback failed: {}", what,
                                       Log::Describe(std::current_exception())));
    }
}

// The registry of one runtime. The frame hook holds `alive`; when the runtime ends it drops its
// hooks and the registry, seeing the token gone, starts empty with the next runtime.
struct Registry {
    std::vector<TweenPtr> tweens;
    std::weak_ptr<int> alive;
    DisposablePtr hook;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

Registry& Current() {
    Registry& registry = TheRegistry();
    if (registry.alive.expired()) {
        registry.tweens.clear();
        // The hook's lambda holds the only lasting reference to this token. It looks unused there,
        // but without the capture the registry would count as expired as soon as this function
        // returns.
        auto token = std::make_shared<int>(0);
        registry.alive = token;
        registry.hook = rx::MainThread().OnFrame(rx::FramePhase::Update, [token] {
            auto& runtime = engine::Runtime::Current();
            Tweens::Step(runtime.DeltaTime(), runtime.UnscaledDeltaTime());
        });
    }
    return registry;
}

template <class Match>
int ForEachMatching(Match match, const std::function<void(Tween&)>& action) {
    Registry& registry = TheRegistry();
    // Queries look at the registry without creating one, so they install no frame hook.
    if (registry.alive.expired()) return 0;
    // Works on a copy because an action can run user callbacks that add tweens, which would
    // invalidate iteration over the registry itself. Matching is tested right before each action,
    // so a tween killed by an earlier action is not counted.
    auto due = registry.tweens;
    int count = 0;
    for (auto& tween : due)
        if (tween->IsActive() && match(*tween)) {
            action(*tween);
            ++count;
        }
    return count;
}

}  // namespace

Tween::Tween(double duration) : duration_(std::abs(duration)) {}
Tween::~Tween() = default;

Tween& Tween::SetDelay(double seconds) {
    // The clock includes the delay, so changing it midway would shift the tween's place in its
    // loops.
    if (!stepped_) delay_ = std::max(0.0, seconds);
    return *this;
}
Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
    ease_ = ease;
    overshoot_ = overshoot;
    period_ = period;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (stepped_) return *this;
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}
Tween& Tween::SetId(std::string id) {
    id_ = std::move(id);
    return *this;
}
Tween& Tween::SetTarget(const void* target) {
    target_ = target;
    return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    unscaled_ = unscaledTime;
    return *this;
}
Tween& Tween::OnStart(std::function<void()> callback) {
    onStart_ = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
    onKill_ = std::move(callback);
    return *this;
}
Tween& Tween::ChangeDuration(double seconds) {
    duration_ = std::abs(seconds);
    Rewind();
    return *this;
}

double Tween::FullDuration() const {
    if (loops_ < 0) return -1;
    return duration_ * loops_;
}

// The next Goto past the delay runs Begin and the start callback again. The stepped, completed and
// killed flags stay, so loops and delay remain fixed and a finished tween does not come back to
// life. A Tweener also keeps the start value it already has.
void Tween::Rewind() {
    clock_ = 0;
    started_ = false;
    completedLoops_ = 0;
}

double Tween::EasedAt(double position) const {
    if (duration_ <= 0) return 1.0;
    return Evaluate(ease_, static_cast<float>(position / duration_), overshoot_, period_);
}

void Tween::Advance(double seconds) {
    if (!IsActive()) return;
    Goto(clock_ + std::max(0.0, seconds));
}

// Only a killed tween is refused. A completed one still applies values, which lets a sequence
// replay it in a later loop, but it does not complete a second time.
void Tween::Goto(double seconds) {
    if (killed_) return;
    stepped_ = true;
    clock_ = std::max(0.0, seconds);
    // Waiting applies only before the start. A started tween moved back into its delay goes on
    // with time 0 and shows its start value.
    if (clock_ < delay_ && !started_) return;
    if (!started_) {
        started_ = true;
        Begin();
        Call(onStart_, "start");
    }
    const double t = std::max(0.0, clock_ - delay_);
    const double full = FullDuration();
    const bool endless = full < 0;
    int loop;
    double position;
    bool finished = false;
    if (duration_ <= 0) {
        // Nothing to play: the end value at once (an endless zero-length tween stays at its end).
        loop = endless ? 0 : loops_ - 1;
        position = 0;
        finished = !endless;
    } else if (!endless && t >= full) {
        // Rounding down at the very end would give a loop too many: with two loops of 0.5 s, time
        // 1.0 gives loop 2. The last loop at its full length is used instead.
        loop = loops_ - 1;
        position = duration_;
        finished = true;
    } else {
        // With loops of 0.5 s, time 0.75 is loop 1 at 0.25. A time exactly on a boundary, such as
        // 0.5, already belongs to the next loop at 0.
        loop = static_cast<int>(std::floor(t / duration_));
        position = t - loop * duration_;
    }
    completedLoops_ = finished ? loops_ : loop;
    double fraction = duration_ <= 0 ? 1.0 : position / duration_;
    // Mirrored before easing, so an odd loop retraces the same curve backwards: a quarter of the
    // way in, it evaluates 0.75.
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) fraction = 1.0 - fraction;
    // A zero-length yoyo with an even number of loops ends back at its start value: two loops give
    // loop 1, hence 0.
    const float eased = duration_ <= 0 ? (loopType_ == LoopType::Yoyo && loop % 2 == 1 ? 0.0f : 1.0f)
                                       : Evaluate(ease_, static_cast<float>(fraction), overshoot_, period_);
    Apply(eased, loop);
    Call(onUpdate_, "update");
    // The update callback may have killed the tween, in which case it must not complete. The flag
    // is set before the callback, so a nested call cannot complete it twice.
    if (finished && !completed_ && !killed_) {
        completed_ = true;
        Call(onComplete_, "complete");
    }
}

void Tween::Complete() {
    if (killed_) return;
    if (!completed_) {
        if (FullDuration() < 0) {
            // An endless tween has no end: it stops where the current loop ends.
            Goto(delay_ + (completedLoops_ + 1) * duration_);
            // Goto does not finish an endless tween, so completion is recorded here.
            completed_ = true;
            Call(onComplete_, "complete");
        } else {
            Goto(delay_ + FullDuration());
        }
    }
    Kill(false);
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    // Complete comes back through Kill(false), which skips this branch and ends the recursion.
    if (complete && !completed_) {
        Complete();
        return;
    }
    // Set before the callback, so a Kill made from inside it returns at once.
    killed_ = true;
    Call(onKill_, "kill");
}

TweenPtr Tweens::Add(TweenPtr tween) {
    // Uses Current, unlike the queries, because adding needs a live frame hook.
    Current().tweens.push_back(tween);
    return tween;
}

int Tweens::Kill(const std::string& id, bool complete) {
    return ForEachMatching([&](Tween& t) { return t.Id() == id; }, [&](Tween& t) { t.Kill(complete); });
}
int Tweens::KillTarget(const void* target, bool complete) {
    return ForEachMatching([&](Tween& t) { return t.Target() == target; }, [&](Tween& t) { t.Kill(complete); });
}
int Tweens::KillAll(bool complete) {
    return ForEachMatching([](Tween&) { return true; }, [&](Tween& t) { t.Kill(complete); });
}
int Tweens::Pause(const std::string& id) {
    return ForEachMatching([&](Tween& t) { return t.Id() == id; }, [](Tween& t) { t.Pause(); });
}
int Tweens::Play(const std::string& id) {
    return ForEachMatching([&](Tween& t) { return t.Id() == id; }, [](Tween& t) { t.Play(); });
}
int Tweens::PauseTarget(const void* target) {
    return ForEachMatching([&](Tween& t) { return t.Target() == target; }, [](Tween& t) { t.Pause(); });
}
int Tweens::PlayTarget(const void* target) {
    return ForEachMatching([&](Tween& t) { return t.Target() == target; }, [](Tween& t) { t.Play(); });
}
bool Tweens::IsTweening(const std::string& id, bool onlyPlaying) {
    return ForEachMatching([&](Tween& t) { return t.Id() == id && (!onlyPlaying || t.IsPlaying()); },
                           [](Tween&) {}) > 0;
}
bool Tweens::IsTweeningTarget(const void* target, bool onlyPlaying) {
    return ForEachMatching([&](Tween& t) { return t.Target() == target && (!onlyPlaying || t.IsPlaying()); },
                           [](Tween&) {}) > 0;
}
// Paused tweens count too, as they are still active.
int Tweens::Count() {
    return ForEachMatching([](Tween&) { return true; }, [](Tween&) {});
}

void Tweens::Step(double scaledSeconds, double unscaledSeconds) {
    Registry& registry = TheRegistry();
    // Tweens added during this step play from the next one.
    auto due = registry.tweens;
    for (auto& tween : due) {
        // Checked just before each tween's turn, so one that an earlier callback killed, paused or
        // placed in a sequence is skipped in this same step.
        if (tween->nested_ || !tween->IsPlaying()) continue;
        tween->Advance(tween->UsesUnscaledTime() ? unscaledSeconds : scaledSeconds);
        // Completion alone does not run the kill callback; this does, and it follows the complete
        // callback.
        if (tween->IsComplete()) tween->Kill(false);
    }
    // Paused tweens are active and stay. Nested ones leave here and live on through their
    // sequence's slot.
    std::erase_if(registry.tweens, [](const TweenPtr& t) { return !t->IsActive() || t->nested_; });
}

}  // namespace korvan::tween
