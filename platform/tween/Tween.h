#pragma once
// Tween: a value animated over time, and the registry that steps every running tween each frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/tween/Ease.h"

namespace korvan::tween {

// How a tween with more than one loop goes on after each loop.
enum class LoopType {
    Restart,      // from the start value again
    Yoyo,         // back to the start value, then forward again
    Incremental,  // from where the previous loop ended, adding the same change
};

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

// One animation. Main-thread only. A tween made by the factories (To, Sequence) is registered and
// plays from the next frame's update on: first its delay, then its loops. Its settings may be
// changed until it is first stepped; loops are fixed from then on. Callbacks: start once when
// the delay has passed, update after every applied value, complete once after the last loop
// (never for a killed tween, never for an endless one), kill when it leaves the registry.
//
// Time is the runtime's scaled frame time unless SetUpdate(true) asks for unscaled time. A tween
// inside a sequence is driven by the sequence and leaves the registry.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween();

    Tween& SetDelay(double seconds);
    Tween& SetEase(Ease ease, float overshoot = 1.70158f, float period = 0.0f);
    // -1 endless; 0 and 1 once; n times. Ignored once the tween was stepped.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetId(std::string id);
    // A tag to kill or find the tweens of one object; never dereferenced.
    Tween& SetTarget(const void* target);
    // Runs on unscaled time (keeps going while the game's time scale is 0).
    Tween& SetUpdate(bool unscaledTime);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    // A new duration rewinds the tween to its start (its delay again). Negative counts as its size.
    Tween& ChangeDuration(double seconds);

    void Pause() { playing_ = false; }
    void Play() { playing_ = true; }
    bool IsPlaying() const { return playing_ && IsActive(); }
    // Still registered or inside a sequence: neither completed nor killed.
    bool IsActive() const { return !killed_ && !completed_; }
    bool IsComplete() const { return completed_; }
    // Jumps to the end of the last loop: the final value, complete, then killed.
    void Complete();
    // Leaves the registry. With `complete` the tween first goes to its end and completes.
    void Kill(bool complete = false);

    const std::string& Id() const { return id_; }
    const void* Target() const { return target_; }
    Ease GetEase() const { return ease_; }
    double Delay() const { return delay_; }
    double Duration() const { return duration_; }
    int Loops() const { return loops_; }
    LoopType GetLoopType() const { return loopType_; }
    int CompletedLoops() const { return completedLoops_; }
    bool UsesUnscaledTime() const { return unscaled_; }
    // Seconds from the end of the delay to the end of the last loop; -1 for endless loops.
    double FullDuration() const;

    // Moves the tween's clock by `seconds` (delay included). The registry calls this each frame.
    void Advance(double seconds);
    // Sets the tween's clock to `seconds` since it began, applying the value of that moment.
    void Goto(double seconds);

protected:
    explicit Tween(double duration);
    // Called once, when the delay has passed, before the first value (captures a start value).
    virtual void Begin() {}
    // Applies the value at `fraction` (eased, 0..1) of loop number `loop` (0 based), which for
    // yoyo loops is already mirrored on odd loops.
    virtual void Apply(float easedFraction, int loop) = 0;
    // Sets the clock back to the start (delay again, start callbacks again).
    void Rewind();
    double EasedAt(double position) const;

private:
    friend class Sequence;
    friend class Tweens;

    std::string id_;
    const void* target_ = nullptr;
    double delay_ = 0;
    double duration_;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    float overshoot_ = 1.70158f;
    float period_ = 0.0f;
    bool unscaled_ = false;
    bool playing_ = true;
    bool stepped_ = false;
    bool started_ = false;
    bool completed_ = false;
    bool killed_ = false;
    bool nested_ = false;
    int completedLoops_ = 0;
    double clock_ = 0;
    std::function<void()> onStart_, onUpdate_, onComplete_, onKill_;
};

// A tween of a value of type T through a getter and a setter, from the getter's value when the
// delay ends (or a value set by From / ChangeStartValue) to an end value. T is any type Lerp
// below knows: float, vectors, colours, quaternions (shortest way).
template <class T>
class Tweener final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    Tweener(Getter getter, Setter setter, T endValue, double duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

    // Starts from `value` instead of the getter's value.
    Tweener& From(T value) {
        start_ = value;
        hasStart_ = true;
        return *this;
    }
    // A new start value rewinds the tween.
    Tweener& ChangeStartValue(T value) {
        From(value);
        Rewind();
        return *this;
    }
    Tweener& ChangeEndValue(T value) {
        end_ = value;
        return *this;
    }
    const T& StartValue() const { return start_; }
    const T& EndValue() const { return end_; }

protected:
    void Begin() override {
        if (!hasStart_) start_ = getter_();
        hasStart_ = true;
    }
    void Apply(float fraction, int loop) override;

private:
    Getter getter_;
    Setter setter_;
    T start_{};
    T end_;
    bool hasStart_ = false;
};

// The running tweens of the current runtime. Main-thread only; the tweens step in the update
// phase of each frame, after components' Update. A new runtime starts with none.
class Tweens {
public:
    // Registers `tween` to play from the next frame on; returns it.
    static TweenPtr Add(TweenPtr tween);
    // Tweens of that id or target: killed (with or without completing first); counts returned.
    static int Kill(const std::string& id, bool complete = false);
    static int KillTarget(const void* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int Pause(const std::string& id);
    static int Play(const std::string& id);
    static int PauseTarget(const void* target);
    static int PlayTarget(const void* target);
    // Whether a tween of that id or target is still running (`onlyPlaying`: and not paused).
    static bool IsTweening(const std::string& id, bool onlyPlaying = true);
    static bool IsTweeningTarget(const void* target, bool onlyPlaying = true);
    static int Count();
    // Steps every registered tween by these frame times; the frame hook calls this.
    static void Step(double scaledSeconds, double unscaledSeconds);
};

// A tween of any value through a getter and setter, registered.
template <class T>
std::shared_ptr<Tweener<T>> To(typename Tweener<T>::Getter getter, typename Tweener<T>::Setter setter,
                               T endValue, double duration) {
    auto tween = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), endValue, duration);
    Tweens::Add(tween);
    return tween;
}

}  // namespace korvan::tween

#include "platform/tween/detail/Lerp.h"

template <class T>
void korvan::tween::Tweener<T>::Apply(float fraction, int loop) {
    T from = start_;
    T to = end_;
    if (GetLoopType() == LoopType::Incremental && loop > 0) {
        from = detail::Offset(start_, end_, loop);
        to = detail::Offset(start_, end_, loop + 1);
    }
    setter_(detail::Lerp(from, to, fraction));
}
