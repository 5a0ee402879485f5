#pragma once
// Sequence: tweens and callbacks placed on one timeline, played as one tween.

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace korvan::tween {

// A timeline of tweens and callbacks. A tween placed here leaves the registry and is driven by
// the sequence; its own delay and loops play inside its slot (endless loops count as one). The
// sequence's duration grows to its last slot's end. Loops, ease (over the whole timeline),
// delay and callbacks are a tween's.
class Sequence final : public Tween {
public:
    Sequence() : Tween(0) {}

    // After everything placed so far.
    Sequence& Append(const TweenPtr& tween);
    // At the start of the last appended or joined tween.
    Sequence& Join(const TweenPtr& tween);
    Sequence& Insert(double atSeconds, const TweenPtr& tween);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(double atSeconds, std::function<void()> callback);

protected:
    void Apply(float easedFraction, int loop) override;

private:
    struct Slot {
        double start;
        TweenPtr tween;                  // or a callback
        std::function<void()> callback;
        bool fired = false;
    };
    void Place(double start, const TweenPtr& tween);

    std::vector<Slot> slots_;
    double lastStart_ = 0;
    double position_ = 0;   // timeline seconds of the last applied value
    int lastLoop_ = 0;
};

// A new empty sequence, registered.
std::shared_ptr<Sequence> MakeSequence();

}  // namespace korvan::tween
