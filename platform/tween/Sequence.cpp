/*
 * Builds a timeline by giving each tween or callback a start time, then plays it as a single
 * tween. The placing calls store slots and lengthen the duration. On each step the base tween
 * turns its clock into an eased fraction, which Apply turns into a timeline position and hands to
 * the slots as local time.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Log.h"

namespace korvan::tween {
namespace {

double SlotLength(const Tween& tween) {
    const int loops = tween.Loops() < 0 ? 1 : tween.Loops();
    return tween.Delay() + tween.Duration() * loops;
}

}  // namespace

void Sequence::Place(double start, const TweenPtr& tween) {
    if (!tween) throw std::invalid_argument("a sequence cannot hold a null tween");
    if (tween.get() == this) throw std::invalid_argument("a sequence cannot hold itself");
    // The flag makes the registry skip this tween and drop it at the end of its next step;
    // otherwise it would be advanced twice per frame.
    tween->nested_ = true;
    slots_.push_back(Slot{start, tween, {}});
    duration_ = std::max(duration_, start + SlotLength(*tween));
}

Sequence& Sequence::Append(const TweenPtr& tween) {
    lastStart_ = duration_;
    Place(lastStart_, tween);
    return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) {
    Place(lastStart_, tween);
    return *this;
}

Sequence& Sequence::Insert(double atSeconds, const TweenPtr& tween) {
    Place(std::max(0.0, atSeconds), tween);
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    duration_ += std::max(0.0, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(duration_, std::move(callback));
}

Sequence& Sequence::InsertCallback(double atSeconds, std::function<void()> callback) {
    slots_.push_back(Slot{std::max(0.0, atSeconds), nullptr, std::move(callback)});
    return *this;
}

void Sequence::Apply(float easedFraction, int loop) {
    const double position = easedFraction * duration_;
    if (loop != lastLoop_) {
        for (auto& slot : slots_) slot.fired = false;
        lastLoop_ = loop;
    }
    for (auto& slot : slots_) {
        if (slot.tween) {
            const double local = position - slot.start;
            // A slot not yet reached must not begin, or its tween would read its start value too
            // early. Once started it is still driven at 0, so a new loop puts it back.
            if (local < 0 && !slot.tween->started_) continue;
            // Past its end a tween is held there: at position 0.75, a slot from 0 to 0.5 gets 0.5.
            // Later slots write after it and win.
            slot.tween->Goto(std::clamp(local, 0.0, SlotLength(*slot.tween)));
        } else if (!slot.fired && position >= slot.start) {
            // Marked before the call, so a callback that throws is not run again in this loop.
            slot.fired = true;
            try {
                slot.callback();
            } catch (...) {
                // One failing callback does not stop the timeline.
                Log::Write(LogLevel::Exception,
                                   fmt::format("a sequence callback failed: {}",
                                               Log::Describe(std::current_exception())));
            }
        }
    }
    position_ = position;
}

std::shared_ptr<Sequence> MakeSequence() {
    // Registered while still empty, so fill it before the next update: a zero-length tween
    // completes on its first step.
    auto sequence = std::make_shared<Sequence>();
    Tweens::Add(sequence);
    return sequence;
}

}  // namespace korvan::tween
